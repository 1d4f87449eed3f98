// The synthesiser's rendering and the making and deleting of its players,
// never at once: a player asked for while a buffer renders is made, or
// deleted, only once that buffer is done.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/velmorine_audio/SoundFiles.h"
#include "velmorine/audio/PlayerGate.h"

namespace velmorine::audio {
namespace {

// Starts `work` on another thread while a buffer renders, and gives it time
// enough to end there, were it not held back. True when it ended before the
// buffer did.
bool EndsWhileRendering(PlayerGate& gate, fluid_synth_t* synth, const std::function<void()>& work) {
    std::atomic<bool> done{false};
    bool doneWhileRendering = true;
    std::thread other;
    const bool rendered = gate.TryRender(
        synth, PlayerGate::kBlockFrames, [&](size_t, const float*, const float*, size_t) {
            other = std::thread([&] {
                work();
                done = true;
            });
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
            while (!done && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            doneWhileRendering = done;
        });
    other.join();
    EXPECT_TRUE(rendered) << "nothing held the gate, yet the buffer was not rendered";
    return doneWhileRendering;
}

TEST(PlayerGate, APlayerIsMadeAndDeletedOnlyBetweenTwoBuffers) {
    fluid_settings_t* settings = new_fluid_settings();
    // The player's clock is the sound rendered, as the music route has it.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    const std::vector<uint8_t> tune = testing::MidiBytes(0, {60}, 4);
    PlayerGate gate;
    fluid_player_t* player = nullptr;
    std::string why;
    EXPECT_FALSE(EndsWhileRendering(gate, synth, [&] {
        player = gate.MakePlayer(synth, tune, false, &why);
    })) << "a player was made while the synthesiser rendered";
    ASSERT_NE(player, nullptr) << why;
    EXPECT_FALSE(EndsWhileRendering(gate, synth, [&] { gate.DeletePlayer(player); }))
        << "a player was deleted while the synthesiser rendered";
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
}

}  // namespace
}  // namespace velmorine::audio
