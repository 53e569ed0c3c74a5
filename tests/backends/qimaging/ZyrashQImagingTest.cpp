// The QImaging family as a user of the host reaches it: a zyrash script over
// the module, with the registry naming the simulated library, which runs in
// real time since no test drives it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "QImagingFixture.h"

namespace zyra::test {
namespace {

using ZyrashQImaging = QImagingFixture;

TEST_F(ZyrashQImaging, TheCatalogueListsEveryCameraAndTheMonochromeOnesOpen) {
    const std::string script = R"(Variable zyra, status, count, cam, colour, frames
String first, last
ZYRAOpen zyra, status
ZYRAGetCameraCount zyra, count, status
ZYRAGetCameraName zyra, 0, first, status
ZYRAGetCameraName zyra, 3, last, status
print "cameras:", count, first, last
ZYRACameraOpen zyra, last, colour, status
print "colour:", status
ZYRACameraOpen zyra, first, cam, status
print "open:", status
ZYRAROISet cam, 0, 0, 15, 7, status
ZYRAAcquisitionBeginSequence cam, 3, status
ZYRAAcquisitionStart cam, status
print "started:", status
ZYRAAcquisitionEnd cam
ZYRAClose zyra
)";
    std::ofstream(dir_ / "qimaging.zyra") << script;
    ProgramEnvironment environment = {{"ZYRA_OPEN_WITH", (dir_ / "none").string()}};
#if !defined(_WIN32)
    environment.push_back({"ZYRA_REGISTRY", (dir_ / "registry.reg").string()});
    environment.push_back({"XDG_CONFIG_HOME", (dir_ / "appdata").string()});
#endif
    const ProgramOutcome outcome = ProgramRun(ZYRASH_PROGRAM, {(dir_ / "qimaging.zyra").string()}, "", environment, dir_);
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out,
              "cameras:\n5\nQImagingQCam,100\nQImagingQCam,103\ncolour:\n10\nopen:\n0\nstarted:\n0\n");
}

}  // namespace
}  // namespace zyra::test
