#pragma once
// The dialog framework: a modal dialog built from one of the module's
// templates. A derived dialog fills its controls (Initialize), reacts to
// commands (Command) and judges its input (Validate); the framework shows
// the dialog, routes the window system's events to it, keeps OK (control 1)
// enabled exactly while Validate accepts the input, and tells which control
// closed the dialog.
#include <cstddef>
#include <cstdint>

#include "core/ModuleObject.h"
#include "core/Status.h"

namespace zyra::platform {
class DialogWindow;
}

namespace zyra::kelpfin {

class ResourceContext;

class vDialog : public ModuleObject {
public:
    static constexpr int kControlOk = 1;
    static constexpr int kControlCancel = 2;
    // Wide characters a control's text is read with, terminator included.
    static constexpr size_t kTextCapacity = 260;
    // Wide characters of the validation message, terminator included.
    static constexpr size_t kMessageCapacity = 260;

    vDialog(uint32_t templateId, const ResourceContext& resources);
    vDialog(const vDialog&) = delete;
    vDialog& operator=(const vDialog&) = delete;
    virtual ~vDialog();

    // Shows the dialog until a command closes it: 0 with the closing
    // control, or the system's error number when the template is missing or
    // the dialog cannot be shown.
    uint32_t Run(int* closingControl);
    // What a camera's dialog operation answers: canceled 1 when Cancel closed
    // the dialog, else 0, and 0. When the dialog cannot be shown, canceled 1
    // and 32 with "The <what> cannot be shown: <reason>" in detail.
    Status Show(const wchar_t* what, int* canceled, wchar_t* detail, size_t capacity);

    // Integer: base 10; real: a finite number. Both take only a non-empty
    // text that they consume entirely and that is in range.
    static bool ParseInteger(const wchar_t* text, int* value);
    static bool ParseReal(const wchar_t* text, double* value);

    // The problem the last Validate found, or empty.
    const wchar_t* Message() const { return message_; }

protected:
    // When the window exists: fill the controls. The base does nothing.
    virtual void Initialize();
    // A control was used; set *close to end the dialog with it. The base
    // closes on any command.
    virtual Status Command(int control, bool* close);
    // Whether the input may be confirmed. The base accepts it.
    virtual bool Validate();

    // --- Control helpers: each answers 0 or the system's error number --------------

    uint32_t CheckSet(int control, bool checked);
    // Whether a check box or radio button is checked; false without a window.
    bool CheckGet(int control);
    // Checks selected and clears the other radio buttons first..last.
    uint32_t RadioSelect(int first, int last, int selected);
    uint32_t EnableSet(int control, bool enabled);
    // Up to capacity - 1 (at most kTextCapacity - 1) characters.
    uint32_t TextGet(int control, wchar_t* buffer, size_t capacity = kTextCapacity);
    uint32_t TextSet(int control, const wchar_t* text);
    // The control's text as a number (ParseInteger, ParseReal); false when it is none.
    bool IntegerGet(int control, int* value);
    bool RealGet(int control, double* value);
    uint32_t FocusSet(int control);
    // Combo boxes count their entries from 1 here: 0 is "none".
    uint32_t ComboReset(int control);
    // Appends text, as 8-bit text in the system's code page.
    uint32_t ComboAdd(int control, const wchar_t* text);
    // The position of the entry equal to text (case ignored), or 0.
    int ComboFind(int control, const wchar_t* text);
    // The selected position, or 0 when nothing is selected.
    int ComboSelectionGet(int control);
    // Selects position; 0 selects nothing.
    uint32_t ComboSelectionSet(int control, int position);

    const ResourceContext& Resources() const { return resources_; }

    // Writes the message, formatted, and answers false: a refusing check returns it.
    bool Problem(const wchar_t* format, ...);
    wchar_t message_[kMessageCapacity] = {};

private:
    class Procedure;

    // Enables OK while Validate accepts the input.
    void OkUpdate();

    uint32_t templateId_;
    const ResourceContext& resources_;
    platform::DialogWindow* window_ = nullptr;
    int closingControl_ = 0;
};

// A dialog of the framework's plain behaviours, for dialogs that add their own.
class DialogBase : public vDialog {
public:
    using vDialog::vDialog;
};

}  // namespace zyra::kelpfin
