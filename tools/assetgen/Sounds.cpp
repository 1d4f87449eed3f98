/*
 * Synthesises the game's effects as float buffers and hands them back paired with their file
 * names. Each builder layers noise and tones into one buffer through MixInto, whose last two
 * arguments are start time and gain. The builders that use noise seed their own Rng with a fixed
 * number, so they repeat exactly and do not disturb one another, but the order of draws inside a
 * builder is part of its sound. Levels inside a builder are only relative, because MakeSounds
 * normalises each result at the end.
 */
#include "Sounds.h"

#include <cmath>

namespace assetgen {

namespace {

// Every effect is brought to this loudness, so none drowns the others.
constexpr float kTargetRms = 0.35f;
// The loudness target alone would lift a sound whose peak is more than about 2.5 times its RMS
// (0.89 / 0.35) past this ceiling.
constexpr float kPeak = 0.89f;  // about -1 dB below full scale

// Scales by the loudest sample, then bends the wave with tanh so that quiet parts gain more than
// loud ones. Dividing by tanh(drive) keeps the peak at 1: with drive 2, a sample at half the peak
// becomes tanh(1) / tanh(2), about 0.79. The drive must not be zero, which would give 0 / 0.
Signal Saturated(Signal s, float drive) {
    // The tiny floor keeps an all-zero buffer from dividing by zero; it stays silent.
    float top = 1e-9f;
    for (float v : s) {
        top = std::max(top, std::fabs(v));
    }
    for (float& v : s) {
        v = std::tanh(drive * v / top) / std::tanh(drive);
    }
    return s;
}

// A shot: a sharp crack, a noisy body and a low thump.
Signal Shot() {
    Rng rng(11);
    Signal out = Silence(0.4f);
    MixInto(out, Shaped(HighPass(WhiteNoise(0.03f, rng), 2500.0f), Hit(0.0005f, 0.006f)), 0.0f,
            1.0f);
    MixInto(out,
            Shaped(LowPass(WhiteNoise(0.4f, rng),
                           [](float t) { return 4000.0f * std::exp(-t * 12.0f) + 300.0f; }),
                   Hit(0.001f, 0.07f)),
            0.0f, 2.2f);
    // The pitch drops from 170 Hz towards 40 Hz and is already near 88 Hz after 0.04 s.
    MixInto(out,
            Tone(
                0.25f, 0, [](float t) { return 40.0f + 130.0f * std::exp(-t * 25.0f); },
                Hit(0.001f, 0.06f)),
            0.0f, 0.9f);
    return Saturated(out, 2.0f);
}

// One metallic click: a tick of noise and a few ringing partials.
Signal Click(Rng& rng, float pitch) {
    Signal out = Shaped(HighPass(WhiteNoise(0.01f, rng), 3000.0f), Hit(0.0003f, 0.002f));
    // The ratios are not whole numbers, so the partials do not fuse into one musical note. A pitch
    // of 1800 gives 1800, 2934 and 4338 Hz, the higher ones quieter. These tones outlast the 0.01
    // s tick, so MixInto lengthens the buffer.
    for (float partial : {1.0f, 1.63f, 2.41f}) {
        MixInto(out,
                Tone(
                    0.09f, 0, [=](float) { return pitch * partial; }, Hit(0.0005f, 0.02f)),
                0.0f, 0.35f / partial);
    }
    return out;
}

// A reload: the magazine slides out, slides in and locks.
Signal Reload() {
    Rng rng(23);
    Signal out = Silence(0.5f);
    MixInto(out, Click(rng, 1800.0f), 0.0f, 0.8f);
    // The half sine is zero at both ends of the slide, so its divisor must match the noise length
    // of 0.16 s. The slide runs from 0.06 to 0.22 s and is over before the next click at 0.25 s.
    MixInto(out,
            Shaped(BandPass(
                       WhiteNoise(0.16f, rng), [](float t) { return 1500.0f + 4000.0f * t; }, 2.0f),
                   [](float t) { return std::sin(3.14159f * t / 0.16f); }),
            0.06f, 0.5f);
    MixInto(out, Click(rng, 2400.0f), 0.25f, 1.0f);
    MixInto(out, Click(rng, 1500.0f), 0.33f, 1.1f);
    return Saturated(out, 3.0f);
}

// The player hurt: a short voiced grunt through two vowel formants.
Signal Hurt() {
    Rng rng(31);
    auto pitch = [](float t) { return 170.0f - 90.0f * t + 12.0f * std::sin(t * 60.0f); };
    Signal voice = Tone(0.38f, 2, pitch,
                        [](float t) { return std::min(1.0f, t / 0.015f) * std::exp(-t * 5.0f); });
    Signal breath = Shaped(WhiteNoise(0.38f, rng), Hit(0.01f, 0.08f));
    MixInto(voice, breath, 0.0f, 0.25f);
    auto firstFormant = [](float t) { return 650.0f - 150.0f * t; };
    auto secondFormant = [](float) { return 1100.0f; };
    // The filters run side by side on the same voice and are summed; chaining them would keep only
    // what passes both bands. The breath is mixed in beforehand so that it takes on the same
    // vowel.
    Signal out = BandPass(voice, firstFormant, 4.0f);
    MixInto(out, BandPass(voice, secondFormant, 5.0f), 0.0f, 0.6f);
    MixInto(out, LowPass(voice, [](float) { return 400.0f; }), 0.0f, 0.5f);
    return Saturated(out, 1.5f);
}

// A caco dying: a wet splat and a gurgling growl that sinks away.
Signal CacoDeath() {
    Rng rng(41);
    Signal out = Silence(1.0f);
    MixInto(out,
            Shaped(LowPass(WhiteNoise(0.3f, rng),
                           [](float t) { return 2500.0f * std::exp(-t * 10.0f) + 200.0f; }),
                   Hit(0.002f, 0.06f)),
            0.0f, 1.5f);
    // By 0.95 s the falling part is still about 29 Hz, so the wobble of 8 Hz either way cannot
    // push the frequency below zero.
    Signal growl = Tone(
        0.95f, 2, [](float t) { return 110.0f * std::exp(-t * 1.4f) + 8.0f * std::sin(t * 47.0f); },
        [](float t) { return std::min(1.0f, t / 0.03f) * std::exp(-t * 2.6f); });
    // A slow tremolo makes it gurgle.
    growl =
        Shaped(growl, [](float t) { return 0.6f + 0.4f * std::sin(t * 2.0f * 3.14159f * 13.0f); });
    MixInto(out, LowPass(growl, [](float t) { return 1800.0f * std::exp(-t * 2.0f) + 150.0f; }),
            0.03f, 1.4f);
    return Saturated(out, 1.8f);
}

// A fire or skull bursting: a roaring blast of noise with crackle.
Signal Burst() {
    Rng rng(53);
    Signal out = Silence(0.85f);
    MixInto(out,
            Shaped(LowPass(WhiteNoise(0.85f, rng),
                           [](float t) { return 3500.0f * std::exp(-t * 5.0f) + 120.0f; }),
                   Hit(0.003f, 0.18f)),
            0.0f, 2.0f);
    MixInto(out,
            Tone(
                0.4f, 0, [](float t) { return 35.0f + 60.0f * std::exp(-t * 10.0f); },
                Hit(0.002f, 0.12f)),
            0.0f, 0.8f);
    Signal crackle = Silence(0.85f);
    for (int i = 0; i < 60; ++i) {
        float at = rng.Range(0.02f, 0.6f);
        // The write below has no bounds check: the latest pop, at 0.6 s, lands near sample 13230
        // of about 18740. A wider range needs a longer buffer.
        size_t idx = static_cast<size_t>(at * kSampleRate);
        // Each pop is a single sample, weaker the later it comes: a factor of 0.98 at 0.02 s, 0.4
        // at 0.6 s. Two pops on one index do not add up; the later one replaces the earlier.
        crackle[idx] = rng.Signed() * (1.0f - at);
    }
    MixInto(out, HighPass(crackle, 1500.0f), 0.0f, 1.5f);
    return Saturated(out, 2.2f);
}

// A skull charging: a rising, trembling whine over a growing hiss.
Signal SkullCharge() {
    Rng rng(61);
    Signal out = Silence(0.9f);
    Signal whine = Tone(
        0.9f, 3, [](float t) { return 180.0f + 700.0f * t * t; },
        [](float t) {
            // The time inside the sine is squared, so the tremble speeds up from about 7 to 33
            // beats a second while the whine swells.
            return (0.3f + 0.7f * t) * (0.6f + 0.4f * std::sin(t * 90.0f * (0.5f + t)));
        });
    MixInto(out, LowPass(whine, [](float t) { return 900.0f + 3000.0f * t; }), 0.0f, 1.0f);
    MixInto(out,
            Shaped(BandPass(
                       WhiteNoise(0.9f, rng), [](float t) { return 600.0f + 2500.0f * t; }, 1.5f),
                   [](float t) { return 0.2f + 0.8f * t; }),
            0.0f, 0.9f);
    return Saturated(out, 1.6f);
}

// A caco spitting: a throaty hock, then the whoosh of the fireball.
Signal CacoSpit() {
    Rng rng(71);
    Signal out = Silence(0.5f);
    MixInto(out,
            Shaped(BandPass(
                       WhiteNoise(0.12f, rng), [](float t) { return 400.0f + 6000.0f * t; }, 3.0f),
                   Hit(0.01f, 0.04f)),
            0.0f, 1.6f);
    // Falls from 220 to 160 Hz over the tone's 0.1 s; a tone longer than about 0.36 s would reach
    // zero.
    auto hockPitch = [](float t) { return 220.0f - 600.0f * t; };
    MixInto(out, Tone(0.1f, 1, hockPitch, Hit(0.005f, 0.03f)), 0.0f, 0.7f);
    MixInto(
        out,
        Shaped(LowPass(WhiteNoise(0.38f, rng), [](float t) { return 1800.0f - 3500.0f * t * t; }),
               [](float t) { return std::sin(3.14159f * t / 0.38f); }),
        0.1f, 1.8f);
    return Saturated(out, 1.6f);
}

// Game over: a falling minor phrase ending in a long, wavering low note.
Signal GameOver() {
    Signal out = Silence(2.2f);
    struct Note {
        float at, length, hz;
    };
    const Note notes[] = {{0.0f, 0.28f, 329.63f},
                          {0.3f, 0.28f, 311.13f},
                          {0.6f, 0.28f, 293.66f},
                          {0.9f, 1.3f, 220.0f}};
    for (const Note& n : notes) {
        // Recognises the closing note by its pitch, not its position, so another note below 230 Hz
        // would also get the bend and the longer decay.
        bool last = n.hz < 230.0f;
        Signal v = Tone(
            n.length, 3,
            [=](float t) {
                // Over its 1.3 s the last note sags by 7.8 percent, from 220 to about 203 Hz, with
                // a wobble of 1.2 percent around that.
                return n.hz * (last ? 1.0f + 0.012f * std::sin(t * 30.0f) - 0.06f * t : 1.0f);
            },
            [=](float t) {
                return std::min(1.0f, t / 0.01f) * std::exp(-t / (last ? 0.6f : 0.25f));
            });
        // The same note an octave lower, with the same sag but no wobble.
        Signal o = Tone(
            n.length, 1, [=](float t) { return n.hz * 0.5f * (last ? 1.0f - 0.06f * t : 1.0f); },
            [=](float t) {
                return std::min(1.0f, t / 0.01f) * std::exp(-t / (last ? 0.7f : 0.25f));
            });
        MixInto(out, LowPass(v, [](float) { return 2200.0f; }), n.at, 0.6f);
        MixInto(out, o, n.at, 0.7f);
    }
    return out;
}

}  // namespace

std::vector<std::pair<std::string, Signal>> MakeSounds() {
    std::vector<std::pair<std::string, Signal>> sounds = {
        {"fire.wav", Shot()},         {"reload.wav", Reload()},
        {"ranenie.wav", Hurt()},      {"CACODIE.wav", CacoDeath()},
        {"FireDie.wav", Burst()},     {"SKULLATACK.wav", SkullCharge()},
        {"CACOATAC.wav", CacoSpit()}, {"GAMEOVER.wav", GameOver()},
    };
    // The binding is a reference, so the normalised buffer replaces the raw one in the list.
    for (auto& [name, signal] : sounds) {
        signal = Normalised(std::move(signal), kTargetRms, kPeak);
    }
    return sounds;
}

}  // namespace assetgen
