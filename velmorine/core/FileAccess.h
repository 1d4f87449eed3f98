// Reading the engine's data files. Names are UTF-8 text and may use either
// separator, `\` or `/`; they are turned into the platform's own before the
// file is opened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmorine {

// The name with the platform's own separators: `/` for `\` on Linux, `\`
// for `/` on Windows; nothing else changes.
std::string NativePath(const std::string& name);

// The file's path for opening, from its UTF-8 name with native separators: on
// Windows it is opened through the system's wide-character calls, so that a
// folder named with letters outside the system's 8-bit code page works. A
// name that is not UTF-8 is taken as 8-bit text, and where it cannot be
// converted it names no file (opening it fails).
std::filesystem::path FilePath(const std::string& name);

// Every byte of a regular file; nothing when the name is not one (missing,
// a folder, a device) or the file cannot be opened or read to its end.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& name);

}  // namespace velmorine
