#include "velmorine/core/TimerSchedule.h"

#include <cmath>

namespace velmorine {

uint32_t TimerSchedule::Add(int32_t interval, TimerProcedure procedure, double now) {
    Timer timer;
    timer.interval = interval;
    timer.procedure = procedure;
    timer.nextDue = now + (interval > 0 ? interval : 0);
    // A timer born during a frame's calls does not run in that frame.
    timer.lastFrameCalled = frame_;
    return timers_.Add(timer);
}

void TimerSchedule::Enable(uint32_t handle, double now) {
    Timer* timer = timers_.Find(handle);
    if (timer == nullptr || timer->enabled) {
        return;
    }
    timer->enabled = true;
    timer->nextDue = now + (timer->interval > 0 ? timer->interval : 0);
}

void TimerSchedule::Disable(uint32_t handle) {
    if (Timer* timer = timers_.Find(handle)) {
        timer->enabled = false;
    }
}

void TimerSchedule::SetInterval(uint32_t handle, int32_t interval, double now) {
    if (Timer* timer = timers_.Find(handle)) {
        timer->interval = interval;
        timer->nextDue = now + (interval > 0 ? interval : 0);
    }
}

// Calls the timer once if it is due; says whether it was.
bool TimerSchedule::CallIfDue(uint32_t handle, double now) {
    Timer& timer = *timers_.Find(handle);
    if (!timer.enabled || timer.procedure == nullptr) {
        return false;
    }
    if (timer.interval <= 0) {
        if (timer.lastFrameCalled == frame_) {
            return false;
        }
    } else {
        if (timer.nextDue > now) {
            return false;
        }
        timer.nextDue += timer.interval;
    }
    timer.lastFrameCalled = frame_;
    TimerProcedure procedure = timer.procedure;
    procedure();  // may add timers: `timer` is not used after this call
    return true;
}

void TimerSchedule::RunDue(double now) {
    ++frame_;
    // Timers added by the procedures called here wait for the next frame.
    const auto last = static_cast<uint32_t>(timers_.Count());
    for (int round = 0; round < kMaxCatchUpCalls; ++round) {
        bool anyCalled = false;
        for (uint32_t handle = 1; handle <= last; ++handle) {
            anyCalled = CallIfDue(handle, now) || anyCalled;
        }
        if (!anyCalled) {
            return;
        }
    }
    // Past the cap: drop the missed intervals but keep each timer's beat.
    for (uint32_t handle = 1; handle <= last; ++handle) {
        Timer& timer = *timers_.Find(handle);
        if (timer.enabled && timer.interval > 0 && timer.nextDue <= now) {
            const double missed = std::floor((now - timer.nextDue) / timer.interval) + 1;
            timer.nextDue += missed * timer.interval;
        }
    }
}

}  // namespace velmorine
