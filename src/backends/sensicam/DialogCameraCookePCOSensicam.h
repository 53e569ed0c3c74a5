#pragma once
// The Sensicam camera's settings dialog: the delay before each exposure and
// the four choices of the camera's setting tags (EM gain, frame mode, signal
// output, trigger edge), each listed from its tag's list and disabled where
// the camera offers none in its current trigger mode. Nothing reaches the
// camera before OK.
#include <cstddef>

#include "dialogs/vDialog.h"

namespace zyra {

class CameraCookePCOSensicam;

class DialogCameraCookePCOSensicam : public kelpfin::vDialog {
public:
    DialogCameraCookePCOSensicam(CameraCookePCOSensicam& camera, const kelpfin::ResourceContext& resources);

    // canceled 1 when Cancel closed it, else 0, and 0; when it cannot be
    // shown, canceled 1 and 32 with the reason in detail.
    static Status Show(CameraCookePCOSensicam& camera, int* canceled, wchar_t* detail, size_t capacity);

protected:
    void Initialize() override;
    Status Command(int control, bool* close) override;
    bool Validate() override;

private:
    struct Choice {
        int control;
        const wchar_t* listTag;
        const wchar_t* currentTag;
    };
    static const Choice kChoices[];

    void ChoiceFill(const Choice& choice);
    void Apply();

    CameraCookePCOSensicam& camera_;
};

}  // namespace zyra
