// The short reasons a player is given for a file the engine could not use,
// from what the loaders know: whether the file is there at all, and when its
// bytes were refused, the loader's own reason.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace velmorine {

// Why a file could not be read: "missing", "a folder, not a file", "not a
// file" (a device, a socket) or "cannot be read" (no permission, an error).
std::string UnreadableFileReason(const std::string& name);

// What a loader expects: "a picture", and the first bytes any file of its
// formats starts with.
struct FileKind {
    const char* noun;
    std::initializer_list<std::string_view> signatures;
};

// Why bytes that were read were refused: "empty", "not <noun>" when they
// start with none of the kind's signatures, "cut short" when the file ends
// inside what its own header announces (the loader's reason says the data
// runs past the end, or the file is shorter than its header), "of a kind
// the game cannot use" for a variant of the format that the loader does not
// read, "too large", otherwise "damaged".
std::string RefusedFileReason(std::span<const uint8_t> bytes, const FileKind& kind,
                              std::string_view loaderReason);

}  // namespace velmorine
