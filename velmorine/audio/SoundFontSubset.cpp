#include "velmorine/audio/SoundFontSubset.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>

namespace velmorine::audio {
namespace {

// The nine sub-chunks of a preset data list, in their order, with the size
// of one record of each.
constexpr std::array<std::string_view, 9> kNames = {"phdr", "pbag", "pmod", "pgen", "inst",
                                                    "ibag", "imod", "igen", "shdr"};
constexpr std::array<size_t, 9> kRecord = {38, 4, 10, 4, 22, 4, 10, 4, 46};
enum Part { kPhdr, kPbag, kPmod, kPgen, kInst, kIbag, kImod, kIgen, kShdr };
constexpr uint16_t kKeyRangeGenerator = 43;
constexpr uint16_t kInstrumentGenerator = 41;
constexpr uint16_t kSampleGenerator = 53;

uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutU16(uint8_t* p, size_t value) {
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
}

// The records of one part, the closing record included.
struct Records {
    std::span<const uint8_t> bytes;
    size_t size = 0;  // of one record
    size_t Count() const { return bytes.size() / size; }
    const uint8_t* At(size_t i) const { return bytes.data() + i * size; }
};

// Zones: a header's zones are [index(i), index(i + 1)) of the bag records.
// Reads a header's first bag from its record (offset `at`); false when the
// indices do not rise within the bags.
bool RangesRise(const Records& headers, size_t at, size_t bags) {
    size_t last = 0;
    for (size_t i = 0; i < headers.Count(); ++i) {
        const size_t first = U16(headers.At(i) + at);
        if (first < last || first >= bags) {
            return false;
        }
        last = first;
    }
    return true;
}

class Writer {
  public:
    void Record(const uint8_t* record, size_t size) {
        out_.insert(out_.end(), record, record + size);
    }
    // A copy of `record` with its 16-bit index at `at` set to `index`.
    void Indexed(const uint8_t* record, size_t size, size_t at, size_t index) {
        Record(record, size);
        PutU16(out_.data() + out_.size() - size + at, index);
    }
    size_t Count(size_t size) const { return out_.size() / size; }
    std::vector<uint8_t>& Bytes() { return out_; }

  private:
    std::vector<uint8_t> out_;
};

void PutChunk(std::vector<uint8_t>& out, std::string_view name, const std::vector<uint8_t>& body) {
    out.insert(out.end(), name.begin(), name.end());
    const auto size = uint32_t(body.size());
    for (int i = 0; i < 4; ++i) {
        out.push_back(uint8_t(size >> (8 * i)));
    }
    out.insert(out.end(), body.begin(), body.end());
}

}  // namespace

std::optional<std::vector<uint8_t>> KeepPresets(std::span<const uint8_t> pdta,
                                                const std::vector<WantedPreset>& wanted) {
    std::array<Records, 9> parts;
    size_t at = 0;
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (pdta.size() - at < 8 ||
            std::string_view(reinterpret_cast<const char*>(&pdta[at]), 4) != kNames[i]) {
            return std::nullopt;
        }
        const uint32_t size = U32(&pdta[at + 4]);
        at += 8;
        if (size > pdta.size() - at || size % kRecord[i] != 0 || size / kRecord[i] < 1 ||
            size / kRecord[i] > 65536) {
            return std::nullopt;
        }
        parts[i] = Records{pdta.subspan(at, size), kRecord[i]};
        at += size;
    }
    const Records& phdr = parts[kPhdr];
    const Records& pbag = parts[kPbag];
    const Records& inst = parts[kInst];
    const Records& ibag = parts[kIbag];
    // Every index within the part it points into (the closing records give
    // each last range its end).
    if (!RangesRise(phdr, 24, pbag.Count()) || !RangesRise(inst, 20, ibag.Count())) {
        return std::nullopt;
    }
    for (const auto& [bags, gens, mods] : {std::tuple{&pbag, &parts[kPgen], &parts[kPmod]},
                                           std::tuple{&ibag, &parts[kIgen], &parts[kImod]}}) {
        if (!RangesRise(*bags, 0, gens->Count()) || !RangesRise(*bags, 2, mods->Count())) {
            return std::nullopt;
        }
    }

