// Data behind its lock: the work handed to TryWith runs only when the lock
// is free at once, never while another thread holds it.
#include <gtest/gtest.h>

#include <thread>

#include "velmorine/audio/Guarded.h"

namespace velmorine::audio {
namespace {

TEST(Guarded, TryWithRunsNothingWhileAnotherThreadHoldsTheLock) {
    Guarded<int> value(0);
    bool taken = true;
    int seen = -1;
    value.With([&](int& held) {
        held = 1;
        // Another thread tries while this one holds the lock, and is done
        // before the lock is let go.
        std::thread other([&] {
            taken = value.TryWith([&](int& v) {
                seen = v;
                v = 2;
            });
        });
        other.join();
    });
    EXPECT_FALSE(taken) << "TryWith said it ran with the lock held elsewhere";
    EXPECT_EQ(seen, -1) << "the work ran while another thread held the lock";
    EXPECT_EQ(value.With([](int& v) { return v; }), 1);

    // Free, the work runs at once.
    EXPECT_TRUE(value.TryWith([](int& v) { v = 3; }));
    EXPECT_EQ(value.With([](int& v) { return v; }), 3);
}

}  // namespace
}  // namespace velmorine::audio
