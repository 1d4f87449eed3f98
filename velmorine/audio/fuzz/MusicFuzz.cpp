// Arbitrary bytes as a tune, the way PlayMusic takes a file: the structure
// check first, and only what passes it goes to the sound library's music
// player, which loads it with its own loader. The MIDI
// synthesiser reads its soundfont on every load (a fraction of a second)
// and parses the MIDI events only while playing, so it is given no
// soundfont here: the target covers the check and the route's loading of
// what the check lets through, at full speed. The playing of what passes is
// fuzz_music_playing's.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "velmorine/audio/MidiCheck.h"
#include "velmorine/audio/MusicRoute.h"
#include "velmorine/audio/fuzz/OpenForFuzzing.h"

namespace {

std::unique_ptr<velmorine::audio::MusicRoute> route;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    OpenMixerForFuzzing();
    Mix_SetSoundFonts("/nonexistent/velmorine-fuzzing.sf2");
    route = velmorine::audio::MakePlayerMusic({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!velmorine::audio::CheckMidiFile({data, size}, nullptr)) {
        return 0;
    }
    std::string why;
    if (route->Play("fuzz.mid", std::vector<uint8_t>(data, data + size), true, &why)) {
        route->Stop();
    }
    return 0;
}
