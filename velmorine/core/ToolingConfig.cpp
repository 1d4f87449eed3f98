/*
 * Turns environment variables into a ToolingConfig. Each value is fetched through the lookup the
 * caller supplies, so the same parsing serves the real environment and a table of test values. A
 * text, number, list or size that is unset or empty leaves the field at its default. A malformed
 * number, list or size does the same but also adds a line to the warnings, which
 * ToolingConfigFromEnvironment prints.
 */
#include "velmorine/core/ToolingConfig.h"

#include <charconv>
#include <cstdio>

#include "velmorine/core/ProcessEnvironment.h"

namespace velmorine {
namespace {

// from_chars skips no spaces and takes no sign for an unsigned type, so " 5", "+5" and "-5" all
// fail. Comparing end with the end of the text refuses leftovers such as "12x", and a number
// beyond 64 bits comes back as an error in ec. Zero passes; callers that need at least 1 check for
// it themselves.
std::optional<uint64_t> ParseCount(std::string_view text) {
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Just the exact text "1" switches a flag on: "true" and "01" count as off, without a warning.
bool IsOn(const char* value) {
    return value != nullptr && std::string_view(value) == "1";
}

}  // namespace

std::optional<std::set<uint64_t>> ParseFrameList(const std::string& text) {
    std::set<uint64_t> frames;
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        // In the last entry comma is npos, and substr then takes everything that is left.
        const auto frame = ParseCount(rest.substr(0, comma));
        if (!frame || *frame == 0) {
            return std::nullopt;
        }
        frames.insert(*frame);
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
        // A trailing comma must be caught here, because the loop would otherwise end as if the
        // list were complete: "1,60," is refused.
        if (rest.empty()) {
            return std::nullopt;
        }
    }
    return frames;
}

std::optional<WindowSize> ParseWindowSize(const std::string& text) {
    const size_t x = text.find('x');
    if (x == std::string::npos) {
        return std::nullopt;
    }
    // The split is at the first x, so "960x600x2" leaves "600x2" for the height, which ParseCount
    // refuses.
    const auto width = ParseCount(std::string_view(text).substr(0, x));
    const auto height = ParseCount(std::string_view(text).substr(x + 1));
    // The limits are tested on the 64-bit values, before the casts below narrow them to int32_t.
    if (!width || !height || *width < 1 || *height < 1 || *width > 16384 || *height > 16384) {
        return std::nullopt;
    }
    return WindowSize{int32_t(*width), int32_t(*height)};
}

ToolingConfig ReadToolingConfig(const EnvLookup& lookup, std::string* warnings) {
    ToolingConfig config;
    auto warn = [&](const std::string& line) {
        if (warnings != nullptr) {
            *warnings += line + "\n";
        }
    };
    config.headless = IsOn(lookup("VELMORINE_HEADLESS"));
    config.fixedStep = IsOn(lookup("VELMORINE_FIXED_STEP"));
    // The test for an empty string, repeated for the values below, makes an empty variable count
    // as unset; without it an empty VELMORINE_CAPTURE_DIR would replace the default ".".
    if (const char* v = lookup("VELMORINE_INPUT_SCRIPT"); v != nullptr && *v != 0) {
        config.inputScript = v;
    }
    if (const char* v = lookup("VELMORINE_QUIT_AFTER_FRAMES"); v != nullptr && *v != 0) {
        if (auto n = ParseCount(v)) {
            config.quitAfterFrames = *n;
        } else {
            warn(std::string("VELMORINE_QUIT_AFTER_FRAMES is not a number: ") + v);
        }
    }
    if (const char* v = lookup("VELMORINE_CAPTURE_FRAMES"); v != nullptr && *v != 0) {
        if (auto frames = ParseFrameList(v)) {
            config.captureFrames = *frames;
        } else {
            warn(std::string("VELMORINE_CAPTURE_FRAMES is not a list of frame numbers: ") + v);
        }
    }
    if (const char* v = lookup("VELMORINE_CAPTURE_DIR"); v != nullptr && *v != 0) {
        config.captureDir = v;
    }
    if (const char* v = lookup("VELMORINE_STATS"); v != nullptr && *v != 0) {
        config.statsFile = v;
    }
    if (const char* v = lookup("VELMORINE_MESSAGE_FILE"); v != nullptr && *v != 0) {
        config.messageFile = v;
    }
    if (const char* v = lookup("VELMORINE_RECORD_DRAWS"); v != nullptr && *v != 0) {
        config.drawRecording = v;
    }
    if (const char* v = lookup("VELMORINE_TITLE"); v != nullptr && *v != 0) {
        config.title = v;
    }
    if (const char* v = lookup("VELMORINE_WINDOW_SIZE"); v != nullptr && *v != 0) {
        if (auto size = ParseWindowSize(v)) {
            config.windowWidth = size->width;
            config.windowHeight = size->height;
        } else {
            warn(std::string("VELMORINE_WINDOW_SIZE is not <width>x<height>: ") + v);
        }
    }
    return config;
}

ToolingConfig ToolingConfigFromEnvironment() {
    std::string warnings;
    ToolingConfig config = ReadToolingConfig(EnvironmentValue, &warnings);
    if (!warnings.empty()) {
        std::fprintf(stderr, "Velmorine: %s", warnings.c_str());
    }
    return config;
}

}  // namespace velmorine
