// Frames from the demonstration camera into host waves.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ModuleFixture.h"

namespace module_test {
namespace {

namespace xop = zyra::xop;
using zyra::zyrash::Wave;

class FrameTransfer : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        camera = OpenCamera(OpenSession());
    }

    Argument WaveAt(const std::string& path) {
        zyra::zyrash::DataFolder* folder = nullptr;
        std::string name, problem;
        EXPECT_TRUE(host->Data().ResolvePath(path, &folder, &name, &problem)) << problem;
        return Argument::OfFolderAndName(folder, name);
    }
    // A sequence with its one frame taken, stopped, ready to be read. (The
    // demonstration camera keeps one frame between reads.)
    void StoppedSequence() {
        ASSERT_EQ(Status("ZYRAAcquisitionBeginSequence", {Num(camera), Num(1)}), 0);
        ASSERT_EQ(Status("ZYRAAcquisitionStart", {Num(camera)}), 0);
        ASSERT_EQ(Status("ZYRAAcquisitionFramesAvailable", {Num(camera), Var("frames")}), 0);
        ASSERT_EQ(Call("ZYRAAcquisitionStop", {Num(camera)}), 0);
    }
    // Focus frames come straight from the camera: any number can be read
    // while it runs.
    void RunningFocus() {
        ASSERT_EQ(Status("ZYRAAcquisitionBeginFocus", {Num(camera)}), 0);
        ASSERT_EQ(Status("ZYRAAcquisitionStart", {Num(camera)}), 0);
    }
    double Read(double frames, const std::string& path) {
        return Status("ZYRAAcquisitionGetFrames", {Num(camera), Num(frames), Num(0), WaveAt(path), Var("elapsed")});
    }

    Wave* Find(const std::string& path) { return host->Data().FindWave(path); }
    std::vector<xop::HostCount> Sizes(const std::string& path) {
        std::vector<xop::HostCount> sizes;
        if (const Wave* wave = Find(path))
            for (int32_t d = 0; d < wave->Dimensions(); ++d) sizes.push_back(wave->DimensionSize(d));
        return sizes;
    }
    uint16_t* Pixels(const std::string& path) { return reinterpret_cast<uint16_t*>(Find(path)->Data()); }
    Wave* Make(const std::string& name, std::vector<xop::HostCount> sizes, int32_t type) {
        sizes.resize(xop::kMaxDimensions + 1, 0);
        Wave* wave = nullptr;
        EXPECT_EQ(host->Data().MakeWave(host->Data().Current(), name, sizes.data(), type, true, &wave), 0);
        return wave;
    }

    int32_t camera = 0;
};

TEST_F(FrameTransfer, SizeAndFramesAvailable) {
    ASSERT_EQ(Status("ZYRAROISet", {Num(camera), Num(100), Num(0), Num(199), Num(9)}), 0);
    ASSERT_EQ(Status("ZYRAAcquisitionBeginSequence", {Num(camera), Num(3)}), 0);
    ASSERT_EQ(Status("ZYRAAcquisitionGetSize", {Num(camera), Num(0), Var("bytes"), Var("x"), Var("y")}), 0);
    EXPECT_EQ(Value("bytes"), 2000);
    EXPECT_EQ(Value("x"), 100);
    EXPECT_EQ(Value("y"), 10);
    ASSERT_EQ(Status("ZYRAAcquisitionStart", {Num(camera)}), 0);
    // The sequence's ring holds all three frames; a fourth poll finds none.
    for (int poll = 0; poll < 3; ++poll) {
        ASSERT_EQ(Status("ZYRAAcquisitionFramesAvailable", {Num(camera), Var("frames")}), 0);
        EXPECT_EQ(Value("frames"), 1);
    }
    ASSERT_EQ(Status("ZYRAAcquisitionFramesAvailable", {Num(camera), Var("frames")}), 0);
    EXPECT_EQ(Value("frames"), 0);
    ASSERT_EQ(Call("ZYRAAcquisitionEnd", {Num(camera)}), 0);

    // Continuous frames pass the one-frame transient ring: unread, the next poll says so.
    ASSERT_EQ(Status("ZYRAAcquisitionBeginContinuous", {Num(camera)}), 0);
    ASSERT_EQ(Status("ZYRAAcquisitionStart", {Num(camera)}), 0);
    ASSERT_EQ(Status("ZYRAAcquisitionFramesAvailable", {Num(camera), Var("frames")}), 0);
    EXPECT_EQ(Value("frames"), 1);
    EXPECT_EQ(Status("ZYRAAcquisitionFramesAvailable", {Num(camera), Var("more")}), 34);
    EXPECT_FALSE(Exists("more"));
}

