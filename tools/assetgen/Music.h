// The background tune: composed here, bar by bar, as a Standard MIDI File.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

std::vector<uint8_t> MakeMusic();

}  // namespace assetgen
