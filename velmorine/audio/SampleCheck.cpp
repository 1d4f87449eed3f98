#include "velmorine/audio/SampleCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace velmorine::audio {
namespace {

constexpr size_t kChunkHeader = 8;  // four-letter tag, 32-bit length

// WAV format tags of uncompressed samples, whose blocks are one sample of
// each channel.
constexpr uint16_t kPcm = 0x0001;
constexpr uint16_t kFloat = 0x0003;
constexpr uint16_t kALaw = 0x0006;
constexpr uint16_t kMuLaw = 0x0007;
constexpr uint16_t kExtensible = 0xFFFE;
// ADPCM tags, whose format chunk gives the frames of a block.
constexpr uint16_t kMsAdpcm = 0x0002;
constexpr uint16_t kImaAdpcm = 0x0011;

bool TagIs(std::span<const uint8_t> bytes, size_t at, const char* tag) {
    return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

uint32_t Number(std::span<const uint8_t> bytes, size_t at, int count, bool bigEndian) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t byte = bytes[at + size_t(bigEndian ? i : count - 1 - i)];
        value = value << 8 | byte;
    }
    return value;
}

// A chunk as the file announces it, and how much of it is really there.
struct Chunk {
    size_t at = 0;          // its first byte after the header
    uint64_t declared = 0;  // the length its header gives
    size_t present = 0;     // the bytes of it in the file
};

// The first chunk of each wanted tag in a chunk list starting at `at`.
struct Chunks {
    std::optional<Chunk> format;
    std::optional<Chunk> data;
};

Chunks FindChunks(std::span<const uint8_t> bytes, size_t at, bool bigEndian, const char* formatTag,
                  const char* dataTag) {
    Chunks found;
    while (at + kChunkHeader <= bytes.size()) {
        Chunk chunk;
        chunk.at = at + kChunkHeader;
        chunk.declared = Number(bytes, at + 4, 4, bigEndian);
        chunk.present = size_t(std::min<uint64_t>(chunk.declared, bytes.size() - chunk.at));
        if (TagIs(bytes, at, formatTag) && !found.format) {
            found.format = chunk;
        } else if (TagIs(bytes, at, dataTag) && !found.data) {
            found.data = chunk;
        }
        at = chunk.at + chunk.present + (chunk.present & 1);  // padded to an even size
    }
    return found;
}

// What the two formats have in common, once read.
struct Format {
    uint32_t channels = 0;
    double rate = 0;
    uint64_t frames = 0;      // whole frames that are there
    bool cutShort = false;    // the sound data runs past the end of the file
    bool headerCut = false;   // the file ends inside the format chunk
    std::string layoutFault;  // what is wrong with the layout of the blocks
};

// A format chunk shorter than `needed` whose file ends inside it: nothing is
// read of it. One that says it is that short the decoder refuses itself.
std::optional<Format> HeaderCut(const Chunk& format, size_t needed) {
    if (format.present >= needed || format.declared <= format.present) {
        return std::nullopt;
    }
    Format cut;
    cut.headerCut = true;
    return cut;
}

