/*
 * Pins down how HandleTable builds its handles and when it refuses them. A handle is generation *
 * 2048 + slot * 8 + the kind given to the constructor, which leaves 21 bits for the generation, 8
 * for the slot and 3 for the kind. The generation counts additions to the whole table, so a reused
 * slot yields a new number and an old handle stops translating.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/HandleTable.h"

using zyra::HandleTable;

namespace {
// Just the addresses matter; 300 is more than the 255 objects a table can hold.
int objects[300];
}

TEST(HandleTable, HandleArithmetic) {
    HandleTable cameras(3), sessions(1);
    EXPECT_EQ(sessions.Add(&objects[0]), 2057);
    const int32_t first = cameras.Add(&objects[1]);
    EXPECT_EQ(first, 2059);
    // Second addition, second slot: 2 * 2048 + 2 * 8 + 3 = 4115.
    EXPECT_EQ(cameras.Add(&objects[2]), 4115);
    EXPECT_EQ(cameras.Translate(2059), &objects[1]);

    // A handle of the other kind, 0, or a stale generation never translates.
    EXPECT_EQ(sessions.Translate(2059), nullptr);
    EXPECT_EQ(cameras.Translate(2057), nullptr);
    EXPECT_EQ(cameras.Translate(0), nullptr);
    // Slot 1 and kind 3 are right here, but the generation is 2 while the slot holds generation 1.
    EXPECT_EQ(cameras.Translate(2059 + 2048), nullptr);
    EXPECT_EQ(cameras.Translate(-1), nullptr);
}

TEST(HandleTable, ReuseOfASlotGivesANewHandle) {
    HandleTable cameras(3);
    const int32_t first = cameras.Add(&objects[1]);
    cameras.Release(first);
    cameras.Release(first);  // not live any more: nothing happens
    const int32_t second = cameras.Add(&objects[2]);
    // Slot 1 again, now with generation 2: 2 * 2048 = 4096.
    EXPECT_EQ(second, 8 + 3 + 4096);
    EXPECT_EQ(cameras.Translate(first), nullptr);
    EXPECT_EQ(cameras.Translate(second), &objects[2]);
}

TEST(HandleTable, GrowsAtTheEighthAndRefusesThe256th) {
    HandleTable table(3);
    std::vector<int32_t> handles;
    // Slot 0 is not handed out, so seven objects fill a capacity of 8 and the eighth addition has
    // to grow the table.
    for (int i = 0; i < 7; ++i) handles.push_back(table.Add(&objects[i]));
    EXPECT_EQ(table.Capacity(), 8);
    handles.push_back(table.Add(&objects[7]));
    EXPECT_EQ(table.Capacity(), 16);
    EXPECT_EQ(handles.back() >> 3 & 255, 8);
    for (int i = 8; i < 255; ++i) {
        handles.push_back(table.Add(&objects[i]));
        ASSERT_NE(handles.back(), 0) << i;
    }
    EXPECT_EQ(table.Capacity(), 256);
    EXPECT_EQ(table.Add(&objects[255]), 0);
    // Slots start at 1, so handles[100] lives in slot 101, the one free slot the next addition can
    // take.
    table.Release(handles[100]);
    const int32_t reused = table.Add(&objects[255]);
    EXPECT_EQ(reused >> 3 & 255, 101);
    EXPECT_EQ(table.Translate(reused), &objects[255]);
}

TEST(HandleTable, IterationAndClearKeepTheGeneration) {
    HandleTable table(1);
    int32_t a = table.Add(&objects[0]);
    int32_t b = table.Add(&objects[1]);
    int32_t c = table.Add(&objects[2]);
    table.Release(b);
    EXPECT_EQ(table.First(), a);
    EXPECT_EQ(table.Next(a), c);
    EXPECT_EQ(table.Next(c), 0);
    EXPECT_EQ(table.Next(b), 0) << "a released handle ends the iteration";
    table.Clear();
    EXPECT_EQ(table.Capacity(), 0);
    EXPECT_EQ(table.Translate(a), nullptr);
    // Three additions came before Clear, so this one is generation 4, back in slot 1. Restarting
    // the count would make old handles valid again.
    EXPECT_EQ(table.Add(&objects[3]), 8 + 1 + 4 * 2048);
}

TEST(HandleTable, GenerationWrapsPastZero) {
    HandleTable table(3);
    // 2^21 additions bring the 21-bit generation back round; 0 is skipped.
    int32_t last = 0;
    // Addition 2^21 - 1 uses the highest generation; the last one would get 0 and takes 1 instead.
    for (int i = 0; i < (1 << 21); ++i) {
        last = table.Add(&objects[0]);
        table.Release(last);
    }
    EXPECT_EQ(last, 8 + 3 + 2048) << "the generation after the wrap is 2048, never 0";
}
