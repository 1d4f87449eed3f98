/*
 * Collects timed events track by track and writes them as a MIDI file. Events may be added in any
 * tick order, as they are held as absolute ticks with ready-made bytes and are sorted and turned
 * into time differences only when a track is encoded.
 */
#include "Midi.h"

#include <algorithm>

#include "Bytes.h"

namespace assetgen {

namespace {

// Splits the value into groups of 7 bits, lowest first, and writes them in reverse; all but the
// last written byte carry the high bit. 480 becomes 0x83 0x60. Five bytes are enough for 32 bits.
void VarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7F;
    while ((v >>= 7) != 0) {
        buf[n++] = static_cast<uint8_t>((v & 0x7F) | 0x80);
    }
    while (n > 0) {
        out.push_back(buf[--n]);
    }
}

uint8_t B(int v) {
    return static_cast<uint8_t>(v);
}

}  // namespace

MidiTrack::MidiTrack(std::string name) {
    std::vector<uint8_t> meta{0xFF, 0x03};
    VarLen(meta, static_cast<uint32_t>(name.size()));
    meta.insert(meta.end(), name.begin(), name.end());
    Add(0, 1, std::move(meta));
}

void MidiTrack::Add(uint32_t tick, int order, std::vector<uint8_t> bytes) {
    // The running number records the order of insertion, which settles ties in both tick and
    // order.
    events_.push_back({tick, order, static_cast<uint32_t>(events_.size()), std::move(bytes)});
}

void MidiTrack::Tempo(uint32_t tick, uint32_t us) {
    // The tempo goes out as three bytes, highest first; B keeps the low 8 bits of each shift, so
    // 434783 becomes 06 A2 5F.
    Add(tick, 1, {0xFF, 0x51, 0x03, B(us >> 16), B(us >> 8), B(us)});
}

void MidiTrack::TimeSignature(uint32_t tick, int numerator, int denominatorPower) {
    Add(tick, 1, {0xFF, 0x58, 0x04, B(numerator), B(denominatorPower), 24, 8});
}

void MidiTrack::Program(uint32_t tick, int channel, int program) {
    Add(tick, 1, {B(0xC0 | channel), B(program)});
}

void MidiTrack::Controller(uint32_t tick, int channel, int controller, int value) {
    Add(tick, 1, {B(0xB0 | channel), B(controller), B(value)});
}

void MidiTrack::Note(uint32_t tick, uint32_t length, int channel, int key, int velocity) {
    Add(tick, 2, {B(0x90 | channel), B(key), B(velocity)});
    // Order 0 puts this before a new note at the same tick. Otherwise repeating a key without a
    // gap would start the second note and at once silence it.
    Add(tick + length, 0, {B(0x80 | channel), B(key), 0});
}

void MidiTrack::End(uint32_t tick) {
    end_ = tick;
}

std::vector<uint8_t> MidiTrack::Encode() const {
    std::vector<Event> sorted = events_;
    // std::sort does not keep equal elements in place, so the sequence number is needed for a
    // fixed result.
    std::sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
        if (a.tick != b.tick) {
            return a.tick < b.tick;
        }
        if (a.order != b.order) {
            return a.order < b.order;
        }
        return a.sequence < b.sequence;
    });
    std::vector<uint8_t> body;
    uint32_t now = 0;
    for (const Event& e : sorted) {
        VarLen(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    // An end tick earlier than the last event counts as that event's tick, which keeps the
    // unsigned subtraction from wrapping.
    VarLen(body, std::max(end_, now) - now);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    Bytes chunk;
    chunk.Text("MTrk");
    chunk.U32be(static_cast<uint32_t>(body.size()));
    chunk.Append(body);
    return chunk.Data();
}

std::vector<uint8_t> EncodeMidiFile(const std::vector<MidiTrack>& tracks, int ticksPerQuarter) {
    Bytes b;
    b.Text("MThd");
    b.U32be(6);
    b.U16be(1);  // format 1: simultaneous tracks
    b.U16be(static_cast<uint32_t>(tracks.size()));
    b.U16be(static_cast<uint32_t>(ticksPerQuarter));
    for (const MidiTrack& t : tracks) {
        b.Append(t.Encode());
    }
    return b.Data();
}

}  // namespace assetgen
