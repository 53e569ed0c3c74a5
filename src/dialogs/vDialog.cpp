/*
 * Runs a dialog from a template and routes its window events to a derived class's behaviour. Run
 * hands a Procedure to platform::DialogRun; creation calls Initialize, each later command calls
 * Command, and after either one Validate decides through OkUpdate whether OK is enabled, unless
 * the command closed the dialog. The control helpers share window_, which is set on creation and
 * cleared on closing; without it they answer an error, false or 0 instead of touching a window.
 * Combo positions are 1-based here and 0-based in the platform window.
 */
#include "dialogs/vDialog.h"

#include <cstdarg>
#include <cwchar>
#include <cwctype>

#include "camera/SettingTags.h"
#include "dialogs/ResourceContext.h"
#include "platform/DialogWindow.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

namespace zyra::kelpfin {

using platform::DialogError;
using platform::DialogErrorNumber;

// The one window procedure of all dialogs. The dialog is attached from the
// window's creation until the command that closes it; a command that comes
// later finds none and is ignored.
class vDialog::Procedure final : public platform::DialogEvents {
public:
    explicit Procedure(vDialog& dialog) : owner_(dialog) {}

    void DialogCreated(platform::DialogWindow& window) override {
        // Attached before Initialize runs, so the control helpers work inside it and a command
        // arriving meanwhile is dispatched.
        dialog_ = &owner_;
        owner_.window_ = &window;
        // The window system has given the focus to the first control that takes it.
        Guarded(window, [&] {
            owner_.Initialize();
            // Gives OK its first state from the values Initialize filled in, before any command
            // has come.
            owner_.OkUpdate();
        });
    }

    void DialogCommand(platform::DialogWindow& window, int control) override {
        if (dialog_ == nullptr) return;
        Guarded(window, [&] {
            bool close = false;
            dialog_->Command(control, &close);
            if (close) {
                // The order matters: the closing control is stored through dialog_, which Detach
                // then clears, and End comes last so that a command it might trigger finds no
                // dialog.
                dialog_->closingControl_ = control;
                Detach();
                window.End(control);
            } else {
                dialog_->OkUpdate();
            }
        });
    }

private:
    // Harmless when repeated: if End throws after a closing command, Guarded detaches again and
    // finds dialog_ already null.
    void Detach() {
        if (dialog_ != nullptr) dialog_->window_ = nullptr;
        dialog_ = nullptr;
    }

    // Whatever escapes a dialog's behaviour leaves no dialog behind it.
    template <typename Behaviour>
    void Guarded(platform::DialogWindow& window, Behaviour behaviour) {
        try {
            behaviour();
        } catch (...) {
            Detach();
            window.End(kControlCancel);
            throw;
        }
    }

