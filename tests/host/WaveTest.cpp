/*
 * Checks how the host makes, finds, keeps, overwrites, gives away and refuses waves at several
 * host versions, and that removed variables free their texts. Each test begins with Load, whose
 * version decides which messages the module may send. Frames goes through the module's
 * HostTestFrames, while Make and Send put messages to the host directly and so reach refusals the
 * module would not provoke. The module's entry point sets its call count to 0, and each wave it
 * fills holds count * 1000 + index, so a value shows which call wrote it. Adding or moving a
 * successful Frames call therefore shifts the values expected after it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "HostTestSupport.h"

namespace xop = zyra::xop;
using namespace host_test;
using zyra::zyrash::Wave;

namespace {

class Waves : public LoadedHost {
  protected:
    // Empty on purpose: the tests need different host versions, so each one calls Load itself.
    void SetUp() override {}

    // HostTestFrames into path; answers its host error, "made" tells new or kept.
    int32_t Frames(xop::HostCount x, xop::HostCount y, xop::HostCount frames, const std::string& path) {
        // The arguments follow the order of the operation's template: x, y, frames, wave, made.
        return Call("HostTestFrames",
                    {Number(static_cast<double>(x)), Number(static_cast<double>(y)),
                     Number(static_cast<double>(frames)), WaveAt(*host, path), Name("made")});
    }
    // The module stores "made" only after it has filled the wave. After a failed call the variable
    // still holds an earlier answer, so check the result of Frames first.
    bool Made() { return host->Vars().Number("made") == 1; }
    // Reads point e as two bytes, so it suits 16-bit waves only. The index is not checked against
    // the wave's size.
    uint16_t Point(const zyra::zyrash::Wave& wave, xop::HostCount e) {
        uint16_t value;
        std::memcpy(&value, wave.Data() + e * 2, 2);
        return value;
    }
    // Makes a wave the way a module would, in the current folder.
    intptr_t Make(const char* name, std::vector<xop::HostCount> sizes, int32_t type, int overwrite,
                  xop::WaveHandle* wave, xop::DataFolderHandle folder = nullptr) {
        // Pads with zeros to the full array that the message takes; the first zero ends the list
        // of dimensions, so {4, 3} means two dimensions.
        sizes.resize(xop::kMaxDimensions + 1);
        return Send(xop::kMessageMakeWaveInDataFolder,
                    {Item(wave), Item(name), Item(folder), Item(sizes.data()), type, overwrite});
    }
};

}  // namespace

// The module keeps a wave whose type, number of dimensions and sizes match the request; the third
// size may be larger than asked. Otherwise it has the wave made again with overwrite set.
TEST_F(Waves, MadeKeptAndRemadeInDataFolders) {
    Load(621);
    ASSERT_EQ(Frames(4, 3, 1, "root:data:img"), 0);
    EXPECT_TRUE(Made());
    Wave* wave = host->Data().FindWave("root:data:img");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->Folder().Path(), "root:data");
    EXPECT_EQ(wave->Type(), xop::kNumberTypeUnsigned16);
    EXPECT_EQ(wave->Dimensions(), 2);
    EXPECT_EQ(wave->DimensionSize(0), 4);
    EXPECT_EQ(wave->DimensionSize(1), 3);
    EXPECT_EQ(Point(*wave, 0), 1000);
    EXPECT_EQ(Point(*wave, 11), 1011);
    EXPECT_FALSE(host->Heap().IsLocked(wave->Handle()));  // the state was restored
    // Kept to show later that growing from 12 to 36 points leaves the handle the same.
    const xop::Handle handle = wave->Handle();

    // The same geometry again: the wave is kept.
    ASSERT_EQ(Frames(4, 3, 1, "root:DATA:IMG"), 0);
    // The path differs only in case, and look-up ignores case, so the module finds the first wave.
    EXPECT_FALSE(Made());
    EXPECT_EQ(host->Data().FindWave("root:data:img"), wave);
    EXPECT_EQ(Point(*wave, 11), 2011);

    // Three frames need a third dimension: the wave is made anew under its name.
    ASSERT_EQ(Frames(4, 3, 3, "root:data:img"), 0);
    // The wave has two dimensions and the request three, so the module does not reuse it, although
    // x and y agree.
    EXPECT_TRUE(Made());
    EXPECT_EQ(wave->Dimensions(), 3);
    EXPECT_EQ(wave->DimensionSize(2), 3);
    EXPECT_EQ(wave->Handle(), handle);  // overwritten in place
    EXPECT_EQ(Point(*wave, 35), 3035);

    // Two frames into three layers: kept, the last layer untouched.
    ASSERT_EQ(Frames(4, 3, 2, "root:data:img"), 0);
    EXPECT_FALSE(Made());
    // Call 4 writes 4 * 3 * 2 = 24 points, so index 23 is its last one and index 24 still holds
    // 3024 from call 3.
    EXPECT_EQ(Point(*wave, 23), 4023);
    EXPECT_EQ(Point(*wave, 24), 3024);

    // A wave of that shape in another folder, and one of another type, are others.
    ASSERT_EQ(Frames(4, 3, 1, "img"), 0);
    EXPECT_TRUE(Made());
    xop::WaveHandle doubles = nullptr;
    // The sizes equal those of the next request, so the type alone forces the wave to be made
    // again.
    ASSERT_EQ(Make("dbl", {4, 3}, xop::kNumberTypeDouble, 1, &doubles), 0);
    ASSERT_EQ(Frames(4, 3, 1, "dbl"), 0);
    EXPECT_TRUE(Made());
    EXPECT_EQ(host->Data().FindWave("dbl")->Type(), xop::kNumberTypeUnsigned16);

    // One update for each of the six Frames calls; Make goes straight to the host and asks for
    // none.
    EXPECT_EQ(host->Updates(), 6);
    EXPECT_EQ(host->Notices(), 0);
    EXPECT_GE(wave->Modifications(), 4);
}

// Version 250 has updates but no data folders, so the module fetches by name alone and makes
// one-dimensional waves with the older message.
TEST_F(Waves, OldHostsFindWavesByNameAndMakeOneDimension) {
    Load(250);
    ASSERT_EQ(Frames(5, 0, 1, "root:old:trace"), 0);
    EXPECT_TRUE(Made());
    // Below 300 the folder is not asked for: the wave lies in the current one.
    EXPECT_EQ(host->Data().FindWave("root:old:trace"), nullptr);
    Wave* wave = host->Data().FindWave("trace");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->Dimensions(), 1);
    EXPECT_EQ(wave->DimensionSize(0), 5);
    ASSERT_EQ(Frames(5, 0, 1, "trace"), 0);
    EXPECT_FALSE(Made());
    EXPECT_EQ(Point(*wave, 4), 2004);
    // No multidimensional waves, no look-up by folder.
    EXPECT_EQ(Frames(4, 3, 1, "image"), xop::kErrorNotInThisVersion);
    EXPECT_EQ(host->Data().FindWave("image"), nullptr);
    // A fetch answers a handle, so this version's refusal appears as 0 and not as an error code.
    EXPECT_EQ(Send(xop::kMessageFetchWaveFromDataFolder, {0, Item("trace")}), 0);
    EXPECT_EQ(Send(xop::kMessageFetchWave, {Item("TRACE")}), Item(wave->Handle()));
    // The refused image call returned before its update, which leaves the two trace calls.
    EXPECT_EQ(host->Updates(), 2);
}

TEST_F(Waves, HostsBelow200GetNoticesInsteadOfUpdates) {
    Load(199);
    ASSERT_EQ(Frames(3, 0, 1, "w"), 0);
    EXPECT_EQ(host->Updates(), 0);
    EXPECT_EQ(host->Notices(), 1);
    EXPECT_EQ(Send(xop::kMessageUpdate, {}), xop::kErrorNotInThisVersion);
    // The host applies the new version at once; the module still works with the one it read when
    // it was loaded.
    host->SetVersion(200);
    EXPECT_EQ(Send(xop::kMessageUpdate, {}), 0);
}

TEST_F(Waves, MessageRefusals) {
    Load(621);
    xop::WaveHandle wave = nullptr;
    ASSERT_EQ(Make("w", {2, 2}, xop::kNumberTypeFloat, 0, &wave), 0);
    ASSERT_NE(wave, nullptr);
    xop::WaveHandle again = nullptr;
    // Names ignore case, so "W" meets "w", and without overwrite the host refuses and leaves the
    // result handle null.
    EXPECT_EQ(Make("W", {2, 2}, xop::kNumberTypeFloat, 0, &again), xop::kErrorWaveExists);
    EXPECT_EQ(again, nullptr);
    for (int32_t type : {0, 6, xop::kNumberTypeFloat | xop::kNumberTypeUnsigned, 128})
        EXPECT_EQ(Make("t", {2}, type, 1, &again), xop::kErrorBadNumberType) << type;
    EXPECT_EQ(Make("t", {2, -1}, xop::kNumberTypeInt8, 1, &again), xop::kErrorBadDimensions);
    // Each size fits by itself, but their product is about twice INTPTR_MAX, so the host must
    // notice the overflow before it allocates.
    EXPECT_EQ(Make("t", {INTPTR_MAX / 2, 4}, xop::kNumberTypeInt8, 1, &again), xop::kErrorBadDimensions);
    EXPECT_EQ(Make("1t", {2}, xop::kNumberTypeInt8, 1, &again), xop::kErrorBadName);
    int notAFolder = 0;
    EXPECT_EQ(
        Make("t", {2}, xop::kNumberTypeInt8, 1, &again, reinterpret_cast<xop::DataFolderHandle>(&notAFolder)),
        xop::kErrorNotADataFolder);
    // A wave "w" exists in the current folder, yet an unknown folder finds nothing; the host does
    // not fall back to the current one.
    EXPECT_EQ(Send(xop::kMessageFetchWaveFromDataFolder, {Item(&notAFolder), Item("w")}), 0);

    // A locked wave cannot change size; the same size overwrites it in place.
    host->Heap().Lock(wave);
    EXPECT_EQ(Make("w", {3, 3}, xop::kNumberTypeFloat, 1, &again), xop::kErrorHandleLocked);
    // Two doubles take 16 bytes, as the 2 by 2 floats did, so the locked block need not be
    // resized; 3 by 3 floats would take 36.
    EXPECT_EQ(Make("w", {2}, xop::kNumberTypeDouble, 1, &again), 0);
    EXPECT_EQ(again, wave);

    // What is not a wave.
    char* block = nullptr;
    // Has the shape of a handle, a pointer to a block pointer, but does not come from the host's
    // heap.
    xop::Handle fake = &block;
    int32_t dimensions = -1;
    xop::HostCount sizes[xop::kMaxDimensions + 1];
    // Messages that answer a value or an address give 0 for a bad handle; those that answer a
    // status give an error code.
    EXPECT_EQ(Send(xop::kMessageWaveType, {Item(fake)}), 0);
    EXPECT_EQ(Send(xop::kMessageWaveData, {Item(fake)}), 0);
    EXPECT_EQ(Send(xop::kMessageWaveDimensions, {Item(fake), Item(&dimensions), Item(sizes)}),
              xop::kErrorNotAWave);
    EXPECT_EQ(Send(xop::kMessageWaveModified, {Item(fake), 1, 0, 0}), xop::kErrorNotAWave);
    EXPECT_EQ(Send(xop::kMessageWaveDimensions, {Item(wave), Item(&dimensions), Item(sizes)}), 0);
    // The overwrite with {2} above left one dimension, and a zero follows its size.
    EXPECT_EQ(dimensions, 1);
    EXPECT_EQ(sizes[0], 2);
    EXPECT_EQ(sizes[1], 0);
    EXPECT_EQ(Send(xop::kMessageWaveData, {Item(wave)}), Item(*wave + Wave::kDataOffset));

    // Messages the host does not know, or with the wrong items.
    EXPECT_EQ(Send(12345, {}), xop::kErrorUnknownMessage);
    EXPECT_EQ(Send(xop::kMessageWaveModified, {Item(wave)}), xop::kErrorBadMessageItems);
    EXPECT_EQ(Send(xop::kMessageStoreNumber, {Item("v"), 0, 0}), xop::kErrorBadMessageItems);
    EXPECT_EQ(Send(xop::kMessageStoreString, {Item("v"), 0, 3}), xop::kErrorBadMessageItems);
    EXPECT_EQ(Send(xop::kMessageMakeWave, {0, Item("v"), 3, xop::kNumberTypeInt8, 1}),
              xop::kErrorBadMessageItems);
    EXPECT_EQ(Send(xop::kMessageMakeWave, {Item(&again), Item("v"), -3, xop::kNumberTypeInt8, 1}),
              xop::kErrorBadDimensions);
}

TEST_F(Waves, ATakenWaveLeavesTheHostAndItsNameIsFree) {
    Load(621);
    ASSERT_EQ(Frames(4, 3, 2, "root:lent:frames"), 0);
    const size_t handles = host->Heap().LiveHandles();
    zyra::zyrash::DataFolder* folder = nullptr;
    std::string name, problem;
    ASSERT_TRUE(host->Data().ResolvePath("root:lent:frames", &folder, &name, &problem)) << problem;
    Wave* wave = folder->FindWave(name);
    ASSERT_NE(wave, nullptr);
    const xop::Handle handle = wave->Handle();

    // A locked block may be in use through its address, so taking it must fail and leave both the
    // wave and the result untouched.
    host->Heap().Lock(handle);
    zyra::zyrash::TakenWave taken;
    EXPECT_FALSE(host->Data().TakeWave(*folder, name, &taken));
    EXPECT_EQ(taken.block, nullptr);
    EXPECT_EQ(folder->FindWave(name), wave);
    host->Heap().SetState(handle, 0);

    ASSERT_TRUE(host->Data().TakeWave(*folder, "FRAMES", &taken));
    ASSERT_NE(taken.block, nullptr);
    EXPECT_EQ(taken.type, xop::kNumberTypeUnsigned16);
    EXPECT_EQ(taken.dimensions, 3);
    EXPECT_EQ(taken.sizes[0], 4);
    EXPECT_EQ(taken.sizes[1], 3);
    EXPECT_EQ(taken.sizes[2], 2);
    EXPECT_EQ(taken.sizes[3], 0);
    uint16_t last;
    // The block still begins with the wave's header, so the points start at kDataOffset. Index 23
    // is the last of 24 points, written by call 1.
    std::memcpy(&last, taken.block + Wave::kDataOffset + 23 * 2, 2);
    EXPECT_EQ(last, 1023);
    EXPECT_EQ(folder->FindWave(name), nullptr);
    // The block has left the host's heap and now belongs to the caller, who releases it with free
    // at the end.
    EXPECT_EQ(host->Heap().LiveHandles(), handles - 1);
    // The module no longer finds the handle; the next call makes a new wave.
    EXPECT_EQ(Send(xop::kMessageWaveType, {Item(handle)}), 0);
    ASSERT_EQ(Frames(4, 3, 2, "root:lent:frames"), 0);
    EXPECT_TRUE(Made());
    EXPECT_FALSE(host->Data().TakeWave(*folder, "other", &taken));
    std::free(taken.block);
}

TEST_F(Waves, RemovedVariablesAreGoneWithTheirTexts) {
    Load(621);
    const size_t handles = host->Heap().LiveHandles();
    ASSERT_EQ(host->Vars().SetString("text", "words", 5), 0);
    ASSERT_EQ(host->Vars().SetNumber("number", 2), 0);
    // Only the string takes a handle, for its text; the number adds none.
    EXPECT_EQ(host->Heap().LiveHandles(), handles + 1);
    host->Vars().Remove("TEXT");
    host->Vars().Remove("number");
    // Removing a name that was not set does nothing.
    host->Vars().Remove("never");
    EXPECT_EQ(host->Vars().KindOf("text"), zyra::zyrash::Variables::Kind::None);
    EXPECT_EQ(host->Vars().KindOf("number"), zyra::zyrash::Variables::Kind::None);
    EXPECT_EQ(host->Heap().LiveHandles(), handles);
    // Either kind may take the name afterwards.
    EXPECT_EQ(host->Vars().SetNumber("text", 1), 0);
}
