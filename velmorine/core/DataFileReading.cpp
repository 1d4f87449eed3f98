/*
 * Reads a data file whole within its size limit and reports failures. Tell sends each one both to
 * standard error and to the shared list of damaged files, whether reading failed here or a loader
 * later refused the bytes.
 */
#include "velmorine/core/DataFileReading.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "velmorine/core/DamagedFiles.h"
#include "velmorine/core/FileAccess.h"

namespace velmorine {
namespace {

void Tell(const char* name, const DataFileUse& use, FileFault fault, std::string_view detail) {
    const std::string words(FileFaultWords(fault));
    const std::string quote = use.quotedName ? "\"" : "";
    std::string line = "Velmorine: cannot load " + std::string(use.use) + " " + quote + name +
                       quote + ": " + words;
    if (!detail.empty()) {
        line += " (" + std::string(detail) + ")";
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    // The list gets the plain words only; the detail stays on standard error.
    DamagedFiles().Note(name, words);
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadDataFile(const char* name, const DataFileUse& use) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(FilePath(name), error);
    // Tested before reading, so an oversized file is not loaded. If the size cannot be found, the
    // read below decides.
    if (!error && size > use.maxBytes) {
        Tell(name, use, FileFault::kTooLarge,
             "more than " + std::to_string(use.maxBytes >> 20) + " MiB");
        return std::nullopt;
    }
    auto bytes = ReadWholeFile(name);
    if (!bytes) {
        Tell(name, use, UnreadableFileFault(name), {});
    }
    return bytes;
}

void TellRefusedDataFile(const char* name, const DataFileUse& use, std::span<const uint8_t> bytes,
                         const FileRefusal& refusal) {
    // How the file starts says all there is: the loader's detail adds nothing.
    if (const auto fault = FaultOfItsStart(bytes, use.kind)) {
        Tell(name, use, *fault, {});
    } else {
        Tell(name, use, refusal.fault, refusal.detail);
    }
}

}  // namespace velmorine
