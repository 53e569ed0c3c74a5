// The layout copy against a naive reference written per pixel from the
// layouts' description, with guard zones around the destination.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "backends/scimeasure/LittleJoeLayouts.h"

namespace zyra::test {
namespace {

using LittleJoeLayouts::Geometry;

// No case has more than 6400 pixels, so no source index reaches this value and an untouched pixel
// cannot pass for a copied one.
constexpr uint16_t kGuard = 0xBEEF;
constexpr size_t kGuardPixels = 64;

// The source index that pixel (x, y) reads, or -1 when the layout leaves it.
long long Reference(const Geometry& g, int x, int y) {
    // C is the number of channels, whose samples are interleaved in the source: sample k of
    // channel c lies at c + C * k. Ws and Hl are the size of one stripe and one layer, Wh and Hh
    // half the frame.
    const int W = g.width, H = g.height, S = g.stripes, L = g.layers, C = S * L;
    const int Ws = W / S, Hl = H / L, Wh = W / 2, Hh = H / 2;
    // Even layout codes number a block's samples down its columns, odd ones along its rows.
    const bool columns = g.layout % 2 == 0;
    // Sample number of block position (a, b) in a block of n rows or m columns.
    auto j = [&](int a, int b, int n, int m) { return columns ? 1LL * a * n + b : 1LL * b * m + a; };
    switch (g.layout) {
        case 0: case 1: {
            // Plain blocks, each read from its top left. In 8x4 with two stripes and two layers,
            // layout 0, pixel (5, 3) is in channel 3 at block position (1, 1), sample 1 * 2 + 1 =
            // 3, so it reads index 3 + 4 * 3 = 15.
            const int s = x / Ws, l = y / Hl;
            return (l * S + s) + 1LL * C * j(x - s * Ws, y - l * Hl, Hl, Ws);
        }
        case 2: case 3: {
            // Each layer has two channels, the right one mirrored so that its samples start at the
            // frame's right edge. In 8x4 with two layers and two stripes, layout 2, pixel (6, 1)
            // gives 1 + 4 * 3 = 13.
            const int l = y / Hl, b = y - l * Hl;
            return x < Wh ? 2 * l + 1LL * C * j(x, b, Hl, Wh) : 2 * l + 1 + 1LL * C * j(W - 1 - x, b, Hl, Wh);
        }
        case 4: case 5: {
            // Each stripe has two channels, the lower one read upwards from the last row. In 8x4
            // with two stripes and two layers, layout 4, pixel (5, 3) is channel 3, sample 2,
            // index 11.
            const int s = x / Ws, a = x - s * Ws;
            return y < Hh ? 2 * s + 1LL * C * j(a, y, Hh, Ws) : 2 * s + 1 + 1LL * C * j(a, H - 1 - y, Hh, Ws);
        }
        case 6: case 7: {
            // Four quadrants, each read from its own outer corner towards the middle, so x and y
            // are mirrored separately.
            const bool right = x >= Wh, bottom = y >= Hh;
            const int a = right ? W - 1 - x : x, b = bottom ? H - 1 - y : y;
            return (bottom ? 2 : 0) + (right ? 1 : 0) + 4LL * j(a, b, Hh, Wh);
        }
        default: {
            // Only the first 2 * R rows are filled. A 16x8 frame with four layers has R = 2, so
            // rows 4 to 7 belong to no channel and must keep what the destination held.
            const int R = H / L;
            if (y >= 2 * R) return -1;
            const int s = x / Ws, within = x - s * Ws;
            // Top and bottom run in opposite x directions, and codes from 24 on swap which one
            // starts at the right. In 8x4, layout 24, pixel (0, 3) is a bottom pixel with a = 3
            // and b = 0, sample 6, index 4 * 6 + 1 = 25.
            const bool top = y < R, fromRight = g.layout < 24;
            const int a = top == fromRight ? Ws - 1 - within : within;
            const int b = top ? y : 2 * R - 1 - y;
            return 2LL * S * j(a, b, R, Ws) + 2 * s + (top ? 0 : 1);
        }
    }
}

// The memory is guard zone, pixels, guard zone. GuardsIntact must be given the pixel count the
// memory was made for, or it looks for the rear zone in the wrong place.
struct Frame {
    std::vector<uint16_t> memory;
    uint16_t* Pixels() { return memory.data() + kGuardPixels; }
    bool GuardsIntact(size_t pixels) const {
        for (size_t i = 0; i < kGuardPixels; ++i) {
            if (memory[i] != kGuard || memory[kGuardPixels + pixels + i] != kGuard) return false;
        }
        return true;
    }
};

Frame Copied(const Geometry& g, std::vector<uint16_t>& source) {
    const size_t pixels = static_cast<size_t>(g.width) * g.height;
    // The source gets a tail of 0xDEAD behind its pixels, so a read past the end brings a value
    // that matches no expected index.
    source.resize(pixels + kGuardPixels, 0xDEAD);
    // Each source pixel holds its own index, so a copied value tells directly where it was read
    // from.
    for (size_t i = 0; i < pixels; ++i) source[i] = static_cast<uint16_t>(i);
    Frame frame{std::vector<uint16_t>(pixels + 2 * kGuardPixels, kGuard)};
    LittleJoeLayouts::Copy(source.data(), frame.Pixels(), g);
    return frame;
}

// These tables are written out by hand and do not go through Reference, so an error in its
// formulas cannot hide here.
TEST(LittleJoeLayouts, TheEightByFourExamplesReadAsTheirTables) {
    std::vector<uint16_t> source;
    // Layout 7: channel:sample per cell, source index = channel + 4 × sample.
    const int layout7[4][8][2] = {
        {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {1, 2}, {1, 1}, {1, 0}},
        {{0, 4}, {0, 5}, {0, 6}, {0, 7}, {1, 7}, {1, 6}, {1, 5}, {1, 4}},
        {{2, 4}, {2, 5}, {2, 6}, {2, 7}, {3, 7}, {3, 6}, {3, 5}, {3, 4}},
        {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {3, 3}, {3, 2}, {3, 1}, {3, 0}},
    };
    Frame frame = Copied({8, 4, 2, 2, 7}, source);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(frame.Pixels()[y * 8 + x], layout7[y][x][0] + 4 * layout7[y][x][1]) << x << "," << y;
    const int layout24[4][8] = {{0, 8, 16, 24, 2, 10, 18, 26},
                                {4, 12, 20, 28, 6, 14, 22, 30},
                                {29, 21, 13, 5, 31, 23, 15, 7},
                                {25, 17, 9, 1, 27, 19, 11, 3}};
    frame = Copied({8, 4, 2, 2, 24}, source);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(frame.Pixels()[y * 8 + x], layout24[y][x]) << x << "," << y;
}

TEST(LittleJoeLayouts, EveryLayoutMatchesTheReferenceWithinItsFrame) {
    const Geometry cases[] = {
        {8, 4, 2, 2, 0},   {16, 8, 4, 2, 0},  {12, 6, 3, 1, 1},  {16, 8, 2, 4, 1},  {8, 4, 2, 2, 2},
        {16, 12, 2, 3, 2}, {8, 4, 2, 1, 3},   {20, 8, 2, 4, 3},  {8, 4, 2, 2, 4},   {24, 8, 4, 2, 5},
        {8, 4, 2, 2, 6},   {80, 80, 2, 2, 6}, {80, 12, 2, 2, 7}, {16, 8, 2, 2, 8},  {24, 8, 3, 2, 9},
        {16, 8, 2, 4, 24}, {80, 80, 2, 2, 25}, {32, 16, 4, 2, 8},
    };
    for (const Geometry& g : cases) {
        SCOPED_TRACE(::testing::Message() << g.width << "x" << g.height << " s" << g.stripes << " l" << g.layers
                                          << " layout " << g.layout);
        ASSERT_TRUE(LittleJoeLayouts::Readable(g));
        std::vector<uint16_t> source;
        Frame frame = Copied(g, source);
        const size_t pixels = static_cast<size_t>(g.width) * g.height;
        EXPECT_TRUE(frame.GuardsIntact(pixels));
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                const long long expected = Reference(g, x, y);
                const uint16_t got = frame.Pixels()[static_cast<size_t>(y) * g.width + x];
                // Pixels outside the layout must still hold the guard value; a copy that cleared
                // them would fail too.
                if (expected < 0) {
                    ASSERT_EQ(got, kGuard) << x << "," << y << " is not the layout's";
                } else {
                    // This checks the reference itself: an index past the frame would mean that
                    // the formula, not the copy, is wrong.
                    ASSERT_LT(expected, static_cast<long long>(pixels));
                    ASSERT_EQ(got, expected) << x << "," << y;
                }
            }
    }
}

TEST(LittleJoeLayouts, GeometriesOutsideTheFrameAndUnknownCodesCopyNothing) {
    const Geometry refused[] = {
        {8, 4, 2, 1, 24},   // one layer: the bottom half would start below the frame
        {10, 4, 4, 1, 0},   // stripes that do not divide the width
        {0, 4, 2, 2, 7},    // no width
        {8, 4, 4, 1, 3},    // more channels than the mirrored pairs fill
        {9, 4, 1, 2, 6},    // odd width
    };
    for (const Geometry& g : refused) EXPECT_FALSE(LittleJoeLayouts::Readable(g)) << g.layout;
    // The added geometry divides evenly, so its unknown code 10 is the only ground for copying
    // nothing.
    for (const Geometry& g : {refused[0], refused[1], refused[3], Geometry{8, 4, 2, 2, 10}}) {
        std::vector<uint16_t> source;
        Frame frame = Copied(g, source);
        for (uint16_t pixel : frame.memory) ASSERT_EQ(pixel, kGuard) << g.layout;
    }
}

}  // namespace
}  // namespace zyra::test
