// The environment switches of the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "velmorine/core/ToolingConfig.h"

namespace velmorine {
namespace {

// Feeds the switch reader from a map in place of the process environment, so the tests neither
// change nor depend on real variables. A name missing from the map gives null, as getenv does for
// an unset one. The pointers handed out belong to the map's strings, which live until the call
// returns. One test sets good values, the other leaves switches out or malforms them and then
// tries the two list and size parsers directly.
ToolingConfig Read(const std::map<std::string, std::string>& env, std::string* warnings) {
    return ReadToolingConfig(
        [&](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        },
        warnings);
}

TEST(ToolingConfig, ReadsEverySwitch) {
    std::string warnings;
    const auto config = Read({{"VELMORINE_HEADLESS", "1"},
                              {"VELMORINE_FIXED_STEP", "1"},
                              {"VELMORINE_INPUT_SCRIPT", "in.txt"},
                              {"VELMORINE_QUIT_AFTER_FRAMES", "120"},
                              {"VELMORINE_CAPTURE_FRAMES", "60,1,120"},
                              {"VELMORINE_CAPTURE_DIR", "shots"},
                              {"VELMORINE_STATS", "stats.txt"},
                              {"VELMORINE_MESSAGE_FILE", "message.txt"},
                              {"VELMORINE_RECORD_DRAWS", "draws.rec"},
                              {"VELMORINE_TITLE", "Test"},
                              {"VELMORINE_WINDOW_SIZE", "960x600"}},
                             &warnings);
    EXPECT_TRUE(config.headless);
    EXPECT_TRUE(config.fixedStep);
    EXPECT_EQ(config.inputScript, "in.txt");
    EXPECT_EQ(config.quitAfterFrames, 120u);
    // Given as "60,1,120": the set makes the order of writing irrelevant.
    EXPECT_EQ(config.captureFrames, (std::set<uint64_t>{1, 60, 120}));
    EXPECT_EQ(config.captureDir, "shots");
    EXPECT_EQ(config.statsFile, "stats.txt");
    EXPECT_EQ(config.messageFile, "message.txt");
    EXPECT_EQ(config.drawRecording, "draws.rec");
    EXPECT_EQ(config.title, "Test");
    EXPECT_EQ(config.windowWidth, 960);
    EXPECT_EQ(config.windowHeight, 600);
    EXPECT_EQ(warnings, "");
}

TEST(ToolingConfig, DefaultsAndMalformedValues) {
    std::string warnings;
    const auto config = Read({{"VELMORINE_HEADLESS", "yes"},
                              {"VELMORINE_QUIT_AFTER_FRAMES", "12x"},
                              {"VELMORINE_CAPTURE_FRAMES", "1,,2"},
                              {"VELMORINE_WINDOW_SIZE", "960x0"}},
                             &warnings);
    EXPECT_FALSE(config.headless);
    EXPECT_FALSE(config.fixedStep);
    // "12x" is refused as a whole, not read as 12.
    EXPECT_EQ(config.quitAfterFrames, 0u);
    // One empty item drops the entire list, 1 and 2 included.
    EXPECT_TRUE(config.captureFrames.empty());
    EXPECT_EQ(config.captureDir, ".");
    EXPECT_EQ(config.title, "Sky Gallery");
    // The good width of "960x0" is not kept on its own; both sides fall back together.
    EXPECT_EQ(config.windowWidth, 640);
    EXPECT_EQ(config.windowHeight, 480);
    // Four switches hold odd values, but three warning lines are expected.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 3) << warnings;
    // Frame 0 is refused, as are empty items at either end, signs and other separators.
    for (const char* bad : {"0", "1,", ",1", "a", "-1", "1;2"}) {
        EXPECT_FALSE(ParseFrameList(bad)) << bad;
    }
    // Both sides must be present and positive, with nothing after the height; 99999 is refused for
    // its size.
    for (const char* bad : {"960", "x600", "960x", "0x600", "960x600x2", "99999x600", "-1x5"}) {
        EXPECT_FALSE(ParseWindowSize(bad)) << bad;
    }
}

}  // namespace
}  // namespace velmorine
