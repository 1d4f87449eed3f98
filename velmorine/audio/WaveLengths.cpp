#include "velmorine/audio/WaveLengths.h"

#include <algorithm>
#include <cstring>

namespace velmorine::audio {
namespace {

uint32_t GetU32(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// Caps the length field at `at`, which announces bytes from `from` on.
uint64_t CapLength(std::vector<uint8_t>& bytes, size_t at, size_t from) {
    const uint64_t there = bytes.size() - from;
    const uint64_t length = std::min<uint64_t>(GetU32(bytes, at), there);
    PutU32(bytes, at, static_cast<uint32_t>(length));
    return length;
}

}  // namespace

void TrimWaveLengths(std::vector<uint8_t>& bytes) {
    constexpr size_t kChunkHeader = 8;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) {
        return;
    }
    CapLength(bytes, 4, kChunkHeader);
    // Chunks from after the form type ("WAVE"), each padded to an even size.
    uint64_t at = 12;
    while (at + kChunkHeader <= bytes.size()) {
        const auto field = static_cast<size_t>(at + 4);
        const uint64_t length = CapLength(bytes, field, field + 4);
        at += kChunkHeader + length + (length & 1);
    }
}

}  // namespace velmorine::audio
