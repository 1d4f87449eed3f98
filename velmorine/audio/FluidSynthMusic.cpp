// The music route that drives the MIDI synthesiser directly and mixes its
// output into the engine's own mix.
//
// Three threads meet here. The frame thread (Play, Stop) never calls the
// synthesiser and never waits for it: it leaves requests for the loader
// thread and flips what the device's thread renders. The loader thread,
// started by the first Play, makes the one synthesiser of the process,
// reads into it the soundfont cut down to the presets each tune names (once
// per preset: SoundFontFiles.h), chooses and pins those presets, which
// reads their samples (and only theirs) and keeps them read, and makes and
// retires the players. The
// device's thread renders the synthesiser while a tune sounds, and the
// buffer after a stop with the tune fading out; only then does the loader
// delete the stopped tune's player and silence what it left sounding. The
// synthesiser's rendering and its players meet only in PlayerGate.h, and
// the device's thread never waits for a lock.
#include <fluidsynth.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "velmorine/audio/MusicRoute.h"
#include "velmorine/audio/PlayerGate.h"
#include "velmorine/audio/SoundFontFiles.h"
#include "velmorine/audio/SoundFontStack.h"
#include "velmorine/audio/SynthesiserMessages.h"
#include "velmorine/audio/TunePrograms.h"

namespace velmorine::audio {
namespace {

// The synthesiser's effects, set rather than left to its defaults, which
// differ between its versions (a newer one's chorus is far quieter and its
// reverb larger: the tune came out 4 dB quieter and narrower there). These
// are the effects the game's tune was made with: a wide chorus of three
// voices and a small, bright room.
struct EffectSetting {
    const char* name;
    double value;
};
constexpr std::array<EffectSetting, 8> kEffects{{
    {"synth.chorus.nr", 3},
    {"synth.chorus.level", 2.0},
    {"synth.chorus.speed", 0.3},
    {"synth.chorus.depth", 8.0},
    {"synth.reverb.room-size", 0.2},
    {"synth.reverb.damp", 0.0},
    {"synth.reverb.width", 0.5},
    {"synth.reverb.level", 0.9},
}};
// The synthesiser's gain, with those effects: the game's tune comes out near
// -26 dBFS RMS, and a single shot of the game (a voice at half its level)
// stands about 9 dB above it over its first 100 ms.
constexpr double kGain = 0.2;
// Channels 16 and up hold the instruments a tune names, so that their
// samples stay loaded across restarts and load before the tune plays.
constexpr int kFirstPreloadChannel = 16;
constexpr int kChannels = 32;
// Voices at once: a tune of a few instruments stays far below this, release
// tails included.
constexpr int kPolyphony = 128;
// How long the loader waits for the device's thread to fade a stopped tune
// out (the next buffer, 23 ms at most) before it deletes the player anyway:
// a device that has stopped asking for buffers renders nothing and nothing
// is heard (a closed one says so at once: DeviceClosed).
constexpr auto kFadeWait = std::chrono::milliseconds(200);
// A stopped tune's effects are rendered away until they stay below a
// quarter of the 16-bit output's smallest step, for at most this many
// seconds of sound (about one, with the effects above).
constexpr float kSilent = 0.25f / 32768;
constexpr int kLongestTailSeconds = 10;
constexpr uint8_t kDrumChannel = 9;
constexpr uint16_t kDrumBank = 128;

class FluidSynthMusic final : public MusicRoute {
  public:
    FluidSynthMusic(int sampleRate, std::vector<std::string> soundFonts, WhileLoading whileLoading,
                    WhileRendering whileRendering)
        : rate_(sampleRate),
          soundFonts_(std::move(soundFonts)),
          whileLoading_(std::move(whileLoading)),
          gate_(std::move(whileRendering)) {}

    ~FluidSynthMusic() override {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        if (loader_.joinable()) {
            loader_.join();
        }
        for (fluid_player_t* player : retired_) {
            gate_.DeletePlayer(player);
        }
        if (player_ != nullptr) {
            gate_.DeletePlayer(player_);
        }
        if (synth_ != nullptr) {
            delete_fluid_synth(synth_);
        }
        if (settings_ != nullptr) {
            delete_fluid_settings(settings_);
        }
    }

