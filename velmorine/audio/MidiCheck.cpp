/*
 * Walks a MIDI file's bytes from header to last track and accepts the tune only when every step
 * holds. CheckMidiFile reads the header, then cuts out one track chunk after another and hands
 * each to CheckTrack, which follows its events up to the end-of-track event. Both read through a
 * Reader, which moves forward over the bytes and leaves bounds to its caller. The tracks' tick
 * counts and tempos are gathered on the way, and give the playing time that is tested last. The
 * first fault ends the check, with its reason passed to Refuse.
 */
#include "velmorine/audio/MidiCheck.h"

#include <algorithm>
#include <cstring>

namespace velmorine::audio {
namespace {

constexpr uint32_t kDefaultTempo = 500000;  // microseconds a quarter note

// A read position over bytes owned elsewhere. Byte, Skip, Bytes and BigEndian do not check bounds:
// ask Has for the full count first. VariableLength does its own asking.
class Reader {
  public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Subtracting keeps a huge count from wrapping round, as at_ + count could; it relies on at_
    // never passing the end.
    bool Has(size_t count) const { return count <= bytes_.size() - at_; }
    bool AtEnd() const { return at_ == bytes_.size(); }
    uint8_t Byte() { return bytes_[at_++]; }
    void Skip(size_t count) { at_ += count; }
    void Back() { --at_; }
    size_t At() const { return at_; }
    std::span<const uint8_t> Bytes(size_t count) {
        auto part = bytes_.subspan(at_, count);
        at_ += count;
        return part;
    }
    // The first byte ends up highest: 01 E0 gives 1 * 256 + 224 = 480. More than four bytes would
    // push the first ones out of the value.
    uint32_t BigEndian(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            value = value << 8 | Byte();
        }
        return value;
    }
    // A variable-length quantity: at most four bytes of seven bits each.
    bool VariableLength(uint32_t& value) {
        // The high bit says another byte follows: 81 48 gives 1 * 128 + 72 = 200. False means the
        // bytes ran out or the fourth still had its high bit set; the position has moved by then.
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (!Has(1)) {
                return false;
            }
            const uint8_t byte = Byte();
            value = value << 7 | (byte & 0x7F);
            if ((byte & 0x80) == 0) {
                return true;
            }
        }
        return false;
    }

  private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

// The meta events whose data has one fixed length: end of track, tempo,
// time code offset, time signature and key signature. The synthesiser
// refuses the whole file over any other length.
bool MetaLengthFits(uint8_t type, uint32_t size) {
    switch (type) {
        case 0x2F:
            return size == 0;
        case 0x51:
            return size == 3;
        case 0x54:
            return size == 5;
        case 0x58:
            return size == 4;
        case 0x59:
            return size == 2;
        default:
            return true;
    }
}

// What one track adds to the playing time. The tempo starts at the default, so it can only stay
// there or get faster (fewer microseconds).
struct TrackLength {
    uint64_t ticks = 0;
    uint32_t fastestTempo = kDefaultTempo;
};

// Reads a delta time and an event per round, and returns true only at an end-of-track event. Each
// round uses up at least one byte, so the loop ends on any input.
bool CheckTrack(std::span<const uint8_t> track, TrackLength& length, FileRefusal* why) {
    Reader in(track);
    uint8_t runningStatus = 0;
    while (true) {
        uint32_t delta = 0;
        if (!in.VariableLength(delta)) {
            return Refuse(why, FileFault::kCutShort, "a track ends without its end-of-track event");
        }
        // A delta can reach 2^28 - 1, so seventeen of them could already overflow 32 bits.
        length.ticks += delta;
        if (!in.Has(1)) {
            return Refuse(why, FileFault::kCutShort, "a track ends without its end-of-track event");
        }
        const uint8_t status = in.Byte();
        if (status >= 0xF0) {
            runningStatus = 0;  // meta and system-exclusive events end a running status
        }
        if (status == 0xFF) {
            uint32_t size = 0;
            if (!in.Has(1)) {
                return Refuse(why, FileFault::kCutShort,
                              "a meta event runs past the end of its track");
            }
            const uint8_t type = in.Byte();
            if (!in.VariableLength(size) || !in.Has(size)) {
                return Refuse(why, FileFault::kCutShort,
                              "a meta event runs past the end of its track");
            }
            if (!MetaLengthFits(type, size)) {
                return Refuse(why, FileFault::kDamaged, "a meta event of the wrong length");
            }
            auto data = in.Bytes(size);
            if (type == 0x2F) {
                return true;  // end of track; what follows in the chunk is not read
            }
            if (type == 0x51) {
                // MetaLengthFits has held the size to 3, so all three indexes exist. 07 A1 20
                // gives 500000.
                const uint32_t tempo = uint32_t(data[0]) << 16 | uint32_t(data[1]) << 8 | data[2];
                if (tempo == 0) {
                    return Refuse(why, FileFault::kDamaged, "a tempo of zero");
                }
                length.fastestTempo = std::min(length.fastestTempo, tempo);
            }
        } else if (status == 0xF7) {
            return Refuse(why, FileFault::kUnusableVariant,
                          "an escaped system-exclusive event, which the synthesiser cannot read");
        } else if (status == 0xF0) {
            uint32_t size = 0;
            if (!in.VariableLength(size) || !in.Has(size)) {
                return Refuse(why, FileFault::kCutShort,
                              "a system-exclusive event runs past the end of its track");
            }
            in.Skip(size);
        } else if (status > 0xF0) {
            return Refuse(why, FileFault::kDamaged,
                          "a system message that has no place in a MIDI file");
        } else {
            uint8_t channelStatus = status;
            // A byte below 0x80 is already the event's first data byte, sent under the last
            // channel status. After 90 3C 40, a delta and 3E 40 make another 0x90 event; stepping
            // back lets the loop below read 3E as data.
            if (status < 0x80) {
                if (runningStatus == 0) {
                    return Refuse(why, FileFault::kDamaged, "a data byte with no status before it");
                }
                channelStatus = runningStatus;
                in.Back();
            }
            runningStatus = channelStatus;
            const uint8_t kind = channelStatus & 0xF0;
            // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other
            // channel events two.
            const int dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            if (!in.Has(dataBytes)) {
                return Refuse(why, FileFault::kCutShort, "an event runs past the end of its track");
            }
            for (int i = 0; i < dataBytes; ++i) {
                if (in.Byte() >= 0x80) {
                    return Refuse(why, FileFault::kDamaged,
                                  "a status byte where a data byte belongs");
                }
            }
        }
    }
}

}  // namespace

