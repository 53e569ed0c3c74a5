/*
 * Shows a camera's settings for editing and writes them back through the camera's setters on OK.
 * Initialize fills the controls and also loads two things the later steps rely on: the set point
 * limits that Validate compares against and the working copies of the offsets per port. While the
 * dialog is open, Command only changes controls and those copies, so Cancel has nothing to undo in
 * the camera. Combo positions count from 1 while most camera values count from 0, hence the +1 on
 * the way in and the -1 in Apply.
 */
#include "backends/spectral/DialogCameraSpectralPDCI.h"

#include <algorithm>

#include "backends/spectral/CameraSpectralPDCI.h"
#include "backends/spectral/DialogCameraSpectralIds.h"
#include "dialogs/HelpLauncher.h"
#include "dialogs/ResourceContext.h"
#include "dialogs/ResourceIds.h"
#include "platform/Text.h"

namespace zyra {
namespace {

constexpr int kShiftDelayMaximum = 4095;
// The camera keeps the close delay in 16 bits.
constexpr int kCloseDelayMaximum = 65535;
// The one shutter value shown as "Close". Any other value is shown as "Normal", and "Normal" is
// written back as 0.
constexpr int kShutterClosed = 4;

// Entry n - 1 belongs to port n, the same numbering as the combo positions and the offset arrays.
constexpr const wchar_t* kDigitalPorts[] = {L"Port A:", L"Port B:", L"Port C:", L"Port D:"};
constexpr const wchar_t* kAdcPorts[] = {L"ADC Offset 1", L"ADC Offset 2", L"ADC Offset 3", L"ADC Offset 4"};

using Geometry = CameraSpectralPDCI::Geometry;
// Ties an edit control to the geometry value it shows, so that Initialize and Apply walk the same
// table. Ports and PortSelected are not in it because Apply writes them later, after the offsets.
struct GeometryEdit {
    int control;
    Geometry which;
};
// In the order the camera takes them: sizes and splits before the ports.
constexpr GeometryEdit kGeometry[] = {
    {IDC_SPECTRAL_SERIAL_SIZE, Geometry::SerialSize},         {IDC_SPECTRAL_SERIAL_PHASING, Geometry::SerialPhasing},
    {IDC_SPECTRAL_SERIAL_SPLIT, Geometry::SerialSplit},       {IDC_SPECTRAL_PARALLEL_SIZE, Geometry::ParallelSize},
    {IDC_SPECTRAL_PARALLEL_PHASING, Geometry::ParallelPhasing}, {IDC_SPECTRAL_PARALLEL_SPLIT, Geometry::ParallelSplit},
    {IDC_SPECTRAL_SHIFT_DELAY, Geometry::ShiftDelay},
};

}  // namespace

DialogCameraSpectralPDCI::DialogCameraSpectralPDCI(CameraSpectralPDCI& camera, const kelpfin::ResourceContext& resources)
    : vDialog(IDD_SPECTRAL, resources), camera_(camera) {}

// The base class call is qualified because this static Show hides the inherited one. The resource
// context is declared before the dialog and so outlives it.
Status DialogCameraSpectralPDCI::Show(CameraSpectralPDCI& camera, int* canceled, wchar_t* detail, size_t capacity) {
    const kelpfin::ResourceContext resources(camera.Module());
    DialogCameraSpectralPDCI dialog(camera, resources);
    return dialog.vDialog::Show(L"Spectral Instruments settings dialog", canceled, detail, capacity);
}

void DialogCameraSpectralPDCI::Initialize() {
    wchar_t text[kTextCapacity];
    double setPoint = 0.0;
    bool range = false;
    // The limits go into members, not locals, because Validate checks the edited set point against
    // them.
    camera_.TemperatureGetSetpoint(&setPoint, &setPointMinimum_, &setPointMaximum_, &range);
    platform::FormatWide(text, kTextCapacity, L"%.1f", setPoint);
    TextSet(IDC_SPECTRAL_TEMPERATURE, text);
    platform::FormatWide(text, kTextCapacity, L"%.1f to %.1f", setPointMinimum_, setPointMaximum_);
    TextSet(IDC_SPECTRAL_RANGE, text);
    // The boxes say "disabled": checked when the feature is off.
    CheckSet(IDC_SPECTRAL_MPP_DISABLED, !camera_.MPP());
    CheckSet(IDC_SPECTRAL_CLEAR_DISABLED, !camera_.ContinuousClear());

    ComboReset(IDC_SPECTRAL_SPEED);
    for (int i = 0; i < camera_.SpeedCount(); ++i) {
        camera_.SpeedText(i, text, kTextCapacity);
        ComboAdd(IDC_SPECTRAL_SPEED, text);
    }
    // The speed in use, so OK untouched keeps it.
    ComboSelectionSet(IDC_SPECTRAL_SPEED, camera_.SpeedCount() > 0 ? camera_.SpeedChosen() + 1 : 0);

    auto number = [&](int control, int value) {
        platform::FormatWide(text, kTextCapacity, L"%d", value);
        TextSet(control, text);
    };
    number(IDC_SPECTRAL_PORTS, camera_.GeometryGet(Geometry::Ports));
    number(IDC_SPECTRAL_PORT_SELECTED, camera_.GeometryGet(Geometry::PortSelected));
    for (const GeometryEdit& edit : kGeometry) number(edit.control, camera_.GeometryGet(edit.which));

    ComboReset(IDC_SPECTRAL_OFFSET_PORT);
    for (const wchar_t* port : kDigitalPorts) ComboAdd(IDC_SPECTRAL_OFFSET_PORT, port);
    ComboSelectionSet(IDC_SPECTRAL_OFFSET_PORT, 1);
    // All four ports are read at once, port 1 into element 0. From here on the combo moves between
    // these copies without asking the camera again.
    for (int i = 0; i < 4; ++i) digitalOffsets_[i] = camera_.DigitalOffset(i + 1);
    digitalShown_ = 1;
    number(IDC_SPECTRAL_OFFSET, digitalOffsets_[0]);
    const bool automatic = camera_.AutomaticDigitalOffset();
    CheckSet(IDC_SPECTRAL_AUTO_OFFSET, automatic);
    EnableSet(IDC_SPECTRAL_OFFSET, !automatic);
    EnableSet(IDC_SPECTRAL_OFFSET_PORT, !automatic);

    ComboReset(IDC_SPECTRAL_ADC_PORT);
    // Ports beyond the camera's ADC port count keep this 0. With a count of 2, only elements 0 and
    // 1 are loaded below.
    for (int& offset : adcOffsets_) offset = 0;
    adcShown_ = 1;
    // Both settings arrive as text. The buffers start empty, so if the first one is left untouched
    // the test for '1' fails and the ADC controls are disabled.
    wchar_t multiple[16] = {}, adcPorts[16] = {};
    int adcCount = 0;
    camera_.SettingGet(L"SIMultiplePorts", multiple, 16);
    camera_.SettingGet(L"SIADCPortCount", adcPorts, 16);
    ParseInteger(adcPorts, &adcCount);
    if (multiple[0] == L'1' && adcCount > 0) {
        // At most four ports are offered, as many as adcOffsets_ and kAdcPorts have room for, even
        // if the camera reports more.
        for (int n = 1; n <= std::min(adcCount, 4); ++n) {
            adcOffsets_[n - 1] = camera_.ADCOffset(n);
            ComboAdd(IDC_SPECTRAL_ADC_PORT, kAdcPorts[n - 1]);
        }
        ComboSelectionSet(IDC_SPECTRAL_ADC_PORT, 1);
        number(IDC_SPECTRAL_ADC_OFFSET, adcOffsets_[0]);
    } else {
        EnableSet(IDC_SPECTRAL_ADC_PORT, false);
        EnableSet(IDC_SPECTRAL_ADC_OFFSET, false);
    }

    ComboReset(IDC_SPECTRAL_SHUTTER_MODE);
    ComboAdd(IDC_SPECTRAL_SHUTTER_MODE, L"Close");
    ComboAdd(IDC_SPECTRAL_SHUTTER_MODE, L"Normal");
    int shutter = 0;
    camera_.ShutterGet(&shutter);
    ComboSelectionSet(IDC_SPECTRAL_SHUTTER_MODE, shutter == kShutterClosed ? 1 : 2);

    number(IDC_SPECTRAL_CLOSE_DELAY, camera_.ShutterCloseDelay());
    CheckSet(IDC_SPECTRAL_AUTO_DELAY, camera_.AutomaticDelay());
    EnableSet(IDC_SPECTRAL_CLOSE_DELAY, !camera_.AutomaticDelay());

    // Fills a two-entry combo for a value of 0 or 1, which becomes position 1 or 2. The callers
    // treat the value 2 as "not present": the combo then stays empty and disabled. A trigger pole
    // of 1, for example, selects position 2, "Inverted".
    auto option = [&](int control, bool present, const wchar_t* first, const wchar_t* second, int value) {
        ComboReset(control);
        if (!present) {
            EnableSet(control, false);
            return;
        }
        ComboAdd(control, first);
        ComboAdd(control, second);
        ComboSelectionSet(control, value + 1);
    };
    option(IDC_SPECTRAL_CONTROL_OUTPUT, camera_.ShutterControlOutput() != 2, L"Opto-isolated", L"TTL",
           camera_.ShutterControlOutput());
    option(IDC_SPECTRAL_TRIGGER_TYPE, camera_.TriggerType() != 2, L"Opto-isolated", L"TTL", camera_.TriggerType());
    option(IDC_SPECTRAL_TRIGGER_POLE, camera_.TriggerPole() != 2, L"Not inverted", L"Inverted", camera_.TriggerPole());

    wchar_t heater[16] = {};
    camera_.SettingGet(L"SIWindowHeater", heater, 16);
    // Only a leading '0' disables the box. Any other answer, an empty one included, leaves it
    // usable and shows the heater's state.
    if (heater[0] == L'0') {
        EnableSet(IDC_SPECTRAL_WINDOW_HEATER, false);
    } else {
        CheckSet(IDC_SPECTRAL_WINDOW_HEATER, camera_.WindowHeater());
    }
    FocusSet(kControlOk);
}

// Saves before it loads, because both ports share one edit control. With port 1 shown, 120 in the
// edit and position 3 just picked, offsets[0] becomes 120, *shown becomes 3 and the edit shows
// offsets[2]. Text that is not a number is dropped, and the port left behind keeps its earlier
// offset. Without a valid combo position the shown port stays as it is.
void DialogCameraSpectralPDCI::PortSwitch(int combo, int edit, int* shown, int (&offsets)[4]) {
    int value = 0;
    if (IntegerGet(edit, &value) && *shown >= 1 && *shown <= 4) offsets[*shown - 1] = value;
    const int position = ComboSelectionGet(combo);
    if (position < 1 || position > 4) return;
    *shown = position;
    wchar_t text[16];
    platform::FormatWide(text, 16, L"%d", offsets[position - 1]);
    TextSet(edit, text);
}

// Only OK and Cancel ask for the dialog to close, and OK alone reaches the camera's setters. The
// status is STATUS_NO_ERROR for every control, since Apply returns nothing to pass on.
Status DialogCameraSpectralPDCI::Command(int control, bool* close) {
    switch (control) {
        case kControlOk:
            Apply();
            *close = true;
            break;
        case kControlCancel:
            *close = true;
            break;
        case IDC_SPECTRAL_HELP: {
            kelpfin::HelpLauncher launcher(Resources());
            // A help page that cannot be opened is reported by the launcher itself, and the
            // settings dialog stays open.
            if (!launcher.Open(IDS_HELP_PAGE_SPECTRAL, IDS_HELP_PRODUCT)) launcher.MessageShow();
            break;
        }
        // The boxes do not check themselves: one click, one toggle.
        case IDC_SPECTRAL_MPP_DISABLED:
        case IDC_SPECTRAL_CLEAR_DISABLED:
        case IDC_SPECTRAL_WINDOW_HEATER:
            CheckSet(control, !CheckGet(control));
            break;
        case IDC_SPECTRAL_AUTO_OFFSET: {
            // This is the new state, the opposite of what the box shows now. The offset edit and
            // its port combo are usable only while automatic is off, as Initialize sets them up.
            const bool automatic = !CheckGet(control);
            CheckSet(control, automatic);
            EnableSet(IDC_SPECTRAL_OFFSET, !automatic);
            EnableSet(IDC_SPECTRAL_OFFSET_PORT, !automatic);
            break;
        }
        case IDC_SPECTRAL_AUTO_DELAY: {
            const bool automatic = !CheckGet(control);
            CheckSet(control, automatic);
            EnableSet(IDC_SPECTRAL_CLOSE_DELAY, !automatic);
            break;
        }
        // Both port combos share PortSwitch. Each passes its own shown port and its own array, so
        // digital and ADC offsets do not mix.
        case IDC_SPECTRAL_OFFSET_PORT:
            PortSwitch(control, IDC_SPECTRAL_OFFSET, &digitalShown_, digitalOffsets_);
            break;
        case IDC_SPECTRAL_ADC_PORT:
            PortSwitch(control, IDC_SPECTRAL_ADC_OFFSET, &adcShown_, adcOffsets_);
            break;
        default:
            break;
    }
    return STATUS_NO_ERROR;
}

// Answers false at the first control that holds no number or one outside its range. The digital
// offset and the close delay are checked only while their automatic boxes are off, because Apply
// skips them otherwise.
bool DialogCameraSpectralPDCI::Validate() {
    int value = 0;
    // Leaves the number it read in value, which the upper limit checks below use straight after
    // the call.
    auto atLeast = [&](int control, int minimum) { return IntegerGet(control, &value) && value >= minimum; };
    if (!atLeast(IDC_SPECTRAL_PORTS, 0) || !atLeast(IDC_SPECTRAL_PORT_SELECTED, 0)) return false;
    if (!CheckGet(IDC_SPECTRAL_AUTO_OFFSET) && !atLeast(IDC_SPECTRAL_OFFSET, 0)) return false;
    if (!atLeast(IDC_SPECTRAL_SERIAL_SIZE, 1) || !atLeast(IDC_SPECTRAL_SERIAL_PHASING, 0) ||
        !atLeast(IDC_SPECTRAL_SERIAL_SPLIT, 0) || !atLeast(IDC_SPECTRAL_PARALLEL_SIZE, 1) ||
        !atLeast(IDC_SPECTRAL_PARALLEL_PHASING, 0) || !atLeast(IDC_SPECTRAL_PARALLEL_SPLIT, 0)) {
        return false;
    }
    // The order matters: atLeast loads value first, then the maximum is compared. 4095 passes and
    // 4096 is refused.
    if (!atLeast(IDC_SPECTRAL_SHIFT_DELAY, 0) || value > kShiftDelayMaximum) return false;
    if (!CheckGet(IDC_SPECTRAL_AUTO_DELAY) && (!atLeast(IDC_SPECTRAL_CLOSE_DELAY, 1) || value > kCloseDelayMaximum)) {
        return false;
    }
    // Both limits are inclusive and are the ones Initialize received from the camera.
    double setPoint = 0.0;
    return RealGet(IDC_SPECTRAL_TEMPERATURE, &setPoint) && setPoint >= setPointMinimum_ &&
           setPoint <= setPointMaximum_;
}

// In the camera's order; each setter keeps its own range checks, and a
// refused value leaves the camera's as it was.
void DialogCameraSpectralPDCI::Apply() {
    double setPoint = 0.0;
    if (RealGet(IDC_SPECTRAL_TEMPERATURE, &setPoint)) camera_.TemperatureSetSetpoint(setPoint);
    // Negated because the two boxes say "disabled": a checked box turns the feature off.
    camera_.MPPSet(!CheckGet(IDC_SPECTRAL_MPP_DISABLED));
    camera_.ContinuousClearSet(!CheckGet(IDC_SPECTRAL_CLEAR_DISABLED));
    // Position 1 is speed 0, undoing the +1 in Initialize.
    camera_.SpeedModeSet(ComboSelectionGet(IDC_SPECTRAL_SPEED) - 1);
    int value = 0;
    for (const GeometryEdit& edit : kGeometry) {
        // An edit that does not hold a number is skipped, so that geometry value is not sent at
        // all.
        if (IntegerGet(edit.control, &value)) camera_.GeometrySet(edit.which, value);
    }
    const bool automatic = CheckGet(IDC_SPECTRAL_AUTO_OFFSET);
    camera_.AutomaticDigitalOffsetSet(automatic);
    // With automatic offsets on, the working copies are left unsent.
    if (!automatic) {
        const int port = ComboSelectionGet(IDC_SPECTRAL_OFFSET_PORT);
        // The edit's text reaches the array only when the port combo changes, so the port still on
        // show has to be collected here before all four are written.
        if (port >= 1 && port <= 4 && IntegerGet(IDC_SPECTRAL_OFFSET, &value)) digitalOffsets_[port - 1] = value;
        for (int n = 1; n <= 4; ++n) camera_.DigitalOffsetSet(n, digitalOffsets_[n - 1]);
    }
    // Without ADC ports the combo is empty: no offset to read.
    const int adcPort = ComboSelectionGet(IDC_SPECTRAL_ADC_PORT);
    if (adcPort >= 1 && adcPort <= 4) {
        if (IntegerGet(IDC_SPECTRAL_ADC_OFFSET, &value)) adcOffsets_[adcPort - 1] = value;
        for (int n = 1; n <= 4; ++n) camera_.ADCOffsetSet(n, adcOffsets_[n - 1]);
    }
    // Written after the sizes, splits and offsets, in keeping with the order noted at kGeometry.
    if (IntegerGet(IDC_SPECTRAL_PORTS, &value)) camera_.GeometrySet(Geometry::Ports, value);
    if (IntegerGet(IDC_SPECTRAL_PORT_SELECTED, &value)) camera_.GeometrySet(Geometry::PortSelected, value);
    camera_.ShutterSet(ComboSelectionGet(IDC_SPECTRAL_SHUTTER_MODE) == 1 ? kShutterClosed : 0);
    // The automatic setting goes first, and a fixed delay follows only when it is off.
    const bool automaticDelay = CheckGet(IDC_SPECTRAL_AUTO_DELAY);
    camera_.AutomaticDelaySet(automaticDelay);
    if (!automaticDelay && IntegerGet(IDC_SPECTRAL_CLOSE_DELAY, &value)) camera_.ShutterCloseDelaySet(value);
    // These three undo the +1 made by the option lambda in Initialize: position 1 gives 0 and
    // position 2 gives 1.
    camera_.ShutterControlOutputSet(ComboSelectionGet(IDC_SPECTRAL_CONTROL_OUTPUT) - 1);
    camera_.TriggerTypeSet(ComboSelectionGet(IDC_SPECTRAL_TRIGGER_TYPE) - 1);
    camera_.TriggerPoleSet(ComboSelectionGet(IDC_SPECTRAL_TRIGGER_POLE) - 1);
    camera_.WindowHeaterSet(CheckGet(IDC_SPECTRAL_WINDOW_HEATER));
}

}  // namespace zyra
