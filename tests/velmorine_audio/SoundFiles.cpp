/*
 * Makes WAV and MIDI files as byte vectors, and writes such vectors to disk. Both formats go
 * through Put, with the low byte first for WAV and the high byte first for MIDI. The tune builders
 * share one pattern: TrackStart sets tempo and instrument, the notes follow as events that each
 * begin with a wait in ticks, and MidiFile puts the headers around the finished track, whose
 * length it must state. Waits are written as single bytes, so each has to stay below 128.
 */
#include "tests/velmorine_audio/SoundFiles.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace velmorine::testing {
namespace {

// Writes the lowest `bytes` bytes of the value. For 96 in two bytes, big-endian shifts by 8 and
// then 0, giving 00 60; little-endian gives 60 00.
void Put(std::vector<uint8_t>& out, uint32_t value, int bytes, bool bigEndian) {
    for (int i = 0; i < bytes; ++i) {
        const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// Byte by byte: gcc 12 misjudges the range inserts of small vectors.
void Append(std::vector<uint8_t>& out, std::initializer_list<uint8_t> bytes) {
    for (uint8_t byte : bytes) {
        out.push_back(byte);
    }
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(tag[i]));
    }
}

}  // namespace

std::vector<uint8_t> WavBytes(const std::vector<int16_t>& samples, int rate) {
    const auto dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // Everything after these first 8 bytes: 4 for the form word, 24 for the format chunk and 8 for
    // the data chunk's head. Two samples make 4 bytes of data, so this says 40 and the file has 48
    // bytes.
    Put(out, 36 + dataSize, 4, false);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, 16, 4, false);
    Put(out, 1, 2, false);  // PCM
    Put(out, 1, 2, false);  // mono
    Put(out, static_cast<uint32_t>(rate), 4, false);
    // Bytes per second: one channel of 2-byte samples.
    Put(out, static_cast<uint32_t>(rate * 2), 4, false);
    Put(out, 2, 2, false);   // bytes per frame
    Put(out, 16, 2, false);  // bits per sample
    PutTag(out, "data");
    Put(out, dataSize, 4, false);
    for (int16_t sample : samples) {
        Put(out, static_cast<uint16_t>(sample), 2, false);
    }
    return out;
}

std::vector<int16_t> Tone(double frequency, int16_t amplitude, double seconds, int rate) {
    // A fraction of a sample is cut off.
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i) {
        const double phase = 2 * std::numbers::pi * frequency * static_cast<double>(i) / rate;
        // A sine of frequency 0 would be silence, so the constant level is a case of its own.
        samples[i] = frequency == 0
                         ? amplitude
                         : static_cast<int16_t>(std::lround(amplitude * std::sin(phase)));
    }
    return samples;
}

namespace {

// Wraps a finished track, end event included. The tick rate here must equal the one
// PannedMidiBytes computes its note length from.
std::vector<uint8_t> MidiFile(const std::vector<uint8_t>& track) {
    constexpr int kTicksPerBeat = 96;
    std::vector<uint8_t> out;
    PutTag(out, "MThd");
    Put(out, 6, 4, true);
    Put(out, 0, 2, true);  // format 0
    Put(out, 1, 2, true);  // one track
    Put(out, kTicksPerBeat, 2, true);
    PutTag(out, "MTrk");
    Put(out, static_cast<uint32_t>(track.size()), 4, true);
    for (uint8_t byte : track) {
        out.push_back(byte);
    }
    return out;
}

// The leading zeros are waits. The tempo is three bytes, high first: 07 A1 20 is 500000. `program`
// must be below 128, since a data byte has its top bit clear.
std::vector<uint8_t> TrackStart(uint8_t program) {
    return {
        0x00, 0xFF, 0x51,    0x03, 0x07, 0xA1, 0x20,  // 500000 us a beat
        0x00, 0xC0, program,                          // channel 1's instrument
    };
}

}  // namespace

std::vector<uint8_t> MidiBytes(uint8_t program, const std::vector<uint8_t>& notes,
                               int quarterBeats) {
    // 64 is the middle, for which no pan event is written.
    return PannedMidiBytes(program, 64, notes, quarterBeats);
}

std::vector<uint8_t> PannedMidiBytes(uint8_t program, uint8_t pan,
                                     const std::vector<uint8_t>& notes, int quarterBeats) {
    constexpr int kTicksPerBeat = 96;
    // From 128 on, the top bit would make the reader take the next byte as part of the wait. 4
    // quarter beats give 96 ticks and 5 give 120, but 6 would give 144.
    const auto length = static_cast<uint8_t>(kTicksPerBeat * quarterBeats / 4);  // below 128
    std::vector<uint8_t> track = TrackStart(program);
    if (pan != 64) {
        Append(track, {0x00, 0xB0, 0x0A, pan});
    }
    for (uint8_t note : notes) {
        // The note-off carries the length as its wait and the next note-on waits 0, so notes
        // follow without a gap.
        Append(track, {0x00, 0x90, note, 0x64, length, 0x80, note, 0x40});
    }
    Append(track, {0x00, 0xFF, 0x2F, 0x00});
    return MidiFile(track);
}

std::vector<uint8_t> ChordMidiBytes(uint8_t program, const std::vector<uint8_t>& notes,
                                    uint8_t ticks) {
    std::vector<uint8_t> track = TrackStart(program);
    for (uint8_t note : notes) {
        Append(track, {0x00, 0x90, note, 0x64});
    }
    // Only the first note-off waits; the others follow at 0 and fall on the same tick. Repeating
    // the wait would release the notes one by one.
    uint8_t wait = ticks;
    for (uint8_t note : notes) {
        Append(track, {wait, 0x80, note, 0x40});
        wait = 0;
    }
    Append(track, {0x00, 0xFF, 0x2F, 0x00});
    return MidiFile(track);
}

std::vector<uint8_t> StaccatoMidiBytes(uint8_t program, const std::vector<uint8_t>& notes,
                                       uint8_t onTicks, uint8_t restTicks) {
    std::vector<uint8_t> track = TrackStart(program);
    // The rest is held over to the event after it: the next note-on, or the end of the track. With
    // 24 ticks on and 72 of rest, two notes start at 0 and 96 and the track ends at 192.
    uint8_t wait = 0;
    for (uint8_t note : notes) {
        Append(track, {wait, 0x90, note, 0x64, onTicks, 0x80, note, 0x40});
        wait = restTicks;
    }
    Append(track, {wait, 0xFF, 0x2F, 0x00});
    return MidiFile(track);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Replaces an existing file. Binary mode keeps bytes that look like line ends unchanged on
    // every platform.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state and the write then does nothing, so this
    // check catches that too.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace velmorine::testing
