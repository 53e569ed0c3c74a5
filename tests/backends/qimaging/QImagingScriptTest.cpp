// The QImaging family as a user's procedures reach it: zyrash script lines
// run against the module loaded into this process, whose simulated library
// the test drives the clock of. Sequence, continuous and focus frames land
// in waves in order with the library's pattern; the dialog answers from a
// file, as zyrash --dialogs gives it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Host.h"
#include "Interpreter.h"
#include "QImagingFixture.h"

namespace zyra::test {
namespace {

// Runs script lines in a host inside the test process. SetUp leaves camera 100 open in the
// variable cam, with a region starting at sensor column 4, row 2; the pattern check in Frames
// depends on that origin.
class QImagingScript : public QImagingFixture {
protected:
    void SetUp() override {
        QImagingFixture::SetUp();
        // Comes after the base SetUp, which fills dir_, and before the module is loaded.
        handler_.emplace("ZYRA_OPEN_WITH", dir_ / "no-handler");
        host_ = std::make_unique<zyrash::Host>();
        std::string problem;
        ASSERT_TRUE(host_->LoadModule(ZYRA_MODULE, &problem)) << problem;
        interpreter_ = std::make_unique<zyrash::Interpreter>(*host_, [this](std::string_view text) { output_ += text; });
        // These variables stay declared for the whole test, so later scripts use them without
        // declaring them again.
        Run("Variable zyra, cam, status, frames, elapsed, canceled\nString text\nZYRAOpen zyra, status\n"
            "ZYRACameraOpen zyra, \"QImagingQCam,100\", cam, status\nZYRAROISet cam, 4, 2, 19, 9, status");
        EXPECT_EQ(host_->Vars().Number("status"), 0);
    }
    void TearDown() override {
        std::string problem;
        // The variable zyra exists only after SetUp has run its first script line, so finding it
        // also means that interpreter_ was built. After a failed module load the close is skipped.
        if (host_ != nullptr && host_->Vars().KindOf("zyra") != zyrash::Variables::Kind::None) {
            interpreter_->Run("ZYRAClose zyra", &problem);
        }
        // The interpreter was built on a reference to the host and goes first. Both are gone
        // before the base class resets the simulator.
        interpreter_.reset();
        host_.reset();
        dialogs_.reset();
        handler_.reset();
        QImagingFixture::TearDown();
    }
    // Lines run one at a time, so a failure names its own line and the following ones still run.
    // The result holds the output of this call alone.
    std::string Run(const std::string& script) {
        output_.clear();
        std::istringstream lines(script);
        std::string line;
        while (std::getline(lines, line)) {
            std::string problem;
            EXPECT_TRUE(interpreter_->Run(line, &problem)) << line << ": " << problem;
        }
        return output_;
    }
    // An operation that takes status overwrites it, so this is the result of the last such
    // operation, not of a whole script.
    double Status() const { return host_->Vars().Number("status"); }
    // The frame numbers of a wave of frames (pixel 0 of each), after
    // checking every frame's pattern at pixel (1, 0): sensor column 5, row 2.
    std::vector<int> Frames(const std::string& name) {
        std::vector<int> numbers;
        zyrash::Wave* wave = host_->Data().FindWave(name);
        if (wave == nullptr) {
            // A fatal assertion needs a function returning void, so the failure is recorded and an
            // empty list returned.
            ADD_FAILURE() << "no wave " << name;
            return numbers;
        }
        const auto* pixels = reinterpret_cast<const uint16_t*>(wave->Data());
        const int64_t frame = static_cast<int64_t>(wave->DimensionSize(0)) * wave->DimensionSize(1);
        // A wave of two dimensions holds a single frame.
        const int64_t count = wave->Dimensions() > 2 ? wave->DimensionSize(2) : 1;
        for (int64_t i = 0; i < count; ++i) {
            const int n = pixels[i * frame];
            numbers.push_back(n);
            // Seven per frame, one per column and three per row, wrapped at 4096: frame 1 gives 7
            // + 5 + 6 = 18, frame 584 gives 4099, which wraps to 3.
            EXPECT_EQ(pixels[i * frame + 1], (7 * n + 5 + 3 * 2) % 4096) << "frame " << n;
        }
        return numbers;
    }

