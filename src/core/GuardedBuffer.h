#pragma once
// Buffers whose ends are easy to overrun (frame rings, documents, gain tables)
// carry 32 guard bytes on each side that are verified when they are released.
#include <cstddef>
#include <cstdint>

namespace zyra {

class GuardedBuffer {
public:
    static constexpr size_t kGuardSize = 32;
    static constexpr unsigned char kGuardByte = 0x80;
    static constexpr unsigned char kReleasedByte = 0x50;
    // The most one buffer can hold: its size is stored in 32 bits. Larger
    // requests are refused without asking the system.
    static constexpr size_t kLargest = 0xFFFFFFFFu - 2 * kGuardSize;

    // Uninitialised memory of `bytes`, or none.
    static void* Allocate(size_t bytes);
    // Stops the program when a guard was overwritten.
    static void Release(void* memory);

    template <class T>
    static T* AllocateArray(size_t count) {
        if (count > SIZE_MAX / sizeof(T) - 2 * kGuardSize) return nullptr;
        return static_cast<T*>(Allocate(count * sizeof(T)));
    }
};

// Small arithmetic helpers that live beside the guarded buffers.
constexpr size_t AlignUp(size_t value, size_t powerOfTwo) {
    return (value + powerOfTwo - 1) & ~(powerOfTwo - 1);
}
// Smallest n with 2^n >= value; value must lie in [1, 0x40000000].
int CeilingLog2(uint32_t value);
// value rounded to n decimals, through a signed 32-bit scaled integer.
double DecimalRound(double value, int n);
// 10^-n for n > 0, otherwise 1.
double PowerOfTen(int n);

}  // namespace zyra