    bool Play(const std::string& name, std::vector<uint8_t> tune, bool loop,
              std::string* why) override {
        std::lock_guard lock(mutex_);
        if (failed_) {
            *why = failure_;
            return false;
        }
        RetireLocked();
        request_ = Request{name, std::move(tune), loop, ++generation_};
        if (!loader_.joinable()) {
            loader_ = std::thread([this] { Load(); });
        }
        wake_.notify_all();
        return true;
    }

    void Stop() override {
        std::lock_guard lock(mutex_);
        request_.reset();
        ++generation_;
        RetireLocked();
        wake_.notify_all();
    }

    void Render(float* stereo, size_t frames) override {
        // Read first: a stop counted here has already made sounding_ false.
        const uint64_t stops = stops_.load(std::memory_order_acquire);
        const bool sounding = sounding_.load(std::memory_order_acquire);
        if (sounding || fading_) {
            AddSynthesiser(stereo, frames, sounding);
        }
        fading_ = sounding;
        if (!sounding) {
            fadedOut_.store(stops, std::memory_order_release);
        }
    }

    // The device's thread has ended, so what it alone touches is the
    // caller's now.
    void DeviceClosed() override {
        fading_ = false;
        fadedOut_.store(stops_.load(std::memory_order_acquire), std::memory_order_release);
        wake_.notify_all();
    }

    bool IsSounding() const override { return sounding_.load(std::memory_order_acquire); }

  private:
    struct Request {
        std::string name;  // for messages
        std::vector<uint8_t> tune;
        bool loop = false;
        uint64_t generation = 0;
    };

    // On the device's thread. Stopped, the tune goes on for one more buffer
    // and fades out over it instead of ending in a click.
    void AddSynthesiser(float* stereo, size_t frames, bool sounding) {
        gate_.TryRender(
            synth_, frames, [&](size_t first, const float* left, const float* right, size_t n) {
                for (size_t i = 0; i < n; ++i) {
                    const size_t at = first + i;
                    const float fade = sounding ? 1.0f : 1.0f - float(at) / float(frames);
                    stereo[2 * at] += left[i] * fade;
                    stereo[2 * at + 1] += right[i] * fade;
                }
            });
    }

    // The tune playing fades out over the device's next buffer; its player
    // is deleted on the loader thread after that.
    void RetireLocked() {
        sounding_.store(false, std::memory_order_release);
        stops_.fetch_add(1, std::memory_order_release);
        if (player_ != nullptr) {
            retired_.push_back(player_);
            player_ = nullptr;
        }
    }

    // On the loader thread: waits until the device's thread has rendered the
    // buffer that fades out every tune stopped so far.
    void WaitForTheFade(std::unique_lock<std::mutex>& lock) {
        const uint64_t stops = stops_.load(std::memory_order_relaxed);
        const auto deadline = std::chrono::steady_clock::now() + kFadeWait;
        while (!quit_ && fadedOut_.load(std::memory_order_acquire) < stops &&
               std::chrono::steady_clock::now() < deadline) {
            // The device's thread does not take the lock to say so.
            wake_.wait_for(lock, std::chrono::milliseconds(1));
        }
    }

    // The loader thread.
    void Load() {
        const bool ready = MakeSynthesiser();
        std::unique_lock lock(mutex_);
        if (!ready) {
            failed_ = true;
            std::fprintf(stderr, "Velmorine: no music: %s\n", failure_.c_str());
            request_.reset();
            return;
        }
        while (!quit_) {
            if (!retired_.empty()) {
                WaitForTheFade(lock);
                auto retired = std::move(retired_);
                retired_.clear();
                lock.unlock();
                for (fluid_player_t* player : retired) {
                    gate_.DeletePlayer(player);
                }
                // Whatever the last tune left sounding (sounding_ is off),
                // and the tails its notes left in the effects, which would
                // come out first when the next tune starts.
                fluid_synth_all_sounds_off(synth_, -1);
                gate_.RenderAway(synth_, kSilent, size_t(kLongestTailSeconds) * size_t(rate_));
                lock.lock();
                continue;
            }
            if (request_) {
                Request request = std::move(*request_);
                request_.reset();
                lock.unlock();
                fluid_player_t* player = Prepare(request);
                lock.lock();
                if (player != nullptr && request.generation == generation_ && retired_.empty()) {
                    player_ = player;
                    sounding_.store(true, std::memory_order_release);
                } else if (player != nullptr) {
                    retired_.push_back(player);  // replaced or stopped meanwhile
                }
                continue;
            }
            wake_.wait(lock);
        }
    }

