/*
 * Shows a modal settings dialog for one camera and writes the user's choices back on OK. The
 * static Show builds the dialog on the stack and runs it. Initialize copies the camera's state
 * into the controls, Command answers clicks, and Apply sends the result. Until OK nothing reaches
 * the camera, so Cancel has nothing to undo.
 */
#include "backends/pixelfly/DialogCameraCookePCOPixelFly.h"

#include "backends/pixelfly/CameraCookePCOPixelFly.h"
#include "backends/pixelfly/DialogCameraCookePCOPixelFlyIds.h"
#include "dialogs/HelpLauncher.h"
#include "dialogs/ResourceContext.h"
#include "dialogs/ResourceIds.h"

namespace zyra {

DialogCameraCookePCOPixelFly::DialogCameraCookePCOPixelFly(CameraCookePCOPixelFly& camera,
                                                           const kelpfin::ResourceContext& resources)
    : vDialog(IDD_PIXELFLY, resources), camera_(camera) {}

Status DialogCameraCookePCOPixelFly::Show(CameraCookePCOPixelFly& camera, int* canceled, wchar_t* detail,
                                          size_t capacity) {
    const kelpfin::ResourceContext resources(camera.Module());
    DialogCameraCookePCOPixelFly dialog(camera, resources);
    return dialog.vDialog::Show(L"PixelFly settings dialog", canceled, detail, capacity);
}

void DialogCameraCookePCOPixelFly::Initialize() {
    // The pending state lives in this field and the check box mirrors it. Apply sends the field
    // and never reads the box.
    doubleShutter_ = camera_.DoubleShutterOn();
    CheckSet(IDC_PIXELFLY_DOUBLE_SHUTTER, doubleShutter_);
    EnableSet(IDC_PIXELFLY_DOUBLE_SHUTTER, camera_.DoubleShutterAvailable());
    ComboReset(IDC_PIXELFLY_EXPOSURE_MODE);
    ComboAdd(IDC_PIXELFLY_EXPOSURE_MODE, L"Video");
    ComboAdd(IDC_PIXELFLY_EXPOSURE_MODE, L"Async");
    // Combo positions count from 1 and exposure modes from 0, so mode 0 selects "Video" at
    // position 1. Apply subtracts the 1 again.
    ComboSelectionSet(IDC_PIXELFLY_EXPOSURE_MODE, camera_.ExposureMode() + 1);
    FocusSet(kControlOk);
}

Status DialogCameraCookePCOPixelFly::Command(int control, bool* close) {
    switch (control) {
        case IDOK:
            Apply();
            *close = true;
            break;
        case IDCANCEL: *close = true; break;
        // The check box is not an automatic one: a click toggles it here, once.
        case IDC_PIXELFLY_DOUBLE_SHUTTER:
            doubleShutter_ = !doubleShutter_;
            CheckSet(IDC_PIXELFLY_DOUBLE_SHUTTER, doubleShutter_);
            break;
        case IDC_PIXELFLY_HELP: {
            kelpfin::HelpLauncher launcher(Resources());
            if (!launcher.Open(IDS_HELP_PAGE_PIXELFLY, IDS_HELP_PRODUCT)) launcher.MessageShow();
            break;
        }
        default: break;
    }
    return STATUS_NO_ERROR;
}

// Refusals are not shown: the camera refuses only what the dialog cannot offer.
void DialogCameraCookePCOPixelFly::Apply() {
    if (camera_.DoubleShutterAvailable()) camera_.DoubleShutterSet(doubleShutter_ ? 1 : 0);
    const int position = ComboSelectionGet(IDC_PIXELFLY_EXPOSURE_MODE);
    // A position of 0 or below stands for no choice and would give a negative mode, so it is
    // skipped.
    if (position > 0 && position - 1 != camera_.ExposureMode()) camera_.ExposureModeSet(position - 1);
}

}  // namespace zyra
