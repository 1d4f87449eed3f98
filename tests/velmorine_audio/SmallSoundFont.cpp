/*
 * Builds a SoundFont 2 file in memory from lists of presets, instruments and zones. Bytes() nests
 * the RIFF chunks from the inside out: a part is finished as a byte vector before PutChunk writes
 * its size in front of it. PresetList() writes tables that refer to each other by index, so
 * ZoneParts keeps count of zones and generators while they are appended. The closing record of a
 * table tells a reader where the last real entry stops. The positions in SampleHeaders must agree
 * with the layout SampleData gives the same number of samples.
 */
#include "tests/velmorine_audio/SmallSoundFont.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace velmorine::testing {
namespace {

// Generator numbers of the SoundFont format. Each fills the first half of a 4-byte generator
// record, before its 2-byte amount.
constexpr uint16_t kKeyRange = 43;
constexpr uint16_t kInstrument = 41;
constexpr uint16_t kSampleModes = 54;
constexpr uint16_t kSampleId = 53;
constexpr uint16_t kPan = 17;
// Each tone: 1024 frames at 44.1 kHz, a period of 64 frames (689 Hz, about
// key 77 when played at key 69), looped over whole periods.
constexpr uint32_t kToneFrames = 1024;
constexpr uint32_t kPeriod = 64;
constexpr uint32_t kGap = 46;  // the zero frames after each sample

// Low byte first, as RIFF stores numbers; bits above the sixteenth are dropped.
void Put16(std::vector<uint8_t>& out, unsigned value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Writes exactly `size` bytes whatever the name's length, which keeps the records at their fixed
// size. At least one zero ends the name: in a 20-byte field, a name of 25 characters keeps its
// first 19.
void PutName(std::vector<uint8_t>& out, const std::string& name, size_t size) {
    std::vector<uint8_t> field(size, 0);
    std::memcpy(field.data(), name.data(), std::min(name.size(), size - 1));
    out.insert(out.end(), field.begin(), field.end());
}

// A chunk, and its pad byte when its size is odd.
void PutChunk(std::vector<uint8_t>& out, const std::string& name,
              const std::vector<uint8_t>& body) {
    // The name needs at least four characters. The size leaves out the 8-byte head and the pad
    // byte: a body of 5 bytes takes 14 bytes but states 5.
    out.insert(out.end(), name.begin(), name.begin() + 4);
    Put32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 != 0) {
        out.push_back(0);
    }
}

// Gives the body of a LIST chunk, not the chunk itself: the type word belongs to the body, so
// PutChunk counts its 4 bytes in the size.
std::vector<uint8_t> List(const std::string& name, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> list(name.begin(), name.begin() + 4);
    list.insert(list.end(), body.begin(), body.end());
    return list;
}

// The records of one level's zones: bag, modulator and generator parts.
struct ZoneParts {
    std::vector<uint8_t> bags, modulators, generators;
    // Real zones only. Close() does not raise it, so after the last zone it is the index of the
    // closing bag.
    unsigned bagCount = 0;
    void Zone(const FontZone& zone, uint16_t link, bool loop) {
        // The bag holds the index of the zone's first generator, so it is written before any are
        // added. After a first zone of two records (8 bytes), the next bag says 2; that is also
        // where the first zone ends.
        Put16(bags, unsigned(generators.size() / 4));
        Put16(bags, 0);
        ++bagCount;
        if (zone.hasKeyRange) {
            // The format wants a key range first in its zone and the link to the instrument or
            // sample last.
            Put16(generators, kKeyRange);
            generators.push_back(zone.keyLow);
            generators.push_back(zone.keyHigh);
        }
        // A zone without a link is read as the global zone, so this one returns before the link is
        // written; the pan gives it a generator to hold.
        if (zone.target < 0) {
            Put16(generators, kPan);
            Put16(generators, 100);
            return;
        }
        if (loop) {
            Put16(generators, kSampleModes);
            Put16(generators, 1);
        }
        Put16(generators, link);
        Put16(generators, unsigned(zone.target));
    }
    void Close() {
        // This index must be taken before the zero generator below is appended, or the last real
        // zone would take in that closing record.
        Put16(bags, unsigned(generators.size() / 4));
        Put16(bags, 0);
        modulators.assign(10, 0);
        generators.insert(generators.end(), 4, 0);
    }
};

// The tones are identical; only their headers set them apart. 1024 frames hold 16 whole periods,
// so a jump over whole periods meets the wave at the same phase.
std::vector<uint8_t> SampleData(int samples) {
    std::vector<uint8_t> data;
    for (int s = 0; s < samples; ++s) {
        for (uint32_t i = 0; i < kToneFrames; ++i) {
            const double phase = 2 * std::numbers::pi * double(i % kPeriod) / kPeriod;
            Put16(data, uint16_t(int16_t(12000 * std::sin(phase))));
        }
        data.insert(data.end(), 2 * kGap, 0);
    }
    return data;
}

std::vector<uint8_t> SampleHeaders(int samples) {
    std::vector<uint8_t> out;
    for (int s = 0; s <= samples; ++s) {
        const bool closing = s == samples;
        // Positions count frames, not bytes, from the start of the sample data. Sample 1 starts at
        // 1070, ends at 2094 and loops from 1134 to 2030, which is 14 periods.
        const uint32_t start = uint32_t(s) * (kToneFrames + kGap);
        PutName(out, closing ? "EOS" : "tone" + std::to_string(s), 20);
        Put32(out, closing ? 0 : start);
        Put32(out, closing ? 0 : start + kToneFrames);
        Put32(out, closing ? 0 : start + kPeriod);
        Put32(out, closing ? 0 : start + kToneFrames - kPeriod);
        Put32(out, closing ? 0 : 44100);
        // A higher original key makes the same wave sound lower: on key 69, sample 1 (original key
        // 81) plays an octave below sample 0.
        out.push_back(closing ? 0 : uint8_t(69 + 12 * s));  // original key
        out.push_back(0);                                   // pitch correction
        Put16(out, 0);                                      // sample link
        Put16(out, closing ? 0 : 1);                        // mono
    }
    return out;
}

}  // namespace

