/*
 * Hands pad mapping text to SDL one line at a time. AddPadMappingsFile reads a file whole, passes
 * its text to AddPadMappings and prints the message it gets back, if any. A refused line does not
 * stop the ones after it; refusals are counted and summed up in a single message.
 */
#include "velmorine/sdl/PadMappingsFile.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "velmorine/core/DamagedFileReasons.h"
#include "velmorine/core/FileAccess.h"

namespace velmorine {
namespace {

constexpr std::string_view kPlatformField = "platform:";

// Dropping a trailing \r lets files with Windows line endings work. The result is a view into the
// caller's text, not a copy.
std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    return line;
}

// Folds A to Z alone, so the result does not depend on the locale.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// A line for another platform is left to that platform's players.
bool ForThisPlatform(std::string_view line) {
    const size_t field = line.find(kPlatformField);
    if (field == std::string_view::npos) {
        return true;
    }
    std::string_view platform = line.substr(field + kPlatformField.size());
    // The value ends at the next comma or, when find returns npos, at the end of the line.
    platform = platform.substr(0, platform.find(','));
    return SameLetters(Trimmed(platform), SDL_GetPlatform());
}

}  // namespace

std::string AddPadMappings(std::string_view text, std::string_view fileName) {
    // Counts skipped lines too, so the number in the message matches the line in the file.
    size_t lineNumber = 0;
    size_t considered = 0;
    size_t refused = 0;
    std::string firstRefusal;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        // A last line without a newline leaves text empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#' || !ForThisPlatform(line)) {
            continue;
        }
        ++considered;
        // Cleared so that the error text read below belongs to this line and not to an earlier SDL
        // call.
        SDL_ClearError();
        // SDL returns 1 for an added mapping and 0 for an updated one, so only a negative result
        // is a refusal. The copy supplies the terminating null that a string_view lacks.
        if (SDL_GameControllerAddMapping(std::string(line).c_str()) < 0) {
            if (refused++ == 0) {
                firstRefusal = "line " + std::to_string(lineNumber) + ": " + SDL_GetError();
            }
        }
    }
    if (refused == 0) {
        return {};
    }
    return std::to_string(refused) + " of the " + std::to_string(considered) + " pad mappings in " +
           std::string(fileName) + " cannot be read (" + firstRefusal +
           "); the pads go on with the others";
}

void AddPadMappingsFile(const std::string& name) {
    std::error_code ec;
    // With an error_code, exists returns false on failure instead of throwing.
    if (!std::filesystem::exists(FilePath(name), ec)) {
        return;  // none: SDL's own mappings
    }
    const auto bytes = ReadWholeFile(name);
    if (!bytes) {
        std::fprintf(stderr, "Velmorine: %s cannot be read (%s); the pads go on without it\n",
                     name.c_str(), std::string(FileFaultWords(UnreadableFileFault(name))).c_str());
        return;
    }
    // The view borrows from bytes, which stays alive until the function returns.
    const std::string said = AddPadMappings(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), name);
    if (!said.empty()) {
        std::fprintf(stderr, "Velmorine: %s\n", said.c_str());
    }
}

}  // namespace velmorine
