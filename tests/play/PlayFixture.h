// A started game in front of the recording engine: fresh state, empty
// tables, default settings, distinct handles for every picture and sample,
// and the twelve timers of start-up created in their order with the shot
// timer disabled. The call log starts empty.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RecordingEngine.h"
#include "world/EntityTable.h"
#include "world/GameState.h"
#include "world/Handles.h"
#include "world/Settings.h"

class PlayFixture : public ::testing::Test {
  protected:
    PlayFixture();

    RecordingEngine engine;

    // Handles the fixture gives the pictures, the samples and the font.
    static constexpr uint32_t Tex(int order) { return 100 + static_cast<uint32_t>(order); }
    static constexpr uint32_t Snd(int order) { return 200 + static_cast<uint32_t>(order); }
    static constexpr uint32_t Font = 300;

    // The texts of the log lines for the calls the engine recorded.
    static std::string Sprite(uint32_t texture, int x, int y, int width, int height, int across,
                              int frame, int mirror = 0);
    static std::string Texture(uint32_t texture, int x, int y, int width, int height);
    static std::string Text(int x, int y, const std::string& text, const char* scale);
    static std::string PlaySample(uint32_t sample);
    static std::string TimerCall(const char* name, uint32_t timer);

    bool ShotTimerEnabled() { return engine.TimerOf(ShotTimer).enabled; }
};
