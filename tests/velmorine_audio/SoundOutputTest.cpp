// What the sound entry points put into the mix, heard through SDL's disk
// driver, which writes the mix to a file at about real time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/velmorine_audio/DiskOutput.h"
#include "tests/velmorine_audio/SoundFiles.h"
#include "velmorine/ExportedOperations.h"
#include "velmorine/audio/MusicRoute.h"
#include "velmorine/audio/OutputStage.h"
#include "velmorine/audio/SoundSystem.h"

namespace velmorine::testing {
namespace {

constexpr int kSilence = 16;  // below this magnitude a frame counts as silent

size_t Frames(double seconds) {
    return static_cast<size_t>(seconds * kOutputRate);
}

class SoundOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("velmorine-sound-" + std::to_string(getpid()) + "-" + test->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        output_ = (dir_ / "mix.raw").string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        unsetenv("VELMORINE_HEADLESS");
    }

    void TearDown() override {
        audio::Shutdown();
        std::filesystem::remove_all(dir_);
    }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = (dir_ / name).string();
        WriteFile(path, bytes);
        return path;
    }

    // Lets the mix run `seconds` beyond what is written now, then closes the
    // device so that the whole mix is on disk.
    std::vector<int16_t> MixFor(double seconds) {
        EXPECT_TRUE(WaitForFrames(output_, FramesWritten(output_) + Frames(seconds)));
        audio::Shutdown();
        return ReadLeftChannel(output_);
    }

    // Waits until the music has sounded for `seconds`; false when it has not
    // started within half a minute of sound.
    bool WaitForMusic(double seconds) {
        for (double waited = 0; waited < 30; waited += 0.25) {
            const auto mix = ReadLeftChannel(output_);
            const size_t start = FirstAbove(mix, 300);
            if (start < mix.size() && mix.size() >= start + Frames(seconds)) {
                return true;
            }
            if (!WaitForFrames(output_, FramesWritten(output_) + Frames(0.25))) {
                return false;
            }
        }
        return false;
    }

    std::filesystem::path dir_;
    std::string output_;
};

constexpr float kVoiceGain = audio::OutputStage::kVoiceGain;

TEST_F(SoundOutput, PlayedSampleIsHeardAsWrittenWithTheVoicesHeadroom) {
    const std::string wav = Write("tone.wav", WavBytes(Tone(440, 8000, 0.3, 44100), 44100));
    ASSERT_TRUE(DirectSoundInit());
    // The game names its files with backslashes.
    std::string name = wav;
    name[name.rfind('/')] = '\\';
    PlaySample(LoadSample(name.c_str(), 0, 0));
    const auto mix = MixFor(0.8);

    const size_t start = FirstAbove(mix, kSilence);
    ASSERT_LT(start, mix.size()) << "the sample was not heard";
    size_t end = start;
    for (size_t i = start; i < mix.size(); ++i) {
        end = std::abs(mix[i]) > kSilence ? i : end;
    }
    size_t crossings = 0;
    for (size_t i = start + 1; i <= end; ++i) {
        crossings += (mix[i - 1] < 0) != (mix[i] < 0) ? 1 : 0;
    }
    const double seconds = static_cast<double>(end - start) / kOutputRate;
    EXPECT_NEAR(seconds, 0.3, 0.01);
    EXPECT_NEAR(Peak(mix, start, end), 8000 * kVoiceGain, 80);
    EXPECT_NEAR(static_cast<double>(crossings) / 2 / seconds, 440, 10);
}

TEST_F(SoundOutput, OneSampleOverlapsItselfAndABurstIsNeverCut) {
    // A constant level adds up exactly however the starts fall in the mix.
    const std::string wav = Write("level.wav", WavBytes(Tone(0, 400, 0.5, 44100), 44100));
    ASSERT_TRUE(DirectSoundInit());
    const uint32_t first = LoadSample(wav.c_str(), 0, 0);
    const uint32_t second = LoadSample(wav.c_str(), 0, 0);
    EXPECT_NE(first, second);
    // Forty at once: more than the channels the mixer starts with.
    for (int i = 0; i < 20; ++i) {
        PlaySample(first);
        PlaySample(second);
    }
    const auto mix = MixFor(1.0);
    const auto all40 = static_cast<int16_t>(40 * 400 * kVoiceGain);
    EXPECT_EQ(Peak(mix, 0, mix.size()), all40);
    const auto all = std::count(mix.begin(), mix.end(), all40);
    EXPECT_GT(all, static_cast<ptrdiff_t>(Frames(0.4)));
}

