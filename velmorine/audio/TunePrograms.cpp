/*
 * Walks the chunks of a MIDI file and reads each track's events, noting which instruments are
 * chosen and which keys are struck. Both public functions run the same scan and keep one half of
 * its result. A TrackScan lives for one track, so its banks and running status start afresh, while
 * the found programs and keys are shared by all tracks. A track that cannot be read further ends
 * alone, and the scan goes on with the next chunk.
 */
#include "velmorine/audio/TunePrograms.h"

#include <algorithm>
#include <array>

namespace velmorine::audio {
namespace {

uint32_t BigEndian(std::span<const uint8_t> bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = value << 8 | bytes[at + size_t(i)];
    }
    return value;
}

// Reads one track's events; false where it cannot go on.
class TrackScan {
  public:
    TrackScan(std::span<const uint8_t> track, std::vector<TuneProgram>& found,
              std::array<KeySet, 16>& keys)
        : track_(track), found_(found), keys_(keys) {}

    void Run() {
        while (at_ < track_.size() && Event()) {
        }
    }

  private:
    // Relies on at_ never passing the end of the track, as the subtraction would wrap; hence each
    // read is preceded by this test.
    bool Has(size_t count) const { return count <= track_.size() - at_; }

    // Seven bits a byte, highest first, with the top bit meaning that more follow: 0x81 0x48 gives
    // 1 * 128 + 72 = 200. A fourth byte that still has the top bit set fails.
    bool Length(uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4 && Has(1); ++i) {
            const uint8_t byte = track_[at_++];
            value = value << 7 | (byte & 0x7F);
            if ((byte & 0x80) == 0) {
                return true;
            }
        }
        return false;
    }

    bool Skip(uint32_t count) {
        if (!Has(count)) {
            return false;
        }
        at_ += count;
        return true;
    }

    bool Event() {
        uint32_t delta = 0;
        if (!Length(delta) || !Has(1)) {
            return false;
        }
        uint8_t status = track_[at_];
        if (status >= 0x80) {
            ++at_;
        } else if (running_ == 0) {
            return false;
        } else {
            // Running status: after 90 3C 64, the bytes 00 40 64 are a delta and another note-on
            // for channel 0.
            status = running_;
        }
        if (status == 0xFF) {
            running_ = 0;
            uint32_t size = 0;
            if (!Has(1)) {
                return false;
            }
            const uint8_t type = track_[at_++];
            // Type 0x2F ends the track, even if bytes of its chunk remain.
            return type != 0x2F && Length(size) && Skip(size);
        }
        if (status == 0xF0 || status == 0xF7) {
            running_ = 0;
            uint32_t size = 0;
            return Length(size) && Skip(size);
        }
        if (status >= 0xF0) {
            return false;
        }
        running_ = status;
        const uint8_t kind = status & 0xF0;
        const uint8_t channel = status & 0x0F;
        const size_t size = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
        if (!Has(size)) {
            return false;
        }
        // The mask keeps the key below 128, the size of a KeySet, whose set() throws beyond it.
        const uint8_t first = track_[at_] & 0x7F;
        const uint8_t second = size == 2 ? track_[at_ + 1] & 0x7F : 0;
        at_ += size;
        if (kind == 0xB0 && first == 0) {
            // Each half leaves the other alone: 1 here and 2 from controller 32 make bank 130.
            // Programs already added keep their old bank.
            bank_[channel] = uint16_t(second << 7 | (bank_[channel] & 0x7F));
        } else if (kind == 0xB0 && first == 32) {
            bank_[channel] = uint16_t((bank_[channel] & ~0x7F) | second);
        } else if (kind == 0xC0) {
            Add(TuneProgram{channel, bank_[channel], first, false});
        } else if (kind == 0x90 && second > 0) {
            keys_[channel].set(first);
            // This looks at the programs of earlier tracks too, so "before" means file order, not
            // time.
            if (!HasProgram(channel)) {
                Add(TuneProgram{channel, bank_[channel], 0, true});
            }
        }
        return true;
    }

    bool HasProgram(uint8_t channel) const {
        return std::any_of(found_.begin(), found_.end(),
                           [channel](const TuneProgram& p) { return p.channel == channel; });
    }

    void Add(const TuneProgram& program) {
        if (std::find(found_.begin(), found_.end(), program) == found_.end()) {
            found_.push_back(program);
        }
    }

    std::span<const uint8_t> track_;
    std::vector<TuneProgram>& found_;
    std::array<KeySet, 16>& keys_;
    size_t at_ = 0;
    uint8_t running_ = 0;
    std::array<uint16_t, 16> bank_{};
};

}  // namespace

namespace {

void Scan(std::span<const uint8_t> bytes, std::vector<TuneProgram>& found,
          std::array<KeySet, 16>& keys) {
    constexpr size_t kChunkHeader = 8;
    size_t at = 0;
    while (bytes.size() - at >= kChunkHeader) {
        const uint32_t size = BigEndian(bytes, at + 4, 4);
        const bool isTrack = BigEndian(bytes, at, 4) == 0x4D54726Bu;  // "MTrk"
        at += kChunkHeader;
        // A chunk longer than the file ends the scan unread; this also keeps `at` within the bytes
        // for the loop's subtraction.
        if (size > bytes.size() - at) {
            break;
        }
        if (isTrack) {
            TrackScan(bytes.subspan(at, size), found, keys).Run();
        }
        at += size;
    }
}

}  // namespace

std::vector<TuneProgram> ProgramsOfTune(std::span<const uint8_t> bytes) {
    std::vector<TuneProgram> found;
    std::array<KeySet, 16> keys;
    Scan(bytes, found, keys);
    return found;
}

std::array<KeySet, 16> KeysOfTune(std::span<const uint8_t> bytes) {
    std::vector<TuneProgram> found;
    std::array<KeySet, 16> keys;
    Scan(bytes, found, keys);
    return keys;
}

}  // namespace velmorine::audio
