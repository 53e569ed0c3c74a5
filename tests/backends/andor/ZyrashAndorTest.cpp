// The Andor family as a user of the host reaches it: a zyrash script over the
// module, with the registry naming the simulated SDK.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "AndorFixture.h"
#if !defined(_WIN32)
#include "TmuxTerminal.h"
#endif

namespace zyra::test {
namespace {

using ZyrashAndor = AndorFixture;

TEST_F(ZyrashAndor, TheCatalogueListsAndorBesideTheDemonstrationAndItsCameraOpens) {
    // The camera is opened by the name the catalogue returned, not by a literal, so the script
    // also shows that a listed name is accepted as it stands.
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
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before the program starts. The other files written this way rely on the same.
    std::ofstream(dir_ / "andor.zyra") << script;
    ProgramEnvironment environment = {{"ZYRA_OPEN_WITH", (dir_ / "none").string()}};
#if !defined(_WIN32)
    // Off Windows the registry is a file, so the child process has to be told where the fixture's
    // copy lies.
    environment.push_back({"ZYRA_REGISTRY", (dir_ / "registry.reg").string()});
    environment.push_back({"XDG_CONFIG_HOME", (dir_ / "appdata").string()});
#endif
    const ProgramOutcome outcome =
        ProgramRun(ZYRASH_PROGRAM, {(dir_ / "andor.zyra").string()}, "", environment, dir_);
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    const std::string text = outcome.out;
    // Each printed item takes a line of its own. The count is 2, with Andor at index 0 and the
    // demonstration camera at index 1; both statuses are 0.
    EXPECT_EQ(text,
              "cameras:\n2\nAndorTechnology\nMorvaneCorporationDemonstration\nopen:\n0\nexposure:\n0\n");
}

// The environment of a zyrash of the test's own: the fixture's registry and
// folders, no document handler.
ProgramEnvironment ZyrashEnvironment(const std::filesystem::path& dir) {
    // ZYRA_DIALOGS and TMUX are listed without a value, which is not the same as an empty text. A
    // test that wants answers from a file names it with --dialogs.
    ProgramEnvironment environment = {{"ZYRA_OPEN_WITH", (dir / "none").string()},
                                      {"ZYRA_DIALOGS", std::nullopt},
                                      {"TMUX", std::nullopt}};
#if !defined(_WIN32)
    environment.push_back({"ZYRA_REGISTRY", (dir / "registry.reg").string()});
    environment.push_back({"XDG_CONFIG_HOME", (dir / "appdata").string()});
#endif
    return environment;
}

// The Andor settings dialog answered from a file: what acts at once outlives
// Cancel, OK applies, and a refused entry holds OK back.
TEST_F(ZyrashAndor, TheAndorDialogIsAnsweredFromAFile) {
    // Each "dialog 514" block answers one ZYRADialogCamera call, in order, so the three blocks and
    // the three calls in the script must stay in step. Button 2 cancels and button 1 is OK. In the
    // second block the count 0 brings up the error text and disables OK until 2 is entered.
    std::ofstream(dir_ / "answers.txt", std::ios::binary) << R"(dialog 514
select 4 2
click 6
select 16 2
click 2
dialog 514
set 18 "0"
expect 25 "Accumulation count should be greater than zero."
expect 1 disabled
set 18 "2"
set 19 "0.5"
set 20 "2"
click 1
dialog 514
select 21 2
set 22 "100"
set 23 "199"
click 1
)";
    // All three dialogs act on the same open camera, so each starts from what the one before left.
    // The speed is set to 2 first, to show whether the cancelled dialog touches it.
    std::ofstream(dir_ / "andor.zyra", std::ios::binary) << R"(Variable zyra, status, cam, canceled
String text
ZYRAOpen zyra, status
ZYRACameraOpen zyra, "AndorTechnology", cam, status
ZYRASettingSet cam, "AndorHorizontalSpeedCurrent", "2", status
ZYRADialogCamera cam, canceled, status
print "cancel:", canceled, status
ZYRASettingGet cam, "AndorADChannelCurrent", text, status
print "channel", text
ZYRASettingGet cam, "AndorHorizontalSpeedCurrent", text, status
print "speed", text
ZYRASettingGet cam, "AndorAmplifierCurrent", text, status
print "amplifier", text
ZYRASettingGet cam, "AndorFanModeCurrent", text, status
print "fan", text
ZYRADialogCamera cam, canceled, status
print "ok:", canceled, status
ZYRASettingGet cam, "AndorAccumulationCount", text, status
print "accumulations", text
ZYRASettingGet cam, "AndorAccumulatedCycleTime", text, status
print "accumulated", text
ZYRASettingGet cam, "AndorKineticCycleTime", text, status
print "kinetic", text
ZYRASettingGet cam, "AndorReadoutMode", text, status
print "mode", text
ZYRADialogCamera cam, canceled, status
print "track:", canceled, status
ZYRASettingGet cam, "AndorReadoutMode", text, status
print "mode", text
ZYRASettingGet cam, "AndorTrack", text, status
print "track", text
ZYRAClose zyra
)";
    const ProgramOutcome outcome =
        ProgramRun(ZYRASH_PROGRAM, {"--dialogs", (dir_ / "answers.txt").string(), (dir_ / "andor.zyra").string()}, "",
                   ZyrashEnvironment(dir_), dir_);
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    // After Cancel the amplifier and the fan mode read 1 and the speed has gone from 2 to 0, so
    // those changes did not wait for OK. The second dialog's entries come back as 2, 0.500000 and
    // 2.000000. In the third, the second list entry gives mode 1, and the rows 100 and 199 are
    // stored as 101 and 200.
    EXPECT_EQ(outcome.out,
              "cancel:\n1\n0\nchannel\n0\nspeed\n0\namplifier\n1\nfan\n1\n"
              "ok:\n0\n0\naccumulations\n2\naccumulated\n0.500000\nkinetic\n2.000000\nmode\n0\n"
              "track:\n0\n0\nmode\n1\ntrack\n0:101,200\n")
        << outcome.err;
}