    bool MakeSynthesiser() {
        RouteSynthesiserMessages();
        settings_ = new_fluid_settings();
        if (settings_ == nullptr) {
            failure_ = "the synthesiser cannot start";
            return false;
        }
        fluid_settings_setnum(settings_, "synth.sample-rate", double(rate_));
        fluid_settings_setnum(settings_, "synth.gain", kGain);
        fluid_settings_setint(settings_, "synth.midi-channels", kChannels);
        fluid_settings_setint(settings_, "synth.polyphony", kPolyphony);
        fluid_settings_setint(settings_, "synth.chorus.active", 1);
        fluid_settings_setint(settings_, "synth.reverb.active", 1);
        for (const EffectSetting& effect : kEffects) {
            const bool whole = effect.name == std::string_view("synth.chorus.nr");
            const int done = whole
                                 ? fluid_settings_setint(settings_, effect.name, int(effect.value))
                                 : fluid_settings_setnum(settings_, effect.name, effect.value);
            if (done != FLUID_OK) {
                // The music plays, with that effect as this version has it.
                std::fprintf(stderr, "Velmorine: the synthesiser does not take %s = %g\n",
                             effect.name, effect.value);
            }
        }
        // An instrument's samples are read when it is chosen, not all at once.
        fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
        fluid_settings_setint(settings_, "synth.lock-memory", 0);
        fluid_settings_setint(settings_, "synth.cpu-cores", 1);
        // The player's clock is the sound rendered; a loop goes on without a
        // reset of the synthesiser (which would cut the notes at the seam).
        fluid_settings_setstr(settings_, "player.timing-source", "sample");
        fluid_settings_setint(settings_, "player.reset-synth", 0);
        synth_ = new_fluid_synth(settings_);
        if (synth_ == nullptr) {
            failure_ = "the synthesiser cannot start";
            return false;
        }
        if (soundFonts_.empty()) {
            failure_ = "no General MIDI soundfont is installed";
            return false;
        }
        ReadSoundFontsThroughSubsets(synth_, settings_);
        fonts_.emplace(synth_, soundFonts_);
        return fonts_->Open(&failure_);
    }

    // Makes the presets of `programs` available for the keys their channels
    // play: what is not read yet comes from the soundfonts cut down to it.
    bool LoadPresets(const std::vector<TuneProgram>& programs, const std::array<KeySet, 16>& keys,
                     std::string* why) {
        std::vector<WantedPreset> wanted;
        const auto need = [&](PresetId id, const KeySet& played) {
            const auto found = std::find_if(wanted.begin(), wanted.end(),
                                            [id](const WantedPreset& w) { return w.id == id; });
            if (found == wanted.end()) {
                wanted.push_back(WantedPreset{id, played});
            } else {
                found->keys |= played;
            }
        };
        for (const TuneProgram& p : programs) {
            const KeySet& played = keys[p.channel];
            need(PresetOf(p), played);
            need(FallbackOf(p), played);
        }
        return fonts_->Load(wanted, why);
    }

    // Loads the tune's instruments, then makes its player, playing.
    fluid_player_t* Prepare(const Request& request) {
        if (whileLoading_) {
            whileLoading_();
        }
        const std::span<const uint8_t> tune(request.tune.data(), request.tune.size());
        const auto programs = ProgramsOfTune(tune);
        std::string why;
        if (!LoadPresets(programs, KeysOfTune(tune), &why)) {
            Fail(why);
            return nullptr;
        }
        int channel = kFirstPreloadChannel;
        for (const TuneProgram& p : programs) {
            const PresetId preset = PresetOf(p);
            if (p.unasked) {
                // The tune does not choose it, so it is chosen for the tune.
                Choose(p.channel, preset);
            }
            if (channel < kChannels) {
                Choose(channel++, preset);
            }
            // However many presets the tune names, each one's samples are
            // read now and stay: a program change of the tune, carried out
            // on the device's thread, never reads a soundfont there.
            Pin(preset);
            Pin(FallbackOf(p));
        }
        fluid_player_t* player = gate_.MakePlayer(synth_, request.tune, request.loop, &why);
        if (player == nullptr) {
            std::fprintf(stderr, "Velmorine: cannot play music \"%s\": %s\n", request.name.c_str(),
                         why.c_str());
        }
        return player;
    }

