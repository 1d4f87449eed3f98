// The structure check that a tune passes before it reaches the synthesiser:
// one well-formed file, then one fault at a time.
#include "velmorine/audio/MidiCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmorine::audio {
namespace {

using Bytes = std::vector<uint8_t>;

// The left operand is taken by value and returned, so neither source is changed and a chain of +
// lays its parts out in file order. Bytes is only an alias of std::vector, so argument-dependent
// lookup would search std and not this namespace; uses must stay where ordinary lookup finds this
// operator.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Exactly four characters of the name are read, so a shorter string would be overrun. The length
// field is taken from the body itself and is therefore right for that body; a row that needs a
// wrong length writes its bytes by hand or cuts the finished chunk.
Bytes Chunk(const char* name, const Bytes& body) {
    const auto size = static_cast<uint32_t>(body.size());
    Bytes chunk(name, name + 4);
    // The length goes out high byte first, as MIDI files store it: a body of six bytes gives 0, 0,
    // 0, 6. The shift must be signed, since the loop ends when it reaches -8.
    for (int shift = 24; shift >= 0; shift -= 8) {
        chunk.push_back(uint8_t(size >> shift));
    }
    return chunk + body;
}

// Format, track count and ticks per quarter note, in a six-byte header.
Bytes Header(uint16_t format, uint16_t tracks, uint16_t division) {
    // Each field is split high byte first: a division of 96 becomes 0x00, 0x60, and 0xE728 becomes
    // 0xE7, 0x28, whose set top bit marks frames-per-second time.
    return Chunk("MThd", {uint8_t(format >> 8), uint8_t(format), uint8_t(tracks >> 8),
                          uint8_t(tracks), uint8_t(division >> 8), uint8_t(division)});
}

// A delta time of zero, then the meta event 0x2F with no data. It adds no ticks, so a track's
// length comes from the events before it.
const Bytes kEndOfTrack = {0x00, 0xFF, 0x2F, 0x00};
// A note of one quarter (96 ticks) and a second one by running status.
const Bytes kNotes = {0x00, 0x90, 60, 100, 0x60, 60, 0, 0x00, 0xC0, 5};

struct Case {
    const char* what;
    Bytes file;
    bool accepted;
};

TEST(MidiCheck, AcceptsWellFormedTunesAndRefusesEachFault) {
    // Fourteen bytes of events lasting 96 ticks, one quarter at a division of 96. The row that
    // drops the last three bytes leaves eleven behind a length that still says fourteen.
    const Bytes track = Chunk("MTrk", kNotes + kEndOfTrack);
    // The tempo bytes are microseconds per quarter: 0x07A120 is 500000, half a second, while 0, 0,
    // 1 makes the whole 96-tick tune last one microsecond.
    const Case cases[] = {
        {"one track of format 0", Header(0, 1, 96) + track, true},
        {"two tracks of format 1 and a tempo",
         Header(1, 2, 96) +
             Chunk("MTrk", Bytes{0x00, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20} + kEndOfTrack) + track,
         true},
        {"a chunk of another kind among the tracks",
         Header(1, 2, 96) + track + Chunk("XFIH", {1, 2, 3}) + track, false},
        {"bytes after the last track", Header(0, 1, 96) + track + Bytes{0, 0, 0}, true},
        {"system-exclusive and text events",
         Header(0, 1, 96) +
             Chunk("MTrk", Bytes{0x00, 0xF0, 2, 0x7E, 0xF7, 0x00, 0xFF, 0x01, 2, 'h', 'i'} +
                               kNotes + kEndOfTrack),
         true},
        {"nothing", {}, false},
        {"no MIDI header", Chunk("RIFF", {0, 0, 0, 0, 0, 0}) + track, false},
        {"a header of seven bytes", Chunk("MThd", {0, 0, 0, 1, 0, 96, 0}) + track, false},
        {"format 2", Header(2, 1, 96) + track, false},
        {"no tracks", Header(0, 0, 96), false},
        {"a division of zero", Header(0, 1, 0) + track, false},
        {"frames-per-second time", Header(0, 1, 0xE728) + track, false},
        {"fewer tracks than the header says", Header(1, 2, 96) + track, false},
        {"a track cut short", Header(0, 1, 96) + Bytes(track.begin(), track.end() - 3), false},
        {"a track without its end", Header(0, 1, 96) + Chunk("MTrk", kNotes), false},
        {"a chunk length past the end",
         Header(1, 2, 96) + Chunk("MTrk", kNotes + kEndOfTrack) +
             Bytes{'M', 'T', 'r', 'k', 0x7F, 0, 0, 0},
         false},
        {"a data byte with no status before it",
         Header(0, 1, 96) + Chunk("MTrk", Bytes{0x00, 60, 100} + kEndOfTrack), false},
        {"a running status across a meta event",
         Header(0, 1, 96) +
             Chunk("MTrk", kNotes + Bytes{0x00, 0xFF, 0x01, 1, 'x', 0x60, 60, 1} + kEndOfTrack),
         false},
        {"a status byte where a data byte belongs",
         Header(0, 1, 96) + Chunk("MTrk", Bytes{0x00, 0x90, 0x90, 100} + kEndOfTrack), false},
        {"a system message", Header(0, 1, 96) + Chunk("MTrk", Bytes{0x00, 0xF8} + kEndOfTrack),
         false},
        {"a time of five bytes",
         Header(0, 1, 96) +
             Chunk("MTrk", Bytes{0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1} + kEndOfTrack),
         false},
        {"a meta event longer than its track",
         Header(0, 1, 96) + Chunk("MTrk", Bytes{0x00, 0xFF, 0x01, 0x40, 'x'}), false},
        {"a time code offset of three bytes",
         Header(0, 1, 96) +
             Chunk("MTrk", Bytes{0x00, 0xFF, 0x54, 3, 1, 2, 3} + kNotes + kEndOfTrack),
         false},
        {"an end of track with data",
         Header(0, 1, 96) + Chunk("MTrk", kNotes + Bytes{0x00, 0xFF, 0x2F, 0x01, 0x00}), false},
        {"an escaped system-exclusive event",
         Header(0, 1, 96) + Chunk("MTrk", Bytes{0x00, 0xF7, 2, 0x7E, 0x7E} + kNotes + kEndOfTrack),
         false},
        {"a tempo of zero",
         Header(0, 1, 96) +
             Chunk("MTrk", Bytes{0x00, 0xFF, 0x51, 3, 0, 0, 0} + kNotes + kEndOfTrack),
         false},
        {"a tune that lasts no time", Header(0, 1, 96) + Chunk("MTrk", kEndOfTrack), false},
        {"a tune too fast to last",
         Header(0, 1, 96) +
             Chunk("MTrk", Bytes{0x00, 0xFF, 0x51, 3, 0, 0, 1} + kNotes + kEndOfTrack),
         false},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so a reason left by one refusal can't show up in the next row's
        // check.
        FileRefusal why;
        EXPECT_EQ(CheckMidiFile(c.file, &why), c.accepted) << c.what << ": " << why.detail;
        // Holds both ways: an accepted file must leave the reason empty, a refused one must fill
        // it.
        EXPECT_EQ(why.detail.empty(), c.accepted) << c.what << ": a refusal says why";
    }
}

}  // namespace
}  // namespace velmorine::audio