bool CheckMidiFile(std::span<const uint8_t> bytes, FileRefusal* why) {
    Reader in(bytes);
    // Fourteen bytes cover the whole header: name, length and three 16-bit fields. Has must come
    // first, as memcmp reads four bytes.
    if (!in.Has(14) || std::memcmp(bytes.data(), "MThd", 4) != 0) {
        return Refuse(why, FileFault::kNotATune, "not a MIDI file");
    }
    in.Skip(4);
    if (in.BigEndian(4) != 6) {
        return Refuse(why, FileFault::kDamaged, "a MIDI header that is not six bytes long");
    }
    const uint32_t format = in.BigEndian(2);
    const uint32_t tracks = in.BigEndian(2);
    const uint32_t division = in.BigEndian(2);
    if (format > 1) {
        return Refuse(why, FileFault::kUnusableVariant,
                      "a MIDI file of a format other than 0 and 1");
    }
    if (tracks == 0) {
        return Refuse(why, FileFault::kDamaged, "a MIDI file without tracks");
    }
    // A set high bit means time-code frames instead of ticks per quarter note. Zero must go too,
    // since the playing time is divided by it.
    if (division == 0 || (division & 0x8000) != 0) {
        return Refuse(why, FileFault::kUnusableVariant,
                      "a time division other than ticks per quarter note");
    }

    uint64_t longestTicks = 0;
    uint32_t fastestTempo = kDefaultTempo;
    for (uint32_t found = 0; found < tracks;) {
        if (!in.Has(8)) {
            return Refuse(why, FileFault::kCutShort, "the file ends before its last track");
        }
        auto name = in.Bytes(4);
        const uint32_t size = in.BigEndian(4);
        // The synthesiser is not to be trusted with chunks of other kinds.
        if (std::memcmp(name.data(), "MTrk", 4) != 0) {
            return Refuse(why, FileFault::kDamaged, "a chunk other than a track among the tracks");
        }
        if (!in.Has(size)) {
            return Refuse(why, FileFault::kCutShort, "a chunk runs past the end of the file");
        }
        auto chunk = in.Bytes(size);
        TrackLength length;
        if (!CheckTrack(chunk, length, why)) {
            return false;
        }
        // Tracks sound together, so the longest one counts, not their sum. A tempo in one track
        // governs the others, so the fastest is sought across them all.
        longestTicks = std::max(longestTicks, length.ticks);
        fastestTempo = std::min(fastestTempo, length.fastestTempo);
        ++found;
    }
    // The shortest the tune could last, as if played at its fastest tempo throughout: 960 ticks at
    // 500000 and 480 ticks a quarter note give 1 second.
    const double seconds = double(longestTicks) * fastestTempo / 1e6 / division;
    if (seconds < kShortestTuneSeconds) {
        return Refuse(why, FileFault::kDamaged, "a tune that lasts no time");
    }
    return true;
}

}  // namespace velmorine::audio
