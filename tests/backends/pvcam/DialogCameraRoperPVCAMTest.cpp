// The PVCAM settings dialog against the simulated cameras, answered through
// the scripted window system as a user would answer it.
#include <algorithm>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "PvcamFixture.h"
#include "backends/pvcam/DialogCameraRoperPVCAM.h"
#include "backends/pvcam/DialogCameraRoperPVCAMIds.h"
#include "core/GuardedBuffer.h"
#include "dialogs/ResourceIds.h"
#include "platform/DialogWindow.h"

namespace zyra::test {
namespace {

using Entries = std::vector<std::string>;

// Runs the settings dialog from a script of answers, then compares what it showed with what the
// camera and its settings document hold afterwards. A test opens a simulated camera first, because
// Show and Document both go through camera_. Show queues the script, runs the dialog to its end
// and returns 1 after Cancel or 0 after OK. Created gives the dialog as it opened, and After gives
// it as it stood behind one script line. Numbers in a script are control identifiers, with 1 for
// OK and 2 for Cancel.
class RoperDialog : public DialogFixtureOn<PvcamFixture> {
protected:
    // Shows the dialog on the open camera with these answers; the canceled flag.
    int Show(const std::string& answers) {
        Answer("dialog 503\n" + answers);
        // Starts at -1, which is neither answer, so a flag left unwritten fails each test that
        // compares the result with 0 or 1.
        int canceled = -1;
        const Status status = camera_->DialogCamera(&canceled);
        EXPECT_EQ(status, STATUS_NO_ERROR) << Text(status);
        EXPECT_EQ(Problem(), L"") << Narrow(Problem());
        return canceled;
    }
    std::wstring Document() {
        wchar_t* document = nullptr;
        EXPECT_EQ(camera_->SettingsGet(&document), STATUS_NO_ERROR);
        // The text is copied before the buffer goes back through GuardedBuffer, which the caller
        // has to do. A null document becomes an empty string, in which Holds finds no attribute.
        const std::wstring text = document != nullptr ? document : L"";
        if (document != nullptr) GuardedBuffer::Release(document);
        return text;
    }
    // Callers start the attribute with a space, so that a name cannot match the tail of a longer
    // one.
    bool Holds(const wchar_t* attribute) { return Document().find(attribute) != std::wstring::npos; }
};

TEST_F(RoperDialog, TheTemplateKeepsItsTextsAndFitsATerminal) {
    const platform::DialogTemplate* dialog = platform::DialogTemplateFind(IDD_ROPER);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->caption, L"Photometrics/Princeton Instruments Camera");
    // Converts dialog units to terminal cells, 4 units to a column and 12 to a row, plus 2 columns
    // and 3 rows. A width of 312 gives 78 + 2 = 80 and a height of 252 gives 21 + 3 = 24, both
    // just at the limit.
    EXPECT_LE(dialog->width / 4 + 2, 80);
    EXPECT_LE(dialog->height / 12 + 3, 24);
    std::vector<std::wstring> labels;
    for (unsigned i = 0; i < dialog->controlCount; ++i) labels.emplace_back(dialog->controls[i].text);
    for (const wchar_t* label : {L"Temperature (\u00b0C):", L"Range  (\u00b0C):", L"-10.0 to 30.0", L"Acquisition",
                                 L"Sensor", L"Shutter", L"Readout port:", L"Readout rate:", L"Bit depth:",
                                 L"Parallel clocking:", L"Clear mode:", L"Clear cycles:", L"Mode:",
                                 L"Open delay (ms):", L"Close delay (ms):"}) {
        EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << Narrow(label);
    }
}

TEST_F(RoperDialog, OpensWithTheCamerasValuesAndTheFocusOnOk) {
    Open("PVCAM-EM512");
    EXPECT_EQ(Show("click 2\n"), 1);
    const DialogView& view = Created();
    EXPECT_EQ(view.focus, IDOK);
    EXPECT_EQ(view[IDC_ROPER_PORT].entries, (Entries{"Multiplication gain", "Normal"}));
    EXPECT_EQ(view[IDC_ROPER_PORT].selection, 0);
    EXPECT_EQ(view[IDC_ROPER_RATE].entries, (Entries{"10MHz", "5MHz", "1MHz"}));
    EXPECT_EQ(view[IDC_ROPER_RATE].selection, 0);
    EXPECT_EQ(view[IDC_ROPER_BIT_DEPTH].text, L"16");
    EXPECT_EQ(view[IDC_ROPER_TEMPERATURE].text, L"-25");
    EXPECT_EQ(view[IDC_ROPER_TEMPERATURE_RANGE].text, L"-70 to 20");
    EXPECT_EQ(view[IDC_ROPER_CLOCKING].entries, (Entries{"Normal", "FT", "Alternate Normal", "Alternate FT"}));
    EXPECT_EQ(view[IDC_ROPER_CLOCKING].selection, 1) << "the camera's default, frame transfer";
    EXPECT_EQ(view[IDC_ROPER_CLEAR_MODE].entries.size(), 6u);
    EXPECT_EQ(view[IDC_ROPER_CLEAR_MODE].selection, 1);
    EXPECT_EQ(view[IDC_ROPER_CLEAR_CYCLES].text, L"2");
    EXPECT_EQ(view[IDC_ROPER_SHUTTER_MODE].entries,
              (Entries{"Open Pre Exposure", "Open Pre Sequence", "Open Pre Trigger", "Keep Open", "Keep Close"}));
    EXPECT_EQ(view[IDC_ROPER_SHUTTER_MODE].selection, 0);
    EXPECT_EQ(view[IDC_ROPER_OPEN_DELAY].text, L"15");
    EXPECT_EQ(view[IDC_ROPER_CLOSE_DELAY].text, L"30");
    EXPECT_TRUE(view[IDOK].enabled);
}

// A port chosen acts at once (speed entry 0, its own rates); Cancel takes
// the port back.
TEST_F(RoperDialog, AnotherPortActsAtOnceAndCancelTakesItBack) {
    Open("PVCAM-EM512");
    // Starts from speed entry 1, so that the 0 found after Cancel shows that going back to the
    // port resets the speed instead of restoring the earlier entry.
    ASSERT_EQ(Set(L"RoperSpeedEntry", L"1"), STATUS_NO_ERROR);
    // Entries in a select line count from 1: "select 4 2" takes the second port, Normal, whose
    // index in the view is 1.
    EXPECT_EQ(Show("select 4 2\nclick 2\n"), 1);
    const DialogView& chosen = After("select 4 2");
    EXPECT_EQ(chosen[IDC_ROPER_RATE].entries, (Entries{"1MHz"}));
    EXPECT_EQ(chosen[IDC_ROPER_RATE].selection, 0);
    EXPECT_EQ(chosen[IDC_ROPER_BIT_DEPTH].text, L"12");
    EXPECT_EQ(Get(L"RoperReadoutPort"), L"0");
    EXPECT_EQ(camera_->SpeedIndex(), 0) << "the port came back with speed entry 0";

    // A rate chosen switches PVCAM at once and shows its depth; OK stores it.
    EXPECT_EQ(Show("select 5 2\nexpect 6 \"16\"\nclick 1\n"), 0);
    EXPECT_EQ(camera_->SpeedIndex(), 1);
}

// Invalid input only holds OK back; valid input reaches the camera on OK.
TEST_F(RoperDialog, InvalidInputHoldsOkBackAndOkAppliesEveryField) {
    Open("PVCAM-EM512");
    // OK has to be seen disabled for a negative cycle count, a fractional temperature, one below
    // the camera's -70 limit, and a delay that is no number. Each of these fields gets a valid
    // value before the final click, since a single bad one left behind would keep OK disabled.
    EXPECT_EQ(Show("set 11 \"-1\"\nexpect 1 disabled\nset 11 \"3\"\nexpect 1 enabled\n"
                   "set 7 \"-10.5\"\nexpect 1 disabled\nset 7 \"-90\"\nexpect 1 disabled\nset 7 \"-30\"\n"
                   "set 13 \"x\"\nexpect 1 disabled\nset 13 \"20\"\nset 14 \"40\"\n"
                   "select 9 3\nselect 10 5\nselect 12 2\nclick 1\n"),
              0);
    // Clear mode and shutter mode are stored counting from 0, so entry 5 becomes 4 and entry 2
    // becomes 1. Clocking has a mapping of its own: its third entry is stored as 4.
    for (const wchar_t* attribute : {L" ClearCycles=\"3\"", L" Temperature=\"-30.0\"", L" ShutterOpenDelay=\"20\"",
                                     L" ShutterCloseDelay=\"40\"", L" ClockingMode=\"4\"", L" ClearMode=\"4\"",
                                     L" ShutterMode=\"1\""}) {
        EXPECT_TRUE(Holds(attribute)) << Narrow(attribute) << "\n" << Narrow(Document());
    }
}

// A chip whose clocking stays normal, and a setpoint that cannot be set.
TEST_F(RoperDialog, AFixedChipKeepsNormalClockingAndAFixedSetpointLeavesOkFree) {
    Open("PVCAM-HQ2");
    EXPECT_EQ(Show("expect 7 disabled\nexpect 9 disabled\nexpect 8 \"-10.0 to 30.0\"\nclick 1\n"), 0);
    const DialogView& view = Created();
    EXPECT_EQ(view[IDC_ROPER_CLOCKING].entries, (Entries{"Normal"}));
    // Nothing is selected in the disabled list, yet OK still has to store a clocking value, which
    // is 0.
    EXPECT_EQ(view[IDC_ROPER_CLOCKING].selection, -1);
    EXPECT_TRUE(Holds(L" ClockingMode=\"0\""));
}

TEST_F(RoperDialog, ARefusedSpeedQueryIsShownAndEndsTheList) {
    Open("PVCAM-ICCD");
    // Armed after Open, so the single failure meets the dialog's own first pl_set_param, the one
    // for speed entry 0, and not a call made while opening.
    ASSERT_EQ(sim_.FailNext("pl_set_param", PVC_ERROR_DEVICE, 1), 0);
    EXPECT_EQ(Show("expect 5 disabled\nclick 2\n"), 1);
    // One box, not one per speed entry: the dialog stops at the first refusal, which leaves the
    // rate list empty and disabled.
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(Narrow(boxes_[0]), "ZYRA: Cannot get speed table entry 0: The camera does not answer (function - "
                                 "pl_set_param with identification 16908801)..");
    EXPECT_EQ(Created()[IDC_ROPER_RATE].entries, Entries{});
}

TEST(RoperDialogClocking, PositionsAndValuesMatchEachOther) {
    // The loop pins the round trip for positions 1 to 4 with the flag true. The lines after it pin
    // single results: position 0 gives 0, position 2 gives 4 with the flag false, and the values 5
    // and 9 land on position 1.
    for (int position = 1; position <= 4; ++position) {
        const int value = DialogCameraRoperPVCAM::ClockingValue(true, position);
        EXPECT_EQ(DialogCameraRoperPVCAM::ClockingPosition(true, value), position);
    }
    EXPECT_EQ(DialogCameraRoperPVCAM::ClockingValue(true, 0), 0);
    EXPECT_EQ(DialogCameraRoperPVCAM::ClockingValue(false, 2), 4);
    EXPECT_EQ(DialogCameraRoperPVCAM::ClockingPosition(false, 5), 1);
    EXPECT_EQ(DialogCameraRoperPVCAM::ClockingPosition(true, 9), 1);
}

}  // namespace
}  // namespace zyra::test
