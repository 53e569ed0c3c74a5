#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "OrientationMapping.h"
#include "camera/FrameCopy.h"

namespace zyra {
namespace {

// The int coordinates of FirstDifference turn into size_t here, so they must not be negative.
size_t Mapped(int rotation, int mirror, size_t x, size_t y, size_t w, size_t h) {
    return reference::OrientedIndex(rotation, mirror, x, y, w, h);
}

struct Orientation {
    int rotation, mirror;
};

// Where the copy differs from the table, or empty. The mapping is a
// permutation, so checking every source pixel covers every destination
// element; visiting the source in squares keeps large frames quick to check.
template <class Pixel, class Convert>
std::string FirstDifference(const uint16_t* got, const std::vector<Pixel>& source, int w, int h,
                            Orientation o, Convert convert) {
    // In a quarter turn, one step along a source row moves a whole destination row: 2048 elements,
    // or 4096 bytes, in the largest shape. A square keeps that to 64 destination rows at a time.
    constexpr int kSquare = 64;
    // The min bounds cut the last square short: a width of 65 gives squares at 0 and 64, the
    // second one pixel wide. The pixel reported is therefore the first in square order, not in row
    // order.
    for (int y0 = 0; y0 < h; y0 += kSquare)
        for (int x0 = 0; x0 < w; x0 += kSquare)
            for (int y = y0; y < std::min(h, y0 + kSquare); ++y)
                for (int x = x0; x < std::min(w, x0 + kSquare); ++x) {
                    const uint16_t want = convert(source[size_t(y) * w + x]);
                    const size_t at = Mapped(o.rotation, o.mirror, x, y, w, h);
                    if (got[at] != want)
                        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                               "): " + std::to_string(got[at]) + " instead of " + std::to_string(want);
                }
    return {};
}

// The value is widened first because shifting a 32-bit type by 32 or more is undefined in C++. The
// cast then keeps the low 16 bits: 0x12345678 shifted by 4 is 0x1234567, which gives 0x4567.
uint16_t Shifted(uint32_t value, int shift) {
    // Negative shifts count as none; 32 and more shift everything out.
    return static_cast<uint16_t>(uint64_t(value) >> std::clamp(shift, 0, 63));
}

// A destination with guard elements on both sides, starting 16-byte aligned
// (where large frames are streamed) or one element past that.
class Destination {
  public:
    // The 8 spare elements pay for the start position: up to 7 steps to reach a 16-byte boundary
    // and 1 more for the unaligned case. Even then 64 guard elements remain behind the pixels.
    Destination(size_t pixels, bool aligned) : storage_(pixels + 2 * kGuard + 8, kSentinel) {
        size_t start = kGuard;
        while (reinterpret_cast<uintptr_t>(storage_.data() + start) % 16 != 0) ++start;
        start_ = aligned ? start : start + 1;
        pixels_ = pixels;
    }
    uint16_t* data() { return storage_.data() + start_; }
    bool GuardsIntact() const {
        const auto intact = [](auto from, auto to) {
            return std::all_of(from, to, [](uint16_t e) { return e == kSentinel; });
        };
        return intact(storage_.begin(), storage_.begin() + start_) &&
               intact(storage_.begin() + start_ + pixels_, storage_.end());
    }

