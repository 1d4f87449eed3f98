#include "velmorine/audio/SoundFontSubset.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace velmorine::audio {
namespace {

// The records of a preset data list, field by field (little-endian).
struct PresetHeader {  // name[20], then:
    static constexpr size_t kSize = 38;
    static constexpr size_t kProgram = 20;
    static constexpr size_t kBank = 22;
    static constexpr size_t kFirstZone = 24;  // library, genre, morphology follow
};
struct InstrumentHeader {  // name[20], then:
    static constexpr size_t kSize = 22;
    static constexpr size_t kFirstZone = 20;
};
struct ZoneRecord {
    static constexpr size_t kSize = 4;
    static constexpr size_t kFirstGenerator = 0;
    static constexpr size_t kFirstModulator = 2;
};
struct GeneratorRecord {
    static constexpr size_t kSize = 4;
    static constexpr size_t kOperator = 0;
    static constexpr size_t kAmount = 2;  // a key range: its lowest key, then its highest
};
struct ModulatorRecord {
    static constexpr size_t kSize = 10;
};
struct SampleHeader {
    static constexpr size_t kSize = 46;
};
// The generators the cut reads: a zone's key range is its first generator
// when it has one; a zone that plays something ends with the instrument
// (preset zones) or sample (instrument zones) it plays.
constexpr uint16_t kKeyRange = 43;
constexpr uint16_t kInstrument = 41;
constexpr uint16_t kSampleId = 53;
constexpr unsigned kLastKey = 127;

// The nine parts of a preset data list, in their order.
enum Part { kPhdr, kPbag, kPmod, kPgen, kInst, kIbag, kImod, kIgen, kShdr, kPartCount };
struct PartLayout {
    std::string_view name;
    size_t recordSize;
};
constexpr std::array<PartLayout, kPartCount> kLayout = {{
    {"phdr", PresetHeader::kSize},
    {"pbag", ZoneRecord::kSize},
    {"pmod", ModulatorRecord::kSize},
    {"pgen", GeneratorRecord::kSize},
    {"inst", InstrumentHeader::kSize},
    {"ibag", ZoneRecord::kSize},
    {"imod", ModulatorRecord::kSize},
    {"igen", GeneratorRecord::kSize},
    {"shdr", SampleHeader::kSize},
}};
// Indices are 16-bit: a part holds at most this many records.
constexpr size_t kMostRecords = 65536;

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

bool IsWord(const uint8_t* p, std::string_view word) {
    return std::memcmp(p, word.data(), word.size()) == 0;
}

// The records of one part, the closing record included.
struct Records {
    std::span<const uint8_t> bytes;
    size_t size = 1;  // of one record
    size_t Count() const { return bytes.size() / size; }
    const uint8_t* At(size_t i) const { return bytes.data() + i * size; }
    const uint8_t* Last() const { return At(Count() - 1); }
};

using Parts = std::array<Records, kPartCount>;

// The parts of `pdta`, each a whole number of records with its closing one;
// nothing, saying why, when they are not all there in their order.
std::optional<Parts> ReadParts(std::span<const uint8_t> pdta, std::string* why) {
    Parts parts;
    size_t at = 0;
    for (size_t i = 0; i < kPartCount; ++i) {
        const PartLayout& layout = kLayout[i];
        if (pdta.size() - at < 8 || !IsWord(&pdta[at], layout.name)) {
            *why = "its preset list has no \"" + std::string(layout.name) + "\" part where due";
            return std::nullopt;
        }
        const uint32_t size = U32(&pdta[at + 4]);
        at += 8;
        if (size > pdta.size() - at) {
            *why = "its \"" + std::string(layout.name) + "\" part runs past the preset list";
            return std::nullopt;
        }
        if (size % layout.recordSize != 0 || size / layout.recordSize < 1 ||
            size / layout.recordSize > kMostRecords) {
            *why = "its \"" + std::string(layout.name) + "\" part is not a whole number of records";
            return std::nullopt;
        }
        parts[i] = Records{pdta.subspan(at, size), layout.recordSize};
        at += size;
    }
    return parts;
}

// One of the two levels of zones: headers (presets or instruments), header
// h owning the zones [FirstZone(h), FirstZone(h + 1)), zone z owning the
// generators and modulators from its own first ones to the next zone's.
struct Level {
    Records headers, zones, modulators, generators;
    size_t firstZoneField = 0;  // of a header record
    uint16_t plays = 0;         // the generator that ends a zone that plays something

