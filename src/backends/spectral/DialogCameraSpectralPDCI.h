#pragma once
// The settings dialog of the Spectral Instruments camera with controller
// files: set point, register geometry, speed, offsets per port, shutter,
// trigger and window heater. OK writes them through the camera's setters;
// they reach the controller with the next lock, the set point at once.
#include <cstddef>

#include "dialogs/vDialog.h"

namespace zyra {

class CameraSpectralPDCI;

class DialogCameraSpectralPDCI : public kelpfin::vDialog {
public:
    DialogCameraSpectralPDCI(CameraSpectralPDCI& camera, const kelpfin::ResourceContext& resources);

    // canceled 1 when Cancel closed it, else 0, and 0; when it cannot be
    // shown, canceled 1 and 32 with the reason in detail.
    static Status Show(CameraSpectralPDCI& camera, int* canceled, wchar_t* detail, size_t capacity);

protected:
    void Initialize() override;
    Status Command(int control, bool* close) override;
    bool Validate() override;

private:
    // The offset edit of a port combo into the working copy of the port
    // shown, then the combo's port shown.
    void PortSwitch(int combo, int edit, int* shown, int (&offsets)[4]);
    void Apply();

    CameraSpectralPDCI& camera_;
    int digitalOffsets_[4] = {};
    int adcOffsets_[4] = {};
    int digitalShown_ = 1;
    int adcShown_ = 1;
    double setPointMinimum_ = 0.0;
    double setPointMaximum_ = 0.0;
};

}  // namespace zyra
