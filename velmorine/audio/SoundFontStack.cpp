/*
 * Keeps soundfonts in order of preference and has the synthesiser read only the presets asked for,
 * where a font can be cut down. Open sorts out the fonts that must be read whole or cannot be
 * read; Load then passes the missing presets down the list, each usable font taking what it holds
 * and leaving the rest to the next. loaded_ remembers the keys that presets were read with, which
 * spares needless reads, and a font marked unreadable is skipped from then on.
 */
#include "velmorine/audio/SoundFontStack.h"

#include <algorithm>
#include <cstdio>

#include "velmorine/audio/SoundFontFiles.h"
#include "velmorine/audio/SynthesiserMessages.h"

namespace velmorine::audio {
namespace {

template <typename Presets>
auto FindPreset(Presets& presets, PresetId id) {
    return std::find_if(presets.begin(), presets.end(),
                        [id](const WantedPreset& p) { return p.id == id; });
}

bool Has(const std::vector<PresetId>& ids, PresetId id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

SoundFontStack::SoundFontStack(fluid_synth_t* synth, std::vector<std::string> fonts)
    : synth_(synth) {
    for (std::string& path : fonts) {
        Font font;
        font.path = std::move(path);
        fonts_.push_back(std::move(font));
    }
}

bool SoundFontStack::Open(std::string* why) {
    for (Font& font : fonts_) {
        // Asks for no presets: only whether the file can be cut down or read matters here.
        const SubsetFile file = AddSubset(font.path, {});
        font.whole = !file.cuttable;
        font.whyWhole = file.problem;
        if (!file.cuttable && !file.readable) {
            Unreadable(font, file.problem);
        }
    }
    // The synthesiser looks in the font it read last first: the first of
    // the list goes last.
    for (auto font = fonts_.rbegin(); font != fonts_.rend(); ++font) {
        if (font->whole && !font->unreadable) {
            ReadWhole(*font);
        }
    }
    return AnyReadable(why);
}

void SoundFontStack::ReadWhole(Font& font) {
    const SynthesiserErrors errors;
    // No instrument is chosen yet: each tune chooses its own.
    const int id = fluid_synth_sfload(synth_, font.path.c_str(), 0);
    if (id == FLUID_FAILED) {
        Unreadable(font, errors.First("the synthesiser cannot read it"));
        return;
    }
    std::fprintf(stderr, "Velmorine: reading the whole sound font: %s: %s\n", font.path.c_str(),
                 font.whyWhole.c_str());
    // The list of presets lets Load tell what this font already provides without reading it again.
    fluid_sfont_t* sfont = fluid_synth_get_sfont_by_id(synth_, id);
    fluid_sfont_iteration_start(sfont);
    while (fluid_preset_t* preset = fluid_sfont_iteration_next(sfont)) {
        font.presets.push_back(PresetId{uint16_t(fluid_preset_get_banknum(preset)),
                                        uint16_t(fluid_preset_get_num(preset))});
    }
}

bool SoundFontStack::Load(const std::vector<WantedPreset>& wanted, std::string* why) {
    // Each preset once, for every key it is asked for.
    std::vector<WantedPreset> asked;
    for (const WantedPreset& w : wanted) {
        const auto same = FindPreset(asked, w.id);
        if (same == asked.end()) {
            asked.push_back(w);
        } else {
            // One request for key 60 and another for key 64 become a single request for both.
            same->keys |= w.keys;
        }
    }
    std::vector<WantedPreset> missing;
    for (const WantedPreset& w : asked) {
        const auto read = FindPreset(loaded_, w.id);
        const KeySet have = read == loaded_.end() ? KeySet() : read->keys;
        // If key 60 was read before and 60 and 64 are asked for now, 64 is new and the preset is
        // read again with both. If only 60 is asked for, nothing is read.
        if ((w.keys & ~have).any()) {
            // Read again with the keys it had: the newest read of a preset
            // is the one that plays.
            missing.push_back(WantedPreset{w.id, w.keys | have});
        }
    }
    for (Font& font : fonts_) {
        if (missing.empty()) {
            break;
        }
        if (font.unreadable) {
            continue;
        }
        if (font.whole) {
            // These presets are not entered in loaded_, so a later Load strikes them off here
            // again, at no cost in reading.
            std::erase_if(missing,
                          [&font](const WantedPreset& w) { return Has(font.presets, w.id); });
        } else {
            ReadFrom(font, missing);
        }
    }
    // Presets that no font holds are not a failure; one usable font is enough.
    return AnyReadable(why);
}

// Takes out of `wanted` what this font provides, so the caller offers only the rest to the next
// font.
void SoundFontStack::ReadFrom(Font& font, std::vector<WantedPreset>& wanted) {
    const SubsetFile file = AddSubset(font.path, wanted);
    if (!file.cuttable) {
        Unreadable(font, file.problem);
        return;
    }
    if (!file.problem.empty() && !font.told) {
        font.told = true;
        std::fprintf(stderr, "Velmorine: sound font \"%s\": %s\n", font.path.c_str(),
                     file.problem.c_str());
    }
    if (!file.name) {
        return;  // it has none of them
    }
    const SynthesiserErrors errors;
    if (fluid_synth_sfload(synth_, file.name->c_str(), 0) == FLUID_FAILED) {
        // Only a failed load gives the name back. After a good one it must stay, as the
        // synthesiser reopens it for samples.
        RemoveSubset(*file.name);
        Unreadable(font, errors.First("the synthesiser cannot read it"));
        return;
    }
    for (const PresetId id : file.found) {
        const auto want = FindPreset(wanted, id);
        if (want == wanted.end()) {
            continue;  // found twice: taken already
        }
        const auto read = FindPreset(loaded_, id);
        if (read == loaded_.end()) {
            loaded_.push_back(*want);
        } else {
            // Loses no keys: Load has already merged the earlier ones into the request.
            read->keys = want->keys;
        }
        // Comes last, because `want` points into this list.
        wanted.erase(want);
    }
}

void SoundFontStack::Unreadable(Font& font, const std::string& why) {
    font.unreadable = true;
    std::fprintf(stderr, "Velmorine: cannot read the sound font \"%s\": %s\n", font.path.c_str(),
                 why.c_str());
}

bool SoundFontStack::AnyReadable(std::string* why) const {
    // An empty list of fonts also ends here, since all_of is true for no elements.
    if (std::all_of(fonts_.begin(), fonts_.end(), [](const Font& f) { return f.unreadable; })) {
        *why = fonts_.size() == 1 ? "its sound font cannot be read"
                                  : "none of its sound fonts can be read";
        return false;
    }
    return true;
}

}  // namespace velmorine::audio
