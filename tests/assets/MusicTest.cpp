// The tune: a format-1 Standard MIDI File, over a minute long, whose tracks
// all end together on a bar line, with every note closed before the end so
// that it loops cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

#include "FileReading.h"

namespace assets_test {
namespace {

// What the checks need from all tracks together. The defaults for the time signature hold when the
// file gives none, and a later signature replaces an earlier one.
struct MidiSummary {
    std::string error;
    int format = -1, division = 0;
    std::vector<uint32_t> trackEnds;
    std::map<uint32_t, uint32_t> tempos;  // tick -> microseconds per quarter
    int numerator = 4, denominator = 4;
    std::set<int> channelsWithNotes, channelsWithPrograms;
    int openNotesAtEnd = 0;
    uint32_t lastNoteOff = 0;
};

// Reads a MIDI variable-length number, seven bits a byte with the high bit set on all but the
// last, and moves at past it. 0x81 0x48 gives 1 * 128 + 72 = 200. It stops after four bytes or at
// end.
uint32_t VarLen(const std::vector<uint8_t>& b, size_t& at, size_t end) {
    uint32_t v = 0;
    for (int i = 0; i < 4 && at < end; ++i) {
        uint8_t c = b[at++];
        v = (v << 7) | (c & 0x7F);
        if (!(c & 0x80)) {
            break;
        }
    }
    return v;
}

MidiSummary ReadMidi(const std::filesystem::path& path) {
    MidiSummary m;
    const std::vector<uint8_t> b = ReadAll(path);
    if (b.size() < 14 || std::memcmp(b.data(), "MThd", 4) != 0 || Be32(b, 4) != 6) {
        m.error = "no MIDI header";
        return m;
    }
    m.format = static_cast<int>(Be16(b, 8));
    const uint32_t tracks = Be16(b, 10);
    m.division = static_cast<int>(Be16(b, 12));
    size_t at = 14;
    for (uint32_t t = 0; t < tracks; ++t) {
        if (at + 8 > b.size() || std::memcmp(b.data() + at, "MTrk", 4) != 0) {
            m.error = "missing track chunk";
            return m;
        }
        const size_t end = at + 8 + Be32(b, at + 4);
        if (end > b.size()) {
            m.error = "track runs past the end";
            return m;
        }
        at += 8;
        uint32_t tick = 0;
        uint8_t status = 0;
        std::map<int, int> open;  // channel * 128 + key -> count
        bool ended = false;
        while (at < end && !ended) {
            tick += VarLen(b, at, end);
            // A byte below 0x80 here is already the first data byte of an event that reuses the
            // previous status (running status), so status is kept across events and at is not
            // moved.
            if (b[at] & 0x80) {
                status = b[at++];
            }
            if (status == 0xFF) {
                const uint8_t type = b[at++];
                const uint32_t len = VarLen(b, at, end);
                if (type == 0x51 && len == 3) {
                    // Three bytes, high byte first: 07 A1 20 is 500000 microseconds, or 120
                    // quarters a minute.
                    m.tempos[tick] = (b[at] << 16) | (b[at + 1] << 8) | b[at + 2];
                } else if (type == 0x58 && len >= 2) {
                    m.numerator = b[at];
                    // The file stores the denominator as a power of two, so 3 means 8.
                    m.denominator = 1 << b[at + 1];
                } else if (type == 0x2F) {
                    m.trackEnds.push_back(tick);
                    ended = true;
                }
                // The branches above read the data without moving at, so this one step passes any
                // meta event, known or not.
                at += len;
            } else if (status == 0xF0 || status == 0xF7) {
                at += VarLen(b, at, end);
            } else {
                const int kind = status & 0xF0, channel = status & 0x0F;
                const int d1 = b[at++];
                // Program change and channel pressure carry one data byte, the other channel
                // messages two. Taking the wrong number would misread every event after it.
                const int d2 = (kind == 0xC0 || kind == 0xD0) ? 0 : b[at++];
                if (kind == 0x90 && d2 > 0) {
                    m.channelsWithNotes.insert(channel);
                    // A note-on with velocity 0 counts as a note-off. Keys stay below 128, so each
                    // channel and key pair has its own number: channel 9, key 36 is 1188.
                    ++open[channel * 128 + d1];
                } else if (kind == 0x80 || (kind == 0x90 && d2 == 0)) {
                    --open[channel * 128 + d1];
                    m.lastNoteOff = std::max(m.lastNoteOff, tick);
                } else if (kind == 0xC0) {
                    m.channelsWithPrograms.insert(channel);
                }
            }
        }
        for (const auto& [note, count] : open) {
            m.openNotesAtEnd += count;
        }
        // The next chunk is found from the stated length, wherever the end-of-track event stood.
        at = end;
    }
    return m;
}

// Adds up the time between tempo changes, each stretch at the tempo then in force, starting from
// MIDI's default of 500000. At 480 ticks a quarter, tick 960 is 1 second; a change to 1000000 at
// tick 480 makes it 0.5 + 1.0 = 1.5. The map keeps the changes in tick order, which the loop
// needs.
double Seconds(const MidiSummary& m, uint32_t tick) {
    double seconds = 0;
    uint32_t from = 0, tempo = 500000;
    for (const auto& [at, us] : m.tempos) {
        if (at >= tick) {
            break;
        }
        seconds += static_cast<double>(at - from) * tempo / m.division / 1e6;
        from = at;
        tempo = us;
    }
    return seconds + static_cast<double>(tick - from) * tempo / m.division / 1e6;
}

TEST(Music, IsALoopableFormatOneTuneOfOverAMinute) {
    const MidiSummary m = ReadMidi(GameDir() / "data" / "sound" / "music.mid");
    ASSERT_TRUE(m.error.empty()) << m.error;
    EXPECT_EQ(m.format, 1);
    // A division of 0 would give a zero bar to divide by below, and Seconds divides by it as well.
    ASSERT_GT(m.division, 0);
    ASSERT_GE(m.trackEnds.size(), 3u);
    const uint32_t end = m.trackEnds.front();
    for (uint32_t e : m.trackEnds) {
        EXPECT_EQ(e, end) << "tracks end at different ticks";
    }
    // Four quarters scaled by the time signature: with a division of 480, both 3/4 and 6/8 give
    // 1440 ticks. Multiplying first keeps the integer division from losing a fraction.
    const uint32_t bar = static_cast<uint32_t>(m.division * 4 * m.numerator / m.denominator);
    EXPECT_EQ(end % bar, 0u) << "does not end on a bar line";
    EXPECT_LE(m.lastNoteOff, end);
    EXPECT_EQ(m.openNotesAtEnd, 0) << "notes still sounding at the loop point";
    EXPECT_GE(Seconds(m, end), 60.0);
    EXPECT_TRUE(m.channelsWithNotes.count(9)) << "no drums on channel 10";
    EXPECT_GE(m.channelsWithNotes.size(), 4u);
    for (int channel : m.channelsWithNotes) {
        // Channels count from 0 here, so 9 is the drum channel 10, which needs no program change
        // to sound as drums.
        if (channel != 9) {
            EXPECT_TRUE(m.channelsWithPrograms.count(channel)) << "no instrument on " << channel;
        }
    }
}

}  // namespace
}  // namespace assets_test
