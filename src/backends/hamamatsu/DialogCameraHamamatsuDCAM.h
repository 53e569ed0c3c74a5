#pragma once
// The Hamamatsu camera's settings dialog (template 525): temperature set
// point, cooling, offset, scan speed, light mode, synchronous readout,
// trigger polarity and shutter. Each group the camera offers is shown with
// its limits and checked against them; OK applies them through the camera's
// own setters (the scan speed reaches the camera at once, the others at the
// next lock) and answers the shutter's status.
#include <cstddef>

#include "dialogs/vDialog.h"

namespace zyra {

class CameraHamamatsuDCAM;

class DialogCameraHamamatsuDCAM : public kelpfin::vDialog {
public:
    DialogCameraHamamatsuDCAM(CameraHamamatsuDCAM& camera, const kelpfin::ResourceContext& resources);

    // Modal: canceled 0 after OK, with the status of OK's shutter setting;
    // 1 after Cancel, with 0. When the dialog cannot be shown, canceled 1 and
    // 32 with the reason in detail.
    static Status Show(CameraHamamatsuDCAM& camera, int* canceled, wchar_t* detail, size_t capacity);

protected:
    void Initialize() override;
    Status Command(int control, bool* close) override;
    bool Validate() override;

private:
    // An integer group: its edit, its range static and its limits.
    struct Group {
        int edit;
        int range;
        bool shown;
        int minimum;
        int maximum;
    };

    void GroupShow(Group& group, bool available, int value, int minimum, int maximum);
    bool GroupValid(const Group& group, int* value);
    Status Apply();

    CameraHamamatsuDCAM& camera_;
    double setPointMinimum_ = 0.0;
    double setPointMaximum_ = 0.0;
    bool temperatureShown_ = false;
    Group offset_{};
    Group scanSpeed_{};
    Group lightMode_{};
    bool polarityShown_ = false;
    bool coolingChecked_ = false;
    bool synchronousChecked_ = false;
    Status applied_ = STATUS_NO_ERROR;
};

}  // namespace zyra
