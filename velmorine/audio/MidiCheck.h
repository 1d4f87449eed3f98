// A strict reading of a Standard MIDI File's structure, made before the file
// reaches the synthesiser. The synthesiser repeats a looping tune by reading
// its file again; one it cannot read, or one that lasts no time, it reads
// again without end inside one block of sound, with the sound device locked.
// Such files are refused here instead.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "velmorine/core/DamagedFileReasons.h"

namespace velmorine::audio {

// The shortest tune that is played; anything shorter is refused.
inline constexpr double kShortestTuneSeconds = 0.05;

// True when `bytes` is a MIDI file of format 0 or 1 with a header of six
// bytes, a time division in ticks per quarter note, as many track chunks as
// the header says right after it,
// every chunk and every event inside the file and its track, the meta events
// of a fixed length with that length, no escaped system-exclusive event
// (F7 where an event begins), every track ending with its
// end-of-track event, and a length of at least
// kShortestTuneSeconds even at its fastest tempo. Otherwise false, with the
// reason (its kind and in words) in *why when `why` is given.
bool CheckMidiFile(std::span<const uint8_t> bytes, FileRefusal* why);

}  // namespace velmorine::audio