    // The preset a program change of the tune chooses (the bank select's
    // first byte names the bank; the drum channel plays the drum bank).
    static PresetId PresetOf(const TuneProgram& p) {
        return PresetId{p.channel == kDrumChannel ? kDrumBank : uint16_t(p.bank >> 7), p.program};
    }

    // What the synthesiser falls back on when the soundfonts lack the
    // preset a program change chooses.
    static PresetId FallbackOf(const TuneProgram& p) {
        return p.channel == kDrumChannel ? PresetId{kDrumBank, 0} : PresetId{0, p.program};
    }

    // Keeps the samples of `preset` read, from the font the synthesiser
    // takes it from (the first that has it, the last read), whatever the
    // channels choose. A preset no font has is not there to read.
    void Pin(PresetId preset) {
        for (int i = 0; i < fluid_synth_sfcount(synth_); ++i) {
            fluid_sfont_t* font = fluid_synth_get_sfont(synth_, unsigned(i));
            if (font != nullptr &&
                fluid_sfont_get_preset(font, preset.bank, preset.program) != nullptr) {
                if (fluid_synth_pin_preset(synth_, fluid_sfont_get_id(font), preset.bank,
                                           preset.program) != FLUID_OK) {
                    std::fprintf(stderr,
                                 "Velmorine: the synthesiser cannot keep the preset %u:%u read; "
                                 "its samples may be read while the music plays\n",
                                 unsigned(preset.bank), unsigned(preset.program));
                }
                return;
            }
        }
    }

    void Choose(int channel, PresetId preset) {
        fluid_synth_bank_select(synth_, channel, preset.bank);
        fluid_synth_program_change(synth_, channel, preset.program);
    }

    void Fail(const std::string& why) {
        std::lock_guard lock(mutex_);
        if (!failed_) {
            failed_ = true;
            failure_ = why;
            std::fprintf(stderr, "Velmorine: no music: %s\n", why.c_str());
        }
    }

    const int rate_;
    const std::vector<std::string> soundFonts_;
    const WhileLoading whileLoading_;

    std::mutex mutex_;  // guards what follows, up to the synthesiser's own
    std::condition_variable wake_;
    std::optional<Request> request_;
    uint64_t generation_ = 0;
    fluid_player_t* player_ = nullptr;      // the tune sounding
    std::vector<fluid_player_t*> retired_;  // to delete on the loader thread
    bool failed_ = false;
    std::string failure_;
    bool quit_ = false;
    std::thread loader_;

    // Made by the loader thread before sounding_ is first set.
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    // Only on the loader thread.
    std::optional<SoundFontStack> fonts_;

    // Where the synthesiser is rendered and its players made and deleted.
    PlayerGate gate_;
    std::atomic<bool> sounding_{false};
    // Stops and replacements so far, and how many of them the device's
    // thread has faded out.
    std::atomic<uint64_t> stops_{0};
    std::atomic<uint64_t> fadedOut_{0};
    // Only on the device's thread (and on the caller's once it has ended).
    bool fading_ = false;
};

// The synthesiser runs an OpenMP thread pool whose threads outlive it. When
// the game releases the engine, the runtime of those threads would be
// unloaded with it while they still run, and the process would crash on its
// way out; kept loaded, they stay idle until the process ends.
void KeepTheSynthesiserThreadsRuntimeLoaded() {
#if defined(__linux__)
    static void* const runtime = dlopen("libgomp.so.1", RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    (void)runtime;
#endif
}

}  // namespace

std::unique_ptr<MusicRoute> MakeSynthesiserMusic(MusicRouteSetup setup) {
    KeepTheSynthesiserThreadsRuntimeLoaded();
    return std::make_unique<FluidSynthMusic>(setup.sampleRate, std::move(setup.soundFonts),
                                             std::move(setup.whileLoading),
                                             std::move(setup.whileRendering));
}

}  // namespace velmorine::audio
