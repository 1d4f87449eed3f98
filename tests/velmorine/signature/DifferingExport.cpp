// An export whose parameter differs from the interface list (a signed
// handle): must not compile.
#include "velmorine/ExportedOperations.h"

VELMORINE_EXPORT void PlaySample(int32_t sample) {
    (void)sample;
}
