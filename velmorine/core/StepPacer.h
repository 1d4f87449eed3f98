// When the game's steps are due: 60 a second of wall-clock time, whatever
// calls the loop and however often. The desktop loop asks it how long to
// sleep; the page asks it, at each of the browser's animation frames, how
// many steps to make (none on a display faster than 60 Hz between two
// steps, two on one of 30 Hz).
//
// The steps keep one beat: step n is due at the beat's start plus n/60 s,
// so that a display whose refresh is not a multiple of 60 Hz still gets 60
// steps a second on average. A loop woken by the display (a present that
// waits for the refresh, an animation frame) makes a step a little before
// it is due rather than wait a whole refresh for it. A loop that fell
// behind makes the missed steps at once, up to a point: more than
// kSlackMs behind (the machine stalled, the window was dragged) it starts
// a new beat with one step instead of rushing through the time lost.
#pragma once

namespace velmorine {

class StepPacer {
  public:
    static constexpr double kStepMs = 1000.0 / 60.0;
    static constexpr double kSlackMs = 100.0;
    // How early a step may be made when the display wakes the loop.
    static constexpr double kEarlyMs = 4.0;
    // The most steps made at one call: those of the slack and the one due.
    static constexpr int kMaxSteps = 7;

    // The first step is due at `nowMs`.
    void Start(double nowMs) { nextDueMs_ = nowMs; }
    // The steps to make at `nowMs` (0 to kMaxSteps), counted as made.
    // `woken` says whether the display woke the caller.
    int StepsDue(double nowMs, bool woken);
    // Milliseconds until the next step is due (0 when it is).
    double MsUntilDue(double nowMs) const;
    // When the next step is due.
    double NextDueMs() const { return nextDueMs_; }
    // The clock stood still for `ms` (a message open, a hidden page): the
    // beat moves on by as much.
    void Hold(double ms) { nextDueMs_ += ms; }

  private:
    double nextDueMs_ = 0;
};

}  // namespace velmorine
