// The SciMeasure family as a user of the host reaches it: zyrareg records the
// simulated grabber library's folder, and a zyrash script over the module
// finds, opens and reads the camera, the library running in real time.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "SciMeasureFixture.h"

namespace zyra::test {
namespace {

using ZyrashSciMeasure = SciMeasureFixture;

TEST_F(ZyrashSciMeasure, TheCatalogueListsTheLittleJoeAndASequenceLandsInAWave) {
    ProgramEnvironment environment = {{"ZYRA_OPEN_WITH", (dir_ / "none").string()},
                                      {"XDG_RUNTIME_DIR", dir_.string()}};
#if !defined(_WIN32)
    // The registry as a user records it, in a file of the test's own.
    const std::string registry = (dir_ / "user.reg").string();
    environment.push_back({"ZYRA_REGISTRY", registry});
    environment.push_back({"XDG_CONFIG_HOME", (dir_ / "appdata").string()});
    const ProgramOutcome recorded =
        ProgramRun(ZYRAREG_PROGRAM,
                   {"add", "HKLM\\Software\\Morvane\\ZYRA\\Driver", "/v", "EDT_PDV_Driver_Path", "/d",
                    SimulatorFolder(), "/f"},
                   "", environment, dir_);
    ASSERT_EQ(recorded.status, 0) << recorded.out << recorded.err;
#endif
    const std::string script = R"(Variable zyra, status, count, cam, frames, elapsed
String name, second
ZYRAOpen zyra, status
ZYRAGetCameraCount zyra, count, status
ZYRAGetCameraName zyra, 0, name, status
ZYRAGetCameraName zyra, 1, second, status
print "cameras:", count, name, second
ZYRACameraOpen zyra, name, cam, status
print "open:", status
String value
ZYRASettingGet cam, "SciMeasureGainDescription", value, status
print value
ZYRAAcquisitionBeginSequence cam, 10, status
ZYRAAcquisitionStart cam, status
Sleep 0.2
ZYRAAcquisitionFramesAvailable cam, frames, status
print "available:", frames
ZYRAAcquisitionStop cam
ZYRAAcquisitionGetFrames cam, 10, 0, root:images, elapsed, status
print "read:", status
WaveInfo root:images
ZYRAAcquisitionEnd cam
ZYRAClose zyra
)";
    std::ofstream(dir_ / "littlejoe.zyra") << script;
    const ProgramOutcome outcome =
        ProgramRun(ZYRASH_PROGRAM, {(dir_ / "littlejoe.zyra").string()}, "", environment, dir_);
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("cameras:\n2\nSciMeasure/RedShirtImaging,0\nMorvaneCorporationDemonstration\n"),
              std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("open:\n0\n0:24 dB;1:13 dB;2:3.5 dB;3:-7.7 dB\navailable:\n10\nread:\n0\n"),
              std::string::npos)
        << outcome.out;
    // Ten frames of program 0, 80 x 80.
    EXPECT_NE(outcome.out.find("images type=80 dims=80,80,10"), std::string::npos) << outcome.out;
}

}  // namespace
}  // namespace zyra::test
