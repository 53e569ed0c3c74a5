// The Spectral Instruments family as a new user reaches it: zyrareg records
// the simulated library's folder, and a zyrash script opens the camera
// configured from the controller files beside the library, sets digital
// offsets through dialog 502 answered from a file, acquires, then opens the
// G4 through the hardware selection (529), on the library's own clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SpectralFixture.h"

namespace zyra::test {
namespace {

using ZyrashSpectral = SpectralFixture;

TEST_F(ZyrashSpectral, ANewUserOpensBothModelsSetsOffsetsAndAcquires) {
    // The test's tick seam stays out of the program, which runs on its own clock.
    platform::TickSourceSet(nullptr);
    ProgramEnvironment environment = {{"ZYRA_OPEN_WITH", (dir_ / "none").string()}};
#if !defined(_WIN32)
    const std::string registry = (dir_ / "user.reg").string();
    environment.push_back({"ZYRA_REGISTRY", registry});
    environment.push_back({"XDG_CONFIG_HOME", (dir_ / "appdata").string()});
    const ProgramOutcome recorded =
        ProgramRun(ZYRAREG_PROGRAM,
                   {"add", "HKLM\\Software\\Morvane\\ZYRA\\Driver", "/v", "SI_Driver_Path", "/d",
                    std::filesystem::path(SPECINST_SIMULATOR_PATH).parent_path().string(), "/f", "/reg:64"},
                   "", environment, dir_);
    ASSERT_EQ(recorded.status, 0) << recorded.out << recorded.err;
#endif
    const std::string script = R"(Variable zyra, status, cam, frames, elapsed, canceled
String name
ZYRAOpen zyra, status
ZYRACameraOpen zyra, "SpectralInstrumentsPDCI,SI-sample.bin,SI-sample.set,SI-sample.str,19200", cam, status
print "open:", status
ZYRADialogCamera cam, canceled, status
ZYRASettingsGet cam, name, status
print "dialog:", canceled, status
ZYRAROISet cam, 0, 0, 31, 7, status
ZYRAExposureTimeSet cam, 0.01, status
ZYRAAcquisitionBeginSequence cam, 1, status
ZYRAAcquisitionStart cam, status
Repeat 100000
ZYRAAcquisitionFramesAvailable cam, frames, status
End
print "frame:", frames, status
ZYRAAcquisitionStop cam
ZYRAAcquisitionGetFrames cam, 1, 0, root:frames, elapsed, status
WaveInfo root:frames
ZYRAAcquisitionEnd cam
ZYRACameraClose cam
ZYRACameraOpen zyra, "SpectralInstrumentsPDCI", cam, status
print "g4:", status
ZYRACameraGetName cam, name, status
print name
ZYRACameraClose cam
ZYRAClose zyra
)";
    std::ofstream(dir_ / "spectral.zyra") << script;
    std::ofstream(dir_ / "answers.txt") << "dialog 502\nclick 13\nset 15 \"7\"\nselect 14 2\nset 15 \"9\"\nclick 1\n"
                                           "dialog 529\nexpect 3 unchecked\nclick 1\n";
    const ProgramOutcome outcome =
        ProgramRun(ZYRASH_PROGRAM, {"--dialogs", (dir_ / "answers.txt").string(), (dir_ / "spectral.zyra").string()},
                   "", environment, dir_);
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out,
              "open:\n0\ndialog:\n0\n0\nframe:\n1\n0\nframes type=80 dims=32,8\ng4:\n0\nSpectralInstrumentsPDCI\n")
        << outcome.err;
}

}  // namespace
}  // namespace zyra::test
