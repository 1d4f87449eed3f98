// Reading a sample or tune file whole, and telling the player about one
// that cannot be used (core/DamagedFiles.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmorine::audio {

// What the player is told a file should have been.
enum class SoundFileRole { kSound, kTune };

// The whole of the file `name` (the engine's name, either separator), or
// nothing, saying why, when it cannot be read or holds more than 64 MiB
// (several minutes of CD-quality sound).
std::optional<std::vector<uint8_t>> ReadSoundFile(const char* name, std::string* why);

// Notes `name` as damaged: unreadable when `bytes` is empty, else refused
// by its loader for `why`.
void NoteDamagedSoundFile(const char* name, const std::optional<std::vector<uint8_t>>& bytes,
                          SoundFileRole role, const std::string& why);

}  // namespace velmorine::audio
