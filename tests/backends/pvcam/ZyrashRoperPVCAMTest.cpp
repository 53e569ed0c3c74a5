// The PVCAM family as a user of the host reaches it: a zyrash script over the
// module, with the registry naming the simulated libraries, which run in
// real time for it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <string>

#include "PvcamFixture.h"

namespace zyra::test {
namespace {

using ZyrashRoperPVCAM = PvcamFixture;

// The script runs in a program of its own, so sim_ and its manual clock play no part; the results
// come back through the printed text and the saved wave file.
TEST_F(ZyrashRoperPVCAM, EveryPvcamCameraIsListedAndOneRunsASequenceIntoAWave) {
    // The loop polls 20 times with 10 ms between, some 200 ms for three exposures of 1 ms, and the
    // print after it shows the last count polled. The region's corners are inclusive, so 0, 0, 15,
    // 7 is 16 x 8 pixels.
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
Repeat 20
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
    // Replaces the first "FILE", which is the one in the SaveWave line. generic_string writes
    // forward slashes, so a Windows path puts no backslashes into the script's string literal.
    text.replace(text.find("FILE"), 4, (dir_ / "frames.ibw").generic_string());
    std::ofstream(dir_ / "pvcam.zyra") << text;
    // This test creates no "none" in its folder.
    ProgramEnvironment environment = {{"ZYRA_OPEN_WITH", (dir_ / "none").string()}};
#if !defined(_WIN32)
    // Off Windows the registry is a file in the test's folder, and the program has to be told its
    // path to find the simulated libraries.
    environment.push_back({"ZYRA_REGISTRY", (dir_ / "registry.reg").string()});
    environment.push_back({"XDG_CONFIG_HOME", (dir_ / "appdata").string()});
#endif
    const ProgramOutcome outcome = ProgramRun(ZYRASH_PROGRAM, {(dir_ / "pvcam.zyra").string()}, "", environment, dir_);
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    // Each printed item takes a line of its own, so a label and its value are two lines. The count
    // of 4 is three PVCAM cameras and the demonstration camera after them.
    EXPECT_EQ(outcome.out,
              "cameras:\n4\nRoperScientificIncPVCAM,PVCAM-EM512\nRoperScientificIncPVCAM,PVCAM-HQ2\n"
              "RoperScientificIncPVCAM,PVCAM-ICCD\nMorvaneCorporationDemonstration\nopen:\n0\n"
              "frames:\n3\nread:\n0\n");
    // The wave's data after the file's two headers: three 16 x 8 frames,
    // each numbered in its first pixel, the pattern in the others.
    std::ifstream file(dir_ / "frames.ibw", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. The stream is
    // binary because text mode on Windows would alter line end bytes within the pixels.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    constexpr size_t kData = 64 + 320;
    // Three frames of 256 bytes after 384 bytes of headers: at least 1152 bytes, with room allowed
    // for whatever follows the data.
    ASSERT_GE(bytes.size(), kData + 3 * 16 * 8 * 2);
    for (uint32_t frame = 0; frame < 3; ++frame) {
        for (uint32_t y = 0; y < 8; ++y) {
            for (uint32_t x = 0; x < 16; ++x) {
                uint16_t pixel = 0;
                // Frames lie one after the other, row by row. Frame 1, row 2, column 3 is pixel (1
                // * 8 + 2) * 16 + 3 = 163, which is byte 326 of the data. memcpy reads it without
                // asking for an aligned address.
                std::memcpy(&pixel, bytes.data() + kData + ((frame * 8 + y) * 16 + x) * 2, 2);
                // The simulator numbers frames from 1, the loop from 0. Pixel (3, 2) of the first
                // frame is 7 * 1 + 3 + 3 * 2 = 16.
                ASSERT_EQ(pixel, Pattern(frame + 1, x, y)) << frame << " " << x << " " << y;
            }
        }
    }
}

#if !defined(_WIN32)
// Ten 50-row windows from the top of the sensor, where "PVCAM.ini" in the
// folder ZYRA_WINDOWS_DIR names allows kinetics: one exposure, ten frames.
TEST_F(ZyrashRoperPVCAM, AKineticsSequenceLandsInAWaveFrameByFrame) {
    // A second folder beside the fixture's "windows"; the environment below names this one, so the
    // program reads the file written here.
    std::filesystem::create_directory(dir_ / "system");
    std::ofstream(dir_ / "system" / "PVCAM.ini") << "[Camera_1]\nName=PVCAM-EM512\nType=1\n";
    // Rows 0 to 49 make a window of 50 rows, so the ten windows take up 500 rows of the sensor.
    std::string script = R"(Variable zyra, status, cam, frames, elapsed
ZYRAOpen zyra, status
ZYRACameraOpen zyra, "RoperScientificIncPVCAM,PVCAM-EM512", cam, status
ZYRAROISet cam, 0, 0, 15, 49, status
ZYRAExposureTimeSet cam, 0.001, status
ZYRAAcquisitionBeginSequence cam, 10, status
print "begin:", status
ZYRAAcquisitionStart cam, status
Repeat 20
    Sleep 0.01
    ZYRAAcquisitionFramesAvailable cam, frames, status
End
print "frames:", frames
ZYRAAcquisitionStop cam
ZYRAAcquisitionGetFrames cam, 10, 0, root:kinetics, elapsed, status
print "read:", status
SaveWave root:kinetics, "FILE"
ZYRAAcquisitionEnd cam
ZYRAClose zyra
)";
    script.replace(script.find("FILE"), 4, (dir_ / "kinetics.ibw").generic_string());
    std::ofstream(dir_ / "kinetics.zyra") << script;
    // The program gets the fixture's registry file but its own ZYRA_WINDOWS_DIR. Without that last
    // entry it would not be pointed at the "PVCAM.ini" that permits the kinetics sequence.
    const ProgramEnvironment environment = {{"ZYRA_OPEN_WITH", (dir_ / "none").string()},
                                            {"ZYRA_REGISTRY", (dir_ / "registry.reg").string()},
                                            {"XDG_CONFIG_HOME", (dir_ / "appdata").string()},
                                            {"ZYRA_WINDOWS_DIR", (dir_ / "system").string()}};
    const ProgramOutcome outcome =
        ProgramRun(ZYRASH_PROGRAM, {(dir_ / "kinetics.zyra").string()}, "", environment, dir_);
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out, "begin:\n0\nframes:\n10\nread:\n0\n");
    std::ifstream file(dir_ / "kinetics.ibw", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    constexpr size_t kData = 64 + 320;
    // Ten windows of 16 x 50 pixels at two bytes are 16000 bytes, 16384 with the headers.
    ASSERT_GE(bytes.size(), kData + 10 * 16 * 50 * 2);
    // Every window must look like a frame of its own: its number is in its first pixel and its
    // rows count from 0 again, although all ten come from one exposure. The last pixel is at byte
    // (499 * 16 + 15) * 2 = 15998 of the data.
    for (uint32_t frame = 0; frame < 10; ++frame) {
        for (uint32_t y = 0; y < 50; ++y) {
            for (uint32_t x = 0; x < 16; ++x) {
                uint16_t pixel = 0;
                std::memcpy(&pixel, bytes.data() + kData + ((frame * 50 + y) * 16 + x) * 2, 2);
                ASSERT_EQ(pixel, Pattern(frame + 1, x, y)) << frame << " " << x << " " << y;
            }
        }
    }
}
#endif

// The PVCAM dialog answered from a file: Cancel takes the port back, a
// refused entry holds OK back, and OK applies.
TEST_F(ZyrashRoperPVCAM, ThePvcamDialogIsAnsweredFromAFile) {
    // Two blocks, one for each ZYRADialogCamera call in the script, in that order. In the second,
    // "-1" in control 11 and "-10.5" in control 7 are both refused; correcting the first alone
    // must leave OK (control 1) disabled, and the click on it comes after both are corrected.
    std::ofstream(dir_ / "answers.txt", std::ios::binary) << R"(dialog 503
select 4 2
expect 5 "1MHz"
expect 6 "12"
click 2
dialog 503
set 11 "-1"
expect 1 disabled
set 7 "-10.5"
set 11 "4"
expect 1 disabled
set 7 "-10"
select 10 3
click 1
)";
    // The port is read between the two dialogs because that is where a choice surviving Cancel
    // would show: the first dialog selects another port before it is canceled, and the script must
    // still print 0.
    std::ofstream(dir_ / "pvcam.zyra", std::ios::binary) << R"(Variable zyra, status, cam, canceled, setpoint
String text
ZYRAOpen zyra, status
ZYRACameraOpen zyra, "RoperScientificIncPVCAM,PVCAM-EM512", cam, status
ZYRADialogCamera cam, canceled, status
print "cancel:", canceled, status
ZYRASettingGet cam, "RoperReadoutPort", text, status
print "port", text
ZYRADialogCamera cam, canceled, status
print "ok:", canceled, status
ZYRASettingsGet cam, text, status
print text
ZYRAClose zyra
)";
    // ZYRA_DIALOGS and TMUX are listed without a value; the answers file is named by the --dialogs
    // argument instead.
    ProgramEnvironment environment = {{"ZYRA_OPEN_WITH", (dir_ / "none").string()},
                                      {"ZYRA_DIALOGS", std::nullopt},
                                      {"TMUX", std::nullopt}};
#if !defined(_WIN32)
    environment.push_back({"ZYRA_REGISTRY", (dir_ / "registry.reg").string()});
    environment.push_back({"XDG_CONFIG_HOME", (dir_ / "appdata").string()});
#endif
    const ProgramOutcome outcome = ProgramRun(
        ZYRASH_PROGRAM, {"--dialogs", (dir_ / "answers.txt").string(), (dir_ / "pvcam.zyra").string()}, "",
        environment, dir_);
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    // A find result of 0 ties these lines to the very start of the output: canceled 1 with status
    // 0, port 0, then canceled 0 with status 0. The settings document follows and is searched
    // separately.
    EXPECT_EQ(outcome.out.find("cancel:\n1\n0\nport\n0\nok:\n0\n0\n"), 0u) << outcome.out << outcome.err;
    // These are the values left by the second dialog: "4" from control 11, "-10" from control 7,
    // and entry 3 of control 10, which is written as mode 2. The leading space makes each name
    // match whole, not as the tail of a longer one.
    for (const char* attribute : {" ClearMode=\"2\"", " ClearCycles=\"4\"", " Temperature=\"-10.0\""}) {
        EXPECT_NE(outcome.out.find(attribute), std::string::npos) << attribute << "\n" << outcome.out;
    }
}

}  // namespace
}  // namespace zyra::test
