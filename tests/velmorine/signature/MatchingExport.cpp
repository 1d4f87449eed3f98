// An export defined as the interface list declares it: compiles.
#include "velmorine/ExportedOperations.h"

VELMORINE_EXPORT void PlaySample(uint32_t sample) {
    (void)sample;
}
