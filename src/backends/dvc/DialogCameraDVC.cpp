/*
 * Shows the DVC settings and writes the edited values back through the settings table, addressing
 * each one by name. Show builds the dialog and runs it; Initialize fills the controls and records
 * which of them hold a setting; Command keeps the check box states and, on OK, calls Apply. The
 * recorded flags link the two ends, since they decide what Validate checks and what Apply writes.
 * No setting is changed before OK.
 */
#include "backends/dvc/DialogCameraDVC.h"

#include "backends/dvc/DialogCameraDVCIds.h"
#include "camera/SettingsCamera.h"
#include "dialogs/HelpLauncher.h"
#include "dialogs/ResourceContext.h"
#include "dialogs/ResourceIds.h"
#include "platform/DialogWindow.h"
#include "platform/Text.h"

namespace zyra {

DialogCameraDVC::DialogCameraDVC(SettingsCamera& table, const kelpfin::ResourceContext& resources)
    : DialogBase(IDD_DVC, resources), table_(table) {}

Status DialogCameraDVC::Show(SettingsCamera& table, const ModuleResources* module, int* canceled, wchar_t* detail,
                             size_t capacity) {
    *canceled = 1;
    // Both outputs get their values before anything can fail, so a dialog that can't be shown
    // reports canceled with no further assignment, and detail is empty unless there is a reason to
    // give.
    platform::CopyWide(detail, capacity, L"");
    const kelpfin::ResourceContext resources(module);
    DialogCameraDVC dialog(table, resources);
    int closing = kControlCancel;
    if (const uint32_t error = dialog.Run(&closing); error != 0) {
        wchar_t reason[kTextCapacity];
        platform::DialogErrorText(error, reason, kTextCapacity);
        platform::FormatWide(detail, capacity, L"The DVC settings dialog cannot be shown: %s", reason);
        return STATUS_INTERNAL_ERROR;
    }
    if (closing == kControlCancel) return STATUS_NO_ERROR;
    *canceled = 0;
    // The status Command stored when OK ran Apply; the window's own result tells only which
    // control closed it.
    return dialog.applied_;
}

// ---------------------------------------------------------------- filling

bool DialogCameraDVC::Handle(const wchar_t* name, int* handle) {
    const bool known = table_.SettingGetHandle(name, handle) == STATUS_NO_ERROR;
    // A name the camera lacks is an expected case here, so the message the lookup may have left is
    // removed before it can be taken for a real failure.
    table_.MessageClear();
    return known;
}

void DialogCameraDVC::ChoiceFill(const wchar_t* name, int combo) {
    ComboReset(combo);
    int handle = 0, count = 0, current = 0;
    bool filled = Handle(name, &handle) && table_.SettingChoiceGetCount(handle, &count) == STATUS_NO_ERROR &&
                  count > 0;
    // Stops at the first label that can't be read or added. The position in the box is the only
    // link to the choice's index, so skipping one entry would shift all later ones.
    for (int i = 0; filled && i < count; ++i) {
        wchar_t label[kLabelCapacity + 1] = {};
        filled = table_.SettingChoiceGetLabel(handle, i, label, kLabelCapacity + 1) == STATUS_NO_ERROR &&
                 ComboAdd(combo, label) == 0;
    }
    // The box counts its entries from 1.
    filled = filled && table_.SettingChoiceGet(handle, &current) == STATUS_NO_ERROR &&
             ComboSelectionSet(combo, current + 1) == 0;
    // An incomplete list is thrown away as a whole, so the box holds either every choice with the
    // current one selected or nothing.
    if (!filled) ComboReset(combo);
    table_.MessageClear();
    EnableSet(combo, filled);
    // Indexed by control identifier, which is why the array has 13 elements for identifiers up to
    // 12. A combo box with a higher identifier needs a larger array.
    filled_[combo] = filled;
}

void DialogCameraDVC::BooleanFill(const wchar_t* name, int box, bool* state) {
    int handle = 0;
    bool value = false;
    if (!Handle(name, &handle) || table_.SettingBooleanGet(handle, &value) != STATUS_NO_ERROR) {
        table_.MessageClear();
        EnableSet(box, false);
        return;
    }
    *state = value;
    CheckSet(box, value);
}

// Returns whether the edit holds a value, which the caller keeps to decide if the field is checked
// and written. A range of 0 means there is no control for the limits, and minimum and maximum are
// then left untouched.
bool DialogCameraDVC::RealFill(const wchar_t* name, int edit, int range, double* minimum, double* maximum) {
    int handle = 0;
    double value = 0.0;
    if (!Handle(name, &handle) || table_.SettingRealGet(handle, &value) != STATUS_NO_ERROR) {
        table_.MessageClear();
        EnableSet(edit, false);
        return false;
    }
    wchar_t text[64];
    platform::FormatWide(text, 64, L"%.3f", value);
    TextSet(edit, text);
    if (range != 0 && table_.SettingRealGetLimit(handle, minimum, maximum) == STATUS_NO_ERROR) {
        platform::FormatWide(text, 64, L"%.2f ~ %.2f", *minimum, *maximum);
        TextSet(range, text);
    }
    return true;
}

void DialogCameraDVC::Initialize() {
    ChoiceFill(L"ScanRate", IDC_DVC_SCAN_RATE);
    offsetShown_ = RealFill(L"Offset", IDC_DVC_OFFSET, IDC_DVC_OFFSET_RANGE, &offsetMinimum_, &offsetMaximum_);
    BooleanFill(L"OverlappedExposure", IDC_DVC_OVERLAPPED, &overlapped_);
    ChoiceFill(L"FilterWheelPosition", IDC_DVC_FILTER_WHEEL);
    BooleanFill(L"PreamplifierEnable", IDC_DVC_PREAMP_ENABLE, &preampEnabled_);
    double unused = 0.0;
    preampShown_ = RealFill(L"PreamplifierExposure", IDC_DVC_PREAMP_EXPOSURE, 0, &unused, &unused);
    // Needs both results from the lines above, so it has to follow them. The exposure can be
    // edited only while the preamplifier box is unchecked.
    EnableSet(IDC_DVC_PREAMP_EXPOSURE, preampShown_ && !preampEnabled_);
    ChoiceFill(L"StrobeState", IDC_DVC_STROBE);
    ChoiceFill(L"IntensifierMode", IDC_DVC_INTENSIFIER_MODE);
    FocusSet(kControlOk);
}

// ---------------------------------------------------------------- commands

Status DialogCameraDVC::Command(int control, bool* close) {
    *close = false;
    switch (control) {
        case kControlOk:
            // Runs while the controls still exist, because Apply reads their text and selections.
            // The status is kept in the member for Show.
            applied_ = Apply();
            *close = true;
            return applied_;
        case kControlCancel:
            *close = true;
            return STATUS_NO_ERROR;
        case IDC_DVC_HELP: {
            kelpfin::HelpLauncher launcher(Resources());
            if (!launcher.Open(IDS_HELP_PAGE_DVC, IDS_HELP_PRODUCT)) launcher.MessageShow();
            return STATUS_NO_ERROR;
        }
        // The window system may have turned the box already: the dialog's own
        // state decides, so one click is one change wherever it comes from.
        case IDC_DVC_OVERLAPPED:
            overlapped_ = !overlapped_;
            CheckSet(IDC_DVC_OVERLAPPED, overlapped_);
            return STATUS_NO_ERROR;
        case IDC_DVC_PREAMP_ENABLE:
            preampEnabled_ = !preampEnabled_;
            CheckSet(IDC_DVC_PREAMP_ENABLE, preampEnabled_);
            // Follows the new state at once, but a setting the camera lacks stays disabled
            // whichever way the box is turned.
            EnableSet(IDC_DVC_PREAMP_EXPOSURE, preampShown_ && !preampEnabled_);
            return STATUS_NO_ERROR;
        default:
            return STATUS_NO_ERROR;
    }
}

bool DialogCameraDVC::RealOf(int edit, double* value) {
    wchar_t text[kTextCapacity];
    // The text is parsed only if it was read successfully, so the uninitialized buffer is never
    // looked at.
    return TextGet(edit, text, kTextCapacity) == 0 && ParseReal(text, value);
}

bool DialogCameraDVC::Validate() {
    double value = 0.0;
    // The limits themselves are accepted, and text that is not a number is refused. An offset that
    // was never shown can't block OK.
    if (offsetShown_ && !(RealOf(IDC_DVC_OFFSET, &value) && value >= offsetMinimum_ && value <= offsetMaximum_)) {
        return false;
    }
    // Checked only while the field is in use: with the preamplifier enabled, whatever stands in
    // the disabled edit is ignored. There is no upper limit here.
    if (preampShown_ && !preampEnabled_ && !(RealOf(IDC_DVC_PREAMP_EXPOSURE, &value) && value >= 0.0)) return false;
    return true;
}

// Undoes the shift made in ChoiceFill: choice 2 was selected as entry 3 and comes back as 3 - 1 =
// 2.
int DialogCameraDVC::ChoiceOf(int combo) { return filled_[combo] ? ComboSelectionGet(combo) - 1 : -1; }

// In order; each step's status but the last one taken is only the table's.
Status DialogCameraDVC::Apply() {
    // Remains the answer when no setting is available to write.
    Status status = STATUS_NO_ERROR;
    int handle = 0;
    double value = 0.0;
    if (filled_[IDC_DVC_SCAN_RATE] && Handle(L"ScanRate", &handle)) {
        status = table_.SettingChoiceSet(handle, ChoiceOf(IDC_DVC_SCAN_RATE));
    }
    if (offsetShown_ && Handle(L"Offset", &handle) && RealOf(IDC_DVC_OFFSET, &value)) {
        status = table_.SettingRealSet(handle, value);
    }
    if (filled_[IDC_DVC_FILTER_WHEEL] && Handle(L"FilterWheelPosition", &handle)) {
        status = table_.SettingChoiceSet(handle, ChoiceOf(IDC_DVC_FILTER_WHEEL));
    }
    if (Handle(L"OverlappedExposure", &handle)) status = table_.SettingBooleanSet(handle, overlapped_ ? 1 : 0);
    if (Handle(L"PreamplifierEnable", &handle)) status = table_.SettingBooleanSet(handle, preampEnabled_ ? 1 : 0);
    // Comes after the enable setting and only when that was switched off, the same condition under
    // which the settings document carries this attribute.
    if (!preampEnabled_ && preampShown_ && Handle(L"PreamplifierExposure", &handle) &&
        RealOf(IDC_DVC_PREAMP_EXPOSURE, &value)) {
        status = table_.SettingRealSet(handle, value);
    }
    if (filled_[IDC_DVC_STROBE] && Handle(L"StrobeState", &handle)) {
        status = table_.SettingChoiceSet(handle, ChoiceOf(IDC_DVC_STROBE));
    }
    if (filled_[IDC_DVC_INTENSIFIER_MODE] && Handle(L"IntensifierMode", &handle)) {
        status = table_.SettingChoiceSet(handle, ChoiceOf(IDC_DVC_INTENSIFIER_MODE));
    }
    return status;
}

}  // namespace zyra
