// Writes the seed corpus of the soundfont reading fuzz target (run once; the
// files are committed): small fonts of every layout the reader must handle.
//   write_soundfont_corpus velmorine/audio/fuzz/soundfont-corpus
#include <string>

#include "tests/velmorine_audio/SmallSoundFont.h"
#include "tests/velmorine_audio/SoundFiles.h"

using velmorine::testing::OneToneFont;
using velmorine::testing::SmallSoundFont;

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const std::string dir = argv[1];
    const auto write = [&dir](const std::string& name, const SmallSoundFont& font) {
        velmorine::testing::WriteFile(dir + "/" + name + ".sf2", font.Bytes());
    };
    write("one-preset", OneToneFont({{0, 5}}));
    write("presets-and-banks", OneToneFont({{0, 0}, {0, 5}, {1, 5}, {0, 80}, {128, 0}}));

    SmallSoundFont ranges = OneToneFont({});
    ranges.samples = 3;
    ranges.instruments = {
        {"split", {{-1}, {0, true, 0, 59}, {1, true, 60, 127}, {2, true, 64, 64}}},
        {"past the last key", {{0, true, 100, 200}, {1, true, 200, 255}, {2, true, 70, 50}}},
    };
    ranges.presets = {{"split", 0, 0, {{0}}},
                      {"wide", 0, 5, {{1, true, 0, 127}}},
                      {"two zones", 0, 80, {{-1}, {0, true, 0, 63}, {1, true, 64, 127}}},
                      {"drums", 128, 0, {{0, true, 36, 38}, {1}}}};
    write("key-ranges-and-zones", ranges);

    SmallSoundFont trailing = OneToneFont({{0, 0}, {128, 0}});
    trailing.afterPresetList = {{"note", {1, 2, 3}}, {"more", {4, 5}}};
    write("chunks-after-the-list", trailing);

    SmallSoundFont odd = OneToneFont({{0, 80}});
    odd.beforePresetList = {{"odd ", {1, 2, 3}}};
    odd.comment = "odd";
    write("odd-chunks-and-pad-bytes", odd);
    // A zone's modulators end past their part: the reader refuses to cut it.
    auto broken = OneToneFont({{0, 5}}).Bytes();
    const std::string bytes(broken.begin(), broken.end());
    broken[bytes.find("ibag") + 8 + 4 + 2] = 1;
    velmorine::testing::WriteFile(dir + "/zone-modulators-past-their-part.sf2", broken);
    return 0;
}
