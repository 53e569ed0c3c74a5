#pragma once
// Modal dialogs built from the module's dialog templates (resources/zyra.rc).
// The window system behind them is chosen each time a dialog is shown:
//  - scripted answers, installed by a test with DialogScriptSet or named by
//    the host in the environment (ZYRA_DIALOGS=FILE, as zyrash --dialogs sets);
//  - otherwise, on Windows, the system's own modal dialog over the owner;
//    on POSIX a form on the terminal, when standard input and output are
//    one, or else none: the dialog cannot be shown.
//
// Script syntax: one block per dialog shown, each begun by a line
// `dialog [template id]`; the lines before the first such line form a block
// of their own. In a block, one action a line, as a user would act:
//   set <edit> "<text>"       replaces the edit's text
//   select <combo> <n>        chooses the n-th entry (from 1)
//   check <control>, uncheck <control>, click <control>
//   escape                    the Escape key (the dialog gets Cancel, 2)
//   expect <control> "<text>" | enabled | disabled | checked | unchecked
// Controls are named by their identifiers; "\"" and "\\" escape inside
// quotes; lines beginning with # or // are comments. An action a user could
// not take (a disabled or missing control, an entry that is not there), an
// expectation not met, or a block that ends with the dialog still open is a
// problem: it is reported (DialogProblem and a message box) and the dialog
// gets Cancel, so no half-meant input is applied.
#include <cstddef>
#include <cstdint>

namespace zyra::platform {

enum class DialogControlKind : uint8_t {
    Text,
    GroupBox,
    Edit,
    ComboBox,
    PushButton,
    DefaultButton,
    RadioButton,
    CheckBox,
};

enum DialogControlFlag : uint32_t {
    kDialogControlDisabled = 1,
    // Begins a group: radio buttons check and uncheck within their group.
    kDialogControlGroup = 2,
    // A check box that a click does not toggle by itself (CHECKBOX, not
    // AUTOCHECKBOX): the dialog sets it when told of the click.
    kDialogControlManual = 4,
    // A combo box whose text the user can type (CBS_DROPDOWN).
    kDialogControlEditable = 8,
};

// One control of a template. Positions in dialog units: a quarter of a
// character's width and an eighth of its height.
struct DialogControlTemplate {
    int id;  // -1 for labels and frames that nothing addresses
    DialogControlKind kind;
    const wchar_t* text;
    int x, y, width, height;
    uint32_t flags;
};

struct DialogTemplate {
    uint32_t id;
    const wchar_t* caption;
    int width, height;
    const DialogControlTemplate* controls;
    unsigned controlCount;
};

// The module's template with that identifier; none, with the last system
// error set, when the module has none.
const DialogTemplate* DialogTemplateFind(uint32_t id);

// The command of the Escape key and the result of a dialog the system closes
// (IDCANCEL).
constexpr int kDialogCancel = 2;

// An open dialog as the code behind it sees it. Each call answers 0 or a
// system error number (a control the template lacks, or one of the wrong
// kind). Setting a text or a state from here sends no command.
class DialogWindow {
public:
    virtual uint32_t TextSet(int control, const wchar_t* text) = 0;
    // Cut to capacity - 1 characters and terminated. A combo box answers its
    // selected entry.
    virtual uint32_t TextGet(int control, wchar_t* buffer, size_t capacity) const = 0;
    virtual uint32_t CheckSet(int control, bool checked) = 0;
    virtual bool Checked(int control) const = 0;
    virtual uint32_t EnableSet(int control, bool enabled) = 0;
    virtual bool Enabled(int control) const = 0;

    // Combo boxes hold 8-bit entries, in the order they were added; indices
    // count from 0 here.
    virtual uint32_t ComboReset(int control) = 0;
    // The new entry's index, -1 for an error or -2 when there is no room.
    virtual int ComboAdd(int control, const char* text) = 0;
    virtual int ComboCount(int control) const = 0;
    virtual uint32_t ComboEntry(int control, int index, char* buffer, size_t capacity) const = 0;
    // -1 when nothing is selected.
    virtual int ComboSelection(int control) const = 0;
    // -1 clears the selection; an index outside the entries clears it too
    // and answers an error.
    virtual uint32_t ComboSelect(int control, int index) = 0;

    virtual uint32_t FocusSet(int control) = 0;
    // The focused control's identifier; 0 when none has the focus.
    virtual int Focus() const = 0;
    // Closes the dialog once the current command returns; DialogRun answers result.
    virtual void End(intptr_t result) = 0;

protected:
    ~DialogWindow() = default;
};

// What the window system tells the code behind a dialog.
class DialogEvents {
public:
    // The window exists with the template's controls; the focus is on the
    // first control that can take it.
    virtual void DialogCreated(DialogWindow& window) = 0;
    // A control was used: a click, an edit's change, a new selection.
    // Escape sends kDialogCancel.
    virtual void DialogCommand(DialogWindow& window, int control) = 0;

protected:
    ~DialogEvents() = default;
};

// Shows the dialog modally over owner (a window handle on Windows) until it
// is ended: 0 with End's result, or the system error number when it cannot
// be shown. An exception from the events ends the dialog and leaves here.
uint32_t DialogRun(const DialogTemplate& dialogTemplate, void* owner, DialogEvents& events, intptr_t* result);

enum class DialogError {
    NoTemplate,       // the module has no such template
    NoControl,        // the template has no such control, or not of that kind
    NoUserInterface,  // POSIX: neither a terminal nor scripted answers
    NoAnswers,        // the scripted answers cannot be read, or have no block left
};
uint32_t DialogErrorNumber(DialogError error);

// The words for an error DialogRun answered: the scripted answers' problem,
// the missing user interface, or the system's text. Characters written.
size_t DialogErrorText(uint32_t error, wchar_t* buffer, size_t capacity);

// --- Scripted answers ---------------------------------------------------------------

// Installs answers in the syntax above, replacing any before; none returns to
// the environment's choice. False when the text does not parse (the problem
// says where); then no answers are installed.
bool DialogScriptSet(const char* text);
// Blocks not yet used by a dialog.
unsigned DialogScriptBlocksLeft();

// Called after the dialog is created and after each scripted action, with
// the action's line ("" after creation): a test sees what a user would.
using DialogObserver = void (*)(const DialogWindow& window, const char* action, void* context);
void DialogObserverSet(DialogObserver observer, void* context);

// The last problem of the scripted answers; "" when there was none since
// they were installed. Characters written.
size_t DialogProblem(wchar_t* buffer, size_t capacity);

}  // namespace zyra::platform
