// Reading a sample or tune file whole, and telling the player about one
// that cannot be used (core/DataFileReading.h).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "velmorine/core/DamagedFileReasons.h"

namespace velmorine::audio {

// What the player is told a file should have been.
enum class SoundFileRole { kSound, kTune };

// The whole of the file `name` (the engine's name, either separator), or
// nothing, told, when it cannot be read or holds more than 64 MiB (several
// minutes of CD-quality sound).
std::optional<std::vector<uint8_t>> ReadSoundFile(const char* name, SoundFileRole role);

// Tells of `name`, whose bytes its loader refused.
void TellRefusedSoundFile(const char* name, const std::vector<uint8_t>& bytes, SoundFileRole role,
                          const FileRefusal& refusal);

}  // namespace velmorine::audio
