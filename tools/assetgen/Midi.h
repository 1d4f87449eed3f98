// Standard MIDI Files (format 1): tracks of timed events, written with
// running-status-free delta times.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class MidiTrack {
  public:
    explicit MidiTrack(std::string name);
    void Tempo(uint32_t tick, uint32_t microsPerQuarter);
    void TimeSignature(uint32_t tick, int numerator, int denominatorPower);
    void Program(uint32_t tick, int channel, int program);
    void Controller(uint32_t tick, int channel, int controller, int value);
    // A note from `tick` lasting `length` ticks.
    void Note(uint32_t tick, uint32_t length, int channel, int key, int velocity);
    // The track ends here; no event may come later.
    void End(uint32_t tick);
    std::vector<uint8_t> Encode() const;

  private:
    struct Event {
        uint32_t tick;
        int order;  // note-offs before anything else at the same tick
        uint32_t sequence;
        std::vector<uint8_t> bytes;
    };
    void Add(uint32_t tick, int order, std::vector<uint8_t> bytes);

    std::vector<Event> events_;
    uint32_t end_ = 0;
};

std::vector<uint8_t> EncodeMidiFile(const std::vector<MidiTrack>& tracks, int ticksPerQuarter);

}  // namespace assetgen
