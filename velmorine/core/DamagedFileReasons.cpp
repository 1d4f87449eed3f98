#include "velmorine/core/DamagedFileReasons.h"

#include <algorithm>
#include <filesystem>

#include "velmorine/core/FileAccess.h"

namespace velmorine {
namespace {

// The loaders' words for what is wrong, and what the player is told; the
// first match counts.
struct ReasonWords {
    std::string_view words;
    const char* reason;
};
constexpr ReasonWords kReasons[] = {
    // the file ends before what its own header announces
    {"truncated", "cut short"},
    {"shorter", "cut short"},
    {"past the end", "cut short"},
    {"ends before", "cut short"},
    {"outside the file", "cut short"},
    {"ends without", "cut short"},
    // a file of the right kind, in a variant the engine does not read
    {"unsupported", "of a kind the game cannot use"},
    {"not supported", "of a kind the game cannot use"},
    {"too large", "too large"},
};

enum class Signature { kNone, kStartOnly, kWhole };

// A file shorter than a signature that it starts like is cut short.
Signature FindSignature(std::span<const uint8_t> bytes, const FileKind& kind) {
    Signature found = Signature::kNone;
    for (std::string_view signature : kind.signatures) {
        const size_t n = std::min(bytes.size(), signature.size());
        if (std::equal(bytes.begin(), bytes.begin() + std::ptrdiff_t(n), signature.begin())) {
            found = n == signature.size() ? Signature::kWhole : Signature::kStartOnly;
            if (found == Signature::kWhole) {
                break;
            }
        }
    }
    return found;
}

}  // namespace

std::string UnreadableFileReason(const std::string& name) {
    std::error_code error;
    const auto status = std::filesystem::status(FilePath(name), error);
    if (!std::filesystem::exists(status)) {
        return "missing";
    }
    if (std::filesystem::is_directory(status)) {
        return "a folder, not a file";
    }
    if (!std::filesystem::is_regular_file(status)) {
        return "not a file";
    }
    return "cannot be read";
}

std::string RefusedFileReason(std::span<const uint8_t> bytes, const FileKind& kind,
                              std::string_view loaderReason) {
    if (bytes.empty()) {
        return "empty";
    }
    switch (FindSignature(bytes, kind)) {
        case Signature::kNone:
            return std::string("not ") + kind.noun;
        case Signature::kStartOnly:
            return "cut short";
        case Signature::kWhole:
            break;
    }
    for (const ReasonWords& known : kReasons) {
        if (loaderReason.find(known.words) != std::string_view::npos) {
            return known.reason;
        }
    }
    return "damaged";
}

}  // namespace velmorine
