// The system's high-resolution counter, which seeds the random generator.
#pragma once

#include <cstdint>

uint64_t HighResolutionCount();
