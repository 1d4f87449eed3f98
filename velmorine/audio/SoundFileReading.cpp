#include "velmorine/audio/SoundFileReading.h"

#include <SDL.h>

#include "velmorine/core/DamagedFileReasons.h"
#include "velmorine/core/DamagedFiles.h"
#include "velmorine/core/FileAccess.h"

namespace velmorine::audio {
namespace {

constexpr Sint64 kMaxSoundFileBytes = 64 << 20;

const FileKind kSound{"a sound", {"RIFF", "WAVE", "FORM", "OggS", "fLaC"}};
const FileKind kTune{"a tune", {"MThd"}};

}  // namespace

std::optional<std::vector<uint8_t>> ReadSoundFile(const char* name, std::string* why) {
    SDL_RWops* in = SDL_RWFromFile(NativePath(name).c_str(), "rb");
    if (in == nullptr) {
        *why = SDL_GetError();
        return std::nullopt;
    }
    const Sint64 size = SDL_RWsize(in);
    std::optional<std::vector<uint8_t>> bytes;
    if (size < 0 || size > kMaxSoundFileBytes) {
        *why =
            "not a readable file of at most " + std::to_string(kMaxSoundFileBytes >> 20) + " MiB";
    } else {
        bytes.emplace(static_cast<size_t>(size));
        if (size > 0 && SDL_RWread(in, bytes->data(), bytes->size(), 1) != 1) {
            *why = SDL_GetError();
            bytes.reset();
        }
    }
    SDL_RWclose(in);
    return bytes;
}

void NoteDamagedSoundFile(const char* name, const std::optional<std::vector<uint8_t>>& bytes,
                          SoundFileRole role, const std::string& why) {
    const FileKind& kind = role == SoundFileRole::kSound ? kSound : kTune;
    DamagedFiles().Note(name,
                        bytes ? RefusedFileReason(*bytes, kind, why) : UnreadableFileReason(name));
}

}  // namespace velmorine::audio
