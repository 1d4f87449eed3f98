// The engine's timers: each calls its procedure once per elapsed interval,
// counted in milliseconds of engine time from its creation. Plain C++ with
// no window or clock of its own: the frame loop says what time it is.
//
// Rules:
// - A timer added at time t with interval i > 0 is first due at t + i, then
//   every i after that.
// - Once per frame, RunDue(now) calls every timer that is due, in rounds:
//   each round calls each still-due timer once, in creation order. A timer
//   that has fallen far behind (a slow frame) is called at most
//   kMaxCatchUpCalls times in one frame; the intervals it missed beyond that
//   are dropped, and it stays on its original beat.
// - An interval of 0 or less calls the timer once per frame.
// - A disabled timer is never called, not even later in the frame in which
//   it was disabled. Enabling a disabled timer starts its interval anew from
//   that moment; enabling a running timer changes nothing.
// - Changing the interval starts the new interval from that moment.
// - A timer added while RunDue is calling procedures waits for the next
//   frame.
// Procedures may call any of these operations on any timer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "velmorine/core/HandleStore.h"

namespace velmorine {

using TimerProcedure = void (*)();

class TimerSchedule {
  public:
    static constexpr int kMaxCatchUpCalls = 5;

    // Handles start at 1; 0 is never a timer.
    uint32_t Add(int32_t interval, TimerProcedure procedure, double now);
    void Enable(uint32_t handle, double now);
    void Disable(uint32_t handle);
    void SetInterval(uint32_t handle, int32_t interval, double now);
    void RunDue(double now);

    size_t Count() const { return timers_.Count(); }

  private:
    struct Timer {
        int32_t interval = 0;
        TimerProcedure procedure = nullptr;
        bool enabled = true;
        double nextDue = 0;
        uint64_t lastFrameCalled = 0;  // for intervals of 0 or less
    };
    bool CallIfDue(uint32_t handle, double now);

    HandleStore<Timer> timers_;
    uint64_t frame_ = 0;
};

}  // namespace velmorine
