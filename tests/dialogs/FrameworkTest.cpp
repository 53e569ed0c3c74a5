// The dialog framework and the scripted window system under it.
#include <cmath>
#include <string>

#include "DialogFixture.h"
#include "dialogs/ResourceContext.h"
#include "dialogs/ResourceIds.h"
#include "dialogs/vDialog.h"

namespace zyra::test {
namespace {

using kelpfin::DialogBase;
using kelpfin::ResourceContext;
using kelpfin::vDialog;

// A dialog over the selector's template whose input is acceptable while a
// flag that the Details button changes is set, and that fills its list with
// the helpers.
class ProbeDialog : public vDialog {
public:
    explicit ProbeDialog(const ResourceContext& resources) : vDialog(IDD_CAMERA, resources) {}

    bool acceptable = true;
    // All four start at -1 because 0 is a real answer here: it stands for an entry not found or
    // nothing selected.
    int selected = -1, foundB = -1, foundC = -1, afterClear = -1;
    uint32_t missing = 0;

protected:
    // Runs inside Run, so the results of the helpers go into members that the test reads once the
    // dialog has closed. It leaves two entries with Beta selected, and the scripts in the tests
    // below depend on that state.
    void Initialize() override {
        ComboAdd(IDC_CAMERA_LIST, L"alpha");
        ComboAdd(IDC_CAMERA_LIST, L"Beta");
        // Positions count from one, so 2 selects Beta.
        ComboSelectionSet(IDC_CAMERA_LIST, 2);
        selected = ComboSelectionGet(IDC_CAMERA_LIST);
        foundB = ComboFind(IDC_CAMERA_LIST, L"beta");
        foundC = ComboFind(IDC_CAMERA_LIST, L"gamma");
        // The dialog has no control 99, so this call must give an error number rather than 0.
        missing = TextSet(99, L"x");
    }
    // Details and the list leave close untouched, which keeps the dialog open; any other control
    // ends it, and Run then reports that control.
    Status Command(int control, bool* close) override {
        if (control == IDC_CAMERA_DETAILS) {
            acceptable = !acceptable;
        } else if (control == IDC_CAMERA_LIST) {
            // A select line in the answers arrives here as the list's command. Position 0 clears
            // the choice the user has just made, and the read after it must give 0.
            ComboSelectionSet(IDC_CAMERA_LIST, 0);
            afterClear = ComboSelectionGet(IDC_CAMERA_LIST);
        } else {
            *close = true;
        }
        return STATUS_NO_ERROR;
    }
    // OK is enabled or disabled by this result after each command, so flipping the flag in Command
    // is enough to change the button.
    bool Validate() override { return acceptable; }
};

class Framework : public DialogFixture {
protected:
    ResourceContext resources_{nullptr};
};

TEST_F(Framework, NumbersUseTheWholeTextAndStayInRange) {
    struct Case {
        const wchar_t* text;
        bool integer;
        bool real;
        double value;
    };
    // The parsers differ where a text is a number but no int: 99999999999 exceeds a 32-bit int yet
    // fits a double. 1e400 overflows a double and 1e-400 underflows it, and both are refused, as
    // are nan and the infinities. The trailing blank in "12 " is refused because the whole text
    // must be the number.
    const Case cases[] = {
        {L"12", true, true, 12},        {L"-3", true, true, -3},          {L"0.25", false, true, 0.25},
        {L"1e-3", false, true, 0.001},  {L"", false, false, 0},           {L"12 ", false, false, 0},
        {L"12a", false, false, 0},      {L"a", false, false, 0},          {L"99999999999", false, true, 99999999999.0},
        {L"1e400", false, false, 0},    {L"1e-400", false, false, 0},     {L"nan", false, false, 0},
        {L"inf", false, false, 0},      {L"-infinity", false, false, 0},
    };
    for (const Case& c : cases) {
        // No case has the value 7, so a 7 left after the call proves that nothing was written.
        int integer = 7;
        double real = 7;
        EXPECT_EQ(vDialog::ParseInteger(c.text, &integer), c.integer) << Narrow(c.text);
        EXPECT_EQ(vDialog::ParseReal(c.text, &real), c.real) << Narrow(c.text);
        EXPECT_EQ(integer, c.integer ? static_cast<int>(c.value) : 7) << "a refused text leaves the value";
        EXPECT_DOUBLE_EQ(real, c.real ? c.value : 7);
    }
}

TEST_F(Framework, ComboPositionsCountFromOneAndOkFollowsEveryCommand) {
    // Control 3 is Details and 4 is the list. The flag starts true, so OK (1) is enabled; the
    // first click on 3 makes it false and OK is disabled, the second restores it. The select runs
    // the clearing branch of Command, and 2 closes the dialog as Cancel.
    Answer(
        "dialog 524\n"
        "expect 1 enabled\n"
        "click 3\n"
        "expect 1 disabled\n"
        "click 3\n"
        "select 4 1\n"
        "click 2\n");
    ProbeDialog dialog(resources_);
    int closing = 0;
    // Run returns 0 for a dialog that was shown, even a cancelled one; which control closed it
    // comes back through the argument.
    ASSERT_EQ(dialog.Run(&closing), 0u) << Narrow(Problem());
    EXPECT_EQ(Problem(), L"");
    EXPECT_EQ(closing, IDCANCEL);
    EXPECT_EQ(dialog.selected, 2);
    EXPECT_EQ(dialog.foundB, 2) << "the search ignores case, as the system's does";
    EXPECT_EQ(dialog.foundC, 0);
    EXPECT_EQ(dialog.afterClear, 0) << "position 0 selects nothing";
    EXPECT_NE(dialog.missing, 0u);
    const DialogView& created = Created();
    EXPECT_EQ(created[IDC_CAMERA_LIST].entries, (std::vector<std::string>{"alpha", "Beta"}));
    // The view counts from zero, so 1 is Beta. The list's command cleared the selection later, so
    // this view holds the dialog as Initialize left it.
    EXPECT_EQ(created[IDC_CAMERA_LIST].selection, 1);
}

TEST_F(Framework, AnyCommandClosesTheBaseDialogAndNamesItsControl) {
    for (int control : {IDOK, IDCANCEL, IDC_CAMERA_DETAILS}) {
        // A block may leave out its dialog line; it then serves whichever dialog is shown.
        Answer("click " + std::to_string(control) + "\n");
        DialogBase dialog(IDD_CAMERA, resources_);
        int closing = 0;
        ASSERT_EQ(dialog.Run(&closing), 0u);
        EXPECT_EQ(closing, control);
    }
    // Escape gives Cancel's command.
    Answer("escape\n");
    DialogBase dialog(IDD_CAMERA, resources_);
    int closing = 0;
    ASSERT_EQ(dialog.Run(&closing), 0u);
    EXPECT_EQ(closing, IDCANCEL);
    EXPECT_EQ(Problem(), L"");
}

TEST_F(Framework, DialogsThatCannotBeShownAnswerTheSystemError) {
    DialogBase missing(4711, resources_);
    // No control has the number -5, so finding it again shows that a failed Run does not write the
    // closing control.
    int closing = -5;
    EXPECT_EQ(missing.Run(&closing), platform::DialogErrorNumber(platform::DialogError::NoTemplate));
    EXPECT_EQ(closing, -5);

    // Answers with no block left: nothing to answer this dialog with.
    Answer("");
    DialogBase dialog(IDD_CAMERA, resources_);
    const uint32_t error = dialog.Run(&closing);
    EXPECT_EQ(error, platform::DialogErrorNumber(platform::DialogError::NoAnswers));
    wchar_t text[512];
    platform::DialogErrorText(error, text, 512);
    EXPECT_NE(std::wstring(text).find(L"no block left for dialog 524 \"Camera\""), std::wstring::npos)
        << Narrow(text);

    // Answers for another dialog are not used for this one.
    Answer("dialog 508\nclick 1\n");
    // The same object can be run again after a failure. The error number equals that of the empty
    // answers above, so only the problem text tells the two apart.
    EXPECT_EQ(dialog.Run(&closing), platform::DialogErrorNumber(platform::DialogError::NoAnswers));
    EXPECT_NE(Problem().find(L"are for dialog 508, not for dialog 524"), std::wstring::npos) << Narrow(Problem());
}

// What a user could not do is refused, reported, and the dialog is cancelled.
TEST_F(Framework, ActionsAUserCannotTakeCancelTheDialog) {
    struct Case {
        const char* script;
        const wchar_t* problem;
    };
    const Case cases[] = {
        {"click 3\nclick 1\n", L"line 2 (click 1): the control is disabled"},
        {"click 9\n", L"line 1 (click 9): the dialog has no such control"},
        {"set 4 \"x\"\n", L"line 1 (set 4 \"x\"): a user cannot do that with this kind of control"},
        {"select 4 3\n", L"line 1 (select 4 3): the list has no such entry"},
        {"expect 1 disabled\n", L"line 1 (expect 1 disabled): it is enabled"},
        {"expect 4 \"alpha\"\n", L"line 1 (expect 4 \"alpha\"): it reads \"Beta\""},
        {"select 4 1\n", L"end with the dialog still open"},
    };
    for (const Case& c : cases) {
        Answer(c.script);
        ProbeDialog dialog(resources_);
        int closing = 0;
        // A refused action is no error of Run: it returns 0 and IDCANCEL, just as when a user
        // cancels. Only the problem text and the message box show the difference.
        ASSERT_EQ(dialog.Run(&closing), 0u) << c.script;
        EXPECT_EQ(closing, IDCANCEL) << c.script;
        EXPECT_NE(Problem().find(c.problem), std::wstring::npos) << c.script << Narrow(Problem());
        // One box is expected in every round, so boxes from earlier rounds must not remain. The
        // check is an ASSERT because the next line reads entry 0.
        ASSERT_EQ(boxes_.size(), 1u) << c.script;
        EXPECT_NE(boxes_[0].find(L"the dialog was cancelled"), std::wstring::npos);
    }
}

TEST_F(Framework, AnswersThatDoNotParseSayWhereAndAnswerNothing) {
    // These faults are found while reading, before any dialog exists. Entry 0 is refused here
    // since entries count from 1, whereas an entry past the end shows only once the list is known.
    const std::pair<const char*, const char*> cases[] = {
        {"click 1\nset 12 \"open\n", "line 2: the quotation is not closed"},
        {"press 1\n", "line 1: unknown action press"},
        {"select 14 0\n", "line 1: select needs a combo box and an entry from 1"},
        {"dialog Image\n", "line 1: a template identifier is a number"},
        {"expect 1 grey\n", "line 1: expect knows the states"},
    };
    for (const auto& [script, problem] : cases) {
        EXPECT_FALSE(platform::DialogScriptSet(script));
        EXPECT_NE(Narrow(Problem()).find(problem), std::string::npos) << script << Narrow(Problem());
        EXPECT_EQ(platform::DialogScriptBlocksLeft(), 0u);
    }
    // Comments, blank lines, escapes and the blocks of two dialogs.
    ASSERT_TRUE(platform::DialogScriptSet("# first\n\ndialog 524\n  // nothing\nclick 1\ndialog\nescape\n"));
    // A dialog line without a number also starts a block, so there are two here; comments,
    // indented or not, and blank lines add none.
    EXPECT_EQ(platform::DialogScriptBlocksLeft(), 2u);
}

}  // namespace
}  // namespace zyra::test
