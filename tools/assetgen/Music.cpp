/*
 * Composes a looping tune and returns it as a MIDI file. A table of forty bars names the chord,
 * section and lead figure; for each bar the writers below turn these into notes on separate
 * tracks, at a start tick they are all given. The section chooses the accompaniment patterns and
 * how far the lead is varied. Lead and drums draw from one shared random generator, so the order
 * of their calls and draws affects the notes that follow.
 */
#include "Music.h"

#include <array>

#include "Midi.h"
#include "Noise.h"

namespace assetgen {

namespace {

constexpr int kTicksPerQuarter = 480;
// 120 ticks, the grid for start times; a bar holds 16 of them, 1920 ticks.
constexpr uint32_t kSixteenth = kTicksPerQuarter / 4;
constexpr uint32_t kBar = kTicksPerQuarter * 4;
// Microseconds a quarter note: 60,000,000 / 138, rounded.
constexpr uint32_t kTempo = 434783;  // 138 beats a minute

// Channels count from 0, so 9 is the one General MIDI reserves for percussion.
enum Channel { kBass = 0, kPizz = 1, kPad = 2, kLead = 3, kXylo = 4, kDrums = 9 };

// The chords of the tune, in A minor. `root` is the bass note; `tones` the
// pitch classes of the chord; `degree` the root's place in the lead's scale
// (counted from A, negative below it); `phrygian` picks the scale with B flat
// and G natural for the chords that need it.
struct Chord {
    int root;
    std::array<int, 3> tones;
    int degree;
    bool phrygian;
};

const Chord kAm{45, {9, 0, 4}, 0, false};
const Chord kDm{50, {2, 5, 9}, 3, false};
const Chord kE{40, {4, 8, 11}, -3, false};
const Chord kF{41, {5, 9, 0}, -2, false};
const Chord kG{43, {7, 11, 2}, -1, true};
const Chord kBb{46, {10, 2, 5}, 1, true};

// kA, kA2 and kA3 share the default bass and drum patterns; they differ in how much the lead is
// ornamented and whether the xylophone joins it.
enum Section { kA, kA2, kB, kC, kA3 };

struct Bar {
    const Chord* chord;
    Section section;
    int motif;  // lead figure, see kMotifs; -1 rests
};

// Eight-bar sections; the last bar sits on E so the loop falls back to A minor.
const std::array<Bar, 40> kForm = {{
    {&kAm, kA, 0},  {&kAm, kA, 1},  {&kF, kA, 0},   {&kE, kA, 2},   {&kAm, kA, 0}, {&kAm, kA, 1},
    {&kDm, kA, 4},  {&kE, kA, 2},   {&kAm, kA2, 0}, {&kAm, kA2, 1}, {&kF, kA2, 0}, {&kE, kA2, 2},
    {&kAm, kA2, 0}, {&kAm, kA2, 1}, {&kDm, kA2, 4}, {&kE, kA2, 2},  {&kDm, kB, 3}, {&kDm, kB, 1},
    {&kAm, kB, 3},  {&kAm, kB, 4},  {&kBb, kB, 3},  {&kBb, kB, 1},  {&kE, kB, 2},  {&kE, kB, -1},
    {&kF, kC, 0},   {&kG, kC, 0},   {&kAm, kC, 1},  {&kAm, kC, 4},  {&kF, kC, 0},  {&kG, kC, 0},
    {&kE, kC, 2},   {&kE, kC, 3},   {&kAm, kA3, 0}, {&kAm, kA3, 1}, {&kF, kA3, 0}, {&kE, kA3, 2},
    {&kAm, kA3, 0}, {&kDm, kA3, 4}, {&kE, kA3, 2},  {&kE, kA3, 3},
}};

struct MotifNote {
    int start, length, step;  // sixteenths; scale steps above the chord root
};
using Motif = std::vector<MotifNote>;

// Bars refer to these figures by position, so their order matters. Each one fills its 16
// sixteenths without gaps or overlaps; keep that when changing lengths.
const std::array<Motif, 5> kMotifs = {{
    // 0: the call, a skipping climb with the sharp seventh.
    {{0, 2, 4}, {2, 2, 2}, {4, 1, 4}, {5, 1, 5}, {6, 2, 7}, {8, 2, 6}, {10, 2, 7}, {12, 4, 4}},
    // 1: the answer, falling back.
    {{0, 3, 7},
     {3, 1, 9},
     {4, 2, 7},
     {6, 2, 6},
     {8, 2, 4},
     {10, 1, 3},
     {11, 1, 2},
     {12, 2, 1},
     {14, 2, -1}},
    // 2: the dominant arpeggio that pulls home.
    {{0, 2, 0}, {2, 2, 2}, {4, 2, 4}, {6, 2, 6}, {8, 6, 7}, {14, 2, 6}},
    // 3: long held notes over the quieter bars.
    {{0, 6, 4}, {6, 2, 2}, {8, 8, 0}},
    // 4: a quick run down.
    {{0, 1, 9},
     {1, 1, 8},
     {2, 1, 7},
     {3, 1, 6},
     {4, 2, 4},
     {6, 2, 2},
     {8, 2, 4},
     {10, 2, 7},
     {12, 4, 4}},
}};

int ScalePitch(int degree, bool phrygian) {
    static constexpr std::array<int, 7> kHarmonic = {0, 2, 3, 5, 7, 8, 11};
    static constexpr std::array<int, 7> kPhrygian = {0, 1, 3, 5, 7, 8, 10};
    const auto& scale = phrygian ? kPhrygian : kHarmonic;
    // Rounds down for negative degrees too, where plain division would round towards zero and give
    // a negative index. Degree -3 gives octave -1 and index 4, so 69 - 12 + 7 = 64, the E below
    // A4.
    int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    int index = degree - octave * 7;
    return 69 + octave * 12 + scale[index];  // degree 0 is A4
}

// A played version of a motif: later passes ornament it and lift its ends.
Motif Varied(const Motif& m, Rng& rng, int level) {
    Motif out;
    for (size_t i = 0; i < m.size(); ++i) {
        MotifNote n = m[i];
        // Splits the note into a short one and a neighbouring step that takes the rest, so the
        // total length stays the same: {4, 2, 7} may become {4, 1, 7} and {5, 1, 8}. A length of
        // at least 2 leaves something for the second part. A draw of 0 passes at level 1, 0 or 1
        // at level 2; at level 0 nothing is drawn.
        if (level > 0 && n.length >= 2 && rng.Below(4) < level) {
            int neighbour = rng.Below(2) == 0 ? 1 : -1;
            out.push_back({n.start, 1, n.step});
            out.push_back({n.start + 1, n.length - 1, n.step + neighbour});
            continue;
        }
        if (level > 1 && i + 1 == m.size() && rng.Below(2) == 0) {
            // Seven scale steps are one octave. A final note that was split above does not get
            // here.
            n.step += 7;
        }
        out.push_back(n);
    }
    return out;
}

int Voiced(int pitchClass) {
    // Moves a pitch class into the octave from 55 up. The second + 12 and % 12 are needed because
    // the remainder of a negative number is negative: for A, (9 - 55) % 12 is -10, which becomes 2
    // and gives 57.
    int p = 55 + ((pitchClass - 55) % 12 + 12) % 12;  // G3..F#4
    return p;
}

void WriteBass(MidiTrack& t, uint32_t at, const Bar& bar, const Bar& next) {
    struct Step {
        int eighth, length, interval;
    };
    const int root = bar.chord->root;
    // An interval from this root to the semitone below the next one. From F (41) to G (43) it is
    // 1, so the bar's last note is 42 and leads into the new chord. Only the kC pattern uses it.
    const int approach = next.chord->root - 1 - root;
    std::vector<Step> steps;
    switch (bar.section) {
        case kB:
            steps = {{0, 3, 0}, {3, 1, 0}, {4, 2, 7}, {6, 1, 12}, {7, 1, 0}};
            break;
        case kC:
            steps = {{0, 1, 0}, {1, 1, 12}, {2, 1, 0}, {3, 1, 12},
                     {4, 1, 0}, {5, 1, 12}, {6, 1, 7}, {7, 1, approach}};
            break;
        default:
            steps = {{0, 1, 0}, {1, 1, 0}, {2, 1, 12}, {3, 1, 0},
                     {4, 1, 7}, {5, 1, 0}, {6, 1, 12}, {7, 1, 7}};
            break;
    }
    for (const Step& s : steps) {
        int velocity = s.eighth % 2 == 0 ? 100 : 82;
        // Steps are counted in eighths, two sixteenths each. The 20 ticks taken off leave a gap
        // before the next note: one eighth sounds for 220 of its 240 ticks. Notes on the beat are
        // played louder.
        t.Note(at + s.eighth * 2 * kSixteenth, s.length * 2 * kSixteenth - 20, kBass,
               root + s.interval, velocity);
    }
}

void WriteChords(MidiTrack& pizz, MidiTrack& pad, uint32_t at, const Bar& bar) {
    if (bar.section == kB) {
        for (int tone : bar.chord->tones) {
            // The held chord stops 10 ticks before the bar line, so it is released before the next
            // bar's chord starts.
            pad.Note(at, kBar - 10, kPad, Voiced(tone), 62);
        }
    }
    // Off-beat stabs; in the climbing section a busier, pushing pattern.
    std::vector<int> hits =
        bar.section == kC ? std::vector<int>{2, 3, 6, 10, 11, 14} : std::vector<int>{2, 6, 10, 14};
    // Hits are positions in sixteenths; 2, 6, 10 and 14 lie halfway between the beats.
    for (int h : hits) {
        for (int tone : bar.chord->tones) {
            pizz.Note(at + h * kSixteenth, kSixteenth, kPizz, Voiced(tone),
                      bar.section == kB ? 58 : 76);
        }
    }
}

void WriteLead(MidiTrack& lead, MidiTrack& xylo, uint32_t at, const Bar& bar, Rng& rng) {
    // A resting bar leaves before any random draw.
    if (bar.motif < 0) {
        return;
    }
    int level = bar.section == kA2 ? 1 : bar.section == kA3 ? 2 : 0;
    Motif m = Varied(kMotifs[bar.motif], rng, level);
    const bool doubled = bar.section == kA2 || bar.section == kA3 || bar.section == kC;
    for (const MotifNote& n : m) {
        // The figure's steps are added to the chord's degree, so one motif follows the harmony.
        // Step 4 over A minor is degree 4, E5 (76); over D minor it is degree 7, A5 (81).
        int key = ScalePitch(bar.chord->degree + n.step, bar.chord->phrygian);
        uint32_t start = at + n.start * kSixteenth;
        // 15 ticks short of full length, so even a single sixteenth keeps 105 ticks and is
        // separated from the next note.
        uint32_t length = n.length * kSixteenth - 15;
        int velocity = (n.start % 4 == 0 ? 96 : 84) + rng.Below(8);
        lead.Note(start, length, kLead, key, velocity);
        if (doubled) {
            // The xylophone plays an octave higher and a little softer, for no longer than an
            // eighth.
            xylo.Note(start, std::min(length, 2 * kSixteenth), kXylo, key + 12, velocity - 10);
        }
    }
}

void WriteDrums(MidiTrack& t, uint32_t at, const Bar& bar, bool fill, bool sectionStart, Rng& rng) {
    enum {
        kKick = 36,
        kSnare = 38,
        kClap = 39,
        kHat = 42,
        kOpenHat = 46,
        kCrash = 49,
        kTambourine = 54
    };
    auto hit = [&](int sixteenth, int key, int velocity) {
        // The cap keeps the velocity within MIDI's 7 bits after the random lift.
        t.Note(at + sixteenth * kSixteenth, kSixteenth / 2, kDrums, key,
               std::min(127, velocity + rng.Below(6)));
    };
    if (sectionStart) {
        hit(0, kCrash, 100);
    }
    // With a fill the pattern stops after sixteenth 7, so its hits from 8 on, such as the snare at
    // 12, are left to the fill.
    const int lastBeat = fill ? 8 : 16;  // a fill takes the second half
    for (int s = 0; s < lastBeat; ++s) {
        switch (bar.section) {
            case kB:
                if (s % 4 == 0)
                    hit(s, kKick, 104);
                if (s == 4 || s == 12)
                    hit(s, kSnare, 100);
                if (s == 10)
                    hit(s, kSnare, 50);
                hit(s, kHat, s % 2 == 0 ? 64 : 44);
                if (s % 4 == 2)
                    hit(s, kTambourine, 60);
                break;
            case kC:
                if (s == 0 || s == 10)
                    hit(s, kKick, 108);
                if (s == 8)
                    hit(s, kSnare, 108);
                if (s % 2 == 0)
                    hit(s, kHat, 70);
                if (s == 15)
                    hit(s, kClap, 70);
                break;
            default:
                if (s == 0 || s == 7 || s == 8)
                    hit(s, kKick, 108);
                if (s == 4 || s == 12)
                    hit(s, kSnare, 104);
                if (s % 2 == 0)
                    hit(s, s == 14 ? kOpenHat : kHat, 72);
                break;
        }
    }
    if (fill) {
        const int toms[8] = {50, 50, 48, 48, 47, 45, 43, 41};
        for (int s = 8; s < 16; ++s) {
            // Eight sixteenths rise in velocity from 70 to 112, before the random lift. In kB they
            // are a snare roll, elsewhere toms that fall in pitch.
            hit(s, bar.section == kB ? kSnare : toms[s - 8], 70 + (s - 8) * 6);
        }
        // Kicks on the third and fourth beats keep the pulse under the fill.
        hit(8, kKick, 100);
        hit(12, kKick, 100);
    }
}

}  // namespace

std::vector<uint8_t> MakeMusic() {
    MidiTrack conductor("Sky Gallery");
    conductor.Tempo(0, kTempo);
    // The denominator is a power of two, so 4 and 2 mean 4/4.
    conductor.TimeSignature(0, 4, 2);
    MidiTrack bass("Bass"), pizz("Pizzicato"), pad("Strings"), lead("Lead"), xylo("Xylophone"),
        drums("Drums");
    struct Setup {
        MidiTrack* track;
        int channel, program, volume, pan;
    };
    const Setup setups[] = {{&bass, kBass, 38, 100, 64}, {&pizz, kPizz, 45, 90, 44},
                            {&pad, kPad, 48, 70, 84},    {&lead, kLead, 80, 78, 70},
                            {&xylo, kXylo, 13, 72, 30},  {&drums, kDrums, 0, 100, 64}};
    for (const Setup& s : setups) {
        // The percussion channel gets no program change; its keys pick the instruments.
        if (s.channel != kDrums) {
            s.track->Program(0, s.channel, s.program);
        }
        // Controllers 7, 10 and 91 are volume, pan and reverb; a pan of 64 is the centre.
        s.track->Controller(0, s.channel, 7, s.volume);
        s.track->Controller(0, s.channel, 10, s.pan);
        s.track->Controller(0, s.channel, 91, 40);
    }

    Rng rng(2026);
    for (size_t i = 0; i < kForm.size(); ++i) {
        const uint32_t at = static_cast<uint32_t>(i) * kBar;
        const Bar& bar = kForm[i];
        // Wraps at the last bar, which keeps the index in range and treats the opening bar as the
        // one that follows.
        const Bar& next = kForm[(i + 1) % kForm.size()];
        WriteBass(bass, at, bar, next);
        WriteChords(pizz, pad, at, bar);
        WriteLead(lead, xylo, at, bar, rng);
        // The form is built of groups of eight bars: the crash falls on the first of each and the
        // fill on the eighth.
        WriteDrums(drums, at, bar, i % 8 == 7, i % 8 == 0, rng);
    }
    const uint32_t end = static_cast<uint32_t>(kForm.size()) * kBar;
    // The list copies the tracks, so every note has to be written before this point; later changes
    // to `bass` or the others would not reach the file.
    std::vector<MidiTrack> tracks = {conductor, bass, pizz, pad, lead, xylo, drums};
    for (MidiTrack& t : tracks) {
        // All tracks end at 40 * 1920 = 76800 ticks, even the conductor, whose events all lie at
        // tick 0, so the loop closes on a bar line.
        t.End(end);
    }
    return EncodeMidiFile(tracks, kTicksPerQuarter);
}

}  // namespace assetgen
