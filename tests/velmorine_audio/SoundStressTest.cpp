// The sound entry points from the frame thread without pause while the
// device's thread renders: samples started, tunes started, replaced and
// stopped, a thousand times. SDL's disk driver renders a buffer every
// millisecond into a file of the test's own folder (SDL 2.30 and later take
// only a regular file or a pipe there, not /dev/null). A fault shows as a
// crash, a failed check of a build with assertions, or a report of the
// thread or address sanitizer; the test asserts nothing about timing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/velmorine_audio/SoundFiles.h"
#include "velmorine/ExportedOperations.h"
#include "velmorine/audio/SoundSystem.h"

namespace velmorine::testing {
namespace {

TEST(SoundStress, PlayingStoppingAndReplacingWhileTheDeviceRenders) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("velmorine-sound-stress-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = (dir / name).string();
        WriteFile(path, bytes);
        return path;
    };
    const std::string tunes[] = {write("low.mid", MidiBytes(80, {48, 52, 55}, 2)),
                                 write("high.mid", MidiBytes(0, {84, 88, 91}, 1))};
    const std::string click = write("click.wav", WavBytes(Tone(880, 6000, 0.05, 44100), 44100));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    const std::string output = (dir / "output.raw").string();
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    unsetenv("VELMORINE_HEADLESS");
    ASSERT_TRUE(DirectSoundInit());

    const uint32_t samples[] = {LoadSample(click.c_str(), 0, 0), LoadSample(click.c_str(), 0, 0)};
    // A round a millisecond, a buffer of the device's each; now and then
    // long enough for a tune to sound before it is replaced or stopped.
    constexpr int kRounds = 1000;
    for (int round = 0; round < kRounds; ++round) {
        PlaySample(samples[round % 2]);
        if (round % 5 == 0) {
            PlayMusic(tunes[(round / 5) % 2].c_str(), round % 2);
        } else if (round % 7 == 0) {
            StopMusic();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 50 == 1 ? 30 : 1));
    }
    audio::Shutdown();
    unsetenv("SDL_DISKAUDIODELAY");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velmorine::testing