    size_t FirstZone(size_t header) const { return U16(headers.At(header) + firstZoneField); }
    size_t FirstGenerator(size_t zone) const {
        return U16(zones.At(zone) + ZoneRecord::kFirstGenerator);
    }
    size_t FirstModulator(size_t zone) const {
        return U16(zones.At(zone) + ZoneRecord::kFirstModulator);
    }
};

Level PresetLevel(const Parts& parts) {
    return {parts[kPhdr], parts[kPbag], parts[kPmod], parts[kPgen], PresetHeader::kFirstZone,
            kInstrument};
}

Level InstrumentLevel(const Parts& parts) {
    return {parts[kInst], parts[kIbag], parts[kImod], parts[kIgen], InstrumentHeader::kFirstZone,
            kSampleId};
}

// True when the index at `field` of each record rises and points into the
// `count` records of the part it indexes: the closing records give each
// last range its end, so every range lies inside its part.
bool IndicesRise(const Records& records, size_t field, size_t count) {
    size_t last = 0;
    for (size_t i = 0; i < records.Count(); ++i) {
        const size_t first = U16(records.At(i) + field);
        if (first < last || first >= count) {
            return false;
        }
        last = first;
    }
    return true;
}

bool IndicesHold(const Level& level) {
    return IndicesRise(level.headers, level.firstZoneField, level.zones.Count()) &&
           IndicesRise(level.zones, ZoneRecord::kFirstGenerator, level.generators.Count()) &&
           IndicesRise(level.zones, ZoneRecord::kFirstModulator, level.modulators.Count());
}

// The keys a zone plays, and whether it plays something at all rather than
// being the global zone that only sets defaults.
struct ZoneKeys {
    KeySet keys;
    bool plays = false;
    bool pastLastKey = false;  // its key range reaches past the last key
};

ZoneKeys KeysOfZone(const Level& level, size_t zone) {
    const size_t first = level.FirstGenerator(zone);
    const size_t end = level.FirstGenerator(zone + 1);
    ZoneKeys found;
    found.keys.set();
    found.plays = first < end && U16(level.generators.At(end - 1)) == level.plays;
    if (first < end && U16(level.generators.At(first)) == kKeyRange) {
        const uint8_t* range = level.generators.At(first) + GeneratorRecord::kAmount;
        found.keys.reset();
        // The synthesiser plays no key past the last: a range is read up to it.
        found.pastLastKey = range[0] > kLastKey || range[1] > kLastKey;
        for (unsigned key = range[0]; key <= std::min<unsigned>(range[1], kLastKey); ++key) {
            found.keys.set(key);
        }
    }
    return found;
}

// Collects records of one part into the new list.
class Writer {
  public:
    explicit Writer(size_t recordSize) : size_(recordSize) {}
    void Copy(const uint8_t* record) { out_.insert(out_.end(), record, record + size_); }
    // A copy of `record` with the 16-bit index at `field` set to `index`.
    void CopyIndexed(const uint8_t* record, size_t field, size_t index) {
        Copy(record);
        SetInLast(field, index);
    }
    // Sets the 16-bit index at `field` of the record written last.
    void SetInLast(size_t field, size_t index) {
        PutU16(out_.data() + out_.size() - size_ + field, index);
    }
    size_t Count() const { return out_.size() / size_; }
    const std::vector<uint8_t>& Bytes() const { return out_; }

  private:
    size_t size_;
    std::vector<uint8_t> out_;
};

// The new records of one level.
struct LevelWriter {
    Writer headers, zones, modulators, generators;
    explicit LevelWriter(size_t headerSize)
        : headers(headerSize),
          zones(ZoneRecord::kSize),
          modulators(ModulatorRecord::kSize),
          generators(GeneratorRecord::kSize) {}
};

void PutChunk(std::vector<uint8_t>& out, std::string_view name, std::span<const uint8_t> body) {
    out.insert(out.end(), name.begin(), name.end());
    const auto size = uint32_t(body.size());
    for (int i = 0; i < 4; ++i) {
        out.push_back(uint8_t(size >> (8 * i)));
    }
    out.insert(out.end(), body.begin(), body.end());
}

// Builds the new list: the presets kept, then the instruments they use, in
// the order first used, each with the zones of the keys it is played with.
class PresetListCutter {
  public:
    explicit PresetListCutter(const Parts& parts)
        : parts_(parts),
          presets_(PresetLevel(parts)),
          instruments_(InstrumentLevel(parts)),
          newPresets_(PresetHeader::kSize),
          newInstruments_(InstrumentHeader::kSize) {}

