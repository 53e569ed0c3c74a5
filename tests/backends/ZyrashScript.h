#pragma once
// A zyrash script run as a user runs it, against the registry of a family's
// test sandbox: its output, or the failure with what the program printed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestSystem.h"

namespace zyra::test {

inline std::string ZyrashRun(const std::filesystem::path& folder, const std::string& script) {
    std::ofstream(folder / "script.zyra") << script;
    ProgramEnvironment environment = {{"ZYRA_OPEN_WITH", (folder / "none").string()}};
#if !defined(_WIN32)
    environment.push_back({"ZYRA_REGISTRY", (folder / "registry.reg").string()});
    environment.push_back({"XDG_CONFIG_HOME", (folder / "appdata").string()});
#endif
    const ProgramOutcome outcome = ProgramRun(ZYRASH_PROGRAM, {(folder / "script.zyra").string()}, "", environment, folder);
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    return outcome.out;
}

// Lists the catalogue, opens its first camera, runs a sequence of three
// frames at a small exposure into root:frames and describes the wave.
inline constexpr const char* kFirstCameraSequence = R"(Variable zyra, status, count, cam, frames, elapsed
String name
ZYRAOpen zyra, status
ZYRAGetCameraCount zyra, count, status
ZYRAGetCameraName zyra, 0, name, status
print "cameras:", count, name
ZYRACameraOpen zyra, name, cam, status
print "open:", status
ZYRAExposureTimeSet cam, 0.01, status
ZYRAAcquisitionBeginSequence cam, 3, status
ZYRAAcquisitionStart cam, status
Repeat 40
    ZYRAAcquisitionFramesAvailable cam, frames, status
    Sleep 0.02
End
print "frames:", frames
ZYRAAcquisitionStop cam
ZYRAAcquisitionGetFrames cam, 3, 0, root:frames, elapsed, status
print "read:", status
WaveInfo root:frames
ZYRAAcquisitionEnd cam
ZYRAClose zyra
)";

}  // namespace zyra::test
