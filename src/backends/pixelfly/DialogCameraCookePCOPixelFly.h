#pragma once
// The PixelFly camera's settings dialog (template 536): the double shutter,
// disabled on a camera without it, and the exposure mode, "Video" or
// "Async". OK sets the double shutter, then the exposure mode when it was
// changed: setting the mode resets the exposure to the mode's shortest.
#include <cstddef>

#include "dialogs/vDialog.h"

namespace zyra {

class CameraCookePCOPixelFly;

class DialogCameraCookePCOPixelFly : public kelpfin::vDialog {
public:
    DialogCameraCookePCOPixelFly(CameraCookePCOPixelFly& camera, const kelpfin::ResourceContext& resources);

    static Status Show(CameraCookePCOPixelFly& camera, int* canceled, wchar_t* detail, size_t capacity);

protected:
    void Initialize() override;
    Status Command(int control, bool* close) override;

private:
    void Apply();

    CameraCookePCOPixelFly& camera_;
    bool doubleShutter_ = false;
};

}  // namespace zyra