#if !defined(_WIN32)
// On an 80 x 24 terminal the form shows every group and every button.
TEST_F(ZyrashAndor, TheAndorDialogShowsWholeOnATerminal) {
    // The shell returns non-zero when it finds no tmux; the test is then skipped, not failed.
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    Terminal terminal(dir_ / "tmux.socket");
    ASSERT_TRUE(StartZyrash(terminal, ZYRASH_PROGRAM, ZyrashEnvironment(dir_), 80, 24));
    std::string screen;
    ASSERT_TRUE(terminal.WaitFor("zyrash>", &screen)) << screen;
    // Each line after the prompt it answers: a line typed ahead of a slow
    // open would be echoed into the prompt's line and wrap it.
    const auto prompts = [](const std::string& s) {
        size_t count = 0;
        // Searching on from at + 1 steps past the prompt just found, so each one counts once.
        for (size_t at = s.find("zyrash>"); at != std::string::npos; at = s.find("zyrash>", at + 1)) ++count;
        return count;
    };
    size_t typed = 0;
    for (const char* line : {"Variable zyra, status, cam, canceled", "ZYRAOpen zyra, status",
                             "ZYRACameraOpen zyra, \"AndorTechnology\", cam, status"}) {
        terminal.Line(line);
        ++typed;
        // With n lines typed there must be n + 1 prompts: the one each line was typed at, and a
        // new one to show that the last line is done. After the first line, for example, typed is
        // 1 and two prompts are needed.
        ASSERT_TRUE(terminal.WaitFor([&](const std::string& s) { return prompts(s) > typed; }, &screen)) << screen;
    }
    // No wait for a prompt follows, because the dialog takes over the screen until it is closed.
    terminal.Line("ZYRADialogCamera cam, canceled, status");
    // Some entries stop in the middle of a value, such as "[0.5" or "[Image", so they match only
    // the beginning of what the field shows.
    const char* shown[] = {"Andor Camera", "Acquisition", "AD channel: [1, 14 bits", "Electron multiplier gain",
                           "Horizontal", "Speed (\u00b5s/pixel): [0.100000", "Vertical", "Speed (\u00b5s/pixel): [0.5",
                           "Clock voltage:    [Normal", "Frame transfer", "Shutter", "Mode:", "TTL level high",
                           "Open/close time (ms):", "Sensor", "Temperature (\u00b0C):", "Range:", "-100.0 to 20.0",
                           "Enable baseline clamp", "Fan mode:", "Kinetic series", "Accumulation count:",
                           "Accumulation cycle time (s):", "Kinetic cycle time (s):", "Readout", "[Image",
                           "Track begin (row number):", "Track end (row number):", kOkEnabled, "<  Help  >"};
    // All the texts must be on one and the same screen; finding them one after another on
    // different screens would not show that the form fits.
    const bool whole = terminal.WaitFor(
        [&](const std::string& s) {
            for (const char* text : shown) {
                if (s.find(text) == std::string::npos) return false;
            }
            return true;
        },
        &screen);
    // Repeated on the last screen so that each missing text is reported by name before the
    // assertion below ends the test.
    for (const char* text : shown) EXPECT_NE(screen.find(text), std::string::npos) << text;
    ASSERT_TRUE(whole) << screen;
    terminal.Keys("Escape");
    // The shell's own screen is back, with the command line still on it, so the form has closed
    // and the next line goes to the prompt.
    ASSERT_TRUE(terminal.WaitFor("zyrash> ZYRADialogCamera cam, canceled, status", &screen)) << screen;
    terminal.Line("print canceled, status");
    // Escape counts as Cancel: canceled is 1, while the status stays 0 because the dialog itself
    // did not fail.
    ASSERT_TRUE(terminal.WaitFor("zyrash> print canceled, status\n1\n0\n", &screen)) << screen;
    terminal.Line("ZYRAClose zyra");
    // Ctrl-D at an empty prompt ends the input, and the shell with it.
    terminal.Keys("C-d");
}
#endif

}  // namespace
}  // namespace zyra::test
