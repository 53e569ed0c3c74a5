/*
 * Checks the guarded allocator and a few arithmetic helpers. Buffers are allocated, filled and
 * released, and the death tests damage one byte on either side to show that Release stops the
 * process with the failed condition in its message.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "core/GuardedBuffer.h"

using zyra::GuardedBuffer;

TEST(GuardedBuffer, RoundTripAndAlignment) {
    // Size 0 must also give a pointer that can be released.
    for (size_t size : {size_t{0}, size_t{1}, size_t{31}, size_t{4096}, size_t{1650 * 1650 * 2}}) {
        auto* p = static_cast<unsigned char*>(GuardedBuffer::Allocate(size));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        // Filling the whole size shows that the guards lie outside it, since Release would stop
        // otherwise.
        std::memset(p, 0xAB, size);
        GuardedBuffer::Release(p);
    }
    // The elements take 8 bytes each, so the product does not fit in size_t and must be refused
    // rather than wrap.
    EXPECT_EQ(GuardedBuffer::AllocateArray<uint64_t>(SIZE_MAX / 4), nullptr);
}

using GuardedBufferDeathTest = ::testing::Test;

TEST(GuardedBufferDeathTest, OverrunsStopTheRelease) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto* p = static_cast<unsigned char*>(GuardedBuffer::Allocate(100));
            p[100] = 0;
            GuardedBuffer::Release(p);
        },
        "memcmp\\(target, guard, GUARD_SIZE\\) == 0, file Source/Utilities");
    EXPECT_DEATH(
        {
            auto* p = static_cast<unsigned char*>(GuardedBuffer::Allocate(100));
            p[-1] = 0;
            GuardedBuffer::Release(p);
        },
        "memcmp\\(source - GUARD_SIZE, guard, GUARD_SIZE\\) == 0");
    EXPECT_DEATH(GuardedBuffer::Release(nullptr), "source != 0");
}

TEST(Arithmetic, Helpers) {
    struct Log {
        uint32_t value;
        int log;
    } logs[] = {{1, 0}, {2, 1}, {3, 2}, {1024, 10}, {1025, 11}, {0x40000000, 30}};
    // 1025 lies just above 2^10, so it rounds up to 11.
    for (const Log& c : logs) EXPECT_EQ(zyra::CeilingLog2(c.value), c.log) << c.value;

    EXPECT_EQ(zyra::AlignUp(0, 64), 0u);
    EXPECT_EQ(zyra::AlignUp(1, 64), 64u);
    EXPECT_EQ(zyra::AlignUp(64, 64), 64u);
    EXPECT_EQ(zyra::AlignUp(65, 64), 128u);

    EXPECT_DOUBLE_EQ(zyra::DecimalRound(0.12345, 3), 0.123);
    EXPECT_DOUBLE_EQ(zyra::DecimalRound(0.1235, 3), 0.124);
    // -1.26 * 10 + 0.5 = -12.1, which is cut to -12.
    EXPECT_DOUBLE_EQ(zyra::DecimalRound(-1.26, 1), -1.2) << "truncation toward zero after + 0.5";
    EXPECT_DOUBLE_EQ(zyra::DecimalRound(1e9, 3), static_cast<double>(INT_MIN) / 1000.0);
    // The argument counts decimal places, so 3 gives a thousandth.
    EXPECT_DOUBLE_EQ(zyra::PowerOfTen(3), 0.001);
    EXPECT_DOUBLE_EQ(zyra::PowerOfTen(0), 1.0);
    EXPECT_DOUBLE_EQ(zyra::PowerOfTen(-2), 1.0);
}

using ArithmeticDeathTest = ::testing::Test;

TEST(ArithmeticDeathTest, CeilingLog2Limits) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(zyra::CeilingLog2(0), "value > 0, file Source/Utilities");
    EXPECT_DEATH(zyra::CeilingLog2(0x40000001), "value <= value_limit");
}
