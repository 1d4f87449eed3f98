// Small sound files written by the tests themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmorine::testing {

// 16-bit mono PCM WAV bytes at the given rate.
std::vector<uint8_t> WavBytes(const std::vector<int16_t>& samples, int rate);

// A sine tone, or a constant level (frequency 0), of the given length.
std::vector<int16_t> Tone(double frequency, int16_t amplitude, double seconds, int rate);

// A format-0 MIDI file: at 120 beats a minute, one General MIDI program
// playing the given notes one after another, each for quarterBeats / 4 of a
// beat.
std::vector<uint8_t> MidiBytes(uint8_t program, const std::vector<uint8_t>& notes,
                               int quarterBeats);

// The same, panned: 0 is all left, 64 the middle, 127 all right.
std::vector<uint8_t> PannedMidiBytes(uint8_t program, uint8_t pan,
                                     const std::vector<uint8_t>& notes, int quarterBeats);

// The notes all at once, held for `ticks` (96 a beat, below 128).
std::vector<uint8_t> ChordMidiBytes(uint8_t program, const std::vector<uint8_t>& notes,
                                    uint8_t ticks);

// The same, with each note sounding for `onTicks` and followed by a rest of
// `restTicks` (96 ticks a beat, each below 128); the rest after the last
// note ends the tune.
std::vector<uint8_t> StaccatoMidiBytes(uint8_t program, const std::vector<uint8_t>& notes,
                                       uint8_t onTicks, uint8_t restTicks);

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace velmorine::testing