  private:
    static constexpr size_t kGuard = 64;
    // The pixel area starts with this value too, so an element the copy skips shows up as a
    // difference unless the source happens to want 0xA5A5 there.
    static constexpr uint16_t kSentinel = 0xA5A5;
    std::vector<uint16_t> storage_;
    size_t start_ = 0;
    size_t pixels_ = 0;
};

struct Shape {
    int width;
    int height;
};

class FrameCopyShapes : public testing::TestWithParam<Shape> {};

TEST_P(FrameCopyShapes, EveryOrientationMatchesTheMappingTable) {
    const auto [w, h] = GetParam();
    const size_t pixels = size_t(w) * h;
    std::mt19937 random(uint32_t(w * 7919 + h));
    std::vector<uint16_t> source16(pixels);
    std::vector<uint32_t> source32(pixels);
    for (auto& p : source16) p = uint16_t(random());
    for (auto& p : source32) p = uint32_t(random());

    for (int rotation = 0; rotation < 4; ++rotation) {
        for (int mirror = 0; mirror < 2; ++mirror) {
            SCOPED_TRACE("rotation " + std::to_string(rotation) + " mirror " + std::to_string(mirror));
            for (bool aligned : {true, false}) {
                Destination d(pixels, aligned);
                CopyFrame16(source16.data(), d.data(), w, h, rotation, mirror);
                EXPECT_EQ(FirstDifference(d.data(), source16, w, h, {rotation, mirror},
                                          [](uint16_t p) { return p; }),
                          "")
                    << "16-bit, aligned " << aligned;
                EXPECT_TRUE(d.GuardsIntact()) << "16-bit, aligned " << aligned;
            }
            // Random 32-bit values: shifts below 16 leave more than 16 bits, which
            // must be dropped, not saturated.
            for (int shift : {0, 4, 16, 31}) {
                Destination d(pixels, shift % 8 == 0);
                CopyFrame32(source32.data(), d.data(), w, h, rotation, mirror, shift);
                EXPECT_EQ(FirstDifference(d.data(), source32, w, h, {rotation, mirror},
                                          [shift](uint32_t p) { return Shifted(p, shift); }),
                          "")
                    << "32-bit, shift " << shift;
                EXPECT_TRUE(d.GuardsIntact()) << "32-bit, shift " << shift;
            }
            // In shares, last share first: together they write every pixel
            // once, whatever the order, and nothing beside the frame.
            for (int parts : {2, 3}) {
                Destination d16(pixels, parts == 2), d32(pixels, true);
                for (int part = parts - 1; part >= 0; --part) {
                    CopyFrame16Part(source16.data(), d16.data(), w, h, rotation, mirror, part, parts);
                    CopyFrame32Part(source32.data(), d32.data(), w, h, rotation, mirror, 4, part, parts);
                }
                EXPECT_EQ(FirstDifference(d16.data(), source16, w, h, {rotation, mirror},
                                          [](uint16_t p) { return p; }),
                          "")
                    << "16-bit in " << parts << " shares";
                EXPECT_EQ(FirstDifference(d32.data(), source32, w, h, {rotation, mirror},
                                          [](uint32_t p) { return Shifted(p, 4); }),
                          "")
                    << "32-bit in " << parts << " shares";
                EXPECT_TRUE(d16.GuardsIntact() && d32.GuardsIntact()) << parts << " shares";
            }
            // Each pixel is written by exactly one share: shares on other
            // threads must never write the same memory.
            {
                constexpr int kParts = 3;
                std::vector<uint16_t> want(pixels), got(pixels);
                CopyFrame16(source16.data(), want.data(), w, h, rotation, mirror);
                size_t written = 0;
                for (int part = 0; part < kParts; ++part) {
                    for (size_t i = 0; i < pixels; ++i) got[i] = uint16_t(~want[i]);
                    CopyFrame16Part(source16.data(), got.data(), w, h, rotation, mirror, part, kParts);
                    for (size_t i = 0; i < pixels; ++i) written += got[i] == want[i];
                }
                EXPECT_EQ(written, pixels) << "pixels written by the " << kParts << " shares together";
            }
        }
    }
}

// Blocks are 8 pixels, tiles 16 or 32, panels 256 rows and streamed lines
// 32 pixels: sizes below, at and around them, ragged ends in either
// direction, and frames large enough to stream (rows of every length; the
// transposes when rows are whole blocks), among them the product's.
INSTANTIATE_TEST_SUITE_P(Shapes, FrameCopyShapes,
                         testing::Values(Shape{1, 1}, Shape{1, 37}, Shape{53, 1}, Shape{2, 9}, Shape{7, 7},
                                         Shape{8, 8}, Shape{9, 17}, Shape{31, 33}, Shape{33, 31},
                                         Shape{40, 8}, Shape{100, 3}, Shape{3, 100}, Shape{65, 47},
                                         Shape{1024, 1001}, Shape{1001, 1024}, Shape{1650, 1650},
                                         Shape{2048, 2048}, Shape{1031, 517}, Shape{520, 1031},
                                         Shape{2056, 264}),
                         [](const testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(FrameCopy, FourByTwoFrameInBothQuarterTurnLayouts) {
    struct Case {
        int rotation, mirror;
        uint16_t expected[8];
    };
    // The numbers are source pixels in destination order. In the first case pixel 4, at x 0 and y
    // 1, lands on element 0 and pixel 0 on element 1, so columns become rows read from the bottom
    // up. The second case only swaps the two rows.
    const Case cases[] = {
        {1, 0, {4, 0, 5, 1, 6, 2, 7, 3}},  // 2 wide, 4 high
        {3, 1, {4, 5, 6, 7, 0, 1, 2, 3}},  // 4 wide, 2 high
    };
    const uint16_t source16[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    const uint32_t source32[8] = {0x30000, 0x30010, 0x30020, 0x30030, 0x30040, 0x30050, 0x30060, 0x30070};
    for (const Case& c : cases) {
        SCOPED_TRACE("rotation " + std::to_string(c.rotation));
        uint16_t out16[8] = {}, out32[8] = {};
        CopyFrame16(source16, out16, 4, 2, c.rotation, c.mirror);
        CopyFrame32(source32, out32, 4, 2, c.rotation, c.mirror, 4);  // 0x3000 + p after the shift
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(out16[i], c.expected[i]) << "element " << i;
            EXPECT_EQ(out32[i], 0x3000 + c.expected[i]) << "element " << i;
        }
    }
}

TEST(FrameCopy, OutOfRangeArgumentsAreNormalised) {
    // rotation modulo 4, any nonzero mirror is 1; shifts below 0 are none, 32 and above clear.
    struct Case {
        int rotation, mirror, shift;
        // The plain arguments that must give the same result; the expected values are computed
        // from these.
        int sameRotation, sameMirror, sameShift;
    };
    const Case cases[] = {
        {5, 0, 0, 1, 0, 0},  {-1, 0, 0, 3, 0, 0}, {-6, 7, 0, 2, 1, 0},
        {4, -1, 0, 0, 1, 0}, {0, 0, -3, 0, 0, 0}, {1, 1, 32, 1, 1, 40},
    };
    // Unequal odd sides leave partial blocks at both ends and make swapped width and height show.
    const int w = 37, h = 11;
    std::vector<uint16_t> source16(size_t(w) * h);
    std::vector<uint32_t> source32(size_t(w) * h);
    for (size_t i = 0; i < source16.size(); ++i) {
        // The multiplier is odd, so the low 16 bits differ for all 407 pixels and a misplaced
        // 16-bit pixel cannot match by chance.
        source16[i] = uint16_t(i * 2654435761u);
        source32[i] = uint32_t(i * 2654435761u);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE("rotation " + std::to_string(c.rotation) + " mirror " + std::to_string(c.mirror) +
                     " shift " + std::to_string(c.shift));
        const Orientation same{c.sameRotation, c.sameMirror};
        std::vector<uint16_t> got(source16.size());
        CopyFrame16(source16.data(), got.data(), w, h, c.rotation, c.mirror);
        EXPECT_EQ(FirstDifference(got.data(), source16, w, h, same, [](uint16_t p) { return p; }), "");
        CopyFrame32(source32.data(), got.data(), w, h, c.rotation, c.mirror, c.shift);
        EXPECT_EQ(FirstDifference(got.data(), source32, w, h, same,
                                  [&c](uint32_t p) { return Shifted(p, c.sameShift); }),
                  "");
    }
    // No pixels, no writes.
    uint16_t untouched[4] = {7, 7, 7, 7};
    // The source pointer is valid in both calls, so only the zero width and the negative height
    // can stop the writes.
    CopyFrame16(source16.data(), untouched, 0, 4, 1, 0);
    CopyFrame32(source32.data(), untouched, 4, -1, 0, 1, 0);
    for (uint16_t e : untouched) EXPECT_EQ(e, 7);
}

}  // namespace
}  // namespace zyra