    bool IndicesHold() const {
        return audio::IndicesHold(presets_) && audio::IndicesHold(instruments_);
    }

    // The preset of header p, played with `keys`; false when a zone of it
    // names no instrument of the list.
    bool KeepPreset(size_t p, const KeySet& keys) {
        newPresets_.headers.CopyIndexed(presets_.headers.At(p), PresetHeader::kFirstZone,
                                        newPresets_.zones.Count());
        bool named = true;
        CopyZones(presets_, p, keys, newPresets_, [&](const uint8_t* gen, const KeySet& zoneKeys) {
            if (U16(gen + GeneratorRecord::kOperator) != kInstrument) {
                newPresets_.generators.Copy(gen);
                return;
            }
            const size_t old = U16(gen + GeneratorRecord::kAmount);
            if (old + 1 >= instruments_.headers.Count()) {
                named = false;  // past the last instrument, or its closing record
                return;
            }
            newPresets_.generators.CopyIndexed(gen, GeneratorRecord::kAmount,
                                               KeepInstrument(old, zoneKeys));
        });
        return named;
    }

    void KeepInstruments() {
        for (size_t i = 0; i < kept_.size(); ++i) {
            newInstruments_.headers.CopyIndexed(instruments_.headers.At(kept_[i].old),
                                                InstrumentHeader::kFirstZone,
                                                newInstruments_.zones.Count());
            CopyZones(
                instruments_, kept_[i].old, kept_[i].keys, newInstruments_,
                [&](const uint8_t* gen, const KeySet&) { newInstruments_.generators.Copy(gen); });
        }
    }

    // The new list's body, its closing records pointing past the last range
    // of their parts; the samples' headers as they were.
    std::vector<uint8_t> Finish() {
        Close(presets_, newPresets_);
        Close(instruments_, newInstruments_);
        std::vector<uint8_t> out;
        const std::array<const Writer*, kShdr> written = {
            &newPresets_.headers,        &newPresets_.zones,         &newPresets_.modulators,
            &newPresets_.generators,     &newInstruments_.headers,   &newInstruments_.zones,
            &newInstruments_.modulators, &newInstruments_.generators};
        for (size_t i = 0; i < written.size(); ++i) {
            PutChunk(out, kLayout[i].name, written[i]->Bytes());
        }
        PutChunk(out, kLayout[kShdr].name, parts_[kShdr].bytes);
        return out;
    }

    bool PastLastKey() const { return pastLastKey_; }

  private:
    struct KeptInstrument {
        size_t old;   // its index in the list read
        KeySet keys;  // the keys it is played with
    };

    // The new index of instrument `old`, kept for `keys` as well.
    size_t KeepInstrument(size_t old, const KeySet& keys) {
        const auto found = std::find_if(kept_.begin(), kept_.end(),
                                        [old](const KeptInstrument& k) { return k.old == old; });
        if (found != kept_.end()) {
            found->keys |= keys;
            return size_t(found - kept_.begin());
        }
        kept_.push_back({old, keys});
        return kept_.size() - 1;
    }

    // Copies the zones of `header` that play one of `keys` (and its global
    // zone) with their modulators; `generator` copies each generator, told
    // the keys of its zone that are played.
    template <typename CopyGenerator>
    void CopyZones(const Level& level, size_t header, const KeySet& keys, LevelWriter& to,
                   const CopyGenerator& generator) {
        for (size_t z = level.FirstZone(header); z < level.FirstZone(header + 1); ++z) {
            const ZoneKeys zone = KeysOfZone(level, z);
            if (zone.plays && (zone.keys & keys).none()) {
                continue;  // a zone of keys the tune never plays
            }
            pastLastKey_ = pastLastKey_ || zone.pastLastKey;
            CopyZone(level, z, to);
            for (size_t g = level.FirstGenerator(z); g < level.FirstGenerator(z + 1); ++g) {
                generator(level.generators.At(g), zone.keys & keys);
            }
            for (size_t m = level.FirstModulator(z); m < level.FirstModulator(z + 1); ++m) {
                to.modulators.Copy(level.modulators.At(m));
            }
        }
    }

