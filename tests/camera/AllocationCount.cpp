/*
 * Counts heap allocations by replacing the global operator new and delete with versions over
 * malloc and free. The start call zeroes the tally before raising the flag, and while the flag is
 * up an allocation on whichever thread adds one; the stop call lowers the flag and then reads the
 * tally. The array and nothrow forms go through the plain one, so one allocation is counted once.
 */
#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};

}  // namespace

namespace zyra::test {

void AllocationCountStart() {
    g_allocations.store(0);
    g_counting.store(true);
}

int AllocationCountStop() {
    g_counting.store(false);
    return g_allocations.load();
}

}  // namespace zyra::test

// Replaces the program's global allocation functions, every form, so that a
// sanitizer's own ones never see a block of ours.
void* operator new(std::size_t bytes) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken here for exhausted memory and throw.
    if (void* memory = std::malloc(bytes == 0 ? 1 : bytes)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

void* operator new[](std::size_t bytes) { return operator new(bytes); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    try {
        return operator new(bytes);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t bytes, const std::nothrow_t& tag) noexcept { return operator new(bytes, tag); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
