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
    timers_.push_back(timer);
    return uint32_t(timers_.size());
}

TimerSchedule::Timer* TimerSchedule::Find(uint32_t handle) {
    if (handle == 0 || handle > timers_.size()) {
        return nullptr;
    }
    return &timers_[handle - 1];
}

const TimerSchedule::Timer* TimerSchedule::Find(uint32_t handle) const {
    if (handle == 0 || handle > timers_.size()) {
        return nullptr;
    }
    return &timers_[handle - 1];
}

void TimerSchedule::Enable(uint32_t handle, double now) {
    Timer* timer = Find(handle);
    if (timer == nullptr || timer->enabled) {
        return;
    }
    timer->enabled = true;
    timer->nextDue = now + (timer->interval > 0 ? timer->interval : 0);
}

void TimerSchedule::Disable(uint32_t handle) {
    if (Timer* timer = Find(handle)) {
        timer->enabled = false;
    }
}

void TimerSchedule::SetInterval(uint32_t handle, int32_t interval, double now) {
    if (Timer* timer = Find(handle)) {
        timer->interval = interval;
        timer->nextDue = now + (interval > 0 ? interval : 0);
    }
}

bool TimerSchedule::IsEnabled(uint32_t handle) const {
    const Timer* timer = Find(handle);
    return timer != nullptr && timer->enabled;
}

// Calls timer `index` once if it is due; says whether it was.
bool TimerSchedule::CallIfDue(size_t index, double now) {
    Timer& timer = timers_[index];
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
    const size_t count = timers_.size();
    for (int round = 0; round < kMaxCatchUpCalls; ++round) {
        bool anyCalled = false;
        for (size_t i = 0; i < count; ++i) {
            anyCalled = CallIfDue(i, now) || anyCalled;
        }
        if (!anyCalled) {
            return;
        }
    }
    // Past the cap: drop the missed intervals but keep each timer's beat.
    for (size_t i = 0; i < count; ++i) {
        Timer& timer = timers_[i];
        if (timer.enabled && timer.interval > 0 && timer.nextDue <= now) {
            const double missed = std::floor((now - timer.nextDue) / timer.interval) + 1;
            timer.nextDue += missed * timer.interval;
        }
    }
}

}  // namespace velmorine
