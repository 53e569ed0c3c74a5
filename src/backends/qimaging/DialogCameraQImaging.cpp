/*
 * Lets the user edit the settings of a CameraQImaging in a dialog. Initialize runs first: it fills
 * the controls from the camera and records in the InUse flags what the camera offers, and Validate
 * and Apply use those flags to skip the rest. Check box states live in members that Command
 * toggles, while boxes and edit fields are read back from the controls. Apply hands the values to
 * the camera on OK. The readout port is the exception: it is set as soon as it is picked, because
 * the speed list is refilled after it, and Cancel restores it.
 */
#include "backends/qimaging/DialogCameraQImaging.h"

#include "backends/qimaging/CameraQImaging.h"
#include "backends/qimaging/DialogCameraQImagingIds.h"
#include "dialogs/HelpLauncher.h"
#include "dialogs/ResourceContext.h"
#include "dialogs/ResourceIds.h"
#include "platform/DialogWindow.h"
#include "platform/Text.h"

namespace zyra {
namespace {

constexpr size_t kNameCapacity = 300;
// The camera's shutter modes in the order the shutter box offers them.
constexpr const wchar_t* kShutterNames[] = {L"Open Pre Exposure", L"Open Pre Sequence", L"Open Pre Trigger",
                                            L"Keep Open", L"Keep Close"};

}  // namespace

DialogCameraQImaging::DialogCameraQImaging(CameraQImaging& camera, const kelpfin::ResourceContext& resources)
    : vDialog(IDD_QIMAGING, resources), camera_(camera) {}

Status DialogCameraQImaging::Show(CameraQImaging& camera, int* canceled, wchar_t* detail, size_t capacity) {
    // Declared before the dialog, which is built with it, so it is destroyed after the dialog.
    const kelpfin::ResourceContext resources(camera.Module());
    DialogCameraQImaging dialog(camera, resources);
    // The base name is spelled out because this class's own Show hides the inherited one.
    return dialog.vDialog::Show(L"QImaging settings dialog", canceled, detail, capacity);
}

// --- Initialize -----------------------------------------------------------------------------

bool DialogCameraQImaging::ChoiceFill(int control, NameOf name, int count, int index) {
    // Emptied first, since the speed box is filled again after each port choice.
    ComboReset(control);
    for (int i = 0; i < count; ++i) {
        // Starts empty, and an entry is added even when the name call fails, so box position i + 1
        // keeps standing for camera index i.
        wchar_t text[kNameCapacity] = {};
        (camera_.*name)(i, text, kNameCapacity);
        ComboAdd(control, text);
    }
    // A choice without entries is disabled, and the false result becomes the caller's InUse flag.
    if (count == 0) {
        EnableSet(control, false);
        return false;
    }
    EnableSet(control, true);
    // Box positions count from 1, with 0 for no selection, while camera indexes count from 0:
    // index 2 is selected as position 3.
    ComboSelectionSet(control, index + 1);
    return true;
}

void DialogCameraQImaging::DelayShow(bool available, double value, double minimum, double maximum, int edit, int range,
                                     bool* inUse, const wchar_t* valueFormat, const wchar_t* rangeFormat) {
    // Both texts are cleared first, so an unavailable delay shows no number.
    TextSet(edit, L"");
    TextSet(range, L"");
    *inUse = available;
    EnableSet(edit, available);
    wchar_t text[kTextCapacity];
    if (available) {
        platform::FormatWide(text, kTextCapacity, valueFormat, value);
        TextSet(edit, text);
        platform::FormatWide(text, kTextCapacity, rangeFormat, minimum, maximum);
        TextSet(range, text);
    } else if (range != IDC_QIMAGING_TRIGGER_DELAY_RANGE) {
        // The trigger delay's range stays blank instead. That delay is also switched off by the
        // trigger mode, not only by the camera.
        TextSet(range, L"Not available");
    }
}

void DialogCameraQImaging::Initialize() {
    const CameraQImaging::Choice& format = camera_.FormatChoice();
    formatInUse_ = ChoiceFill(IDC_QIMAGING_IMAGE_FORMAT, &CameraQImaging::ImageFormatName, format.count, format.index);
    // Port and speed are remembered as they were when the dialog opened, for Cancel to put back.
    portAtOpen_ = camera_.PortChoice().index;
    portInUse_ = ChoiceFill(IDC_QIMAGING_READOUT_PORT, &CameraQImaging::ReadoutPortName, camera_.PortChoice().count,
                            portAtOpen_);
    speedAtOpen_ = camera_.SpeedChoice().index;
    speedInUse_ = ChoiceFill(IDC_QIMAGING_READOUT_SPEED, &CameraQImaging::ReadoutSpeedName, camera_.SpeedChoice().count,
                             speedAtOpen_);

    TextSet(IDC_QIMAGING_OFFSET, L"");
    TextSet(IDC_QIMAGING_OFFSET_RANGE, L"");
    // The flag decides here whether the field is filled and enabled, and later whether Validate
    // and Apply read it.
    offsetInUse_ = camera_.AdcOffsetAvailable();
    EnableSet(IDC_QIMAGING_OFFSET, offsetInUse_);
    if (offsetInUse_) {
        wchar_t text[kTextCapacity];
        platform::FormatWide(text, kTextCapacity, L"%d", camera_.AdcOffset());
        TextSet(IDC_QIMAGING_OFFSET, text);
        platform::FormatWide(text, kTextCapacity, L"%d ~ %d", camera_.AdcOffsetMinimum(), camera_.AdcOffsetMaximum());
        TextSet(IDC_QIMAGING_OFFSET_RANGE, text);
    }
    clearingInUse_ = ChoiceFill(IDC_QIMAGING_CLEARING, &CameraQImaging::ClearingModeName, camera_.ClearingChoice().count,
                                camera_.ClearingChoice().index);

    ComboReset(IDC_QIMAGING_SHUTTER);
    shutterCount_ = 0;
    int current = 0;
    // Current starts at 0, so mode 0 is assumed if the call leaves it unwritten.
    camera_.ShutterGet(&current);
    int selected = 0;
    // The bound must match the number of entries in kShutterNames.
    for (int mode = 0; mode < 5; ++mode) {
        if (!camera_.ShutterModeAvailable(mode)) continue;
        ComboAdd(IDC_QIMAGING_SHUTTER, kShutterNames[mode]);
        // Unavailable modes are skipped, so positions and modes differ and this array maps between
        // them. With modes 0, 3 and 4 available, mode 3 is at position 2 and shutterModes_[1] is
        // 3.
        shutterModes_[shutterCount_++] = mode;
        // The count has just been raised, so it is already the 1-based position. If the current
        // mode is not offered, selected stays 0 and nothing is selected.
        if (mode == current) selected = shutterCount_;
    }
    shutterInUse_ = shutterCount_ > 0;
    EnableSet(IDC_QIMAGING_SHUTTER, shutterInUse_);
    if (shutterInUse_) ComboSelectionSet(IDC_QIMAGING_SHUTTER, selected);
    const CameraQImaging::Limits open = camera_.OpenDelayLimits();
    DelayShow(camera_.OpenDelayAvailable(), camera_.OpenDelay(), open.minimum, open.maximum, IDC_QIMAGING_OPEN_DELAY,
              IDC_QIMAGING_OPEN_DELAY_RANGE, &openInUse_, L"%.5f", L"%.5f ~ %.5f");
    const CameraQImaging::Limits close = camera_.CloseDelayLimits();
    DelayShow(camera_.CloseDelayAvailable(), camera_.CloseDelay(), close.minimum, close.maximum,
              IDC_QIMAGING_CLOSE_DELAY, IDC_QIMAGING_CLOSE_DELAY_RANGE, &closeInUse_, L"%.5f", L"%.5f ~ %.5f");

    // Must be set before the trigger delay is shown below, which depends on it as well as on the
    // camera.
    edgeInUse_ = camera_.PulseReadable();
    edge_ = edgeInUse_ && camera_.TriggerPulse();
    CheckSet(IDC_QIMAGING_EDGE_HIGH, edge_);
    EnableSet(IDC_QIMAGING_EDGE_HIGH, edgeInUse_);
    const CameraQImaging::Limits delay = camera_.TriggerDelayLimits();
    DelayShow(camera_.TriggerDelayAvailable() && edgeInUse_, camera_.TriggerDelay(), delay.minimum, delay.maximum,
              IDC_QIMAGING_TRIGGER_DELAY, IDC_QIMAGING_TRIGGER_DELAY_RANGE, &triggerDelayInUse_, L"%.6f",
              L"%.6f ~ %.6f");
    syncBInUse_ = ChoiceFill(IDC_QIMAGING_SYNC_B, &CameraQImaging::SyncBModeName, camera_.SyncBChoice().count,
                             camera_.SyncBChoice().index);

    fanInUse_ = ChoiceFill(IDC_QIMAGING_FAN, &CameraQImaging::FanModeName, camera_.FanChoice().count,
                           camera_.FanChoice().index);
    coolerInUse_ = camera_.CoolerPresent();
    // A missing feature shows as unchecked, whatever value the camera object holds. Blackout and
    // high sensitivity follow the same rule.
    cooler_ = coolerInUse_ && camera_.CoolerOn();
    CheckSet(IDC_QIMAGING_COOLER, cooler_);
    EnableSet(IDC_QIMAGING_COOLER, coolerInUse_);
    blackoutInUse_ = camera_.BlackoutAvailable();
    blackout_ = blackoutInUse_ && camera_.BlackoutOn();
    CheckSet(IDC_QIMAGING_BLACKOUT, blackout_);
    EnableSet(IDC_QIMAGING_BLACKOUT, blackoutInUse_);
    highInUse_ = camera_.HighSensitivityAvailable();
    high_ = highInUse_ && camera_.HighSensitivityOn();
    CheckSet(IDC_QIMAGING_HIGH_SENSITIVITY, high_);
    EnableSet(IDC_QIMAGING_HIGH_SENSITIVITY, highInUse_);
    FocusSet(IDOK);
}

// --- Command --------------------------------------------------------------------------------

Status DialogCameraQImaging::Command(int control, bool* close) {
    switch (control) {
        case IDOK:
            Apply();
            *close = true;
            break;
        case IDCANCEL:
            // The port acted at once: Cancel takes it back, and the speed with it.
            if (portInUse_ && ComboSelectionGet(IDC_QIMAGING_READOUT_PORT) != portAtOpen_ + 1) {
                // The port goes first because setting it reads the speeds again; the remembered
                // speed index refers to the list of the remembered port.
                camera_.ReadoutPortSet(portAtOpen_);
                camera_.ReadoutSpeedSet(speedAtOpen_);
            }
            *close = true;
            break;
        case IDC_QIMAGING_HELP: {
            kelpfin::HelpLauncher launcher(Resources());
            if (!launcher.Open(IDS_HELP_PAGE_QIMAGING, IDS_HELP_PRODUCT)) launcher.MessageShow();
            break;
        }
        case IDC_QIMAGING_READOUT_PORT: {
            const int position = ComboSelectionGet(IDC_QIMAGING_READOUT_PORT);
            // Position 0 means nothing is selected, so the camera is left alone.
            if (position > 0) camera_.ReadoutPortSet(position - 1);
            // The new port may offer other speeds or none, so the flag is renewed with the list.
            // speedAtOpen_ is not touched, as Cancel still needs it.
            speedInUse_ = ChoiceFill(IDC_QIMAGING_READOUT_SPEED, &CameraQImaging::ReadoutSpeedName,
                                     camera_.SpeedChoice().count, camera_.SpeedChoice().index);
            break;
        }
        // Toggles the member and shows the result. The camera hears of it only in Apply, as with
        // the three check boxes below.
        case IDC_QIMAGING_EDGE_HIGH: CheckSet(control, edge_ = !edge_); break;
        case IDC_QIMAGING_COOLER: CheckSet(control, cooler_ = !cooler_); break;
        case IDC_QIMAGING_BLACKOUT: CheckSet(control, blackout_ = !blackout_); break;
        case IDC_QIMAGING_HIGH_SENSITIVITY: CheckSet(control, high_ = !high_); break;
        default: break;
    }
    return STATUS_NO_ERROR;
}

// --- Validate -------------------------------------------------------------------------------

bool DialogCameraQImaging::RealInRange(int edit, double minimum, double maximum) {
    wchar_t text[kTextCapacity];
    TextGet(edit, text, kTextCapacity);
    double value = 0;
    // Both limits are allowed. A text that does not parse is out of range, and so is NaN, because
    // its comparisons are false.
    return ParseReal(text, &value) && value >= minimum && value <= maximum;
}

// Checks the typed fields only, since the boxes can hold nothing but offered entries. A field that
// is not in use passes without its text being read.
bool DialogCameraQImaging::Validate() {
    if (offsetInUse_) {
        wchar_t text[kTextCapacity];
        TextGet(IDC_QIMAGING_OFFSET, text, kTextCapacity);
        int value = 0;
        // The parse comes first, so the value is compared only once it has been read.
        if (!ParseInteger(text, &value) || value < camera_.AdcOffsetMinimum() || value > camera_.AdcOffsetMaximum()) {
            return false;
        }
    }
    const CameraQImaging::Limits open = camera_.OpenDelayLimits();
    const CameraQImaging::Limits close = camera_.CloseDelayLimits();
    const CameraQImaging::Limits delay = camera_.TriggerDelayLimits();
    return (!openInUse_ || RealInRange(IDC_QIMAGING_OPEN_DELAY, open.minimum, open.maximum)) &&
           (!closeInUse_ || RealInRange(IDC_QIMAGING_CLOSE_DELAY, close.minimum, close.maximum)) &&
           (!triggerDelayInUse_ || RealInRange(IDC_QIMAGING_TRIGGER_DELAY, delay.minimum, delay.maximum));
}

// --- Apply ----------------------------------------------------------------------------------

void DialogCameraQImaging::Apply() {
    // Turns a box position into a camera index. No selection gives -1, which the range checks in
    // ChoiceSet refuse.
    const auto position = [this](int control) { return ComboSelectionGet(control) - 1; };
    // The parse result is not tested here; refusing unreadable text is the work of Validate.
    const auto real = [this](int control) {
        wchar_t text[kTextCapacity];
        TextGet(control, text, kTextCapacity);
        double value = 0;
        ParseReal(text, &value);
        return value;
    };
    if (formatInUse_) camera_.ImageFormatSet(position(IDC_QIMAGING_IMAGE_FORMAT));
    // Command has usually set this port already, and ReadoutPortSet then returns at once. It must
    // stay ahead of the speed, because a port change reads the speed choice again.
    if (portInUse_) camera_.ReadoutPortSet(position(IDC_QIMAGING_READOUT_PORT));
    if (speedInUse_) camera_.ReadoutSpeedSet(position(IDC_QIMAGING_READOUT_SPEED));
    if (offsetInUse_) {
        wchar_t text[kTextCapacity];
        TextGet(IDC_QIMAGING_OFFSET, text, kTextCapacity);
        int value = 0;
        if (ParseInteger(text, &value)) camera_.AdcOffsetSet(value);
    }
    if (clearingInUse_) camera_.ClearingModeSet(position(IDC_QIMAGING_CLEARING));
    if (shutterInUse_) {
        const int entry = position(IDC_QIMAGING_SHUTTER);
        // Guards the array: without a selection the entry is -1.
        if (entry >= 0 && entry < shutterCount_) camera_.ShutterSet(shutterModes_[entry]);
    }
    if (openInUse_) camera_.OpenDelaySet(real(IDC_QIMAGING_OPEN_DELAY));
    if (closeInUse_) camera_.CloseDelaySet(real(IDC_QIMAGING_CLOSE_DELAY));
    // edgeInUse_ was taken from PulseReadable, the same condition TriggerPulseSet checks.
    if (edgeInUse_) camera_.TriggerPulseSet(edge_ ? 1 : 0);
    if (triggerDelayInUse_) camera_.TriggerDelaySet(real(IDC_QIMAGING_TRIGGER_DELAY));
    if (syncBInUse_) camera_.SyncBModeSet(position(IDC_QIMAGING_SYNC_B));
    if (fanInUse_) camera_.FanModeSet(position(IDC_QIMAGING_FAN));
    // This call sends settings to the camera at once, whereas the blackout and sensitivity setters
    // below only store their value.
    if (coolerInUse_) camera_.CoolerSet(cooler_ ? 1 : 0);
    if (blackoutInUse_) camera_.BlackoutSet(blackout_ ? 1 : 0);
    if (highInUse_) camera_.HighSensitivitySet(high_ ? 1 : 0);
}

}  // namespace zyra