    // Zone z's record, pointing at where its generators and modulators will go.
    static void CopyZone(const Level& level, size_t z, LevelWriter& to) {
        to.zones.CopyIndexed(level.zones.At(z), ZoneRecord::kFirstGenerator, to.generators.Count());
        to.zones.SetInLast(ZoneRecord::kFirstModulator, to.modulators.Count());
    }

    static void Close(const Level& level, LevelWriter& to) {
        to.headers.CopyIndexed(level.headers.Last(), level.firstZoneField, to.zones.Count());
        to.zones.CopyIndexed(level.zones.Last(), ZoneRecord::kFirstGenerator,
                             to.generators.Count());
        to.zones.SetInLast(ZoneRecord::kFirstModulator, to.modulators.Count());
        to.modulators.Copy(level.modulators.Last());
        to.generators.Copy(level.generators.Last());
    }

    const Parts& parts_;
    Level presets_;
    Level instruments_;
    LevelWriter newPresets_;
    LevelWriter newInstruments_;
    std::vector<KeptInstrument> kept_;
    bool pastLastKey_ = false;
};

// The id of each preset header but the closing one, by its index.
PresetId IdOf(const Records& headers, size_t p) {
    return {U16(headers.At(p) + PresetHeader::kBank), U16(headers.At(p) + PresetHeader::kProgram)};
}

// Of `wanted`, those in `found`, in the order wanted.
std::vector<PresetId> InWantedOrder(const std::vector<PresetId>& found,
                                    const std::vector<WantedPreset>& wanted) {
    std::vector<PresetId> ordered;
    for (const WantedPreset& w : wanted) {
        if (std::find(found.begin(), found.end(), w.id) != found.end()) {
            ordered.push_back(w.id);
        }
    }
    return ordered;
}

}  // namespace

PresetListCut KeepPresets(std::span<const uint8_t> pdta, const std::vector<WantedPreset>& wanted) {
    PresetListCut cut;
    const std::optional<Parts> parts = ReadParts(pdta, &cut.problem);
    if (!parts) {
        return cut;
    }
    PresetListCutter cutter(*parts);
    if (!cutter.IndicesHold()) {
        cut.problem = "a zone of its preset list lies outside the records it points into";
        return cut;
    }
    const Records& headers = (*parts)[kPhdr];
    std::vector<PresetId> found;
    for (size_t p = 0; p + 1 < headers.Count(); ++p) {
        const PresetId id = IdOf(headers, p);
        const auto want = std::find_if(wanted.begin(), wanted.end(),
                                       [id](const WantedPreset& w) { return w.id == id; });
        if (want == wanted.end()) {
            continue;
        }
        if (!cutter.KeepPreset(p, want->keys)) {
            cut.problem = "a preset of its preset list names an instrument it does not hold";
            return cut;
        }
        found.push_back(id);
    }
    cutter.KeepInstruments();
    cut.body = cutter.Finish();
    cut.found = InWantedOrder(found, wanted);
    if (cutter.PastLastKey()) {
        cut.problem = "a key range reaches past key 127 and is read up to it";
    }
    return cut;
}

std::optional<ChunkPlace> FindPresetList(
    uint64_t fileSize, const std::function<bool(uint64_t, uint8_t*, size_t)>& readAt,
    std::string* why) {
    uint8_t head[12];
    if (fileSize < 12 || !readAt(0, head, 12) || !IsWord(head, "RIFF") ||
        !IsWord(head + 8, "sfbk")) {
        *why = "not a SoundFont 2 file";
        return std::nullopt;
    }
    const uint64_t end = uint64_t(U32(head + 4)) + 8;
    if (end != fileSize) {
        *why = "the file's length is not its RIFF length";
        return std::nullopt;
    }
    for (uint64_t at = 12; end - at >= 12;) {
        if (!readAt(at, head, 12)) {
            *why = "the file cannot be read";
            return std::nullopt;
        }
        const uint64_t size = U32(head + 4);
        if (size > end - at - 8) {
            *why = "a chunk runs past the end of the file";
            return std::nullopt;
        }
        // A chunk of an odd size is followed by a pad byte.
        const uint64_t next = std::min(end, at + 8 + size + (size & 1));
        if (IsWord(head, "LIST") && IsWord(head + 8, "pdta")) {
            return ChunkPlace{at, uint32_t(size), next, end};
        }
        at = next;
    }
    *why = "it has no preset list";
    return std::nullopt;
}

}  // namespace velmorine::audio
