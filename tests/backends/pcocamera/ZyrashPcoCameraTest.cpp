// The PCO SC2 family as a new user reaches it: zyrareg records the simulated
// library's folder, and a zyrash script lists, opens, sets through the
// dialog answered from a file, and acquires on the library's own clock.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "PcoCameraFixture.h"

namespace zyra::test {
namespace {

using ZyrashPcoCamera = PcoCameraFixture;

TEST_F(ZyrashPcoCamera, ANewUserListsOpensSetsAndAcquires) {
    ProgramEnvironment environment = {{"ZYRA_OPEN_WITH", (dir_ / "none").string()}};
#if !defined(_WIN32)
    // The registry file zyrareg writes, as a user would make it.
    const std::string registry = (dir_ / "user.reg").string();
    environment.push_back({"ZYRA_REGISTRY", registry});
    environment.push_back({"XDG_CONFIG_HOME", (dir_ / "appdata").string()});
    const ProgramOutcome recorded =
        ProgramRun(ZYRAREG_PROGRAM,
                   {"add", "HKLM\\Software\\Morvane\\ZYRA\\Driver", "/v", "CookePCO_Camera_Driver_Path", "/d",
                    SimulatorFolder(), "/f"},
                   "", environment, dir_);
    ASSERT_EQ(recorded.status, 0) << recorded.out << recorded.err;
#endif
    // The library's clock runs by itself here: the polls wait for the frames.
    const std::string script = R"(Variable zyra, status, count, cam, frames, elapsed, canceled
String name, delay
ZYRAOpen zyra, status
ZYRAGetCameraCount zyra, count, status
ZYRAGetCameraName zyra, 0, name, status
print "catalogue:", count, name
ZYRACameraOpen zyra, name, cam, status
print "open:", status
ZYRADialogCamera cam, canceled, status
ZYRASettingGet cam, "CookePCOCameraExposureDelay", delay, status
print "dialog:", canceled, delay
ZYRASettingSet cam, "CookePCOCameraExposureDelay", "0", status
ZYRAROISet cam, 0, 0, 31, 7, status
ZYRAExposureTimeSet cam, 0.001, status
ZYRAAcquisitionBeginSequence cam, 3, status
ZYRAAcquisitionStart cam, status
Repeat 100000
ZYRAAcquisitionFramesAvailable cam, frames, status
End
print "sequence:", frames, status
ZYRAAcquisitionStop cam
ZYRAAcquisitionGetFrames cam, 3, 0, root:frames, elapsed, status
print "read:", status
WaveInfo root:frames
ZYRAAcquisitionEnd cam
ZYRACameraClose cam
ZYRAClose zyra
)";
    std::ofstream(dir_ / "pco.zyra") << script;
    std::ofstream(dir_ / "answers.txt") << "dialog 533\nexpect 6 \"0.000000\"\nset 6 \"0.25\"\nclick 1\n";
    const ProgramOutcome outcome =
        ProgramRun(ZYRASH_PROGRAM, {"--dialogs", (dir_ / "answers.txt").string(), (dir_ / "pco.zyra").string()}, "",
                   environment, dir_);
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out,
              "catalogue:\n2\nCookePCOCamera,0\nopen:\n0\ndialog:\n0\n0.250000\nsequence:\n3\n0\nread:\n0\n"
              "frames type=80 dims=32,8,3\n")
        << outcome.err;
}

}  // namespace
}  // namespace zyra::test
