// The Andor family as a user of the host reaches it: a zyrash script over the
// module, with the registry naming the simulated SDK.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "AndorFixture.h"

namespace zyra::test {
namespace {

using ZyrashAndor = AndorFixture;

TEST_F(ZyrashAndor, TheCatalogueListsAndorBesideTheDemonstrationAndItsCameraOpens) {
    const std::string script = R"(Variable zyra, status, count, cam
String name, second
ZYRAOpen zyra, status
ZYRAGetCameraCount zyra, count, status
ZYRAGetCameraName zyra, 0, name, status
ZYRAGetCameraName zyra, 1, second, status
print "cameras:", count, name, second
ZYRACameraOpen zyra, name, cam, status
print "open:", status
ZYRAExposureTimeSet cam, 0.01, status
print "exposure:", status
ZYRAClose zyra
)";
    std::ofstream(dir_ / "andor.zyra") << script;
    ProgramEnvironment environment = {{"ZYRA_OPEN_WITH", (dir_ / "none").string()}};
#if !defined(_WIN32)
    environment.push_back({"ZYRA_REGISTRY", (dir_ / "registry.reg").string()});
    environment.push_back({"XDG_CONFIG_HOME", (dir_ / "appdata").string()});
#endif
    const ProgramOutcome outcome =
        ProgramRun(ZYRASH_PROGRAM, {(dir_ / "andor.zyra").string()}, "", environment, dir_);
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    const std::string text = outcome.out;
    EXPECT_EQ(text,
              "cameras:\n2\nAndorTechnology\nMorvaneCorporationDemonstration\nopen:\n0\nexposure:\n0\n");
}

}  // namespace
}  // namespace zyra::test
