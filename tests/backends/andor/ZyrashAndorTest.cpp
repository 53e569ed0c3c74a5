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
    const std::string command = "ZYRA_REGISTRY='" + (dir_ / "registry.reg").string() + "' XDG_CONFIG_HOME='" +
                                (dir_ / "appdata").string() + "' ZYRA_OPEN_WITH='" + (dir_ / "none").string() + "' '" +
                                ZYRASH_PROGRAM + "' '" + (dir_ / "andor.zyra").string() + "' </dev/null >'" +
                                (dir_ / "out").string() + "' 2>&1";
    const int exit = std::system(command.c_str());
    std::ifstream in(dir_ / "out");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_EQ(exit, 0) << text.str();
    EXPECT_EQ(text.str(),
              "cameras:\n2\nAndorTechnology\nMorvaneCorporationDemonstration\nopen:\n0\nexposure:\n0\n");
}

}  // namespace
}  // namespace zyra::test