// A tune of one second: four eighth notes of a square lead.
std::vector<uint8_t> Tune() {
    return MidiBytes(80, {60, 64, 67, 72}, 2);
}

TEST_F(SoundOutput, MidiTuneIsHeardLoopedUntilStopped) {
    const std::string mid = Write("tune.mid", Tune());
    ASSERT_TRUE(DirectSoundInit());
    PlayMusic(mid.c_str(), 1);
    ASSERT_TRUE(WaitForFrames(output_, FramesWritten(output_) + Frames(2.5)));
    StopMusic();
    const auto mix = MixFor(1.0);

    const size_t start = FirstAbove(mix, 300);
    ASSERT_LT(start, mix.size()) << "the tune was not heard";
    EXPECT_LT(Peak(mix, start, mix.size()), 32000) << "the music clips";
    // The second time through is heard as well as the first.
    EXPECT_GT(Peak(mix, start + Frames(1.1), start + Frames(1.9)), 300);
    // StopMusic silences it within the device's next buffer, with no tail.
    EXPECT_LE(Peak(mix, mix.size() - Frames(0.7), mix.size()), kSilence);
}

// Every music route of this build plays the game's tune on one system, as
// VELMORINE_MUSIC chooses it; the player's with the instrument patches the
// Windows game folder carries, where the build has them. The route is made
// once per process, at the first open: each case runs in a process of its
// own (as CTest runs them), else it plays on the route made first.
class MusicRoutes : public SoundOutput, public ::testing::WithParamInterface<std::string> {
  protected:
    void TearDown() override {
        SoundOutput::TearDown();
        unsetenv("VELMORINE_MUSIC");
        unsetenv("TIMIDITY_CFG");
    }
};

