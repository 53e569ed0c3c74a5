/*
 * Copies the camera's settings into the dialog's controls when it opens and sends them back when
 * OK is pressed. The combo boxes are filled through the same name methods that answer the setting
 * tags, so the entry order is the index order the setters take. Combo selections count from 1,
 * with 0 for none, so filling adds 1 and applying subtracts 1. Cancel closes without calling a
 * setter.
 */
#include "backends/pcocamera/DialogCameraCookePCOCamera.h"

#include "backends/pcocamera/CameraCookePCOCamera.h"
#include "backends/pcocamera/DialogCameraCookePCOCameraIds.h"
#include "dialogs/HelpLauncher.h"
#include "dialogs/ResourceContext.h"
#include "dialogs/ResourceIds.h"
#include "platform/DialogWindow.h"
#include "platform/Text.h"

namespace zyra {

DialogCameraCookePCOCamera::DialogCameraCookePCOCamera(CameraCookePCOCamera& camera,
                                                       const kelpfin::ResourceContext& resources)
    : vDialog(IDD_COOKE_PCO_CAMERA, resources), camera_(camera) {}

Status DialogCameraCookePCOCamera::Show(CameraCookePCOCamera& camera, int* canceled, wchar_t* detail,
                                        size_t capacity) {
    // Declared before the dialog, which is constructed with a reference to it, so it is destroyed
    // after the dialog.
    const kelpfin::ResourceContext resources(camera.Module());
    DialogCameraCookePCOCamera dialog(camera, resources);
    // The qualified call is needed because this class's static Show hides the inherited one.
    return dialog.vDialog::Show(L"PCO camera settings dialog", canceled, detail, capacity);
}

void DialogCameraCookePCOCamera::Initialize() {
    ListFill(IDC_PCO_CAMERA_PIXEL_RATE, &CameraCookePCOCamera::PixelRateName, camera_.PixelRateCount(),
             camera_.PixelRateIndex());
    // The cap at 2 matters: AdcOperationName refuses index 2, and one refused name makes ListFill
    // empty and disable the whole box.
    ListFill(IDC_PCO_CAMERA_ADC, &CameraCookePCOCamera::AdcOperationName, camera_.AdcCount() > 1 ? 2 : camera_.AdcCount(),
             camera_.AdcChoice());
    wchar_t delay[kTextCapacity];
    // Apply reads this text back, so the delay is rounded to six decimals even if nobody edits it:
    // 0.0012345678 returns as 0.001235.
    platform::FormatWide(delay, kTextCapacity, L"%.6f", camera_.ExposureDelay());
    TextSet(IDC_PCO_CAMERA_EXPOSURE_DELAY, delay);
    ListFill(IDC_PCO_CAMERA_SENSOR_FORMAT, &CameraCookePCOCamera::SensorFormatName, 2, camera_.SensorFormat());
    ListFill(IDC_PCO_CAMERA_NOISE_FILTER, &CameraCookePCOCamera::NoiseFilterName, 3, camera_.NoiseFilterIndex());
    SwitchShow(IDC_PCO_CAMERA_DOUBLE_IMAGE, camera_.HasDoubleImage(), camera_.DoubleImage());
    SwitchShow(IDC_PCO_CAMERA_IR_SENSITIVITY, camera_.HasIRSensitivity(), camera_.IRSensitivity());
    SwitchShow(IDC_PCO_CAMERA_OFFSET, camera_.HasOffsetRegulation(), camera_.Offset());
    FocusSet(kControlOk);
}

void DialogCameraCookePCOCamera::ListFill(int control, NameGet name, int count, int current) {
    ComboReset(control);
    for (int i = 0; i < count; ++i) {
        wchar_t text[kTextCapacity];
        if ((camera_.*name)(i, text, kTextCapacity) != STATUS_NO_ERROR) {
            // Drops the names already added, since a partial list would look like the full choice.
            ComboReset(control);
            EnableSet(control, false);
            return;
        }
        ComboAdd(control, text);
    }
    if (count == 0) {
        EnableSet(control, false);
        return;
    }
    // Index 0 is selection 1; an index of -1 would give 0, which Apply passes over.
    ComboSelectionSet(control, current + 1);
}

void DialogCameraCookePCOCamera::SwitchShow(int control, bool available, bool on) {
    CheckSet(control, available && on);
    if (!available) EnableSet(control, false);
}

Status DialogCameraCookePCOCamera::Command(int control, bool* close) {
    switch (control) {
        case kControlOk:
            Apply();
            *close = true;
            break;
        case kControlCancel: *close = true; break;
        case IDC_PCO_CAMERA_HELP: {
            kelpfin::HelpLauncher launcher(Resources());
            if (!launcher.Open(IDS_HELP_PAGE_COOKE_PCO_CAMERA, IDS_HELP_PRODUCT)) launcher.MessageShow();
            break;
        }
        // The boxes do not toggle by themselves: one click, one change.
        case IDC_PCO_CAMERA_DOUBLE_IMAGE:
        case IDC_PCO_CAMERA_IR_SENSITIVITY:
        case IDC_PCO_CAMERA_OFFSET: CheckSet(control, !CheckGet(control)); break;
        default: break;
    }
    return STATUS_NO_ERROR;
}

// Sends the settings one by one in a fixed order, and a refused one does not stop those after it.
void DialogCameraCookePCOCamera::Apply() {
    // Refusals are not shown: the camera keeps what it had.
    if (const int rate = ComboSelectionGet(IDC_PCO_CAMERA_PIXEL_RATE); rate > 0) camera_.PixelRateSet(rate - 1);
    // With a single converter its one entry can be selected, but there is nothing to switch, so no
    // call is made.
    if (const int adc = ComboSelectionGet(IDC_PCO_CAMERA_ADC); adc > 0 && camera_.AdcCount() > 1)
        camera_.AdcOperationSet(adc - 1);
    wchar_t text[kTextCapacity];
    double delay = 0.0;
    // The order of the tests matters: text is uninitialized until TextGet answers 0. Input that is
    // not a number leaves the delay unchanged.
    if (TextGet(IDC_PCO_CAMERA_EXPOSURE_DELAY, text) == 0 && ParseReal(text, &delay)) camera_.ExposureDelaySet(delay);
    if (const int format = ComboSelectionGet(IDC_PCO_CAMERA_SENSOR_FORMAT); format > 0)
        camera_.SensorFormatSet(format - 1);
    if (const int filter = ComboSelectionGet(IDC_PCO_CAMERA_NOISE_FILTER); filter > 0)
        camera_.NoiseFilterSet(filter - 1);
    // The three tests skip disabled boxes, whose cleared state would otherwise be sent as a
    // request to switch the feature off.
    if (camera_.HasDoubleImage()) camera_.DoubleImageSet(CheckGet(IDC_PCO_CAMERA_DOUBLE_IMAGE));
    if (camera_.HasIRSensitivity()) camera_.IRSensitivitySet(CheckGet(IDC_PCO_CAMERA_IR_SENSITIVITY));
    if (camera_.HasOffsetRegulation()) camera_.OffsetSet(CheckGet(IDC_PCO_CAMERA_OFFSET));
}

}  // namespace zyra
