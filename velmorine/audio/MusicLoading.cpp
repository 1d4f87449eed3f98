#include "velmorine/audio/MusicLoading.h"

#include "velmorine/audio/MidiCheck.h"

namespace velmorine::audio {

Mix_Music* LoadCheckedMusic(std::span<const uint8_t> bytes, SDL_RWops* in, std::string& why) {
    // A damaged tune would lock up the sound device once it loops, and the
    // loader has slow paths of its own on damaged files: the check comes
    // first.
    if (!CheckMidiFile(bytes, &why)) {
        return nullptr;
    }
    Mix_Music* music = Mix_LoadMUS_RW(in, 0);
    if (music == nullptr) {
        why = SDL_GetError();
    }
    return music;
}

}  // namespace velmorine::audio
