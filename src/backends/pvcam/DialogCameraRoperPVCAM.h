#pragma once
// The PVCAM camera's settings dialog (template 503): readout port, speed
// entry with its bit depth, setpoint, parallel clocking, clear mode and
// cycles, and the shutter with its delays. A field whose PVCAM parameter the
// camera cannot set is disabled. The port and the speed entry act on the
// camera as they are chosen (Cancel puts the port back, with speed entry 0,
// but leaves PVCAM on the entry chosen last); everything else reaches the
// camera on OK. The dialog has no message line: invalid input keeps OK
// disabled.
#include <cstddef>

#include "dialogs/vDialog.h"

namespace zyra {

class CameraRoperPVCAM;

class DialogCameraRoperPVCAM : public kelpfin::vDialog {
public:
    DialogCameraRoperPVCAM(CameraRoperPVCAM& camera, const kelpfin::ResourceContext& resources);

    // Shows the dialog: canceled 1 when Cancel closed it, else 0, and 0.
    // When it cannot be shown, canceled 1 and 32 with the reason in detail.
    static Status Show(CameraRoperPVCAM& camera, int* canceled, wchar_t* detail, size_t capacity);

    // The PVCAM clocking value of a position of the clocking list, and the
    // position that shows a value, for a camera with or without frame transfer.
    static int ClockingValue(bool frameTransfer, int position);
    static int ClockingPosition(bool frameTransfer, int value);

protected:
    void Initialize() override;
    Status Command(int control, bool* close) override;
    bool Validate() override;

private:
    void InitializePort();
    void InitializeClocking();
    void InitializeClear();
    void InitializeShutter();
    void InitializeTemperature();
    // The rates of the current port's speed entries; a refused query shows
    // its message box and ends the list there.
    void SpeedListBuild();
    // Switches PVCAM to the selected entry and shows its depth ("0" when refused).
    void BitDepthShow(int entry);
    bool IntegerAtLeastZero(int control);
    void Apply();
    // A setting tag with "%d" of value, or with a text as it stands.
    void TagSet(const wchar_t* tag, int value);
    void TagText(const wchar_t* tag, int control);

    CameraRoperPVCAM& camera_;
    int portAtOpen_ = 0;
    int portChosen_ = 0;
    int temperatureMinimum_ = 0;
    int temperatureMaximum_ = 0;
    bool frameTransfer_ = false;
    bool clearCyclesFlag_ = false;
    bool openDelayFlag_ = false;
    bool closeDelayFlag_ = false;
};

}  // namespace zyra
