// Writes the seed corpus of the soundfont reading fuzz target (run once; the
// files are committed): small fonts of every layout the reader must handle.
//   write_soundfont_corpus velmorine/audio/fuzz/soundfont-corpus
#include <cstdint>
#include <string>
#include <vector>

#include "tests/velmorine_audio/SmallSoundFont.h"
#include "tests/velmorine_audio/SoundFiles.h"

using velmorine::testing::OneToneFont;
using velmorine::testing::SmallSoundFont;

namespace {

size_t Get32(const std::vector<uint8_t>& bytes, size_t at) {
    return size_t(bytes[at]) | size_t(bytes[at + 1]) << 8 | size_t(bytes[at + 2]) << 16 |
           size_t(bytes[at + 3]) << 24;
}

void Put32(std::vector<uint8_t>& bytes, size_t at, size_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
    }
}

// The file with every record of one part of its preset list taken out (the
// part's name and size left, the sizes of the lists around it made to fit).
std::vector<uint8_t> WithoutRecords(std::vector<uint8_t> file, const std::string& part) {
    const std::string bytes(file.begin(), file.end());
    const size_t list = bytes.find("pdta") - 8;
    const size_t at = bytes.find(part, list);
    const size_t size = Get32(file, at + 4);
    file.erase(file.begin() + long(at + 8), file.begin() + long(at + 8 + size));
    Put32(file, at + 4, 0);
    Put32(file, list + 4, Get32(file, list + 4) - size);
    Put32(file, 4, file.size() - 8);
    return file;
}

}  // namespace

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
    // No preset headers at all, not even the closing one: refused, not cut.
    velmorine::testing::WriteFile(dir + "/preset-part-without-records.sf2",
                                  WithoutRecords(OneToneFont({{0, 5}}).Bytes(), "phdr"));
    return 0;
}