std::vector<uint8_t> SmallSoundFont::PresetList() const {
    std::vector<uint8_t> phdr, inst;
    ZoneParts presetZones, instrumentZones;
    for (const FontPreset& preset : presets) {
        PutName(phdr, preset.name, 20);
        // The record has the program before the bank, the reverse of FontPreset's order.
        Put16(phdr, preset.program);
        Put16(phdr, preset.bank);
        // Index of the preset's first bag, so it must be read before the loop below adds its
        // zones.
        Put16(phdr, presetZones.bagCount);
        Put32(phdr, 0);
        Put32(phdr, 0);
        Put32(phdr, 0);
        for (const FontZone& zone : preset.zones) {
            presetZones.Zone(zone, kInstrument, false);
        }
    }
    PutName(phdr, "EOP", 20);
    Put16(phdr, 0);
    Put16(phdr, 0);
    // The last preset's zones end at this index, the closing bag that Close() adds next.
    Put16(phdr, presetZones.bagCount);
    phdr.insert(phdr.end(), 12, 0);
    presetZones.Close();
    for (const FontInstrument& instrument : instruments) {
        PutName(inst, instrument.name, 20);
        Put16(inst, instrumentZones.bagCount);
        for (const FontZone& zone : instrument.zones) {
            instrumentZones.Zone(zone, kSampleId, true);
        }
    }
    PutName(inst, "EOI", 20);
    Put16(inst, instrumentZones.bagCount);
    instrumentZones.Close();
    std::vector<uint8_t> list;
    // The format fixes the order of these nine chunks.
    PutChunk(list, "phdr", phdr);
    PutChunk(list, "pbag", presetZones.bags);
    PutChunk(list, "pmod", presetZones.modulators);
    PutChunk(list, "pgen", presetZones.generators);
    PutChunk(list, "inst", inst);
    PutChunk(list, "ibag", instrumentZones.bags);
    PutChunk(list, "imod", instrumentZones.modulators);
    PutChunk(list, "igen", instrumentZones.generators);
    PutChunk(list, "shdr", SampleHeaders(samples));
    return list;
}

std::vector<uint8_t> SmallSoundFont::Bytes() const {
    std::vector<uint8_t> info;
    PutChunk(info, "ifil", {2, 0, 1, 0});
    PutChunk(info, "isng", {'E', 'M', 'U', '8', '0', '0', '0', 0});
    PutChunk(info, "INAM", {'t', 'e', 's', 't', 0, 0});
    if (!comment.empty()) {
        PutChunk(info, "ICMT", std::vector<uint8_t>(comment.begin(), comment.end()));
    }
    std::vector<uint8_t> sdta;
    PutChunk(sdta, "smpl", SampleData(samples));
    std::vector<uint8_t> body = {'s', 'f', 'b', 'k'};
    PutChunk(body, "LIST", List("INFO", info));
    PutChunk(body, "LIST", List("sdta", sdta));
    for (const FontChunk& chunk : beforePresetList) {
        PutChunk(body, chunk.name, chunk.body);
    }
    PutChunk(body, "LIST", List("pdta", PresetList()));
    for (const FontChunk& chunk : afterPresetList) {
        PutChunk(body, chunk.name, chunk.body);
    }
    std::vector<uint8_t> file;
    PutChunk(file, "RIFF", body);
    return file;
}

SmallSoundFont OneToneFont(const std::vector<std::pair<uint16_t, uint16_t>>& presets) {
    SmallSoundFont font;
    // Zone target 0 is the only sample here, and in the presets below the only instrument. With no
    // presets asked for, the font still has both, ready for a caller to add its own.
    font.instruments = {{"tone", {{0}}}};
    for (const auto& [bank, program] : presets) {
        font.presets.push_back(
            {"p" + std::to_string(bank) + ":" + std::to_string(program), bank, program, {{0}}});
    }
    return font;
}

}  // namespace velmorine::testing
