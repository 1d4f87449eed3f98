// Reading a data file for a loader (a picture, the font, a sound, the tune),
// or telling why not: a file that cannot be used is named in one line on
// standard error, "Velmorine: cannot load <use> <name>: <words>", and noted
// in DamagedFiles() with the same words (DamagedFileReasons.h).
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "velmorine/core/DamagedFileReasons.h"

namespace velmorine {

// What the loader makes of the file.
struct DataFileUse {
    const char* use;  // "picture": how standard error names it
    bool quotedName;  // the line puts the file's name in quotes
    FileKind kind;
    uint64_t maxBytes = std::numeric_limits<uint64_t>::max();  // larger is too large
};

// Every byte of the file `name` (the engine's name, either separator), or
// nothing, told, when it is not a regular file that can be read or it holds
// more than use.maxBytes.
std::optional<std::vector<uint8_t>> ReadDataFile(const char* name, const DataFileUse& use);

// Tells of bytes that the loader refused: empty, of another format, cut
// inside a signature, else as the loader said, with its detail after the
// words ("cut short (truncated BMP header)").
void TellRefusedDataFile(const char* name, const DataFileUse& use, std::span<const uint8_t> bytes,
                         const FileRefusal& refusal);

}  // namespace velmorine
