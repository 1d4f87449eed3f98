#include "tests/velmorine_audio/AllocationCount.h"

#include <cstdlib>
#include <new>

// The test program replaces every form of operator new and operator delete
// (plain, array, nothrow, aligned, sized), so that each allocation, whichever
// form the code or the test framework uses, is counted, and each memory block
// is released by the same allocator that gave it: one of them left to the
// library would hand its blocks to the other.

namespace {

thread_local bool counting = false;
thread_local size_t allocations = 0;

void* Allocate(std::size_t size, std::size_t alignment) noexcept {
    if (counting) {
        ++allocations;
    }
    if (size == 0) {
        size = 1;
    }
    if (alignment <= alignof(std::max_align_t)) {
        return std::malloc(size);
    }
    // aligned_alloc takes a size that is a multiple of the alignment.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    if (void* memory = Allocate(size, alignment)) {
        return memory;
    }
    throw std::bad_alloc();
}

constexpr std::size_t Plain = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t size) {
    return AllocateOrThrow(size, Plain);
}

void* operator new[](std::size_t size) {
    return AllocateOrThrow(size, Plain);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, Plain);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, Plain);
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, std::size_t(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, std::size_t(alignment));
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, std::size_t(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, std::size_t(alignment));
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}

namespace velmorine::testing {

size_t AllocationsOf(const std::function<void()>& work) {
    allocations = 0;
    counting = true;
    work();
    counting = false;
    return allocations;
}

}  // namespace velmorine::testing