    vDialog& owner_;
    // Null before creation and after closing, while owner_ stays bound for the Procedure's whole
    // life.
    vDialog* dialog_ = nullptr;
};

vDialog::vDialog(uint32_t templateId, const ResourceContext& resources)
    : templateId_(templateId), resources_(resources) {}

vDialog::~vDialog() = default;

uint32_t vDialog::Run(int* closingControl) {
    const platform::DialogTemplate* dialogTemplate = resources_.TemplateLoad(templateId_);
    if (dialogTemplate == nullptr) {
        const uint32_t error = platform::LastErrorGet();
        // Zero means success to the caller, so a missing template with no system error recorded
        // still gets a nonzero number.
        return error != 0 ? error : DialogErrorNumber(DialogError::NoTemplate);
    }
    closingControl_ = 0;
    Procedure procedure(*this);
    intptr_t result = 0;
    const uint32_t error = platform::DialogRun(*dialogTemplate, resources_.OwnerWindow(), procedure, &result);
    // Also covers a dialog that ended without a closing command; the pointer must not outlive the
    // window.
    window_ = nullptr;
    if (error != 0) return error;
    if (closingControl != nullptr) *closingControl = static_cast<int>(result);
    return 0;
}

void vDialog::Initialize() {}

// Without an override, any control closes the dialog; an override leaves close false to keep it
// open.
Status vDialog::Command(int, bool* close) {
    *close = true;
    return STATUS_NO_ERROR;
}

bool vDialog::Validate() { return true; }

// Validate runs on creation and again after every command that does not close, so an override must
// tolerate being repeated.
void vDialog::OkUpdate() { EnableSet(kControlOk, Validate()); }

// --- Number parsing -------------------------------------------------------------------------

Status vDialog::Show(const wchar_t* what, int* canceled, wchar_t* detail, size_t capacity) {
    *canceled = 1;
    platform::CopyWide(detail, capacity, L"");
    // Run writes this only on success.
    int closing = kControlCancel;
    if (const uint32_t error = Run(&closing); error != 0) {
        // Not shown is neither confirmed nor a success: the caller learns why.
        wchar_t reason[kTextCapacity];
        platform::DialogErrorText(error, reason, kTextCapacity);
        platform::FormatWide(detail, capacity, L"The %s cannot be shown: %s", what, reason);
        return STATUS_INTERNAL_ERROR;
    }
    *canceled = closing == kControlCancel ? 1 : 0;
    return STATUS_NO_ERROR;
}

// Always answers false, so a validation can store its message and refuse in one return statement.
bool vDialog::Problem(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    platform::FormatWideV(message_, kMessageCapacity, format, args);
    va_end(args);
    return false;
}

bool vDialog::ParseInteger(const wchar_t* text, int* value) { return TagValue::ParseInteger(text, value); }

bool vDialog::ParseReal(const wchar_t* text, double* value) {
    // No field can take "nan" or "inf": a NaN would pass every range check.
    return TagValue::ParseReal(text, value, TagValue::Rest::Nothing, TagValue::Reals::InRange);
}

// --- Control helpers --------------------------------------------------------------------------

namespace {

uint32_t NoWindow() { return DialogErrorNumber(DialogError::NoControl); }

// As the system compares combo-box entries: case does not count.
bool SameIgnoringCase(const wchar_t* a, const wchar_t* b) {
    for (; *a && *b; ++a, ++b) {
        if (std::towlower(static_cast<wint_t>(*a)) != std::towlower(static_cast<wint_t>(*b))) return false;
    }
    // Equal only if both texts ended together: "Gain" against "Gain 2" stops with a terminator
    // facing a space and differs.
    return *a == *b;
}

}  // namespace

uint32_t vDialog::CheckSet(int control, bool checked) {
    return window_ ? window_->CheckSet(control, checked) : NoWindow();
}

bool vDialog::CheckGet(int control) { return window_ != nullptr && window_->Checked(control); }

// With first 6, last 7 and selected 7, control 6 is cleared and 7 checked. A selection outside the
// range changes nothing; an error midway leaves the earlier controls already set.
uint32_t vDialog::RadioSelect(int first, int last, int selected) {
    if (window_ == nullptr) return NoWindow();
    if (selected < first || selected > last) return DialogErrorNumber(DialogError::NoControl);
    for (int control = first; control <= last; ++control) {
        if (const uint32_t error = window_->CheckSet(control, control == selected); error != 0) return error;
    }
    return 0;
}

uint32_t vDialog::EnableSet(int control, bool enabled) {
    return window_ ? window_->EnableSet(control, enabled) : NoWindow();
}

uint32_t vDialog::TextGet(int control, wchar_t* buffer, size_t capacity) {
    // No read exceeds kTextCapacity, however large the caller's buffer is.
    if (capacity > kTextCapacity) capacity = kTextCapacity;
    if (window_ == nullptr) {
        platform::CopyWide(buffer, capacity, L"");
        return NoWindow();
    }
    return window_->TextGet(control, buffer, capacity);
}

uint32_t vDialog::TextSet(int control, const wchar_t* text) {
    return window_ ? window_->TextSet(control, text) : NoWindow();
}

// False covers both a failed read and text that is no integer; the caller cannot tell them apart.
bool vDialog::IntegerGet(int control, int* value) {
    wchar_t text[kTextCapacity];
    return TextGet(control, text, kTextCapacity) == 0 && ParseInteger(text, value);
}

bool vDialog::RealGet(int control, double* value) {
    wchar_t text[kTextCapacity];
    return TextGet(control, text, kTextCapacity) == 0 && ParseReal(text, value);
}

uint32_t vDialog::FocusSet(int control) { return window_ ? window_->FocusSet(control) : NoWindow(); }

uint32_t vDialog::ComboReset(int control) { return window_ ? window_->ComboReset(control) : NoWindow(); }

uint32_t vDialog::ComboAdd(int control, const wchar_t* text) {
    if (window_ == nullptr) return NoWindow();
    char narrow[kTextCapacity * 4];
    platform::WideToAnsi(narrow, sizeof narrow, text);
    const int answer = window_->ComboAdd(control, narrow);
    if (answer == -1) return NoWindow();
    if (answer == -2) {
        // Read straight after the failed add, before another call can replace the error; a
        // recorded 0 becomes NoWindow so the failure is not taken for success.
        const uint32_t error = platform::LastErrorGet();
        return error != 0 ? error : NoWindow();
    }
    return 0;
}

// Answers the position of the first match, index 2 giving 3, and 0 when there is none. Entries
// that cannot be read are skipped but still count in the position.
int vDialog::ComboFind(int control, const wchar_t* text) {
    if (window_ == nullptr || text == nullptr) return 0;
    const int count = window_->ComboCount(control);
    for (int index = 0; index < count; ++index) {
        char entry[kTextCapacity * 4];
        if (window_->ComboEntry(control, index, entry, sizeof entry) != 0) continue;
        wchar_t wide[kTextCapacity];
        platform::AnsiToWide(wide, kTextCapacity, entry);
        if (SameIgnoringCase(wide, text)) return index + 1;
    }
    return 0;
}

int vDialog::ComboSelectionGet(int control) {
    if (window_ == nullptr) return 0;
    const int index = window_->ComboSelection(control);
    return index < 0 ? 0 : index + 1;
}

// Inverse of ComboSelectionGet: position 3 selects index 2, which reads back as 3. Position 0,
// ComboFind's answer for no match, is passed on as index -1.
uint32_t vDialog::ComboSelectionSet(int control, int position) {
    return window_ ? window_->ComboSelect(control, position - 1) : NoWindow();
}

}  // namespace zyra::kelpfin
