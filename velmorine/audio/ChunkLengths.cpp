#include "velmorine/audio/ChunkLengths.h"

#include <algorithm>
#include <cstring>

namespace velmorine::audio {
namespace {

constexpr size_t kChunkHeader = 8;  // four-letter tag, 32-bit length

class LengthFields {
  public:
    LengthFields(std::vector<uint8_t>& bytes, bool bigEndian) : bytes_(bytes), big_(bigEndian) {}

    // Caps the length field at `at`, which announces the bytes after it.
    uint64_t Cap(size_t at) {
        const uint64_t there = bytes_.size() - (at + 4);
        const uint64_t length = std::min<uint64_t>(Get(at), there);
        Put(at, static_cast<uint32_t>(length));
        return length;
    }

  private:
    size_t Index(size_t at, int i) const {
        return at + static_cast<size_t>(big_ ? 3 - i : i);  // i counts from the low byte
    }
    uint32_t Get(size_t at) const {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<uint32_t>(bytes_[Index(at, i)]) << (8 * i);
        }
        return value;
    }
    void Put(size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes_[Index(at, i)] = static_cast<uint8_t>(value >> (8 * i));
        }
    }

    std::vector<uint8_t>& bytes_;
    bool big_;
};

bool StartsWith(const std::vector<uint8_t>& bytes, const char* tag) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), tag, 4) == 0;
}

}  // namespace

void TrimChunkLengths(std::vector<uint8_t>& bytes) {
    uint64_t at = 0;  // the first chunk after the file's own header
    bool bigEndian = false;
    if (StartsWith(bytes, "RIFF") || StartsWith(bytes, "FORM")) {
        if (bytes.size() < 12) {
            return;
        }
        bigEndian = StartsWith(bytes, "FORM");
        LengthFields(bytes, bigEndian).Cap(4);
        at = 12;  // after the tag, the length and the form type
    } else if (StartsWith(bytes, "WAVE")) {
        at = 4;
    } else {
        return;
    }
    LengthFields fields(bytes, bigEndian);
    // Each chunk is padded to an even size.
    while (at + kChunkHeader <= bytes.size()) {
        const uint64_t length = fields.Cap(static_cast<size_t>(at + 4));
        at += kChunkHeader + length + (length & 1);
    }
}

}  // namespace velmorine::audio
