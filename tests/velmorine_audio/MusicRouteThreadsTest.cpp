// The music route's three threads at once: the device's thread renders
// without pause while the frame thread starts and stops tunes as fast as it
// can, so that players are made and deleted on the loader thread while the
// device's thread renders. A fault shows as a crash, as the route's line
// that a player was made or deleted during rendering, or as a report of
// the address or thread sanitizer; the test asserts nothing about timing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/velmorine_audio/SoundFiles.h"
#include "velmorine/audio/AudioEnvironment.h"
#include "velmorine/audio/MusicRoute.h"

namespace velmorine::audio {
namespace {

std::vector<std::string> InstalledSoundFonts() {
    return SoundFontList([](const char* name) { return std::getenv(name); },
                         [](const std::string& path) { return std::ifstream(path).good(); });
}

TEST(MusicRouteThreads, PlayersComeAndGoWhileTheDeviceRenders) {
    const std::vector<std::string> fonts = InstalledSoundFonts();
    if (fonts.empty()) {
        GTEST_SKIP() << "no General MIDI soundfont is installed";
    }
    const auto route = MakeMusicRoute(44100, fonts);
    const std::vector<uint8_t> tune = testing::MidiBytes(0, {60, 64, 67, 72, 76, 79}, 1);

    std::atomic<bool> done{false};
    std::atomic<uint64_t> buffers{0};
    std::thread device([&] {
        std::vector<float> stereo(2 * 256);
        while (!done.load()) {
            route->Render(stereo.data(), stereo.size() / 2);
            buffers.fetch_add(1);
        }
    });

    // Each round waits until the tune sounds (its player exists and is
    // rendered) before it is replaced or stopped.
    constexpr int kRounds = 300;
    int sounded = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::string why;
        ASSERT_TRUE(route->Play("tune.mid", tune, round % 2 == 0, &why))
            << "round " << round << ": " << why;
        while (!route->IsSounding()) {
            std::this_thread::yield();
        }
        ++sounded;
        const uint64_t seen = buffers.load();
        while (buffers.load() < seen + 2) {
            std::this_thread::yield();
        }
        if (round % 3 == 0) {
            route->Stop();
        }
    }
    route->Stop();
    done.store(true);
    device.join();
    EXPECT_EQ(sounded, kRounds) << "rounds in which the tune sounded, of " << kRounds;
}

}  // namespace
}  // namespace velmorine::audio
