/*
 * Sorts what went wrong with a file into a FileFault and gives the words for it. A file that could
 * not be read is judged by what lies under its name; bytes that were read are judged by their
 * first bytes, and the loader's own verdict counts only when these match a whole signature.
 */
#include "velmorine/core/DamagedFileReasons.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "velmorine/core/FileAccess.h"

namespace velmorine {
namespace {

// In the order of FileFault.
constexpr auto kFileFaultWords = std::to_array<std::string_view>({
    "missing",
    "a folder, not a file",
    "not a file",
    "cannot be read",
    "empty",
    "cut short",
    "not a picture",
    "not a font",
    "not a sound",
    "not a tune",
    "of a kind the game cannot use",
    "too large",
    "damaged",
});
// Catches a kind added without its words, but not words in the wrong order.
static_assert(kFileFaultWords.size() == kFileFaultCount);

enum class Signature { kNone, kStartOnly, kWhole };

// A file shorter than a signature that it starts like is cut short.
Signature FindSignature(std::span<const uint8_t> bytes, const FileKind& kind) {
    // A partial match is kept while the search goes on, since a later signature may still match
    // whole.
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

std::string_view FileFaultWords(FileFault fault) {
    // A value past the table, kCount included, reads as "damaged".
    const size_t at = size_t(fault);
    return at < kFileFaultWords.size() ? kFileFaultWords[at] : kFileFaultWords.back();
}

FileFault UnreadableFileFault(const std::string& name) {
    std::error_code error;
    // The error_code overload reports failure without throwing, and links are followed: a link to
    // a folder counts as a folder.
    const auto status = std::filesystem::status(FilePath(name), error);
    if (!std::filesystem::exists(status)) {
        return FileFault::kMissing;
    }
    if (std::filesystem::is_directory(status)) {
        return FileFault::kFolder;
    }
    if (!std::filesystem::is_regular_file(status)) {
        return FileFault::kNotAFile;
    }
    return FileFault::kCannotBeRead;
}

std::optional<FileFault> FaultOfItsStart(std::span<const uint8_t> bytes, const FileKind& kind) {
    // Tested first because no bytes would match the start of any signature and pass for a file cut
    // short.
    if (bytes.empty()) {
        return FileFault::kEmpty;
    }
    switch (FindSignature(bytes, kind)) {
        case Signature::kNone:
            return kind.otherFormat;
        case Signature::kStartOnly:
            return FileFault::kCutShort;
        case Signature::kWhole:
            break;
    }
    return std::nullopt;
}

FileFault RefusedFileFault(std::span<const uint8_t> bytes, const FileKind& kind,
                           FileFault loaderFault) {
    return FaultOfItsStart(bytes, kind).value_or(loaderFault);
}

}  // namespace velmorine
