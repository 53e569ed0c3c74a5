#pragma once
// The Spectral Instruments hardware selection: which controller files (bin,
// set and str) and which baud rate the camera string without anything after
// the family key opens with. Three files open the camera configured from
// them; without "Supply files" the G4 is opened with the baud rate.
#include <cstdint>

#include "camera/CameraFamily.h"
#include "dialogs/vDialog.h"

namespace zyra {

class DialogCameraSpectralSelector : public kelpfin::vDialog {
public:
    DialogCameraSpectralSelector(ControllerChoice& choice, const kelpfin::ResourceContext& resources);

    // The family row's hardware selection dialog.
    static uint32_t Run(const ModuleResources* resources, ControllerChoice* choice, int* closingControl);

protected:
    void Initialize() override;
    Status Command(int control, bool* close) override;

private:
    void FilesEnable(bool enabled);

    ControllerChoice& choice_;
    bool supplyFiles_ = false;
};

}  // namespace zyra
