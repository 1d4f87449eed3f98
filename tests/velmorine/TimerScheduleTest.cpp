// Timer rules as a table of scenarios: each runs frames at given times and
// compares the calls made with what the rules say.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "velmorine/core/TimerSchedule.h"

namespace velmorine {
namespace {

// Timer procedures are plain functions; they log through these globals and
// may run an action the scenario sets for them.
std::vector<std::string> log;
// Points at the schedule of the case that is running, because the actions below sit in a static
// table and cannot capture a local one.
TimerSchedule* schedule = nullptr;
double now = 0;
std::function<void(int)> onCall;

// Each N gives a separate function, so the log tells the timers apart without the procedure taking
// an argument. The time is cut to whole milliseconds: timer 1 called at 50 logs "T1@50".
template <int N>
void Proc() {
    log.push_back(
        std::string("T").append(std::to_string(N)).append("@").append(std::to_string(int(now))));
    if (onCall) {
        onCall(N);
    }
}
// Entry i belongs to the timer with handle i + 1, so a case can list at most four intervals.
constexpr TimerProcedure kProcs[] = {Proc<1>, Proc<2>, Proc<3>, Proc<4>};

struct Case {
    const char* name;
    std::vector<int32_t> intervals;   // timers created at time 0, T1, T2, ...
    std::vector<double> frames;       // frame times
    std::function<void(int)> action;  // run inside each call, given the timer
    std::vector<std::string> expected;
    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

class TimerRules : public ::testing::TestWithParam<Case> {};

TEST_P(TimerRules, CallsAsTheRulesSay) {
    const Case& c = GetParam();
    TimerSchedule timers;
    schedule = &timers;
    log.clear();
    now = 0;
    // A case with a null action leaves this empty, and Proc then only logs.
    onCall = c.action;
    for (size_t i = 0; i < c.intervals.size(); ++i) {
        // Handles count from 1 in the order of creation, which lets the actions name timers as
        // plain 1 and 2.
        EXPECT_EQ(timers.Add(c.intervals[i], kProcs[i], 0), i + 1);
    }
    for (double t : c.frames) {
        now = t;
        timers.RunDue(t);
        // The mark closes a frame even when nothing ran in it, so the expected list pins each call
        // to its frame and shows the empty ones.
        log.push_back("|");
    }
    // The function is global, so it is cleared here to keep this case's action out of later tests.
    onCall = nullptr;
    std::string got;
    for (const auto& s : log) {
        got += s + " ";
    }
    std::string want;
    for (const auto& s : c.expected) {
        want += s + " ";
    }
    EXPECT_EQ(got, want);
}

// Due times follow from the intervals. With 10 and 25 and a first frame at 50, T1 owes five calls
// (10 to 50) and T2 two (25 and 50); one call each per round gives T1 T2 T1 T2 T1 T1 T1. With 10
// and a first frame at 1000, a hundred calls are owed but five run, and the next is due at 1010.
const Case kCases[] = {
    {"every interval from creation",
     {50},
     {16, 33, 50, 66, 99, 100},
     nullptr,
     {"|", "|", "T1@50", "|", "|", "|", "T1@100", "|"}},
    {"due timers run in creation order", {20, 10}, {20}, nullptr, {"T1@20", "T2@20", "T2@20", "|"}},
    {"catch-up after a slow frame, interleaved in rounds",
     {10, 25},
     {50},
     nullptr,
     {"T1@50", "T2@50", "T1@50", "T2@50", "T1@50", "T1@50", "T1@50", "|"}},
    {"catch-up is capped and the beat kept",
     {10},
     {1000, 1010, 1015, 1020},
     nullptr,
     {"T1@1000", "T1@1000", "T1@1000", "T1@1000", "T1@1000", "|", "T1@1010", "|", "|", "T1@1020",
      "|"}},
    {"zero and negative intervals run once per frame",
     {0, -5},
     {0, 16, 1000},
     nullptr,
     {"T1@0", "T2@0", "|", "T1@16", "T2@16", "|", "T1@1000", "T2@1000", "|"}},
    {"a timer that disables itself stops at once",
     {10},
     {50, 100},
     [](int n) { schedule->Disable(uint32_t(n)); },
     {"T1@50", "|", "|"}},
    {"a disabled timer does not run later in the same frame",
     {10, 10},
     {10, 20},
     [](int n) {
         // Both timers are due at 10 and T1 runs first, so T2 is disabled while its own call is
         // still pending.
         if (n == 1) {
             schedule->Disable(2);
         }
     },
     {"T1@10", "|", "T1@20", "|"}},
    {"a new interval starts from the moment it is set",
     {10},
     {10, 20, 30, 40},
     [](int) { schedule->SetInterval(1, 25, now); },
     {"T1@10", "|", "|", "|", "T1@40", "|"}},
    {"a timer changed to interval 0 waits for the next frame",
     {10},
     {10, 11, 12},
     [](int) { schedule->SetInterval(1, 0, now); },
     {"T1@10", "|", "T1@11", "|", "T1@12", "|"}},
    {"a timer added in a call waits for the next frame",
     {10},
     {10, 20, 30},
     [](int n) {
         // The count is 1 only in the first call, so a single timer is added; without this check
         // every T1 call would add another.
         if (n == 1 && schedule->Count() == 1) {
             schedule->Add(0, kProcs[1], now);
         }
     },
     {"T1@10", "|", "T1@20", "T2@20", "|", "T1@30", "T2@30", "|"}},
    {"enabling restarts the interval; enabling a running timer changes nothing",
     {30, 10},
     {10, 20, 30, 40, 50, 60},
     [](int n) {
         // T1 has not run yet; its first due time, 30, passes while it is disabled.
         if (n == 2 && now == 10) {
             schedule->Disable(1);
         }
         if (n == 2 && now == 20) {
             schedule->Enable(1, now);  // due at 50, not 30
         }
         // A restart here would move T1 to 70, and the expected T1@50 would be missing.
         if (n == 2 && now == 40) {
             schedule->Enable(1, now);  // already running: still due at 50
         }
     },
     {"T2@10", "|", "T2@20", "|", "T2@30", "|", "T2@40", "|", "T1@50", "T2@50", "|", "T2@60", "|"}},
    {"unknown handles are ignored",
     {10},
     {10},
     [](int) {
         // Only handle 1 exists in this case, so none of these three calls may touch it.
         schedule->Disable(0);
         schedule->Enable(99, now);
         schedule->SetInterval(7, 1, now);
     },
     {"T1@10", "|"}},
};

// Test names may hold only letters, digits and underscores, so other characters become
// underscores; names must still differ after that. The cast is needed because isalnum is undefined
// for negative char values.
INSTANTIATE_TEST_SUITE_P(Table, TimerRules, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p != 0; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return name;
});

TEST(TimerSchedule, ATimerCreatedDuringAFrameRunsFromItsOwnCreation) {
    TimerSchedule timers;
    // The log is shared with the table cases and would still hold their entries.
    log.clear();
    timers.Add(50, kProcs[0], 0);
    now = 30;
    timers.RunDue(30);
    const uint32_t late = timers.Add(50, kProcs[1], 30);  // due at 80
    for (double t : {50.0, 79.0, 80.0}) {
        now = t;
        timers.RunDue(t);
    }
    EXPECT_EQ(late, 2u);
    EXPECT_EQ(log, (std::vector<std::string>{"T1@50", "T2@80"}));
}

}  // namespace
}  // namespace velmorine
