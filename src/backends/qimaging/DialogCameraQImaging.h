#pragma once
// The QImaging camera's settings dialog (template 535): image format,
// readout port and speed, ADC offset, clearing mode, shutter mode and
// delays, trigger edge and delay, sync B output, fan speed, cooler,
// blackout and high sensitivity. A field the camera did not offer at open
// is disabled and never applied. A change of readout port acts on the
// camera at once and Cancel sets port and speed back; everything else is
// applied on OK. There is no message line: input that does not pass only
// keeps OK disabled.
#include <cstddef>

#include "dialogs/vDialog.h"

namespace zyra {

class CameraQImaging;

class DialogCameraQImaging : public kelpfin::vDialog {
public:
    DialogCameraQImaging(CameraQImaging& camera, const kelpfin::ResourceContext& resources);

    // Shows the dialog: canceled 1 when Cancel closed it, else 0, and 0.
    // When it cannot be shown, canceled 1 and 32 with the reason in detail.
    static Status Show(CameraQImaging& camera, int* canceled, wchar_t* detail, size_t capacity);

protected:
    void Initialize() override;
    Status Command(int control, bool* close) override;
    bool Validate() override;

private:
    using NameOf = Status (CameraQImaging::*)(int, wchar_t*, size_t);

    // Fills a choice combo box from its names; false (and disabled) when the
    // camera offers none.
    bool ChoiceFill(int control, NameOf name, int count, int index);
    // An edit with its range text, or disabled.
    void DelayShow(bool available, double value, double minimum, double maximum, int edit, int range, bool* inUse,
                   const wchar_t* valueFormat, const wchar_t* rangeFormat);
    bool RealInRange(int edit, double minimum, double maximum);
    void Apply();

    CameraQImaging& camera_;
    bool formatInUse_ = false, portInUse_ = false, speedInUse_ = false, offsetInUse_ = false;
    bool clearingInUse_ = false, shutterInUse_ = false, openInUse_ = false, closeInUse_ = false;
    bool edgeInUse_ = false, triggerDelayInUse_ = false, syncBInUse_ = false, fanInUse_ = false;
    bool coolerInUse_ = false, blackoutInUse_ = false, highInUse_ = false;
    int portAtOpen_ = 0, speedAtOpen_ = 0;
    int shutterModes_[5] = {};
    int shutterCount_ = 0;
    bool edge_ = false, cooler_ = false, blackout_ = false, high_ = false;
};

}  // namespace zyra
