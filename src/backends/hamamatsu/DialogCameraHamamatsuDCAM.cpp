#include "backends/hamamatsu/DialogCameraHamamatsuDCAM.h"

#include "backends/hamamatsu/CameraHamamatsuDCAM.h"
#include "backends/hamamatsu/DialogCameraHamamatsuDCAMIds.h"
#include "dialogs/HelpLauncher.h"
#include "dialogs/ResourceContext.h"
#include "dialogs/ResourceIds.h"
#include "platform/DialogWindow.h"
#include "platform/Text.h"

namespace zyra {
namespace {

constexpr size_t kLabelCapacity = 64;

// Shutter positions of combo box 12, from 1, and the camera's modes.
constexpr int kShutterPositionOpen = 2;
constexpr int kShutterPositionClosed = 3;
constexpr int kShutterOpen = 3;
constexpr int kShutterClosed = 4;

}  // namespace

DialogCameraHamamatsuDCAM::DialogCameraHamamatsuDCAM(CameraHamamatsuDCAM& camera,
                                                     const kelpfin::ResourceContext& resources)
    : vDialog(IDD_HAMAMATSU, resources), camera_(camera) {
    offset_ = {IDC_HAMAMATSU_OFFSET, IDC_HAMAMATSU_OFFSET_RANGE, false, 0, 0};
    scanSpeed_ = {IDC_HAMAMATSU_SCAN_SPEED, IDC_HAMAMATSU_SCAN_SPEED_RANGE, false, 0, 0};
    lightMode_ = {IDC_HAMAMATSU_LIGHT_MODE, IDC_HAMAMATSU_LIGHT_MODE_RANGE, false, 0, 0};
}

Status DialogCameraHamamatsuDCAM::Show(CameraHamamatsuDCAM& camera, int* canceled, wchar_t* detail,
                                      size_t capacity) {
    *canceled = 1;
    platform::CopyWide(detail, capacity, L"");
    const kelpfin::ResourceContext resources(camera.Module());
    DialogCameraHamamatsuDCAM dialog(camera, resources);
    int closing = kControlCancel;
    if (const uint32_t error = dialog.vDialog::Run(&closing); error != 0) {
        wchar_t reason[256];
        platform::DialogErrorText(error, reason, 256);
        platform::FormatWide(detail, capacity, L"The Hamamatsu settings dialog cannot be shown: %s", reason);
        return STATUS_INTERNAL_ERROR;
    }
    if (closing != kControlOk) return STATUS_NO_ERROR;
    *canceled = 0;
    return dialog.applied_;
}

// --- Initialize -----------------------------------------------------------------------------

void DialogCameraHamamatsuDCAM::GroupShow(Group& group, bool available, int value, int minimum, int maximum) {
    group.shown = available;
    group.minimum = minimum;
    group.maximum = maximum;
    wchar_t text[kLabelCapacity];
    if (!available) {
        EnableSet(group.edit, false);
        TextSet(group.range, L"");
        return;
    }
    platform::FormatWide(text, kLabelCapacity, L"%d", value);
    TextSet(group.edit, text);
    platform::FormatWide(text, kLabelCapacity, L"%d to %d", minimum, maximum);
    TextSet(group.range, text);
}

void DialogCameraHamamatsuDCAM::Initialize() {
    double setPoint = 0.0;
    bool range = false;
    camera_.TemperatureGetSetpoint(&setPoint, &setPointMinimum_, &setPointMaximum_, &range);
    temperatureShown_ = range;
    wchar_t text[kLabelCapacity];
    if (range) {
        platform::FormatWide(text, kLabelCapacity, L"%.1f", setPoint);
        TextSet(IDC_HAMAMATSU_TEMPERATURE, text);
        platform::FormatWide(text, kLabelCapacity, L"%.1f to %.1f", setPointMinimum_, setPointMaximum_);
        TextSet(IDC_HAMAMATSU_TEMPERATURE_RANGE, text);
    } else {
        EnableSet(IDC_HAMAMATSU_TEMPERATURE, false);
        TextSet(IDC_HAMAMATSU_TEMPERATURE_RANGE, L"");
    }
    coolingChecked_ = camera_.CoolingControllable() && camera_.CoolingOn();
    if (!camera_.CoolingControllable()) {
        EnableSet(IDC_HAMAMATSU_COOLING, false);
    } else {
        CheckSet(IDC_HAMAMATSU_COOLING, coolingChecked_);
    }
    GroupShow(offset_, camera_.OffsetAvailable(), camera_.Offset(), camera_.OffsetMinimum(), camera_.OffsetMaximum());
    GroupShow(scanSpeed_, camera_.ScanModeAvailable(), camera_.ScanMode(), 1, camera_.ScanModeMaximum());
    GroupShow(lightMode_, camera_.LightModeAvailable(), camera_.LightMode(), camera_.LightModeMinimum(),
              camera_.LightModeMaximum());
    synchronousChecked_ = camera_.SynchronousReadoutAvailable() && camera_.SynchronousReadoutChosen();
    if (!camera_.SynchronousReadoutAvailable()) {
        EnableSet(IDC_HAMAMATSU_SYNCHRONOUS, false);
    } else {
        CheckSet(IDC_HAMAMATSU_SYNCHRONOUS, synchronousChecked_);
    }
    ComboReset(IDC_HAMAMATSU_POLARITY);
    polarityShown_ = camera_.ExternalTriggerAvailable();
    if (polarityShown_) {
        ComboAdd(IDC_HAMAMATSU_POLARITY, L"Positive");
        ComboAdd(IDC_HAMAMATSU_POLARITY, L"Negative");
        ComboSelectionSet(IDC_HAMAMATSU_POLARITY, camera_.TriggerPolarity());
    } else {
        EnableSet(IDC_HAMAMATSU_POLARITY, false);
    }
    ComboReset(IDC_HAMAMATSU_SHUTTER);
    int shutter = 0;
    if (camera_.ShutterGet(&shutter) != STATUS_NO_ERROR) {
        camera_.MessageClear();
        EnableSet(IDC_HAMAMATSU_SHUTTER, false);
    } else {
        ComboAdd(IDC_HAMAMATSU_SHUTTER, L"Open Pre Exposure");
        ComboAdd(IDC_HAMAMATSU_SHUTTER, L"Keep Open");
        ComboAdd(IDC_HAMAMATSU_SHUTTER, L"Keep Close");
        ComboSelectionSet(IDC_HAMAMATSU_SHUTTER, shutter == kShutterOpen     ? kShutterPositionOpen
                                                 : shutter == kShutterClosed ? kShutterPositionClosed
                                                                             : 1);
    }
    FocusSet(kControlOk);
}

// --- Command --------------------------------------------------------------------------------

Status DialogCameraHamamatsuDCAM::Command(int control, bool* close) {
    switch (control) {
        case IDOK:
            applied_ = Apply();
            *close = true;
            break;
        case IDCANCEL: *close = true; break;
        case IDC_HAMAMATSU_HELP: {
            kelpfin::HelpLauncher launcher(Resources());
            if (!launcher.Open(IDS_HELP_PAGE_HAMAMATSU, IDS_HELP_PRODUCT)) launcher.MessageShow();
            break;
        }
        // The window system has toggled the check box on the click: the
        // dialog follows it, so a click toggles once.
        case IDC_HAMAMATSU_COOLING: coolingChecked_ = !coolingChecked_; break;
        case IDC_HAMAMATSU_SYNCHRONOUS: synchronousChecked_ = !synchronousChecked_; break;
        default: break;
    }
    return STATUS_NO_ERROR;
}

// --- Validate and apply -----------------------------------------------------------------------

bool DialogCameraHamamatsuDCAM::GroupValid(const Group& group, int* value) {
    wchar_t text[kTextCapacity];
    TextGet(group.edit, text, kTextCapacity);
    return ParseInteger(text, value) && *value >= group.minimum && *value <= group.maximum;
}

bool DialogCameraHamamatsuDCAM::Validate() {
    if (temperatureShown_) {
        wchar_t text[kTextCapacity];
        TextGet(IDC_HAMAMATSU_TEMPERATURE, text, kTextCapacity);
        double setPoint = 0.0;
        if (!ParseReal(text, &setPoint) || setPoint < setPointMinimum_ || setPoint > setPointMaximum_) return false;
    }
    int value = 0;
    for (const Group* group : {&offset_, &scanSpeed_, &lightMode_}) {
        if (group->shown && !GroupValid(*group, &value)) return false;
    }
    return true;
}

Status DialogCameraHamamatsuDCAM::Apply() {
    // Only the shutter's status is the dialog's: the others were checked.
    wchar_t text[kTextCapacity];
    int value = 0;
    if (temperatureShown_) {
        double setPoint = 0.0;
        TextGet(IDC_HAMAMATSU_TEMPERATURE, text, kTextCapacity);
        if (ParseReal(text, &setPoint)) camera_.TemperatureSetSetpoint(setPoint);
    }
    if (offset_.shown && GroupValid(offset_, &value)) camera_.OffsetSet(value);
    if (scanSpeed_.shown && GroupValid(scanSpeed_, &value)) camera_.ScanSpeedSet(value);
    if (lightMode_.shown && GroupValid(lightMode_, &value)) camera_.LightModeSet(value);
    if (camera_.SynchronousReadoutAvailable()) camera_.SynchronousReadoutChoose(synchronousChecked_);
    if (polarityShown_) camera_.TriggerPolaritySet(ComboSelectionGet(IDC_HAMAMATSU_POLARITY));
    if (camera_.CoolingControllable()) camera_.CoolingSwitch(coolingChecked_);
    const int position = ComboSelectionGet(IDC_HAMAMATSU_SHUTTER);
    return camera_.ShutterSet(position == kShutterPositionOpen     ? kShutterOpen
                              : position == kShutterPositionClosed ? kShutterClosed
                                                                   : 0);
}

}  // namespace zyra
