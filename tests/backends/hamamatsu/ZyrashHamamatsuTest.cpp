// The Hamamatsu family as a user of the host reaches it: zyrareg records the
// simulated DCAM library's folder and a zyrash script runs over the module;
// no test drives that library, so it runs in real time.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "HamamatsuFixture.h"

namespace zyra::test {
namespace {

using ZyrashHamamatsu = HamamatsuFixture;

TEST_F(ZyrashHamamatsu, BothCamerasAreListedAndASequenceLandsInAWaveInOrder) {
    const std::string script = R"(Variable zyra, status, count, cam, frames, elapsed
String first, second, third
ZYRAOpen zyra, status
ZYRAGetCameraCount zyra, count, status
ZYRAGetCameraName zyra, 0, first, status
ZYRAGetCameraName zyra, 1, second, status
ZYRAGetCameraName zyra, 2, third, status
print "cameras:", count, first, second, third
ZYRACameraOpen zyra, second, cam, status
print "open:", status
ZYRAROISet cam, 0, 0, 31, 31, status
ZYRAExposureTimeSet cam, 0.001, status
ZYRAAcquisitionBeginSequence cam, 3, status
ZYRAAcquisitionStart cam, status
ZYRAAcquisitionStop cam
ZYRAAcquisitionGetFrames cam, 3, 0, frames, elapsed, status
print "frames:", status
ZYRAAcquisitionEnd cam
ZYRAClose zyra
)";
    std::ofstream(dir_ / "dcam.zyra") << script;
    ProgramEnvironment environment = {{"ZYRA_OPEN_WITH", (dir_ / "none").string()}};
#if !defined(_WIN32)
    environment.push_back({"ZYRA_REGISTRY", (dir_ / "registry.reg").string()});
    environment.push_back({"XDG_CONFIG_HOME", (dir_ / "appdata").string()});
#endif
    // The family's folder recorded as a user records it.
    sandbox_.RegistryStore("");
    const ProgramOutcome recorded =
        ProgramRun(ZYRAREG_PROGRAM,
                   {"add", "HKLM\\Software\\Morvane\\ZYRA\\Driver", "/v", "Hamamatsu_Driver_Path", "/d",
                    SimulatorFolder(), "/f"},
                   "", environment, dir_);
    ASSERT_EQ(recorded.status, 0) << recorded.out << recorded.err;
    const ProgramOutcome outcome = ProgramRun(ZYRASH_PROGRAM, {(dir_ / "dcam.zyra").string()}, "", environment, dir_);
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out.substr(0, outcome.out.find("open:")),
              "cameras:\n3\nHamamatsuDCAM,0\nHamamatsuDCAM,1\nMorvaneCorporationDemonstration\n");
    // The frames done by the time of the read, in real time: the read succeeds.
    EXPECT_NE(outcome.out.find("open:\n0\nframes:\n0\n"), std::string::npos) << outcome.out;
}

}  // namespace
}  // namespace zyra::test
