// Counts the allocations a piece of code makes on the calling thread, so
// that a test can show that the sound device's work allocates nothing. The
// test program's operator new counts them (AllocationCount.cpp).
#pragma once

#include <cstddef>
#include <functional>

namespace velmorine::testing {

// How many times `work` allocated with operator new on this thread.
size_t AllocationsOf(const std::function<void()>& work);

}  // namespace velmorine::testing