// The ramp of the demonstration camera: every row alike, the value set by
// the column, the gain and the binning; a quarter turn exchanges the axes.
TEST_F(FrameTransfer, TheRampArrivesInTheWave) {
    struct Case {
        const char* name;
        int roi[4];
        int binning;
        int gain;
        int rotate;
        xop::HostCount x, y;
        std::vector<uint16_t> firstRow;  // and then along the first column, for the turned frame
    };
    const Case cases[] = {
        {"roi", {100, 0, 199, 9}, 1, 1, 0, 100, 10, {1720, 2720, 3720, 625, 1625}},
        {"binned", {0, 0, 1649, 1649}, 2, 0, 0, 825, 825, {0, 2, 4, 6, 8}},
        {"turned", {100, 0, 199, 9}, 1, 1, 1, 10, 100, {1720, 1720, 1720, 1720, 1720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Status("ZYRAROISet", {Num(camera), Num(c.roi[0]), Num(c.roi[1]), Num(c.roi[2]), Num(c.roi[3])}),
                  0);
        ASSERT_EQ(Status("ZYRABinningSet", {Num(camera), Num(c.binning), Num(c.binning)}), 0);
        ASSERT_EQ(Status("ZYRAGainSet", {Num(camera), Num(c.gain)}), 0);
        ASSERT_EQ(Status("ZYRARotateReset", {Num(camera)}), 0);
        ASSERT_EQ(Status("ZYRARotateSet", {Num(camera), Num(c.rotate)}), 0);
        StoppedSequence();
        ASSERT_EQ(Status("ZYRAAcquisitionGetSize", {Num(camera), Num(0), Var("bytes"), Var("x"), Var("y")}), 0);
        EXPECT_EQ(Value("x"), c.x);
        EXPECT_EQ(Value("y"), c.y);
        ASSERT_EQ(Read(1, c.name), 0);
        EXPECT_EQ(Sizes(c.name), (std::vector<xop::HostCount>{c.x, c.y}));
        EXPECT_EQ(Find(c.name)->Type(), xop::kNumberTypeUnsigned16);
        const uint16_t* pixels = Pixels(c.name);
        EXPECT_EQ(std::vector<uint16_t>(pixels, pixels + c.firstRow.size()), c.firstRow);
        // Rows repeat the first; a turned frame repeats its first column instead.
        for (xop::HostCount j = 0; j < c.y; ++j)
            for (xop::HostCount i = 0; i < c.x; ++i) {
                const uint16_t same = c.rotate == 0 ? pixels[i] : pixels[j * c.x];
                ASSERT_EQ(pixels[j * c.x + i], same) << i << "," << j;
            }
        if (c.rotate == 1) {
            EXPECT_EQ(pixels[1 * c.x], 2720);
            EXPECT_EQ(pixels[3 * c.x], 625);
        }
        Call("ZYRAAcquisitionEnd", {Num(camera)});
    }
}

TEST_F(FrameTransfer, WavesAreKeptWhenTheyFitAndMadeAnewWhenNot) {
    ASSERT_EQ(Status("ZYRAROISet", {Num(camera), Num(0), Num(0), Num(7), Num(3)}), 0);
    RunningFocus();
    const std::vector<xop::HostCount> frame{8, 4};
    // Made: counted once for the making and once for the frames.
    ASSERT_EQ(Read(1, "w"), 0);
    const xop::Handle handle = Find("w")->Handle();
    EXPECT_EQ(Find("w")->Modifications(), 2);
    ASSERT_EQ(Read(1, "w"), 0);
    EXPECT_EQ(Find("w")->Modifications(), 3);
    EXPECT_EQ(Find("w")->Handle(), handle);

    // Three frames do not fit a two-dimensional wave.
    ASSERT_EQ(Read(3, "w"), 0);
    EXPECT_EQ(Sizes("w"), (std::vector<xop::HostCount>{8, 4, 3}));
    EXPECT_EQ(Find("w")->Modifications(), 5);
    // Nor does one frame fit a three-dimensional one.
    ASSERT_EQ(Read(1, "w"), 0);
    EXPECT_EQ(Sizes("w"), frame);

    // Two frames into five layers: layers 2 to 4 keep what they held.
    ASSERT_EQ(Read(5, "layers"), 0);
    uint16_t* pixels = Pixels("layers");
    for (size_t e = 2 * 32; e < 5 * 32; ++e) pixels[e] = 0xBEEF;
    std::memset(pixels, 0, 2 * 32 * sizeof(uint16_t));
    const int32_t modifications = Find("layers")->Modifications();
    ASSERT_EQ(Read(2, "layers"), 0);
    EXPECT_EQ(Find("layers")->Modifications(), modifications + 1);
    EXPECT_EQ(Sizes("layers"), (std::vector<xop::HostCount>{8, 4, 5}));
    pixels = Pixels("layers");
    EXPECT_EQ(pixels[32 + 5], 5);  // layer 1 holds the ramp again
    for (size_t e = 2 * 32; e < 5 * 32; ++e) {
        ASSERT_EQ(pixels[e], 0xBEEF) << e;
    }

    // Of another type or another size: replaced by a frame wave.
    Make("other", frame, xop::kNumberTypeFloat);
    Make("wider", {9, 4}, xop::kNumberTypeUnsigned16);
    for (const char* name : {"other", "wider"}) {
        ASSERT_EQ(Read(1, name), 0) << name;
        EXPECT_EQ(Find(name)->Type(), xop::kNumberTypeUnsigned16) << name;
        EXPECT_EQ(Sizes(name), frame) << name;
        EXPECT_EQ(Pixels(name)[7], 7) << name;
    }

    // In a data folder of its own.
    ASSERT_EQ(Read(2, "root:run:frames"), 0);
    EXPECT_EQ(Sizes("root:run:frames"), (std::vector<xop::HostCount>{8, 4, 2}));
}

TEST_F(FrameTransfer, FewerThanOneFrameTouchesNoWave) {
    RunningFocus();
    ASSERT_EQ(Read(1, "w"), 0);
    const int32_t modifications = Find("w")->Modifications();
    const uint16_t before = Pixels("w")[5];
    const int32_t updates = host->Updates();
    for (double frames : {0.0, -3.0, 0.9}) {
        const size_t mark = Trace().size();
        EXPECT_EQ(Read(frames, "w"), 1002) << frames;
        EXPECT_EQ(Read(frames, "fresh"), 1002) << frames;
        // Before the handle is looked at.
        EXPECT_EQ(Status("ZYRAAcquisitionGetFrames", {Num(0), Num(frames), Num(0), WaveAt("fresh"), Var("t")}), 1002);
        EXPECT_EQ(Occurrences(TraceSince(mark), "SetStatus with error 1002 at line 544.\n"), 3u);
    }
    EXPECT_EQ(Find("w")->Modifications(), modifications);
    EXPECT_EQ(Pixels("w")[5], before);
    EXPECT_EQ(Find("fresh"), nullptr);
    EXPECT_EQ(host->Updates(), updates);
    EXPECT_FALSE(Exists("t"));
}

TEST_F(FrameTransfer, WhenFramesCanBeRead) {
    ASSERT_EQ(Status("ZYRAAcquisitionBeginSequence", {Num(camera), Num(2)}), 0);
    ASSERT_EQ(Status("ZYRAAcquisitionStart", {Num(camera)}), 0);
    ASSERT_EQ(Status("ZYRAAcquisitionFramesAvailable", {Num(camera), Var("frames")}), 0);
    EXPECT_EQ(Read(1, "w"), 7);  // a sequence still running
    EXPECT_EQ(Find("w"), nullptr);
    ASSERT_EQ(Call("ZYRAAcquisitionStop", {Num(camera)}), 0);
    const int32_t updates = host->Updates();
    EXPECT_EQ(Read(1, "w"), 0);
    EXPECT_EQ(host->Updates(), updates + 1);
    EXPECT_GE(Value("elapsed"), 0);
    EXPECT_LT(Value("elapsed"), 60000);
    ASSERT_EQ(Call("ZYRAAcquisitionEnd", {Num(camera)}), 0);

    // Continuous and focus frames are read while running, and not once stopped.
    for (const char* begin : {"ZYRAAcquisitionBeginContinuous", "ZYRAAcquisitionBeginFocus"}) {
        ASSERT_EQ(Status(begin, {Num(camera)}), 0) << begin;
        ASSERT_EQ(Status("ZYRAAcquisitionStart", {Num(camera)}), 0);
        ASSERT_EQ(Status("ZYRAAcquisitionFramesAvailable", {Num(camera), Var("frames")}), 0);
        EXPECT_EQ(Read(1, "streamed"), 0) << begin;
        EXPECT_EQ(Pixels("streamed")[9], 9) << begin;
        ASSERT_EQ(Call("ZYRAAcquisitionStop", {Num(camera)}), 0);
        EXPECT_EQ(Read(1, "streamed"), 8) << begin;
        ASSERT_EQ(Call("ZYRAAcquisitionEnd", {Num(camera)}), 0);
    }
}

// The wave cannot move while the camera writes into it, and afterwards it is
// in the state it was in before.
TEST_F(FrameTransfer, TheWavesHandleStateIsRestored) {
    ASSERT_EQ(Status("ZYRAROISet", {Num(camera), Num(0), Num(0), Num(7), Num(3)}), 0);
    StoppedSequence();
    Wave* locked = Make("locked", {8, 4}, xop::kNumberTypeUnsigned16);
    host->Heap().Lock(locked->Handle());
    ASSERT_EQ(Read(1, "locked"), 0);
    EXPECT_TRUE(host->Heap().IsLocked(locked->Handle()));
    EXPECT_EQ(Pixels("locked")[3], 3);
    ASSERT_EQ(Call("ZYRAAcquisitionEnd", {Num(camera)}), 0);
    StoppedSequence();
    ASSERT_EQ(Read(1, "loose"), 0);
    EXPECT_FALSE(host->Heap().IsLocked(Find("loose")->Handle()));
}

TEST_F(FrameTransfer, OlderHosts) {
    struct Case {
        int32_t version;
        int32_t updates, notices;
    };
    for (const Case& c : {Case{250, 1, 0}, Case{199, 0, 1}}) {
        SCOPED_TRACE(c.version);
        Load(c.version);
        camera = OpenCamera(OpenSession());
        ASSERT_EQ(Status("ZYRAROISet", {Num(camera), Num(0), Num(0), Num(7), Num(3)}), 0);
        RunningFocus();
        // These hosts cannot make a frame wave, and the status stays unwritten.
        host->Vars().SetNumber("status", -1);
        EXPECT_EQ(Call("ZYRAAcquisitionGetFrames",
                       {Num(camera), Num(1), Num(0), WaveAt("w"), Var("elapsed"), Var("status")}),
                  xop::kErrorNotInThisVersion);
        EXPECT_EQ(Value("status"), -1);
        // A fitting wave of the current data folder is found by its name alone.
        Make("w", {8, 4}, xop::kNumberTypeUnsigned16);
        ASSERT_EQ(Read(1, "root:elsewhere:w"), 0);
        EXPECT_EQ(Pixels("w")[6], 6);
        EXPECT_EQ(Find("root:elsewhere:w"), nullptr);
        EXPECT_EQ(host->Updates(), c.updates);
        EXPECT_EQ(host->Notices(), c.notices);
    }
}

}  // namespace
}  // namespace module_test
