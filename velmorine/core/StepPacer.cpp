/*
 * Turns the lateness against one stored due time into a count of steps, moving that time on as
 * steps are handed out.
 */
#include "velmorine/core/StepPacer.h"

#include <cmath>

namespace velmorine {

int StepPacer::StepsDue(double nowMs, bool woken) {
    const double lateMs = nowMs - nextDueMs_;
    if (lateMs < (woken ? -kEarlyMs : 0.0)) {
        return 0;
    }
    if (lateMs > kSlackMs) {
        nextDueMs_ = nowMs + kStepMs;
        return 1;
    }
    // The step due, and each one missed since.
    const int steps = lateMs < kStepMs ? 1 : 1 + int(std::floor(lateMs / kStepMs));
    // Late by 40 ms makes 1 + 2 = 3 steps; the due time advances 50 ms from its old value, not
    // from now, which keeps the beat.
    nextDueMs_ += double(steps) * kStepMs;
    return steps;
}

double StepPacer::MsUntilDue(double nowMs) const {
    return nowMs < nextDueMs_ ? nextDueMs_ - nowMs : 0.0;
}

}  // namespace velmorine
