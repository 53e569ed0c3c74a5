#pragma once
// The Andor camera's own settings dialog (template 514): AD channel,
// amplifier, horizontal and vertical speeds, clock voltage, frame transfer,
// shutter, temperature, baseline clamp, fan, kinetic series and the readout
// mode with one track. The amplifier, the speeds, frame transfer and the fan
// act on the camera as they are chosen, and so does the reset to the first
// horizontal speed after a change of channel or amplifier; Cancel does not
// undo them. Everything else reaches the camera on OK.
//
// How a vendor dialog is laid out (the other families' dialogs follow it):
//  - the unit DialogCamera<Family> in the family's folder derives
//    kelpfin::vDialog and edits the camera only through its operations and
//    setting tags; a static Show answers what the camera's DialogCamera
//    returns (32, canceled 1 and the reason when the dialog cannot be shown);
//  - the control identifiers live in DialogCamera<Family>Ids.h beside it,
//    which resources/zyra.rc includes; the template, its labels and the help
//    page's string are in zyra.rc alone, laid out on the 4 x 12 grid so the
//    terminal form fits 80 x 24;
//  - Initialize fills the controls from the camera, Command reacts, Validate
//    writes the first problem into the message line, Apply runs on OK;
//  - the help page is docs/help/<page> of the string the Help button names;
//  - the tests answer the dialog through the scripted window system against
//    the family's simulated library (tests/backends/<family>).
#include <cstddef>

#include "dialogs/vDialog.h"

namespace zyra {

class CameraAndor;

class DialogCameraAndor : public kelpfin::vDialog {
public:

    DialogCameraAndor(CameraAndor& camera, const kelpfin::ResourceContext& resources);

    // Shows the dialog: canceled 1 when Cancel closed it, else 0, and 0.
    // When it cannot be shown, canceled 1 and 32 with the reason in detail.
    static Status Show(CameraAndor& camera, int* canceled, wchar_t* detail, size_t capacity);


protected:
    void Initialize() override;
    Status Command(int control, bool* close) override;
    bool Validate() override;

private:
    void InitializeADChannels();
    void InitializeAmplifier();
    void InitializeHorizontalSpeeds();
    void InitializeVerticalSpeeds();
    void InitializeClockVoltage();
    void InitializeShutter();
    void InitializeTemperature();
    void InitializeBaselineClamp();
    void InitializeFanModes();
    void InitializeReadout();
    void InitializeFrameTransfer();

    // Edits 18 to 20 from the camera's current values.
    void KineticRefresh();
    // The horizontal speeds of the dialog's channel and amplifier, after a
    // change of either; a refused read shows a message box and stops.
    void HorizontalSpeedsRefresh();
    void AmplifierChoose(int amplifier);
    void KineticEnable(bool enabled);
    void TrackEnable(bool enabled);
    bool IsEMAmplifier(int amplifier) const { return amplifier == 0 && emAvailable_; }

    void Apply();
    bool ValidateTemperature();
    bool ValidateShutter();
    bool ValidateKinetic();
    bool ValidateTrack();

    // Setting tags of the camera, as numbers.
    bool TagInteger(const wchar_t* tag, int* value);
    bool TagReal(const wchar_t* tag, double* value);
    // A "Name" tag's text for index.
    bool TagName(const wchar_t* tag, int index, wchar_t* text, size_t capacity);
    void TagIntegerSet(const wchar_t* tag, int value);
    // Adds the tag's names for 0 to count - 1 to a list; a refused name
    // leaves the list empty and disabled, and false.
    bool NamesAdd(int control, const wchar_t* tag, int count);

    CameraAndor& camera_;
    int adChannel_ = 0;
    int amplifier_ = 0;
    int horizontalSpeed_ = 0;
    int verticalSpeed_ = 0;
    int fanPosition_ = 0;
    double temperatureMinimum_ = 0;
    double temperatureMaximum_ = 0;
    bool temperatureSettable_ = false;
    bool ttlHigh_ = false;
    bool baselineClamp_ = false;
    bool frameTransfer_ = false;
    bool emAvailable_ = false;
};

}  // namespace zyra