TEST_P(MusicRoutes, TheGamesTuneIsHeard) {
    if (GetParam() == "player") {
#if defined(GALLERY_PLAYER_INSTRUMENTS)
        setenv("TIMIDITY_CFG", GALLERY_PLAYER_INSTRUMENTS, 1);
#else
        GTEST_SKIP() << "the build has no instrument patches for the player";
#endif
    }
    setenv("VELMORINE_MUSIC", GetParam().c_str(), 1);
    const std::string tune = std::string(GALLERY_GAME_DIR) + "/data/sound/music.mid";
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(DirectSoundInit());
    PlayMusic(tune.c_str(), 1);
    const bool heard = WaitForMusic(1.0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(heard) << "the tune was not heard on the " << GetParam();
    EXPECT_EQ(said, "");
    const auto mix = MixFor(0.1);
    EXPECT_LT(Peak(mix, 0, mix.size()), 32000) << "the music clips";
}

// A route the build does not have is said in one line, and the music plays
// on the platform's own.
TEST_F(MusicRoutes, AnUnknownRouteIsSaidAndThePlatformsOwnPlays) {
    setenv("VELMORINE_MUSIC", "no-such-route", 1);
    const std::string mid = Write("tune.mid", Tune());
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(DirectSoundInit());
    const std::string said = ::testing::internal::GetCapturedStderr();
    PlayMusic(mid.c_str(), 1);
    EXPECT_TRUE(WaitForMusic(0.3)) << "the tune was not heard";
    EXPECT_EQ(said,
              std::string("Velmorine: no music route \"no-such-route\"; the music plays on the ") +
                  audio::MusicRoutes().front().name + "\n");
}

std::vector<std::string> RouteNames() {
    std::vector<std::string> names;
    for (const audio::MusicRouteEntry& route : audio::MusicRoutes()) {
        names.emplace_back(route.name);
    }
    return names;
}

INSTANTIATE_TEST_SUITE_P(EachOfTheBuild, MusicRoutes, ::testing::ValuesIn(RouteNames()),
                         [](const auto& info) { return info.param; });

// The loudness of the mix, frame by frame: the largest magnitude within the
// 5 ms that end at each frame.
std::vector<int> Envelope(const std::vector<int16_t>& mix) {
    const size_t window = Frames(0.005);
    std::vector<int> envelope(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        envelope[i] = Peak(mix, i >= window ? i - window : 0, i + 1);
    }
    return envelope;
}

// The music starts soon after PlayMusic, even the first time in a process
// (the soundfont is read meanwhile, away from the caller), and a looped tune
// comes round again with no gap and no click: its notes keep their beat
// across the loop point as within the tune.
TEST_F(SoundOutput, MusicStartsSoonAndLoopsSeamlessly) {
    // Four short notes on the beat of a quarter of a second, then a rest
    // that ends the tune one second after it began.
    const std::string mid = Write("beat.mid", StaccatoMidiBytes(80, {60, 64, 67, 71}, 20, 28));
    ASSERT_TRUE(DirectSoundInit());
    const size_t asked = FramesWritten(output_);
    PlayMusic(mid.c_str(), 1);
    const auto mix = MixFor(5.0);

    const auto envelope = Envelope(mix);
    const int loudest = *std::max_element(envelope.begin(), envelope.end());
    ASSERT_GT(loudest, 1000) << "the tune was not heard";
    // The notes, told apart by the rests between them: a note sounds once
    // the loudness is above a quarter of the loudest, and a rest begins
    // where it falls below a tenth. Each note begins where it rises out of
    // its rest, through a tenth of its own first peak: the chorus swings a
    // note's peaks by several dB and comes in later than the note itself, so
    // that a threshold near the peak finds notes late or not at all.
    const int rest = loudest / 10;
    const size_t attack = Frames(0.06);
    std::vector<size_t> onsets;
    size_t restEnd = 0;
    bool quiet = true;
    for (size_t i = 0; i < envelope.size(); ++i) {
        if (envelope[i] < rest) {
            quiet = true;
            restEnd = i;
        } else if (quiet && envelope[i] > loudest / 4) {
            quiet = false;
            const auto from = envelope.begin() + ptrdiff_t(restEnd);
            const auto to =
                envelope.begin() + ptrdiff_t(std::min(envelope.size(), restEnd + attack));
            const int peak = *std::max_element(from, to);
            onsets.push_back(size_t(std::find_if(from, to, [&](int e) { return e >= peak / 10; }) -
                                    envelope.begin()));
        }
    }
    ASSERT_GE(onsets.size(), 10u) << "notes heard";
    const double startSeconds = double(onsets[0] - std::min(onsets[0], asked)) / kOutputRate;
    std::printf("music: first note %.3f s of sound after PlayMusic; %zu notes\n", startSeconds,
                onsets.size());
    // Generous, as a loaded machine reads the soundfont slowly; the
    // benchmark measures it.
    EXPECT_LT(startSeconds, 3.0) << "the music started late";
    // Every note, the first of each time round included, on its beat.
    for (size_t n = 1; n + 1 < onsets.size(); ++n) {
        const double gap = double(onsets[n] - onsets[n - 1]) / kOutputRate;
        EXPECT_NEAR(gap, 0.25, 0.006) << "between notes " << n << " and " << n + 1
                                      << (n % 4 == 0 ? " (across the loop point)" : "");
    }
    // No step at a loop point larger than the tune's own steepest.
    const auto steepest = [&](size_t from, size_t to) {
        int most = 0;
        for (size_t i = std::max<size_t>(from, 1); i < std::min(to, mix.size()); ++i) {
            most = std::max(most, std::abs(mix[i] - mix[i - 1]));
        }
        return most;
    };
    const int within = steepest(onsets[1] - Frames(0.1), onsets[4] - Frames(0.05));
    for (size_t n = 4; n < onsets.size(); n += 4) {
        EXPECT_LE(steepest(onsets[n] - Frames(0.05), onsets[n]), within)
            << "a step just before the loop point, round " << n / 4 + 1;
    }
}

// The sound closed while a tune plays and opened again at once: the new
// device starts silent. The stopped tune's fade belonged to the closed
// device's next buffer, which never came.
TEST_F(SoundOutput, ASoundOpenedAgainStartsSilent) {
    const std::string mid = Write("tune.mid", Tune());
    ASSERT_TRUE(DirectSoundInit());
    PlayMusic(mid.c_str(), 1);
    ASSERT_TRUE(WaitForMusic(0.3)) << "the music did not start";
    audio::Shutdown();
    std::filesystem::remove(output_);
    ASSERT_TRUE(DirectSoundInit());
    const auto mix = MixFor(0.3);
    EXPECT_LE(Peak(mix, 0, mix.size()), kSilence) << "the stopped tune sounds on the new device";
}

// The samples belong to the device they were loaded for: closed and opened
// again, the sound forgets them, and handles count from the start again.
TEST_F(SoundOutput, ASoundOpenedAgainForgetsTheSamplesOfTheLast) {
    const std::string wav = Write("tone.wav", WavBytes(Tone(440, 8000, 0.2, 44100), 44100));
    ASSERT_TRUE(DirectSoundInit());
    const uint32_t before = LoadSample(wav.c_str(), 0, 0);
    audio::Shutdown();
    std::filesystem::remove(output_);
    ASSERT_TRUE(DirectSoundInit());
    PlaySample(before);
    const auto mix = MixFor(0.3);
    EXPECT_LE(Peak(mix, 0, mix.size()), kSilence) << "a sample of the closed device sounds";
    ASSERT_TRUE(DirectSoundInit());
    EXPECT_EQ(LoadSample(wav.c_str(), 0, 0), before) << "the handles did not start again";
}

TEST_F(SoundOutput, MidiTuneWithoutLoopPlaysOnce) {
    const std::string mid = Write("tune.mid", Tune());
    ASSERT_TRUE(DirectSoundInit());
    PlayMusic(mid.c_str(), 0);
    const auto mix = MixFor(3.5);
    const size_t start = FirstAbove(mix, 300);
    ASSERT_LT(start, mix.size()) << "the tune was not heard";
    EXPECT_GT(Peak(mix, start + Frames(0.5), start + Frames(0.9)), 300);
    // Past the last note and its fading, the tune does not come round again.
    EXPECT_LE(Peak(mix, start + Frames(2.2), mix.size()), kSilence);
}

double Rms(const std::vector<int16_t>& samples, size_t first, size_t last) {
    double sum = 0;
    last = std::min(last, samples.size());
    for (size_t i = first; i < last; ++i) {
        sum += double(samples[i]) * samples[i];
    }
    return last > first ? std::sqrt(sum / double(last - first)) : 0;
}

// The loudest RMS over `span` frames among the spans that start within
// [first, last].
double LoudestRms(const std::vector<int16_t>& samples, size_t first, size_t last, size_t span) {
    double loudest = 0;
    for (size_t start = first; start <= last && start + span <= samples.size(); ++start) {
        loudest = std::max(loudest, Rms(samples, start, start + span));
    }
    return loudest;
}

double Dbfs(double level) {
    return 20 * std::log10(std::max(level, 1.0) / 32768);
}

// The game's own sounds and tune: the music is heard (near -26 dBFS RMS), a
// single shot stands at least 8 dB above it over its first 100 ms, and the
// busiest moment of a game (shots, deaths, bursts and the hurt sound at
// once, all over the music) comes out with no sample at full scale.
TEST_F(SoundOutput, TheGamesBusiestMomentNeverClipsAndAShotStandsOverTheMusic) {
    const std::string sounds = std::string(GALLERY_GAME_DIR) + "/data/sound/";
    ASSERT_TRUE(DirectSoundInit());
    const auto load = [&](const char* name) { return LoadSample((sounds + name).c_str(), 0, 0); };
    const uint32_t shot = load("fire.wav");
    const uint32_t cacoDies = load("CACODIE.wav");
    const uint32_t fireDies = load("FireDie.wav");
    const uint32_t hurt = load("ranenie.wav");
    const uint32_t burst = load("CACOATAC.wav");
    PlayMusic((sounds + "music.mid").c_str(), 1);
    // The music alone for a while (however long the soundfont takes to
    // read), then one shot. The shot starts with the next buffer the device
    // asks for, at most one buffer (1024 frames) after what is written by
    // then; as it fades from its start, its first 100 ms are the loudest
    // 100 ms that start within that buffer.
    const size_t lead = 1024;
    ASSERT_TRUE(WaitForMusic(2.5)) << "the music did not start";
    const size_t shotAt = FramesWritten(output_);
    PlaySample(shot);
    ASSERT_TRUE(WaitForFrames(output_, shotAt + Frames(1.5)));
    const size_t busyAt = FramesWritten(output_);
    for (const uint32_t sample :
         {shot, shot, cacoDies, cacoDies, cacoDies, fireDies, fireDies, hurt, burst}) {
        PlaySample(sample);
    }
    const auto mix = MixFor(1.5);
    ASSERT_GT(mix.size(), busyAt + Frames(1.0));

    const int peak = Peak(mix, 0, mix.size());
    const auto clipped =
        std::count_if(mix.begin(), mix.end(), [](int16_t v) { return v >= 32767 || v <= -32767; });
    const double music = Dbfs(Rms(mix, shotAt - Frames(2.0), shotAt));
    const double withShot = Dbfs(LoudestRms(mix, shotAt, shotAt + lead, Frames(0.1)));
    std::printf(
        "mix: music %.1f dBFS rms, a shot's first 100 ms %.1f dBFS (%.1f dB above), "
        "busiest moment peak %d of 32767, %td samples at full scale\n",
        music, withShot, withShot - music, Peak(mix, busyAt, mix.size()), clipped);
    EXPECT_EQ(clipped, 0) << "samples at full scale; the peak is " << peak;
    EXPECT_GT(Peak(mix, busyAt, mix.size()), 16000) << "the busiest moment is loud";
    EXPECT_NEAR(music, -26.0, 1.5) << "the music's level";
    EXPECT_GE(withShot - music, 8.0) << "a shot over the music";
}

TEST_F(SoundOutput, MissingFilesAreOneLineEachAndSilence) {
    ASSERT_TRUE(DirectSoundInit());
    const std::string wav = (dir_ / "no-such.wav").string();
    const std::string bad = Write("garbage.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'});
    const std::string mid = (dir_ / "no-such.mid").string();
    ::testing::internal::CaptureStderr();
    const uint32_t missing = LoadSample(wav.c_str(), 0, 0);
    const uint32_t unreadable = LoadSample(bad.c_str(), 0, 0);
    PlaySample(missing);
    PlaySample(unreadable);
    PlayMusic(mid.c_str(), 1);
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_NE(missing, 0u);
    EXPECT_NE(unreadable, 0u);
    EXPECT_NE(missing, unreadable);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 3) << said;
    for (const std::string& name : {wav, bad, mid}) {
        EXPECT_NE(said.find(name), std::string::npos) << said;
    }
    const auto mix = MixFor(0.3);
    EXPECT_LE(Peak(mix, 0, mix.size()), kSilence);
}

TEST_F(SoundOutput, CallsOutOfOrderOrWithNothingAreHarmless) {
    const std::string wav = Write("tone.wav", WavBytes(Tone(440, 8000, 0.2, 44100), 44100));
    const std::string mid = Write("tune.mid", Tune());
    // Before the sound system is up: handles come back, nothing sounds.
    const uint32_t early = LoadSample(wav.c_str(), 0, 0);
    EXPECT_NE(early, 0u);
    PlaySample(early);
    PlayMusic(mid.c_str(), 1);
    StopMusic();

    ASSERT_TRUE(DirectSoundInit());
    EXPECT_TRUE(DirectSoundInit());  // a second call keeps the open device
    const uint32_t nameless = LoadSample(nullptr, 0, 0);
    EXPECT_NE(nameless, 0u);
    EXPECT_NE(nameless, early);
    for (uint32_t handle : {early, nameless, 0u, 12345u, 0xFFFFFFFFu}) {
        PlaySample(handle);
    }
    PlayMusic(nullptr, 1);
    StopMusic();
    StopMusic();
    const auto mix = MixFor(0.3);
    EXPECT_LE(Peak(mix, 0, mix.size()), kSilence);
}

TEST_F(SoundOutput, WithoutADeviceItSaysSoOnceAndStaysSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const std::string wav = Write("tone.wav", WavBytes(Tone(440, 8000, 0.2, 44100), 44100));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(DirectSoundInit());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    EXPECT_FALSE(DirectSoundInit());  // no second try
    const uint32_t sample = LoadSample(wav.c_str(), 0, 0);
    PlaySample(sample);
    PlayMusic(wav.c_str(), 1);
    StopMusic();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(sample, 0u);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(FramesWritten(output_), 0u);
}

TEST_F(SoundOutput, HeadlessNeedsNoDevice) {
    unsetenv("SDL_AUDIODRIVER");
    setenv("VELMORINE_HEADLESS", "1", 1);
    EXPECT_TRUE(DirectSoundInit());
    const std::string wav = Write("tone.wav", WavBytes(Tone(440, 8000, 0.2, 44100), 44100));
    PlaySample(LoadSample(wav.c_str(), 0, 0));
    EXPECT_EQ(FramesWritten(output_), 0u);  // the dummy driver, not the disk
}

}  // namespace
}  // namespace velmorine::testing
