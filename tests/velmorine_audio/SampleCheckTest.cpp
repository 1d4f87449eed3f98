// The format check of a sample before the sound library sees it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "velmorine/audio/SampleCheck.h"

namespace velmorine::audio {
namespace {

// The expected reasons below spell this rate out, and the 88200 and 88201 Hz cases are chosen
// around it, so a change here means changing those too.
constexpr int kDevice = 44100;

// Appends the low `bytes` bytes of the value, lowest first unless bigEndian is set: 0x0102 in two
// bytes gives 02 01, or 01 02. `bytes` must not pass 8, since a shift by 64 or more is undefined.
void Put(std::vector<uint8_t>& out, uint64_t value, int bytes, bool bigEndian = false) {
    for (int i = 0; i < bytes; ++i) {
        const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
        // The cast keeps only the lowest eight bits left after the shift, so higher bits of too
        // large a value are dropped without a word.
        out.push_back(uint8_t(value >> shift));
    }
}

// Reads exactly four characters, so a shorter name needs its trailing space, as "fmt " has.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(uint8_t(tag[i]));
    }
}

// A chunked file: its tag, its length, then the body.
std::vector<uint8_t> Enclosed(const char* tag, const std::vector<uint8_t>& body, bool bigEndian) {
    std::vector<uint8_t> file;
    PutTag(file, tag);
    // The length counts the body, including the form name at its start, but not these eight bytes
    // of tag and length. A default Wave has a body of 100 bytes and so makes a file of 108.
    Put(file, body.size(), 4, bigEndian);
    for (const uint8_t byte : body) {
        file.push_back(byte);
    }
    return file;
}

// The defaults describe a file the check accepts: 64 bytes in blocks of 2 are 32 frames. Each case
// overrides only the fields it is about, and designated initialisers must name them in the order
// declared here. Nothing keeps the fields consistent, so a case can contradict itself on purpose.
struct Wave {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t blockBytes = 2;
    uint16_t bits = 16;
    uint32_t dataBytes = 64;
    uint32_t announced = 0;       // the data chunk's length field, when not dataBytes
    uint16_t framesPerBlock = 0;  // an ADPCM format chunk's, when given
    bool withData = true;

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> body;
        PutTag(body, "WAVE");
        PutTag(body, "fmt ");
        // The plain format chunk has 16 bytes; the longer one adds two fields of 2 bytes each,
        // written below.
        Put(body, framesPerBlock != 0 ? 20 : 16, 4);
        Put(body, tag, 2);
        Put(body, channels, 2);
        Put(body, rate, 4);
        Put(body, uint64_t(rate) * blockBytes, 4);
        Put(body, blockBytes, 2);
        Put(body, bits, 2);
        if (framesPerBlock != 0) {
            // The size of the extension that follows, which is the one 2-byte field of frames per
            // block.
            Put(body, 2, 2);
            Put(body, framesPerBlock, 2);
        }
        if (withData) {
            PutTag(body, "data");
            // An announced length above dataBytes makes the chunk claim bytes the file lacks: 400
            // announced with 0 written runs past the end.
            Put(body, announced != 0 ? announced : dataBytes, 4);
            body.resize(body.size() + dataBytes, 0x40);
        }
        // The outer length is taken from the bytes really written, so it stays true even when the
        // data chunk's own length does not.
        return Enclosed("RIFF", body, false);
    }
};

// An AIFF file of 16-bit frames; the rate is written as AIFF writes it, an
// 80-bit extended-precision number.
std::vector<uint8_t> Aiff(double rate, uint16_t channels, uint32_t frames, uint32_t framesThere) {
    std::vector<uint8_t> body;
    PutTag(body, "AIFF");
    PutTag(body, "COMM");
    // 18 bytes: channels 2, frames 4, bits 2 and the rate's 10.
    Put(body, 18, 4, true);
    Put(body, channels, 2, true);
    Put(body, frames, 4, true);
    Put(body, 16, 2, true);
    int exponent = 0;
    // frexp gives a fraction from 0.5 up to 1, so scaling it by 2^64 sets the top bit, which this
    // number format stores explicitly. The exponent field is then one less than frexp's, plus the
    // bias of 16383. For 44100 the exponent is 16, the field 16398 and the mantissa starts with
    // the bytes AC 44. A rate of zero needs its own branch, or its field would be 16382.
    const double fraction = std::frexp(rate, &exponent);
    Put(body, rate == 0 ? 0 : uint32_t(16383 + exponent - 1), 2, true);
    Put(body, uint64_t(std::ldexp(fraction, 64)), 8, true);
    PutTag(body, "SSND");
    // Sized by framesThere, while the COMM chunk above states `frames`, so a file can promise more
    // than it holds.
    const uint32_t sound = framesThere * channels * 2;
    Put(body, 8 + sound, 4, true);
    Put(body, 0, 8, true);  // offset and block size
    body.resize(body.size() + sound, 0x10);
    return Enclosed("FORM", body, true);
}

