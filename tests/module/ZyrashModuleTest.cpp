// The module driven through the zyrash program with scripts, as a user
// drives it.
#include <cstdlib>
#include <string>
#include <vector>

#include "ModuleFixture.h"
#include "OperationList.h"

namespace module_test {
namespace {

using Outcome = zyra::test::ProgramOutcome;

// Runs the zyrash program as a separate process and judges it from outside: by its exit status,
// its two output streams, the handle trace and the settings file it leaves behind. Run is the one
// way in: it builds the environment from the sandbox, stores a given script as a file there and
// waits for the outcome. The tests go from listing and help to a full camera session, scripts that
// a host error stops, and the demonstration script. Files in the sandbox have to be read within
// the test body, because the folder is removed together with the fixture.
class ZyrashModule : public ::testing::Test {
protected:
    // The registry and the user's folders of the programs started here are
    // the system's own on Windows.
    void SetUp() override { sandbox.Export(); }
    // zyrash with its default module, in the sandbox's environment. A script
    // that stops at an error leaves its session open, as a host that quits
    // does; leak checking would count that against the module.
    Outcome Run(const std::vector<std::string>& arguments, const std::string& script = "",
                bool closesItsSessions = true) {
        zyra::test::ProgramEnvironment environment = sandbox.Environment();
        // Options already set for the address sanitizer are kept. The setting that turns leak
        // checking off comes last, so it wins over an earlier one, and with no options set the
        // string merely starts with a separator.
        if (!closesItsSessions) {
            const char* options = std::getenv("ASAN_OPTIONS");
            environment.push_back({"ASAN_OPTIONS", std::string(options ? options : "") + ":detect_leaks=0"});
        }
        // Blocks really move, so a pointer the module keeps across MoveHHi shows.
        std::vector<std::string> all = {"--move-handles"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        // The script's path follows the other arguments. Binary mode keeps the line ends as
        // written on every platform, and the temporary stream closes at the end of its statement,
        // so the file is complete before the program starts.
        if (!script.empty()) {
            const fs::path in = sandbox.directory / "script.zyra";
            std::ofstream(in, std::ios::binary) << script;
            all.push_back(in.string());
        }
        return zyra::test::ProgramRun(ZYRASH_PROGRAM, all, "", environment, sandbox.directory);
    }

    Sandbox sandbox;
};

TEST_F(ZyrashModule, ListsTheOperationsOfItsDefaultModule) {
    const Outcome outcome = Run({"--list"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Compared as a whole, so an operation added, dropped, reordered or given another parameter
    // list fails here as well as in the test that loads the module in process.
    EXPECT_EQ(outcome.out, kOperationList);
    EXPECT_EQ(outcome.err, "");
}

TEST_F(ZyrashModule, HelpGivesAnOperationsReferenceEntry) {
    const Outcome outcome = Run({"-c", "help ZYRAAcquisitionGetFrames"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // output begins. The checks on host errors below use the same form.
    EXPECT_EQ(outcome.out.rfind("ZYRAAcquisitionGetFrames camera_handle, frames, roi,", 0), 0u) << outcome.out;
#if !defined(_WIN32)
    // The reference of the source tree; a Windows build finds it only installed.
    EXPECT_NE(outcome.out.find("\nFrames. Copies frames into a wave"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("\n  7 STATUS_CAMERA_RUNNING: "), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.out.find("ZYRADialogCameraSelector"), std::string::npos) << "one entry only";
#endif
}

// One script takes a camera through its whole life. A nonzero status does not stop a script, so
// refused calls can stand between those that succeed, and each print shows the status of the call
// just before it.
TEST_F(ZyrashModule, AScriptedSession) {
    const Outcome outcome = Run({},
                                "Variable zyra, cam, status, bytes, x, y, frames, elapsed, count\n"
                                "ZYRAOpen zyra, status\n"
                                "ZYRACameraOpen zyra, \"MorvaneCorporationDemonstration\", cam, status\n"
                                "print zyra, cam, status\n"
                                "ZYRAExposureTimeSet 0, 0.5, status\n"
                                "print status\n"
                                "ZYRAGetCameraCount cam, count, status\n"
                                "print status\n"
                                "ZYRASettingSet cam, \"Tag\", \"\", status\n"
                                "print status\n"
                                "ZYRAROISet cam, 100, 0, 199, 9, status\n"
                                "ZYRAAcquisitionBeginSequence cam, 2, status\n"
                                "ZYRAExposureTimeSet cam, 0.5, status\n"
                                "print status\n"
                                "ZYRAAcquisitionGetSize cam, 0, bytes, x, y, status\n"
                                "print bytes, x, y\n"
                                "ZYRAAcquisitionStart cam, status\n"
                                "ZYRAExposureTimeSet cam, 0.5, status\n"
                                "ZYRAAcquisitionFramesAvailable cam, frames, status\n"
                                "print status, frames\n"
                                "ZYRAAcquisitionGetFrames cam, 1, 0, image, elapsed, status\n"
                                "print status\n"
                                "ZYRAAcquisitionStop cam\n"
                                "ZYRAAcquisitionStop cam\n"
                                "ZYRAAcquisitionGetFrames cam, 2, 0, root:run:image, elapsed, status\n"
                                "print status\n"
                                "ZYRAAcquisitionGetFrames cam, 0, 0, root:run:image, elapsed, status\n"
                                "print status\n"
                                "String text\n"
                                "ZYRACameraGetStatusText cam, 7, text\n"
                                "print text\n"
                                "ZYRAAcquisitionStart cam, status\n"
                                "ZYRAAcquisitionEnd cam\n"
                                "ZYRAExposureTimeSet cam, 0.5, status\n"
                                "print status\n"
                                "ZYRACameraClose cam\n"
                                "ZYRAExposureTimeSet cam, 0.5, status\n"
                                "print status\n"
                                "ZYRAClose zyra\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Every printed value has a line of its own. The region 100 to 199 by 0 to 9 includes both
    // ends, giving 100 x 10 pixels, and at two bytes each 2000 bytes.
    EXPECT_EQ(outcome.out,
              "2057\n2059\n0\n"  // the first session and camera handles
              "1001\n1000\n1002\n"
              "5\n"  // locked
              "2000\n100\n10\n"
              "0\n1\n"  // one frame, the status of the poll
              "7\n"     // a running sequence is not read
              "0\n1002\n"
              "ZYRA error: The camera is running.\n"
              "0\n"  // ended while running
              "1001\n");
    EXPECT_EQ(outcome.err, "");
    const std::string trace = sandbox.Trace();
    // Seven of the eight are the nonzero statuses printed above. The eighth is the exposure time
    // set just after the start, whose status the next poll overwrites before anything prints it.
    EXPECT_EQ(Occurrences(trace, "SetStatus"), 8u) << trace;
    // The script stops twice in a row and only the second call finds nothing to stop.
    EXPECT_EQ(Occurrences(trace, "Exiting function ZYRAAcquisitionStop (already stopped).\n"), 1u) << trace;
    EXPECT_EQ(Occurrences(trace, "Exiting function ZYRAAcquisitionEnd.\n"), 1u) << trace;
}

// Unlike a nonzero status, a host error ends the script at its line with exit status 1. The line
// numbers expected here count the two lines of the shared opening, so a line added there shifts
// them all.
TEST_F(ZyrashModule, HostErrorsEndTheScript) {
    const std::string open =
        "Variable zyra, cam, status = -1\n"
        "ZYRAOpen zyra, status\n";
    // The camera name of 300 characters is refused as a host error, so the print after it never
    // runs and the output stays empty. ZYRAClose is not reached either, hence the false for leak
    // checking.
    Outcome outcome = Run({},
                          open + "ZYRACameraOpen zyra, \"" + std::string(300, 'M') +
                              "\", cam, status\n"
                              "print status\n",
                          false);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err.rfind("line 3: ZYRACameraOpen: host error 2006", 0), 0u) << outcome.err;

    // Hosts before data folders cannot make a frame wave; before 200 the
    // module does not ask for an update.
    const std::string frames = open +
                               "ZYRACameraOpen zyra, \"Morvane\", cam, status\n"
                               "ZYRAAcquisitionBeginFocus cam, status\n"
                               "ZYRAAcquisitionStart cam, status\n"
                               "ZYRAAcquisitionGetFrames cam, 1, 0, image, elapsed, status\n";
    // 299 is the last version that fails, and 300 below reads the same frame with status 0. That
    // last script also closes its session, so leak checking stays on for it.
    for (const char* version : {"299", "150"}) {
        outcome = Run({"--host-version", version}, frames, false);
        EXPECT_EQ(outcome.status, 1) << version;
        EXPECT_EQ(outcome.err.rfind("line 6: ZYRAAcquisitionGetFrames: host error 163", 0), 0u) << outcome.err;
    }
    outcome = Run({"--host-version", "300"}, frames + "print status\nZYRAClose zyra\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "0\n");
}

TEST_F(ZyrashModule, TheDemonstrationScript) {
    const Outcome outcome = Run({ZYRA_DEMO_SCRIPT});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    // Each piece is looked for on its own, so their order is not checked. The focus piece stops
    // after the status, since the milliseconds that follow differ from run to run. The frame's
    // 60000 bytes are 200 x 150 pixels of two bytes.
    for (const char* line : {"cameras found:\n1\nthe first:\nMorvaneCorporationDemonstration\n",
                             "frame x, y, bytes:\n200\n150\n60000\n", "sequence frames read, status:\n1\n0\nframe type=80 dims=200,150\n",
                             "focus frames read, status, milliseconds since the start:\n3\n0\n",
                             "focus type=80 dims=200,150,3\n",
                             "settings saved, status:\n0\n"})
        EXPECT_NE(outcome.out.find(line), std::string::npos) << line << "\n" << outcome.out;
    EXPECT_NE(FileText(sandbox.SettingsFile()).find("<MorvaneCorporationDemonstration>"), std::string::npos);
}

}  // namespace
}  // namespace module_test
