// The instruments a tune asks for: every program change of a MIDI file,
// with the bank chosen on its channel at that moment. The synthesiser loads
// an instrument's samples when it is first chosen; knowing them up front
// lets that happen away from the sound device's thread.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

namespace velmorine::audio {

struct TuneProgram {
    uint8_t channel = 0;  // 0..15; 9 is the drum channel
    uint16_t bank = 0;    // bank select, most significant byte then least
    uint8_t program = 0;
    // No program change came before the channel's first note: the tune
    // plays the channel's first instrument (program 0) without asking.
    bool unasked = false;
    bool operator==(const TuneProgram&) const = default;
};

// Each distinct channel, bank and program once, in the order first met
// (tracks in file order), and program 0 for a channel that plays a note
// before any program change. Whatever cannot be read ends the reading
// quietly: the result is what was found before it.
std::vector<TuneProgram> ProgramsOfTune(std::span<const uint8_t> bytes);

// The keys each channel plays (a note-on of some velocity), read the same way.
using KeySet = std::bitset<128>;
std::array<KeySet, 16> KeysOfTune(std::span<const uint8_t> bytes);

}  // namespace velmorine::audio