TEST(SampleCheck, RefusesWhatNoRealFileHasAndWhatConvertsToNoFrame) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;  // nullptr: accepted
    };
    // Frame counts sit at the edge of one device frame: 18 frames at 768000 Hz make 1.03 frames at
    // 44100 Hz, where 17 would make 0.98. Two frames at 88200 Hz make exactly one, and at 88201 Hz
    // just under. Only whole blocks count, so 255 bytes of 256-byte blocks give none.
    const Case cases[] = {
        {"the game's kind of sound", Wave{}.Bytes(), nullptr},
        {"8 kHz, 8 bits", Wave{.rate = 8000, .blockBytes = 1, .bits = 8}.Bytes(), nullptr},
        {"the lowest rate", Wave{.rate = kLowestSampleRate}.Bytes(), nullptr},
        {"the highest rate, a frame at the device's",
         Wave{.rate = kHighestSampleRate, .dataBytes = 2 * 18}.Bytes(), nullptr},
        {"below the lowest rate", Wave{.rate = kLowestSampleRate - 1}.Bytes(),
         "a sample rate of 999 Hz, which no sound file has (1000 to 768000 Hz)"},
        {"past the highest rate", Wave{.rate = 3287825, .dataBytes = 20000}.Bytes(),
         "a sample rate of 3287825 Hz, which no sound file has (1000 to 768000 Hz)"},
        {"no channels", Wave{.channels = 0}.Bytes(), "a sound of no channels"},
        {"blocks of no bytes", Wave{.blockBytes = 0}.Bytes(), "blocks of no bytes"},
        {"blocks too small for the channels",
         Wave{.channels = 2, .blockBytes = 2, .bits = 16}.Bytes(),
         "blocks of 2 bytes for 2 channels of 16 bits"},
        {"samples of no bits", Wave{.bits = 0}.Bytes(), "samples of no bits"},
        {"a block of compressed sound far bigger than its samples",
         Wave{.tag = 0x11, .blockBytes = 256, .bits = 4, .dataBytes = 256, .framesPerBlock = 505}
             .Bytes(),
         nullptr},
        // The conversion to the device's rate gives no frame.
        {"no sound data at all", Wave{.dataBytes = 0}.Bytes(),
         "a sound of 0 frames, less than one frame at 44100 Hz"},
        {"no data chunk", Wave{.withData = false}.Bytes(),
         "a sound of 0 frames, less than one frame at 44100 Hz"},
        {"half a frame", Wave{.dataBytes = 1}.Bytes(),
         "a sound of 0 frames, less than one frame at 44100 Hz"},
        {"one frame at the device's rate", Wave{.rate = 44100, .dataBytes = 2}.Bytes(), nullptr},
        {"two frames, just under one at the device's rate",
         Wave{.rate = 88201, .dataBytes = 4}.Bytes(),
         "a sound of 2 frames, less than one frame at 44100 Hz"},
        {"two frames, just one at the device's rate", Wave{.rate = 88200, .dataBytes = 4}.Bytes(),
         nullptr},
        {"cut off in its header's data", Wave{.dataBytes = 0, .announced = 400}.Bytes(),
         "the sound data runs past the end of the file"},
        {"cut inside its format chunk",
         [] {
             std::vector<uint8_t> bytes = Wave{}.Bytes();
             // 20 bytes are the outer tag and length, the form name and the format chunk's own tag
             // and length, so none of its 16 bytes remain.
             bytes.resize(20);
             return bytes;
         }(),
         "the file ends inside its format chunk"},
        {"ADPCM of less than one block",
         Wave{.tag = 2, .blockBytes = 256, .bits = 4, .dataBytes = 255, .framesPerBlock = 500}
             .Bytes(),
         "a sound of 0 frames, less than one frame at 44100 Hz"},
        {"an AIFF file", Aiff(44100, 2, 100, 100), nullptr},
        {"an AIFF file past the highest rate", Aiff(3287825, 1, 64, 64),
         "a sample rate of 3287825 Hz, which no sound file has (1000 to 768000 Hz)"},
        {"an AIFF file of a rate past any whole number", Aiff(7.1393e103, 1, 64, 64),
         "a sample rate of 7.14e+103 Hz, which no sound file has (1000 to 768000 Hz)"},
        {"an AIFF file of one frame at 96 kHz", Aiff(96000, 1, 1, 1),
         "a sound of 1 frame, less than one frame at 44100 Hz"},
        {"an AIFF file that says more frames than it holds", Aiff(96000, 1, 100, 1),
         "a sound of 1 frame, less than one frame at 44100 Hz"},
        {"an AIFF file of no channels", Aiff(44100, 0, 10, 10), "a sound of no channels"},
        // Other formats are the library's own to judge.
        {"not a chunked sound file", std::vector<uint8_t>{'O', 'g', 'g', 'S', 0, 0}, nullptr},
        {"a WAV file without its format", std::vector<uint8_t>{'W', 'A', 'V', 'E'}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileRefusal why;
        EXPECT_EQ(CheckSampleFormat(c.bytes, kDevice, &why), c.reason == nullptr) << why.detail;
        if (c.reason != nullptr) {
            EXPECT_EQ(why.detail, c.reason);
            // Only a file that ends too soon is cut short; the rest are damaged.
            const bool cut = why.detail.find("end") != std::string::npos;
            // The expected fault is derived from the reason's wording: a new reason containing
            // "end" anywhere is expected to be kCutShort.
            EXPECT_EQ(why.fault, cut ? FileFault::kCutShort : FileFault::kDamaged);
        }
    }
}

// The file found by fuzzing on SDL 2.32: PCM at 3,287,825 Hz with blocks of
// no bytes, which that library frees twice.
TEST(SampleCheck, RefusesTheFileThatTheNewerLibraryFreesTwice) {
    std::ifstream in(GALLERY_WAV_CORPUS "/pcm-3287825hz-no-block-size.wav", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // A file that could not be opened reads as empty and stops the test here, before the check
    // could refuse it for another reason.
    ASSERT_EQ(bytes.size(), 108u);
    FileRefusal why;
    EXPECT_FALSE(CheckSampleFormat(bytes, kDevice, &why));
    // The file also has blocks of no bytes, so this text holds only while the rate is judged
    // before the block size.
    EXPECT_EQ(why.detail,
              "a sample rate of 3287825 Hz, which no sound file has (1000 to 768000 Hz)");
}

}  // namespace
}  // namespace velmorine::audio
