// Until the platform layer offers the counter, the standard steady clock
// stands in for it: any value that differs from run to run serves as a seed.
#include "world/HighResolutionCount.h"

#include <chrono>

uint64_t HighResolutionCount() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