// A refused rate as its line shows it: in whole hertz, or with an exponent
// where it is past what a whole number holds (an AIFF rate may be 1e4900).
std::string RateText(double rate) {
    if (!std::isfinite(rate)) {
        return "0";
    }
    if (std::fabs(rate) < 1e15) {
        return std::to_string(int64_t(std::floor(rate)));
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", rate);
    return text;
}

bool CheckFormat(const Format& format, int deviceRate, FileRefusal* why) {
    if (format.headerCut) {
        return Refuse(why, FileFault::kCutShort, "the file ends inside its format chunk");
    }
    if (format.channels == 0) {
        return Refuse(why, FileFault::kDamaged, "a sound of no channels");
    }
    if (!(format.rate >= kLowestSampleRate && format.rate <= kHighestSampleRate)) {
        return Refuse(why, FileFault::kDamaged,
                      "a sample rate of " + RateText(format.rate) +
                          " Hz, which no sound file has (" + std::to_string(kLowestSampleRate) +
                          " to " + std::to_string(kHighestSampleRate) + " Hz)");
    }
    if (!format.layoutFault.empty()) {
        return Refuse(why, FileFault::kDamaged, format.layoutFault);
    }
    // Less than one frame at the device's rate converts to nothing.
    if (deviceRate > 0 && double(format.frames) * deviceRate < std::floor(format.rate)) {
        if (format.cutShort) {
            return Refuse(why, FileFault::kCutShort,
                          "the sound data runs past the end of the file");
        }
        return Refuse(why, FileFault::kDamaged,
                      "a sound of " + std::to_string(format.frames) +
                          (format.frames == 1 ? " frame" : " frames") +
                          ", less than one frame at " + std::to_string(deviceRate) + " Hz");
    }
    return true;
}

std::optional<Format> ReadWave(std::span<const uint8_t> bytes, size_t at) {
    const Chunks chunks = FindChunks(bytes, at, false, "fmt ", "data");
    if (!chunks.format || chunks.format->present < 16) {
        // the decoder refuses it itself, but the player is told it is cut
        return chunks.format ? HeaderCut(*chunks.format, 16) : std::nullopt;
    }
    const size_t f = chunks.format->at;
    const uint16_t tag = uint16_t(Number(bytes, f, 2, false));
    const uint32_t channels = Number(bytes, f + 2, 2, false);
    const uint32_t blockBytes = Number(bytes, f + 12, 2, false);
    const uint32_t bits = Number(bytes, f + 14, 2, false);
    Format format;
    format.channels = channels;
    format.rate = Number(bytes, f + 4, 4, false);
    const bool uncompressed =
        tag == kPcm || tag == kFloat || tag == kALaw || tag == kMuLaw || tag == kExtensible;
    if (blockBytes == 0) {
        format.layoutFault = "blocks of no bytes";
    } else if (uncompressed && uint64_t(blockBytes) * 8 < uint64_t(channels) * bits) {
        format.layoutFault = "blocks of " + std::to_string(blockBytes) + " bytes for " +
                             std::to_string(channels) + " channels of " + std::to_string(bits) +
                             " bits";
    } else if (uncompressed && bits == 0) {
        format.layoutFault = "samples of no bits";
    }
    if (blockBytes != 0 && chunks.data) {
        uint64_t framesPerBlock = 1;
        if ((tag == kMsAdpcm || tag == kImaAdpcm) && chunks.format->present >= 20) {
            framesPerBlock = std::max<uint32_t>(1, Number(bytes, f + 18, 2, false));
        }
        format.frames = chunks.data->present / blockBytes * framesPerBlock;
        format.cutShort = chunks.data->declared > chunks.data->present;
    }
    return format;
}

// An 80-bit extended-precision number, as AIFF gives its sample rate; NaN
// for one whose mantissa is not normalised.
double Extended(std::span<const uint8_t> bytes, size_t at) {
    const uint32_t signAndExponent = Number(bytes, at, 2, true);
    const uint64_t mantissa =
        uint64_t(Number(bytes, at + 2, 4, true)) << 32 | Number(bytes, at + 6, 4, true);
    if ((mantissa >> 63) == 0) {
        return mantissa == 0 ? 0.0 : std::nan("");
    }
    const int exponent = int(signAndExponent & 0x7FFF) - 16383 - 63;
    const double magnitude = std::ldexp(double(mantissa), std::min(exponent, 1024));
    return (signAndExponent & 0x8000) != 0 ? -magnitude : magnitude;
}

std::optional<Format> ReadAiff(std::span<const uint8_t> bytes) {
    const bool compressedForm = TagIs(bytes, 8, "AIFC");
    const Chunks chunks = FindChunks(bytes, 12, true, "COMM", "SSND");
    if (!chunks.format || chunks.format->present < 18) {
        return chunks.format ? HeaderCut(*chunks.format, 18) : std::nullopt;
    }
    const size_t c = chunks.format->at;
    Format format;
    format.channels = Number(bytes, c, 2, true);
    const uint32_t frames = Number(bytes, c + 2, 4, true);
    const uint32_t bits = Number(bytes, c + 6, 2, true);
    format.rate = Extended(bytes, c + 8);
    // Uncompressed samples: an AIFF file, or an AIFF-C one that says so.
    const bool uncompressed =
        !compressedForm || (chunks.format->present >= 22 &&
                            (TagIs(bytes, c + 18, "NONE") || TagIs(bytes, c + 18, "sowt")));
    format.frames = frames;
    if (uncompressed && bits == 0) {
        format.layoutFault = "samples of no bits";
    } else if (uncompressed && chunks.data && chunks.data->present >= 8) {
        const uint64_t frameBytes = uint64_t(format.channels) * ((bits + 7) / 8);
        const uint64_t offset = Number(bytes, chunks.data->at, 4, true);
        const uint64_t sound = chunks.data->present - 8;
        if (frameBytes > 0) {
            const uint64_t there = offset < sound ? (sound - offset) / frameBytes : 0;
            format.cutShort = there < frames && chunks.data->declared > chunks.data->present;
            format.frames = std::min<uint64_t>(frames, there);
        }
    } else if (uncompressed) {
        format.frames = 0;
        format.cutShort = chunks.data.has_value();
    }
    return format;
}

}  // namespace

bool CheckSampleFormat(std::span<const uint8_t> bytes, int deviceRate, FileRefusal* why) {
    std::optional<Format> format;
    if (TagIs(bytes, 0, "RIFF") && TagIs(bytes, 8, "WAVE")) {
        format = ReadWave(bytes, 12);
    } else if (TagIs(bytes, 0, "WAVE")) {
        format = ReadWave(bytes, 4);
    } else if (TagIs(bytes, 0, "FORM") && (TagIs(bytes, 8, "AIFF") || TagIs(bytes, 8, "AIFC"))) {
        format = ReadAiff(bytes);
    }
    return !format || CheckFormat(*format, deviceRate, why);
}

}  // namespace velmorine::audio
