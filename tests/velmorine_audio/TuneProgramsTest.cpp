// The instruments read out of a tune ahead of playing it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/velmorine_audio/SoundFiles.h"
#include "velmorine/audio/TunePrograms.h"

namespace velmorine::audio {
namespace {

std::vector<uint8_t> Track(const std::vector<uint8_t>& events) {
    std::vector<uint8_t> out = {'M', 'T', 'r', 'k', 0, 0, 0, uint8_t(events.size())};
    for (uint8_t byte : events) {
        out.push_back(byte);
    }
    return out;
}

std::vector<uint8_t> Tune(std::vector<std::vector<uint8_t>> tracks) {
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, uint8_t(tracks.size()),
                                0,   96};
    for (const auto& track : tracks) {
        for (uint8_t byte : track) {
            out.push_back(byte);
        }
    }
    return out;
}

TEST(TunePrograms, FindsEachInstrumentOnceWithItsBank) {
    const auto tune = Tune({
        // Tempo and a text: nothing to find.
        Track({0, 0xFF, 0x51, 3, 7, 0xA1, 0x20, 0, 0xFF, 0x01, 2, 'h', 'i', 0, 0xFF, 0x2F, 0}),
        // Bank 1:2 on channel 3, program 5 twice (running status), then 6.
        Track({0, 0xB2, 0, 1, 0, 32, 2, 0, 0xC2, 5, 10, 0xC2, 5, 0, 6, 0, 0xFF, 0x2F, 0}),
        // Drums play without choosing; channel 1 plays a note off (velocity
        // 0) before its program.
        Track({0, 0x99, 36, 100, 0, 0x90, 60, 0, 0, 0xC0, 38, 0, 0xFF, 0x2F, 0}),
    });
    const std::vector<TuneProgram> expected{
        {2, 130, 5, false},
        {2, 130, 6, false},
        {9, 0, 0, true},
        {0, 0, 38, false},
    };
    EXPECT_EQ(ProgramsOfTune(tune), expected);
}

TEST(TunePrograms, StopsQuietlyWhereTheBytesEnd) {
    const auto whole =
        Tune({Track({0, 0xC0, 38, 0, 0xC1, 45, 0, 0x91, 60, 100, 0, 0xFF, 0x2F, 0})});
    for (size_t size = 0; size < whole.size(); ++size) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(size));
        EXPECT_LE(ProgramsOfTune(cut).size(), 2u) << "cut to " << size << " bytes";
    }
    const std::vector<TuneProgram> all{{0, 0, 38, false}, {1, 0, 45, false}};
    EXPECT_EQ(ProgramsOfTune(whole), all);
    // The game's kind of tune, as the tests write it.
    const std::vector<TuneProgram> lead{{0, 0, 80, false}};
    EXPECT_EQ(ProgramsOfTune(testing::MidiBytes(80, {60, 64}, 2)), lead);
}

}  // namespace
}  // namespace velmorine::audio
