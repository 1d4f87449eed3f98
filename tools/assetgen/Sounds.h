// The game's sound effects, each synthesised from noise and tones.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Synth.h"

namespace assetgen {

// File name under data/sound/ and the finished, normalised sound.
std::vector<std::pair<std::string, Signal>> MakeSounds();

}  // namespace assetgen
