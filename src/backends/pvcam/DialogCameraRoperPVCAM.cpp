/*
 * Fills a settings dialog from the camera, follows the user's choices and writes the fields back
 * on OK. Initialize builds the port list, then the speed list that depends on it, then the other
 * fields, and sets the flags that Validate and Apply read later. Command sends a newly chosen port
 * straight to the camera and rebuilds the speed list. Apply passes most fields on as setting tags
 * in text form; port, setpoint and shutter mode go by direct calls. List positions count from 1
 * and camera indices from 0, so the code adds or takes off one at each crossing.
 */
#include "backends/pvcam/DialogCameraRoperPVCAM.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "backends/pvcam/CameraRoperPVCAM.h"
#include "backends/pvcam/DialogCameraRoperPVCAMIds.h"
#include "backends/pvcam/DriverRoperPVCAM.h"
#include "dialogs/HelpLauncher.h"
#include "dialogs/ResourceContext.h"
#include "dialogs/ResourceIds.h"
#include "platform/DialogWindow.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

namespace zyra {
namespace {

// The order is the meaning: an entry's index is the clear-mode value, 0 for Never up to 5. A new
// or moved entry changes what Apply sends and must fit the range in ClearModeSet.
constexpr const wchar_t* kClearModes[] = {L"Never",         L"Pre Exposure",          L"Pre Sequence",
                                          L"Post Sequence", L"Pre and Post Sequence", L"Pre Exposure and Post Sequence"};
// Indexed by shutter mode in the same way: ShutterGet's number plus one is the position, and Apply
// takes the one off again.
constexpr const wchar_t* kShutterModes[] = {L"Open Pre Exposure", L"Open Pre Sequence", L"Open Pre Trigger",
                                            L"Keep Open", L"Keep Close"};

// The chips whose clocking stays normal.
bool ClockingFixed(const char* chip) {
    // A match anywhere in the name counts, so a name holding 1085 matches 085 too.
    for (const char* piece : {"061", "085", "285", "205"}) {
        if (std::strstr(chip, piece) != nullptr) return true;
    }
    return false;
}

}  // namespace

// Keeps a reference to the camera, which must outlive the dialog.
DialogCameraRoperPVCAM::DialogCameraRoperPVCAM(CameraRoperPVCAM& camera, const kelpfin::ResourceContext& resources)
    : vDialog(IDD_ROPER, resources), camera_(camera) {}

Status DialogCameraRoperPVCAM::Show(CameraRoperPVCAM& camera, int* canceled, wchar_t* detail, size_t capacity) {
    // Declared before the dialog, so it is destroyed after it and stays valid while the dialog
    // uses it.
    const kelpfin::ResourceContext resources(camera.Module());
    DialogCameraRoperPVCAM dialog(camera, resources);
    // The base is named because this class's own static Show hides the inherited one.
    return dialog.vDialog::Show(L"PVCAM settings dialog", canceled, detail, capacity);
}

int DialogCameraRoperPVCAM::ClockingValue(bool frameTransfer, int position) {
    // With frame transfer, positions 1 to 4 stand for 0, 1, 4 and 5. Without it the list has two
    // entries, and position 2 means 4. A position outside the list gives 0, the normal clocking.
    if (frameTransfer) {
        switch (position) {
            case 1: return 0;
            case 2: return 1;
            case 3: return 4;
            case 4: return 5;
            default: return 0;
        }
    }
    return position == 2 ? 4 : 0;
}

int DialogCameraRoperPVCAM::ClockingPosition(bool frameTransfer, int value) {
    // Inverse of ClockingValue for the values in the list. A value without an entry, such as 7, or
    // 1 on a camera without frame transfer, shows position 1.
    if (frameTransfer) {
        switch (value) {
            case 1: return 2;
            case 4: return 3;
            case 5: return 4;
            default: return 1;
        }
    }
    return value == 4 ? 2 : 1;
}

// ---------------------------------------------------------------- initialise

void DialogCameraRoperPVCAM::Initialize() {
    // The port comes first because the speed entries listed next belong to the camera's current
    // port.
    InitializePort();
    SpeedListBuild();
    InitializeClocking();
    InitializeClear();
    InitializeShutter();
    InitializeTemperature();
    FocusSet(kControlOk);
}

void DialogCameraRoperPVCAM::InitializePort() {
    // portAtOpen_ is what Cancel goes back to; portChosen_ follows the latest choice, so Command
    // can tell a real change from a repeated one.
    portAtOpen_ = portChosen_ = camera_.PortIndex();
    ComboReset(IDC_ROPER_PORT);
    if (!camera_.Settable(PARAM_READOUT_PORT)) {
        EnableSet(IDC_ROPER_PORT, false);
        return;
    }
    const int ports = camera_.PortCount();
    for (int i = 0; i < ports; ++i) ComboAdd(IDC_ROPER_PORT, camera_.PortName(i));
    // A remembered port beyond the list falls back to the first one, and portAtOpen_ moves with
    // it, so Cancel aims at a port that exists.
    if (portAtOpen_ < ports) {
        ComboSelectionSet(IDC_ROPER_PORT, portAtOpen_ + 1);
    } else if (ports > 0) {
        ComboSelectionSet(IDC_ROPER_PORT, 1);
        portAtOpen_ = 0;
    } else {
        EnableSet(IDC_ROPER_PORT, false);
    }
}

// Runs at opening and again after each change of port, so it starts by clearing the rates and the
// depth left from the previous port.
void DialogCameraRoperPVCAM::SpeedListBuild() {
    ComboReset(IDC_ROPER_RATE);
    TextSet(IDC_ROPER_BIT_DEPTH, L"");
    if (!camera_.Settable(PARAM_SPDTAB_INDEX)) {
        EnableSet(IDC_ROPER_RATE, false);
        return;
    }
    int count = 0;
    // A refused count is treated as an empty list, which disables the rate field below.
    if (camera_.SpeedEntryCountGet(&count) != STATUS_NO_ERROR) count = 0;
    int entries = 0;
    for (int i = 0; i < count; ++i) {
        int bitDepth = 0, pixelTime = 0, port = 0;
        if (camera_.SpeedEntryQuery(i, &bitDepth, &pixelTime, &port) != STATUS_NO_ERROR) {
            wchar_t reason[kTextCapacity];
            camera_.DeviceErrorText(reason, kTextCapacity);
            wchar_t text[2 * kTextCapacity];
            platform::FormatWide(text, 2 * kTextCapacity, L"Cannot get speed table entry %d: %s.", i, reason);
            platform::MessageBoxShow(text, L"ZYRA", platform::kMessageBoxOk);
            // Stops rather than skipping the entry: position less one must stay the speed index,
            // and a gap would shift every later entry.
            break;
        }
        wchar_t rate[32];
        CameraRoperPVCAM::RateText(pixelTime, rate, 32);
        ComboAdd(IDC_ROPER_RATE, rate);
        ++entries;
    }
    if (entries == 0) {
        EnableSet(IDC_ROPER_RATE, false);
        return;
    }
    // Needed on a rebuild: the previous port may have had no entries and left the field disabled.
    EnableSet(IDC_ROPER_RATE, true);
    // The camera's index may lie beyond this port's list: with index 3 and two entries, entry 0 is
    // shown.
    const int entry = camera_.SpeedIndex() < entries ? camera_.SpeedIndex() : 0;
    ComboSelectionSet(IDC_ROPER_RATE, entry + 1);
    BitDepthShow(entry);
}

void DialogCameraRoperPVCAM::BitDepthShow(int entry) {
    int bitDepth = 0, pixelTime = 0, port = 0;
    // A refused query shows 0 instead of leaving the depth of the entry chosen before.
    if (camera_.SpeedEntryQuery(entry, &bitDepth, &pixelTime, &port) != STATUS_NO_ERROR) bitDepth = 0;
    wchar_t text[16];
    platform::FormatWide(text, 16, L"%d", bitDepth);
    TextSet(IDC_ROPER_BIT_DEPTH, text);
}

void DialogCameraRoperPVCAM::InitializeClocking() {
    ComboReset(IDC_ROPER_CLOCKING);
    if (!camera_.Settable(PARAM_PMODE)) {
        EnableSet(IDC_ROPER_CLOCKING, false);
        return;
    }
    ComboAdd(IDC_ROPER_CLOCKING, L"Normal");
    char chip[64] = {};
    // A chip name that cannot be read counts as a fixed one: the field is disabled and
    // frameTransfer_ keeps its false.
    if (camera_.ChipNameGet(chip, sizeof chip) != STATUS_NO_ERROR || ClockingFixed(chip)) {
        EnableSet(IDC_ROPER_CLOCKING, false);
        return;
    }
    frameTransfer_ = camera_.FrameTransferCapable();
    // The entries must be added in the order ClockingValue and ClockingPosition assume, which
    // differs between the two kinds of camera.
    if (frameTransfer_) {
        ComboAdd(IDC_ROPER_CLOCKING, L"FT");
        ComboAdd(IDC_ROPER_CLOCKING, L"Alternate Normal");
        ComboAdd(IDC_ROPER_CLOCKING, L"Alternate FT");
    } else {
        ComboAdd(IDC_ROPER_CLOCKING, L"Alternate Normal");
    }
    ComboSelectionSet(IDC_ROPER_CLOCKING, ClockingPosition(frameTransfer_, camera_.ClockingMode()));
}

void DialogCameraRoperPVCAM::InitializeClear() {
    ComboReset(IDC_ROPER_CLEAR_MODE);
    if (camera_.Settable(PARAM_CLEAR_MODE)) {
        for (const wchar_t* mode : kClearModes) ComboAdd(IDC_ROPER_CLEAR_MODE, mode);
        ComboSelectionSet(IDC_ROPER_CLEAR_MODE, camera_.ClearMode() + 1);
    } else {
        EnableSet(IDC_ROPER_CLEAR_MODE, false);
    }
    // Remembered so that Validate checks the number just when the field is open to the user; a
    // disabled field stays empty and would otherwise fail.
    clearCyclesFlag_ = camera_.Settable(PARAM_CLEAR_CYCLES);
    if (clearCyclesFlag_) {
        wchar_t text[16];
        platform::FormatWide(text, 16, L"%d", camera_.ClearCycles());
        TextSet(IDC_ROPER_CLEAR_CYCLES, text);
    } else {
        EnableSet(IDC_ROPER_CLEAR_CYCLES, false);
    }
}

void DialogCameraRoperPVCAM::InitializeShutter() {
    ComboReset(IDC_ROPER_SHUTTER_MODE);
    if (camera_.Settable(PARAM_SHTR_OPEN_MODE)) {
        for (const wchar_t* mode : kShutterModes) ComboAdd(IDC_ROPER_SHUTTER_MODE, mode);
        int mode = 0;
        // If the mode cannot be read, the list is filled but no entry is selected.
        if (camera_.ShutterGet(&mode) == STATUS_NO_ERROR) ComboSelectionSet(IDC_ROPER_SHUTTER_MODE, mode + 1);
    } else {
        EnableSet(IDC_ROPER_SHUTTER_MODE, false);
    }
    wchar_t text[16];
    // The two delays are looked at separately, since a camera may offer one without the other.
    openDelayFlag_ = camera_.Settable(PARAM_SHTR_OPEN_DELAY);
    if (openDelayFlag_) {
        platform::FormatWide(text, 16, L"%d", camera_.ShutterOpenDelay());
        TextSet(IDC_ROPER_OPEN_DELAY, text);
    } else {
        EnableSet(IDC_ROPER_OPEN_DELAY, false);
    }
    closeDelayFlag_ = camera_.Settable(PARAM_SHTR_CLOSE_DELAY);
    if (closeDelayFlag_) {
        platform::FormatWide(text, 16, L"%d", camera_.ShutterCloseDelay());
        TextSet(IDC_ROPER_CLOSE_DELAY, text);
    } else {
        EnableSet(IDC_ROPER_CLOSE_DELAY, false);
    }
}

void DialogCameraRoperPVCAM::InitializeTemperature() {
    if (!camera_.Settable(PARAM_TEMP_SETPOINT)) {
        EnableSet(IDC_ROPER_TEMPERATURE, false);
        return;
    }
    double setPoint = 0, minimum = 0, maximum = 0;
    bool range = false;
    camera_.TemperatureGetSetpoint(&setPoint, &minimum, &maximum, &range);
    // The casts cut the decimals towards zero, so -45.7 becomes -45; the field works in whole
    // degrees.
    temperatureMinimum_ = static_cast<int>(minimum);
    temperatureMaximum_ = static_cast<int>(maximum);
    // std::clamp is undefined when the lower bound is above the upper, so crossed limits are made
    // equal first: 10 and 0 become 0 and 0.
    if (temperatureMinimum_ > temperatureMaximum_) temperatureMinimum_ = temperatureMaximum_;
    // The shown setpoint is held within the limits, so the field starts out valid: -80 in a range
    // of -45 to 25 shows as -45.
    const int shown = std::clamp(static_cast<int>(setPoint), temperatureMinimum_, temperatureMaximum_);
    wchar_t text[32];
    platform::FormatWide(text, 32, L"%d", shown);
    TextSet(IDC_ROPER_TEMPERATURE, text);
    platform::FormatWide(text, 32, L"%d to %d", temperatureMinimum_, temperatureMaximum_);
    TextSet(IDC_ROPER_TEMPERATURE_RANGE, text);
}

// ---------------------------------------------------------------- commands

Status DialogCameraRoperPVCAM::Command(int control, bool* close) {
    *close = false;
    switch (control) {
        case kControlOk:
            // The values are sent before the dialog closes, while the controls can still be read.
            Apply();
            *close = true;
            break;
        case kControlCancel:
            // The port is the one choice Command sends ahead of OK, so Cancel has to undo it; an
            // unchanged port is not selected again.
            if (camera_.PortIndex() != portAtOpen_) camera_.ReadoutPortSelect(portAtOpen_);
            *close = true;
            break;
        case IDC_ROPER_HELP: {
            kelpfin::HelpLauncher help(Resources());
            if (!help.Open(IDS_HELP_PAGE_ROPER, IDS_HELP_PRODUCT)) help.MessageShow();
            break;
        }
        case IDC_ROPER_PORT: {
            const int chosen = ComboSelectionGet(IDC_ROPER_PORT) - 1;
            // No selection gives -1 and is ignored. Choosing the same port again is ignored too,
            // as a rebuild would lose the rate the user has picked.
            if (chosen >= 0 && chosen != portChosen_) {
                portChosen_ = chosen;
                // The camera must be on the new port before the rebuild, which reads the entries
                // from the camera.
                camera_.ReadoutPortSelect(chosen);
                SpeedListBuild();
            }
            break;
        }
        case IDC_ROPER_RATE: {
            const int entry = ComboSelectionGet(IDC_ROPER_RATE) - 1;
            if (entry >= 0) BitDepthShow(entry);
            break;
        }
        default:
            break;
    }
    return STATUS_NO_ERROR;
}

bool DialogCameraRoperPVCAM::IntegerAtLeastZero(int control) {
    wchar_t text[kTextCapacity];
    int value = 0;
    // The order matters: the text is parsed once TextGet has returned 0, and value is compared
    // once the parse has filled it.
    return TextGet(control, text, kTextCapacity) == 0 && ParseInteger(text, &value) && value >= 0;
}

bool DialogCameraRoperPVCAM::Validate() {
    // A field whose flag is off does not count, so a parameter the camera lacks cannot keep the
    // user from pressing OK.
    if (clearCyclesFlag_ && !IntegerAtLeastZero(IDC_ROPER_CLEAR_CYCLES)) return false;
    if (openDelayFlag_ && !IntegerAtLeastZero(IDC_ROPER_OPEN_DELAY)) return false;
    if (closeDelayFlag_ && !IntegerAtLeastZero(IDC_ROPER_CLOSE_DELAY)) return false;
    if (camera_.Settable(PARAM_TEMP_SETPOINT)) {
        wchar_t text[kTextCapacity];
        int value = 0;
        // Asks for a whole number within the range shown beside the field, ends included: for -45
        // to 25, both -45 and 25 pass and 26 fails.
        if (TextGet(IDC_ROPER_TEMPERATURE, text, kTextCapacity) != 0 || !ParseInteger(text, &value) ||
            value < temperatureMinimum_ || value > temperatureMaximum_) {
            return false;
        }
    }
    return true;
}

// The dialog's own helper, not the camera's TagSet: it goes by tag name through SettingSet and so
// meets the same rules as any other caller. Sixteen characters hold the longest int, -2147483648,
// with its terminator.
void DialogCameraRoperPVCAM::TagSet(const wchar_t* tag, int value) {
    wchar_t text[16];
    platform::FormatWide(text, 16, L"%d", value);
    camera_.SettingSet(tag, text);
}

void DialogCameraRoperPVCAM::TagText(const wchar_t* tag, int control) {
    // Starts empty, so SettingSet gets a terminated string even if the control gives no text.
    wchar_t text[kTextCapacity] = {};
    TextGet(control, text, kTextCapacity);
    camera_.SettingSet(tag, text);
}

// Each field on its own; what the camera refuses is passed over.
void DialogCameraRoperPVCAM::Apply() {
    if (camera_.Settable(PARAM_SPDTAB_INDEX)) TagSet(L"RoperSpeedEntry", ComboSelectionGet(IDC_ROPER_RATE) - 1);
    if (camera_.Settable(PARAM_READOUT_PORT)) {
        const int port = ComboSelectionGet(IDC_ROPER_PORT) - 1;
        // Without a selection the position less one is -1, which is no port and is not sent.
        if (port >= 0) camera_.ReadoutPortSelect(port);
    }
    if (camera_.Settable(PARAM_TEMP_SETPOINT)) {
        wchar_t text[kTextCapacity] = {};
        double setPoint = 0;
        // The setpoint is sent when the field could be read and parsed; otherwise the camera keeps
        // the one it has.
        if (TextGet(IDC_ROPER_TEMPERATURE, text, kTextCapacity) == 0 && ParseReal(text, &setPoint)) {
            camera_.TemperatureSetSetpoint(setPoint);
        }
    }
    if (camera_.Settable(PARAM_PMODE)) {
        // Sends PVCAM's value, not the position: on a camera with frame transfer, position 3 goes
        // out as 4.
        TagSet(L"RoperClockingMode", ClockingValue(frameTransfer_, ComboSelectionGet(IDC_ROPER_CLOCKING)));
    }
    if (camera_.Settable(PARAM_CLEAR_MODE)) {
        TagSet(L"RoperClearMode", ComboSelectionGet(IDC_ROPER_CLEAR_MODE) - 1);
        TagText(L"RoperClearCycles", IDC_ROPER_CLEAR_CYCLES);
    }
    if (camera_.Settable(PARAM_SHTR_OPEN_MODE)) camera_.ShutterSet(ComboSelectionGet(IDC_ROPER_SHUTTER_MODE) - 1);
    if (openDelayFlag_) TagText(L"RoperShutterOpenDelay", IDC_ROPER_OPEN_DELAY);
    if (closeDelayFlag_) TagText(L"RoperShutterCloseDelay", IDC_ROPER_CLOSE_DELAY);
}

}  // namespace zyra
