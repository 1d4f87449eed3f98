/*
 * Pairs a role with one fixed description of the expected file and hands it to the shared data
 * file code, so a file is read and refused under the same description.
 */
#include "velmorine/audio/SoundFileReading.h"

#include "velmorine/core/DataFileReading.h"

namespace velmorine::audio {
namespace {

// 67,108,864 bytes, for both roles.
constexpr uint64_t kMaxSoundFileBytes = 64 << 20;

const DataFileUse kSound{"sound",
                         true,
                         {FileFault::kNotASound, {"RIFF", "WAVE", "FORM", "OggS", "fLaC"}},
                         kMaxSoundFileBytes};
const DataFileUse kTune{"music", true, {FileFault::kNotATune, {"MThd"}}, kMaxSoundFileBytes};

// Whatever is not kSound counts as a tune, so a new role needs its own case here.
const DataFileUse& UseOf(SoundFileRole role) {
    return role == SoundFileRole::kSound ? kSound : kTune;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadSoundFile(const char* name, SoundFileRole role) {
    return ReadDataFile(name, UseOf(role));
}

void TellRefusedSoundFile(const char* name, const std::vector<uint8_t>& bytes, SoundFileRole role,
                          const FileRefusal& refusal) {
    TellRefusedDataFile(name, UseOf(role), bytes, refusal);
}

}  // namespace velmorine::audio