    Writer newPhdr, newPbag, newPmod, newPgen, newInst, newIbag, newImod, newIgen;
    std::vector<size_t> instruments;     // kept, by their old index
    std::vector<KeySet> instrumentKeys;  // the keys each kept one is played with
    const auto keepInstrument = [&](size_t old, const KeySet& keys) {
        const auto found = std::find(instruments.begin(), instruments.end(), old);
        if (found != instruments.end()) {
            instrumentKeys[size_t(found - instruments.begin())] |= keys;
            return size_t(found - instruments.begin());
        }
        instruments.push_back(old);
        instrumentKeys.push_back(keys);
        return instruments.size() - 1;
    };
    // The keys of zone z (a key range is its first generator), and whether
    // it plays something (its last generator names what: `link`) rather
    // than being the global zone that only sets defaults.
    const auto zoneKeys = [](const Records& bags, const Records& gens, size_t z, uint16_t link) {
        const size_t first = U16(bags.At(z));
        const size_t end = U16(bags.At(z + 1));
        KeySet keys;
        keys.set();
        if (first < end && U16(gens.At(first)) == kKeyRangeGenerator) {
            keys.reset();
            const uint8_t* range = gens.At(first) + 2;
            for (unsigned key = range[0]; key <= std::min<unsigned>(range[1], 127); ++key) {
                keys.set(key);
            }
        }
        const bool plays = first < end && U16(gens.At(end - 1)) == link;
        return std::pair{keys, plays};
    };
    // Copies the zones [first, last) of bag records `bags` that play one of
    // `keys` (and the global zone), with their generators and modulators;
    // `generator` may change each generator, told the keys of its zone.
    const auto copyZones = [&](const Records& bags, const Records& gens, const Records& mods,
                               size_t first, size_t last, uint16_t link, const KeySet& keys,
                               Writer& toBags, Writer& toGens, Writer& toMods,
                               const auto& generator) {
        for (size_t z = first; z < last; ++z) {
            const auto [zone, plays] = zoneKeys(bags, gens, z, link);
            if (plays && (zone & keys).none()) {
                continue;  // a zone of keys the tune never plays
            }
            toBags.Indexed(bags.At(z), 4, 0, toGens.Count(4));
            PutU16(toBags.Bytes().data() + toBags.Bytes().size() - 2, toMods.Count(10));
            for (size_t g = U16(bags.At(z)); g < U16(bags.At(z + 1)); ++g) {
                generator(gens.At(g), toGens, zone & keys);
            }
            for (size_t m = U16(bags.At(z) + 2); m < U16(bags.At(z + 1) + 2); ++m) {
                toMods.Record(mods.At(m), 10);
            }
        }
    };
    bool broken = false;
    for (size_t p = 0; p + 1 < phdr.Count(); ++p) {
        const PresetId id{U16(phdr.At(p) + 22), U16(phdr.At(p) + 20)};
        const auto want = std::find_if(wanted.begin(), wanted.end(),
                                       [id](const WantedPreset& w) { return w.id == id; });
        if (want == wanted.end()) {
            continue;
        }
        newPhdr.Indexed(phdr.At(p), 38, 24, newPbag.Count(4));
        copyZones(pbag, parts[kPgen], parts[kPmod], U16(phdr.At(p) + 24), U16(phdr.At(p + 1) + 24),
                  kInstrumentGenerator, want->keys, newPbag, newPgen, newPmod,
                  [&](const uint8_t* gen, Writer& to, const KeySet& keys) {
                      if (U16(gen) != kInstrumentGenerator) {
                          to.Record(gen, 4);
                          return;
                      }
                      const size_t old = U16(gen + 2);
                      if (old + 1 >= inst.Count()) {
                          broken = true;
                          return;
                      }
                      to.Indexed(gen, 4, 2, keepInstrument(old, keys));
                  });
    }
    // The instruments, in the order first used, with the zones of the keys
    // they are played with.
    for (size_t i = 0; i < instruments.size(); ++i) {
        const size_t old = instruments[i];
        newInst.Indexed(inst.At(old), 22, 20, newIbag.Count(4));
        copyZones(ibag, parts[kIgen], parts[kImod], U16(inst.At(old) + 20),
                  U16(inst.At(old + 1) + 20), kSampleGenerator, instrumentKeys[i], newIbag, newIgen,
                  newImod,
                  [](const uint8_t* gen, Writer& to, const KeySet&) { to.Record(gen, 4); });
    }
    if (broken) {
        return std::nullopt;
    }
    // The closing records, pointing past the last range of their parts.
    newPhdr.Indexed(phdr.At(phdr.Count() - 1), 38, 24, newPbag.Count(4));
    newPbag.Indexed(pbag.At(pbag.Count() - 1), 4, 0, newPgen.Count(4));
    PutU16(newPbag.Bytes().data() + newPbag.Bytes().size() - 2, newPmod.Count(10));
    newPmod.Record(parts[kPmod].At(parts[kPmod].Count() - 1), 10);
    newPgen.Record(parts[kPgen].At(parts[kPgen].Count() - 1), 4);
    newInst.Indexed(inst.At(inst.Count() - 1), 22, 20, newIbag.Count(4));
    newIbag.Indexed(ibag.At(ibag.Count() - 1), 4, 0, newIgen.Count(4));
    PutU16(newIbag.Bytes().data() + newIbag.Bytes().size() - 2, newImod.Count(10));
    newImod.Record(parts[kImod].At(parts[kImod].Count() - 1), 10);
    newIgen.Record(parts[kIgen].At(parts[kIgen].Count() - 1), 4);

    std::vector<uint8_t> out;
    std::array<Writer*, 8> written = {&newPhdr, &newPbag, &newPmod, &newPgen,
                                      &newInst, &newIbag, &newImod, &newIgen};
    for (size_t i = 0; i < written.size(); ++i) {
        PutChunk(out, kNames[i], written[i]->Bytes());
    }
    PutChunk(out, kNames[kShdr],
             std::vector<uint8_t>(parts[kShdr].bytes.begin(), parts[kShdr].bytes.end()));
    return out;
}

std::optional<ChunkPlace> FindPresetList(
    uint64_t fileSize, const std::function<bool(uint64_t, uint8_t*, size_t)>& readAt) {
    uint8_t head[12];
    if (fileSize < 12 || !readAt(0, head, 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "sfbk", 4) != 0 || uint64_t(U32(head + 4)) + 8 != fileSize) {
        return std::nullopt;
    }
    for (uint64_t at = 12; fileSize - at >= 12;) {
        if (!readAt(at, head, 12)) {
            return std::nullopt;
        }
        const uint64_t size = U32(head + 4);
        const uint64_t next = at + 8 + size + (size & 1);
        if (std::memcmp(head, "LIST", 4) == 0 && std::memcmp(head + 8, "pdta", 4) == 0) {
            if (at + 8 + size != fileSize) {
                return std::nullopt;
            }
            return ChunkPlace{at, uint32_t(size)};
        }
        if (next > fileSize) {
            return std::nullopt;
        }
        at = next;
    }
    return std::nullopt;
}

}  // namespace velmorine::audio