    std::unique_ptr<zyrash::Host> host_;
    std::unique_ptr<zyrash::Interpreter> interpreter_;
    std::string output_;
    std::optional<EnvironmentSet> handler_, dialogs_;
};

TEST_F(QImagingScript, SequenceContinuousAndFocusFramesLandInWavesInOrder) {
    Run("ZYRAAcquisitionBeginSequence cam, 3, status\nZYRAAcquisitionStart cam, status");
    sim_.ClockAdvance(40);
    // The acquisition is stopped before the read, so the three frames must stay readable after the
    // stop.
    Run("ZYRAAcquisitionFramesAvailable cam, frames, status\nZYRAAcquisitionStop cam\n"
        "ZYRAAcquisitionGetFrames cam, 3, 0, sequence, elapsed, status\nZYRAAcquisitionEnd cam");
    EXPECT_EQ(Status(), 0);
    EXPECT_EQ(Frames("sequence"), (std::vector<int>{1, 2, 3}));

    Run("ZYRAAcquisitionBeginContinuous cam, status\nZYRAAcquisitionStart cam, status");
    std::vector<int> all;
    for (int wave = 0; wave < 3; ++wave) {
        // The read takes as many frames as were just announced. Joined, the three waves must give
        // 1 to 9, which shows neither a gap nor a repeat between reads, and numbering that starts
        // again with the new run.
        sim_.ClockAdvance(31);
        const std::string name = "continuous" + std::to_string(wave);
        Run("ZYRAAcquisitionFramesAvailable cam, frames, status\n"
            "ZYRAAcquisitionGetFrames cam, frames, 0, " + name + ", elapsed, status");
        EXPECT_EQ(Status(), 0);
        for (int n : Frames(name)) all.push_back(n);
    }
    Run("ZYRAAcquisitionStop cam\nZYRAAcquisitionEnd cam");
    EXPECT_EQ(all, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    Run("ZYRAAcquisitionBeginFocus cam, status\nZYRAAcquisitionStart cam, status");
    sim_.ClockAdvance(41);
    Run("ZYRAAcquisitionFramesAvailable cam, frames, status\nZYRAAcquisitionGetFrames cam, 1, 0, focus, elapsed, status\n"
        "ZYRAAcquisitionStop cam\nZYRAAcquisitionEnd cam");
    // Asking for one frame in focus mode gives frame 4 and not frame 1: the older ones are passed
    // over.
    EXPECT_EQ(Frames("focus"), std::vector<int>{4});
}

TEST_F(QImagingScript, TheDialogAnswersFromAFileAndAppliesOnOk) {
    const std::filesystem::path file = dir_ / "answers.txt";
    // The stream is a temporary that closes at the end of this statement, so the answers are on
    // disk before the dialog looks for them.
    std::ofstream(file, std::ios::binary) << "dialog 535\nselect 10 2\nset 11 \"0.001\"\nclick 1\n";
    dialogs_.emplace("ZYRA_DIALOGS", file);
    Run("ZYRADialogCamera cam, canceled, status");
    EXPECT_EQ(Status(), 0);
    EXPECT_EQ(host_->Vars().Number("canceled"), 0);
    // The setting is read back from the camera, with frames serving as a spare variable. The
    // second list entry corresponds to shutter value 3, so position and value are not the same
    // number.
    Run("ZYRAShutterGet cam, frames, status");
    EXPECT_EQ(host_->Vars().Number("frames"), 3) << "the second entry: Keep Open";
}

}  // namespace
}  // namespace zyra::test
