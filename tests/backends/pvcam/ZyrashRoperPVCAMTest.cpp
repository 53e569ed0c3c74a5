// The PVCAM family as a user of the host reaches it: a zyrash script over the
// module, with the registry naming the simulated libraries, which run in
// real time for it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>
#include <string>

#include "PvcamFixture.h"

namespace zyra::test {
namespace {

using ZyrashRoperPVCAM = PvcamFixture;

TEST_F(ZyrashRoperPVCAM, EveryPvcamCameraIsListedAndOneRunsASequenceIntoAWave) {
    const std::string script = R"(Variable zyra, status, count, cam, frames, elapsed
String name
ZYRAOpen zyra, status
ZYRAGetCameraCount zyra, count, status
print "cameras:", count
ZYRAGetCameraName zyra, 0, name, status
print name
ZYRAGetCameraName zyra, 1, name, status
print name
ZYRAGetCameraName zyra, 2, name, status
print name
ZYRAGetCameraName zyra, 3, name, status
print name
ZYRACameraOpen zyra, "RoperScientificIncPVCAM,PVCAM-HQ2", cam, status
print "open:", status
ZYRAROISet cam, 0, 0, 15, 7, status
ZYRAExposureTimeSet cam, 0.001, status
ZYRAAcquisitionBeginSequence cam, 3, status
ZYRAAcquisitionStart cam, status
Repeat 50
    Sleep 0.01
    ZYRAAcquisitionFramesAvailable cam, frames, status
End
print "frames:", frames
ZYRAAcquisitionStop cam
ZYRAAcquisitionGetFrames cam, 3, 0, root:frames, elapsed, status
print "read:", status
SaveWave root:frames, "FILE"
ZYRAAcquisitionEnd cam
ZYRAClose zyra
)";
    std::string text = script;
    text.replace(text.find("FILE"), 4, (dir_ / "frames.ibw").generic_string());
    std::ofstream(dir_ / "pvcam.zyra") << text;
    ProgramEnvironment environment = {{"ZYRA_OPEN_WITH", (dir_ / "none").string()}};
#if !defined(_WIN32)
    environment.push_back({"ZYRA_REGISTRY", (dir_ / "registry.reg").string()});
    environment.push_back({"XDG_CONFIG_HOME", (dir_ / "appdata").string()});
#endif
    const ProgramOutcome outcome = ProgramRun(ZYRASH_PROGRAM, {(dir_ / "pvcam.zyra").string()}, "", environment, dir_);
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out,
              "cameras:\n4\nRoperScientificIncPVCAM,PVCAM-EM512\nRoperScientificIncPVCAM,PVCAM-HQ2\n"
              "RoperScientificIncPVCAM,PVCAM-ICCD\nMorvaneCorporationDemonstration\nopen:\n0\n"
              "frames:\n3\nread:\n0\n");
    // The wave's data after the file's two headers: three 16 x 8 frames,
    // each numbered in its first pixel, the pattern in the others.
    std::ifstream file(dir_ / "frames.ibw", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    constexpr size_t kData = 64 + 320;
    ASSERT_GE(bytes.size(), kData + 3 * 16 * 8 * 2);
    for (uint32_t frame = 0; frame < 3; ++frame) {
        for (uint32_t y = 0; y < 8; ++y) {
            for (uint32_t x = 0; x < 16; ++x) {
                uint16_t pixel = 0;
                std::memcpy(&pixel, bytes.data() + kData + ((frame * 8 + y) * 16 + x) * 2, 2);
                ASSERT_EQ(pixel, Pattern(frame + 1, x, y)) << frame << " " << x << " " << y;
            }
        }
    }
}

}  // namespace
}  // namespace zyra::test
