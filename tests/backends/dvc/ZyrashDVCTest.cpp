// The DVC family as a user of the host reaches it: zyrareg records the
// simulated library's folder, and a zyrash script lists, opens and acquires.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "DVCFixture.h"

namespace zyra::test {
namespace {

using ZyrashDVC = DVCFixture;

// Runs the two command-line programs as separate processes: zyrareg writes the driver folder into
// a registry file, then zyrash runs a script that finds the cameras through it. Both get the same
// environment, and its ZYRA_REGISTRY entry is how the recorded folder reaches the second program.
TEST_F(ZyrashDVC, AScriptListsBothCamerasOpensOneAndGetsItsFramesInRealTime) {
    const std::string registry = (dir_ / "user.reg").string();
    ProgramEnvironment environment = {{"ZYRA_OPEN_WITH", (dir_ / "none").string()}, {"ZYRA_REGISTRY", registry}};
#if !defined(_WIN32)
    environment.push_back({"XDG_CONFIG_HOME", (dir_ / "appdata").string()});
#endif
    const ProgramOutcome recorded =
        ProgramRun(ZYRAREG_PROGRAM,
                   {"add", "HKLM\\Software\\Morvane\\ZYRA\\Driver", "/v", "DVC_Driver_Path", "/d", SimulatorFolder(), "/f"},
                   "", environment, dir_);
    ASSERT_EQ(recorded.status, 0) << recorded.out << recorded.err;
    // This run is in real time: the 0.2 s sleep leaves ample room for three exposures of 5 ms.
    const std::string script = R"(Variable zyra, status, count, cam, frames
String first, second
ZYRAOpen zyra, status
ZYRAGetCameraCount zyra, count, status
ZYRAGetCameraName zyra, 0, first, status
ZYRAGetCameraName zyra, 1, second, status
print "cameras:", count, first, second
ZYRACameraOpen zyra, second, cam, status
print "open:", status
ZYRAROISet cam, 0, 0, 63, 31, status
ZYRAExposureTimeSet cam, 0.005, status
ZYRAAcquisitionBeginSequence cam, 3, status
ZYRAAcquisitionStart cam, status
Sleep 0.2
ZYRAAcquisitionFramesAvailable cam, frames, status
print "frames:", frames, status
ZYRAAcquisitionEnd cam
ZYRAClose zyra
)";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before zyrash starts.
    std::ofstream(dir_ / "dvc.zyra") << script;
    const ProgramOutcome outcome = ProgramRun(ZYRASH_PROGRAM, {(dir_ / "dvc.zyra").string()}, "", environment, dir_);
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    // Each print puts its items on lines of their own.
    EXPECT_EQ(outcome.out, "cameras:\n3\nDVCCompany,DVC-1412m\nDVCCompany,DVC-1500i\nopen:\n0\nframes:\n3\n0\n");
}

}  // namespace
}  // namespace zyra::test
