// The engine's test and tooling switches (the list and their meaning are in
// velmorine/README.md). They come from the process's environment, read once
// when the engine starts; tests hand the frame loop a value of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace velmorine {

struct ToolingConfig {
    bool headless = false;              // VELMORINE_HEADLESS=1
    bool fixedStep = false;             // VELMORINE_FIXED_STEP=1
    std::string inputScript;            // VELMORINE_INPUT_SCRIPT
    uint64_t quitAfterFrames = 0;       // VELMORINE_QUIT_AFTER_FRAMES, 0: never
    std::set<uint64_t> captureFrames;   // VELMORINE_CAPTURE_FRAMES
    std::string captureDir = ".";       // VELMORINE_CAPTURE_DIR
    std::string statsFile;              // VELMORINE_STATS
    std::string messageFile;            // VELMORINE_MESSAGE_FILE
    std::string drawRecording;          // VELMORINE_RECORD_DRAWS
    std::string title = "Sky Gallery";  // VELMORINE_TITLE
    int32_t windowWidth = 640;          // VELMORINE_WINDOW_SIZE, e.g. 960x600
    int32_t windowHeight = 480;
};

// Reads the switches through `lookup` (getenv in the engine, a table in
// tests). Malformed numbers are reported once each in `warnings` (one line
// per problem) and treated as absent.
using EnvLookup = std::function<const char*(const char*)>;
ToolingConfig ReadToolingConfig(const EnvLookup& lookup, std::string* warnings = nullptr);
// The switches as the process's environment sets them; each malformed one is
// told on standard error.
ToolingConfig ToolingConfigFromEnvironment();

// "1,60,120" -> {1, 60, 120}; nothing when any entry is not a number from 1.
std::optional<std::set<uint64_t>> ParseFrameList(const std::string& text);

struct WindowSize {
    int32_t width = 0;
    int32_t height = 0;
};
// "960x600" -> {960, 600}; each side 1..16384.
std::optional<WindowSize> ParseWindowSize(const std::string& text);

}  // namespace velmorine
