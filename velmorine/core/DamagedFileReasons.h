// What is wrong with a file the engine could not use, as a kind that every
// loader hands back, and the short words a player is given for each kind,
// on standard error and in the message alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace velmorine {

enum class FileFault : uint8_t {
    // nothing could be read under the name
    kMissing,
    kFolder,
    kNotAFile,  // a device, a socket, a FIFO
    kCannotBeRead,
    // bytes were read and refused
    kEmpty,
    kCutShort,  // the file ends inside what its own header announces
    kNotAPicture,
    kNotAFont,
    kNotASound,
    kNotATune,
    kUnusableVariant,  // a variant of the format that the loader does not read
    kTooLarge,
    kDamaged,  // anything else
    kCount,    // the number of kinds, no kind
};
inline constexpr size_t kFileFaultCount = size_t(FileFault::kCount);

// "missing", "cut short", "not a picture", ...
std::string_view FileFaultWords(FileFault fault);

// What a loader says of bytes it refused: the kind, and its own detail
// ("truncated BMP header") where it has one.
struct FileRefusal {
    FileFault fault = FileFault::kDamaged;
    std::string detail;
};

// For the loaders: notes the refusal in *refusal when it is given, and
// gives false. Inline, so that a loader built on its own (a fuzz target, the
// data generator) needs nothing else of the engine.
inline bool Refuse(FileRefusal* refusal, FileFault fault, std::string detail) {
    if (refusal != nullptr) {
        refusal->fault = fault;
        refusal->detail = std::move(detail);
    }
    return false;
}

// Why a file could not be read, from what lies under the name: missing, a
// folder, not a file, or it cannot be read (no permission, an error).
FileFault UnreadableFileFault(const std::string& name);

// What a loader expects: the kind a file of another format is, and the
// first bytes any file of its formats starts with.
struct FileKind {
    FileFault otherFormat;  // kNotAPicture, ...
    std::initializer_list<std::string_view> signatures;
};

// What is wrong with bytes by how they start, before any loader's word:
// empty, of another format when they start with none of the kind's
// signatures, cut short when the file ends inside a signature; nothing when
// they start with a whole signature.
std::optional<FileFault> FaultOfItsStart(std::span<const uint8_t> bytes, const FileKind& kind);

// Why bytes that were read were refused: by how they start, otherwise what
// the loader said.
FileFault RefusedFileFault(std::span<const uint8_t> bytes, const FileKind& kind,
                           FileFault loaderFault);

}  // namespace velmorine
