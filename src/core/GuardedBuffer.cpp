/*
 * Wraps each buffer in two guards and checks them on release; a few arithmetic helpers follow.
 * Allocate lays out the leading guard, the caller's bytes and the trailing guard, and returns the
 * address behind the first. Release steps back from that address, reads the size stored there and
 * uses it to find the trailing guard.
 */
#include "core/GuardedBuffer.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "core/Assert.h"
#include "platform/SystemMemory.h"

namespace zyra {
namespace {

constexpr const char* kUnit = "Source/Utilities";
constexpr size_t GUARD_SIZE = GuardedBuffer::kGuardSize;
constexpr uint32_t value_limit = 0x40000000;

void LeadingGuard(unsigned char* guard, uint32_t size) {
    std::memcpy(guard, &size, sizeof size);
    std::memset(guard + sizeof size, GuardedBuffer::kGuardByte, GUARD_SIZE - sizeof size);
}

}  // namespace

void* GuardedBuffer::Allocate(size_t bytes) {
    // The stored size is 32-bit, as the guard layout has it.
    if (bytes > kLargest) return nullptr;
    // kLargest leaves room for both guards, so this sum cannot wrap even where size_t has 32 bits.
    auto* block = static_cast<unsigned char*>(platform::SystemAlloc(bytes + 2 * GUARD_SIZE));
    if (block == nullptr) return nullptr;
    LeadingGuard(block, static_cast<uint32_t>(bytes));
    std::memset(block + GUARD_SIZE + bytes, kGuardByte, GUARD_SIZE);
    return block + GUARD_SIZE;
}

void GuardedBuffer::Release(void* memory) {
    auto* source = static_cast<unsigned char*>(memory);
    ZYRA_ASSERT(source != 0, kUnit);
    ZYRA_ASSERT(source - GUARD_SIZE != 0, kUnit);
    uint32_t size;
    std::memcpy(&size, source - GUARD_SIZE, sizeof size);
    unsigned char guard[GUARD_SIZE];
    // The guard is rebuilt with the size just read, so the comparison tests the 28 fill bytes
    // behind it.
    LeadingGuard(guard, size);
    ZYRA_ASSERT(memcmp(source - GUARD_SIZE, guard, GUARD_SIZE) == 0, kUnit);
    unsigned char* target = source + size;
    std::memset(guard, kGuardByte, GUARD_SIZE);
    ZYRA_ASSERT(memcmp(target, guard, GUARD_SIZE) == 0, kUnit);
    // Marks the guards as released before the block goes back to the system.
    std::memset(source - GUARD_SIZE + sizeof size, kReleasedByte, GUARD_SIZE - sizeof size);
    std::memset(target, kReleasedByte, GUARD_SIZE);
    platform::SystemFree(source - GUARD_SIZE);
}

// 5 gives 3, since 4 < 5 <= 8, and 1 gives 0. The upper limit is 2^30, which keeps the shift below
// the width of the type.
int CeilingLog2(uint32_t value) {
    ZYRA_ASSERT(value > 0, kUnit);
    ZYRA_ASSERT(value <= value_limit, kUnit);
    int n = 0;
    while ((uint32_t{1} << n) < value) ++n;
    return n;
}

double PowerOfTen(int n) { return n > 0 ? std::pow(10.0, -n) : 1.0; }

// 1.27 to one decimal becomes 12.7 + 0.5 = 13.2, is cut to 13 and returns 1.3.
double DecimalRound(double value, int n) {
    const double scale = std::pow(10.0, n);
    const double scaled = value * scale + 0.5;
    int32_t truncated;
    // Converting a double outside the int32_t range is undefined, so such values become INT32_MIN.
    // The negated test sends NaN the same way.
    if (!(scaled >= static_cast<double>(INT32_MIN) && scaled < 2147483648.0)) {
        truncated = INT32_MIN;
    } else {
        truncated = static_cast<int32_t>(scaled);
    }
    return truncated / scale;
}

}  // namespace zyra
