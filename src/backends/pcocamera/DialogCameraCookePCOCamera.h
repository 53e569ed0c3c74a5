#pragma once
// The PCO SC2 camera's own settings dialog (template 533): pixel rate, ADC
// operation, exposure delay, sensor format, noise filter and the double
// image, IR sensitivity and offset regulation switches. Nothing reaches the
// camera before OK; the input is always acceptable, and a value the camera
// refuses is left as the camera had it.
#include <cstddef>

#include "dialogs/vDialog.h"

namespace zyra {

class CameraCookePCOCamera;

class DialogCameraCookePCOCamera : public kelpfin::vDialog {
public:
    DialogCameraCookePCOCamera(CameraCookePCOCamera& camera, const kelpfin::ResourceContext& resources);

    // Canceled 1 when Cancel closed the dialog, else 0, and 0. When it cannot
    // be shown, canceled 1 and 32 with the reason in detail.
    static Status Show(CameraCookePCOCamera& camera, int* canceled, wchar_t* detail, size_t capacity);

protected:
    void Initialize() override;
    Status Command(int control, bool* close) override;

private:
    using NameGet = Status (CameraCookePCOCamera::*)(int, wchar_t*, size_t);
    // Fills the combo box with count names, selecting current (from 0); a
    // name the camera refuses empties and disables it.
    void ListFill(int control, NameGet name, int count, int current);
    // The switch as the camera has it; a camera without the feature gets it
    // cleared and disabled.
    void SwitchShow(int control, bool available, bool on);
    void Apply();

    CameraCookePCOCamera& camera_;
};

}  // namespace zyra
