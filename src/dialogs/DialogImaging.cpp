/*
 * Fills a dialog with one camera's gains, trigger mode, exposure time, region, binning and
 * intensifier setting, checks what the user enters and writes it back on OK. Initialize reads the
 * camera and records in flags which fields can be edited. Validate and Apply go by those flags and
 * do not ask for the gain types again, so Initialize has to run before them. Command keeps the
 * choice between full frame and region, which Validate and Apply read later. List rows count from
 * 1 while camera indices count from 0, hence the added and subtracted ones.
 */
#include "dialogs/DialogImaging.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "camera/Camera.h"
#include "camera/SettingsCamera.h"
#include "dialogs/HelpLauncher.h"
#include "dialogs/ResourceContext.h"
#include "dialogs/ResourceIds.h"
#include "platform/DialogWindow.h"
#include "platform/Text.h"

namespace zyra {
namespace {

using platform::FormatWide;

constexpr size_t kFieldCapacity = 64;
constexpr size_t kLabelCapacity = 260;

// The trigger modes this dialog offers, in the order of the list.
struct TriggerChoice {
    // The camera's number for the mode, not its place in the list: the second row here already
    // holds mode 2.
    int mode;
    const wchar_t* text;
};
constexpr TriggerChoice kTriggerChoices[] = {
    {0, L"No Trigger"},
    {2, L"Trigger Start Exposure"},
    {3, L"Trigger Start Sequence"},
    {4, L"Trigger Start/Stop Exposure"},
};
// InitializeTrigger stores up to one mode per row without a bounds check, so a row added here
// needs the capacity raised with it.
static_assert(sizeof kTriggerChoices / sizeof kTriggerChoices[0] == DialogImaging::kTriggerModeCapacity);

// Kinds reported by the camera's gain type calls. Both group kinds are edited as a list of labels,
// the range kind as an integer and the real kind as a decimal number.
constexpr int kGainTypeGroupFirst = 1;
constexpr int kGainTypeGroupSecond = 2;
constexpr int kGainTypeRange = 3;
constexpr int kGainTypeReal = 4;

// The order matches the arguments of ROISet and ROICheck, the corners in InitializeGeometry and
// the messages in ValidateROI; all of them are indexed together.
constexpr int kRoiFields[] = {IDC_IMAGE_X1, IDC_IMAGE_Y1, IDC_IMAGE_X2, IDC_IMAGE_Y2};

}  // namespace

DialogImaging::DialogImaging(Camera& camera, const kelpfin::ResourceContext& resources)
    : vDialog(IDD_IMAGE, resources), camera_(camera) {}

// The resource context is declared before the dialog, so it is destroyed after it. The qualified
// call is needed because this static Show hides the base class's method of the same name.
Status DialogImaging::Show(Camera& camera, int* canceled, wchar_t* detail, size_t capacity) {
    const kelpfin::ResourceContext resources(camera.Module());
    DialogImaging dialog(camera, resources);
    return dialog.vDialog::Show(L"image settings dialog", canceled, detail, capacity);
}

// --- Initialize -----------------------------------------------------------------------------

void DialogImaging::Initialize() {
    InitializeGains();
    InitializeTrigger();
    InitializeExposure();
    InitializeGeometry();
    InitializeEMGain();
    InitializeIntensifier();
    FocusSet(kControlOk);
}

// The gain list and the real gain are independent: a camera may offer both, either or neither, and
// each has its own flag for Apply.
void DialogImaging::InitializeGains() {
    int count = 0;
    camera_.GainGetCount(&count);
    if (count <= 0) {
        gainList_ = false;
        EnableSet(IDC_IMAGE_GAIN_LIST, false);
    } else {
        for (int index = 0; index < count; ++index) {
            // Starts empty so that a row is added even if GainGet writes nothing; skipping one
            // would break the rule that row n stands for gain n - 1.
            wchar_t name[kLabelCapacity] = {};
            camera_.GainGet(index, name, kLabelCapacity);
            ComboAdd(IDC_IMAGE_GAIN_LIST, name);
        }
        // Gain index 2 selects row 3, and Apply subtracts the one again.
        ComboSelectionSet(IDC_IMAGE_GAIN_LIST, camera_.GainIndex() + 1);
        gainList_ = true;
    }

    int type = 0;
    camera_.GainGetType(&type);
    if (type == kGainTypeReal) {
        double value = 0, minimum = 0, maximum = 0, resolution = 0;
        camera_.GainRealGet(&value);
        camera_.GainRealGetLimit(&minimum, &maximum, &resolution);
        wchar_t text[kFieldCapacity];
        FormatWide(text, kFieldCapacity, L"%.2f", value);
        TextSet(IDC_IMAGE_GAIN_REAL, text);
        FormatWide(text, kFieldCapacity, L"%.2f ~ %.2f", minimum, maximum);
        TextSet(IDC_IMAGE_GAIN_REAL_RANGE, text);
        gainReal_ = true;
    } else {
        EnableSet(IDC_IMAGE_GAIN_REAL, false);
    }
}

// Modes the camera lacks are left out, so a row number alone does not identify a mode and
// triggerModes_ keeps the mapping. If mode 2 is unavailable but the rest are, rows 1 to 3 stand
// for modes 0, 3 and 4, and Apply turns row 2 into triggerModes_[1], which is 3.
void DialogImaging::InitializeTrigger() {
    triggerCount_ = 0;
    for (const TriggerChoice& choice : kTriggerChoices) {
        if (!camera_.TriggerModeAvailable(choice.mode)) continue;
        ComboAdd(IDC_IMAGE_TRIGGER, choice.text);
        triggerModes_[triggerCount_++] = choice.mode;
    }
    // No offered mode is -1, so when TriggerGet stores nothing, or reports a mode that is not in
    // the list, no row is selected here.
    int current = -1;
    camera_.TriggerGet(&current);
    for (int index = 0; index < triggerCount_; ++index) {
        if (triggerModes_[index] == current) ComboSelectionSet(IDC_IMAGE_TRIGGER, index + 1);
    }
}

void DialogImaging::InitializeExposure() {
    double seconds = 0, minimum = 0, maximum = 0, resolution = 0;
    camera_.ExposureTimeGet(&seconds);
    camera_.ExposureTimeGetRange(&minimum, &maximum, &resolution);
    // Limits that leave no room to choose make the field read-only and empty. The zeros also end
    // up here when the range call stores nothing. ValidateExposure and Apply then pass the field
    // by.
    exposureField_ = maximum > minimum;
    if (!exposureField_) {
        EnableSet(IDC_IMAGE_EXPOSURE, false);
        return;
    }
    // Short exposures need more decimals to stay readable: 0.0123456 is shown as 0.012346, 1.5 as
    // 1.500 and 12.5 as 12.5.
    const wchar_t* format = seconds < 0.02 ? L"%.6f" : seconds < 10 ? L"%.3f" : L"%.1f";
    wchar_t text[kFieldCapacity];
    FormatWide(text, kFieldCapacity, format, seconds);
    TextSet(IDC_IMAGE_EXPOSURE, text);
}

// The dialog opens on full frame without reading the camera's current region, so OK with nothing
// changed ends in ROIClear and no ROISet.
void DialogImaging::InitializeGeometry() {
    int width = 0, height = 0, depth = 0;
    camera_.SensorGetParameters(&width, &height, &depth);
    // Corners are inclusive pixel positions: a sensor of 1024 by 512 gives 0, 0, 1023 and 511.
    const int corners[] = {0, 0, width - 1, height - 1};
    for (size_t i = 0; i < 4; ++i) {
        wchar_t text[kFieldCapacity];
        FormatWide(text, kFieldCapacity, L"%d", corners[i]);
        TextSet(kRoiFields[i], text);
    }
    RadioSelect(IDC_IMAGE_FULL_FRAME, IDC_IMAGE_ROI, IDC_IMAGE_FULL_FRAME);
    fullFrame_ = true;
    ROIFieldsEnable(false);
    if (!camera_.ROIIsSettable()) EnableSet(IDC_IMAGE_ROI, false);

    int x = camera_.BinningX(), y = camera_.BinningY();
    // The camera's own binning is the fallback; values kept in the settings table, when there is
    // one, take precedence.
    if (SettingsCamera* table = camera_.SettingsGetTable(); table != nullptr && table->BinningKept()) {
        table->BinningGet(&x, &y);
    }
    wchar_t text[kFieldCapacity];
    FormatWide(text, kFieldCapacity, L"%d", x);
    TextSet(IDC_IMAGE_BINNING_X, text);
    FormatWide(text, kFieldCapacity, L"%d", y);
    TextSet(IDC_IMAGE_BINNING_Y, text);
    if (!camera_.BinningIsSettable()) {
        EnableSet(IDC_IMAGE_BINNING_X, false);
        EnableSet(IDC_IMAGE_BINNING_Y, false);
    }
}

// Sets at most one of emGroup_ and emRange_ and disables the control that does not apply, or both
// controls when neither kind fits.
void DialogImaging::InitializeEMGain() {
    int type = 0;
    // A disabled EM gain is not asked for its type. The type stays 0, matches neither branch below
    // and leaves both controls disabled.
    if (!camera_.GainEMDisabled()) camera_.GainEMGetType(&type);
    if (type == kGainTypeGroupFirst || type == kGainTypeGroupSecond) {
        int count = 0;
        camera_.GainEMGroupGetCount(&count);
        for (int index = 0; index < count; ++index) {
            wchar_t label[kLabelCapacity] = {};
            camera_.GainEMGroupGetLabel(index, label, kLabelCapacity);
            ComboAdd(IDC_IMAGE_EM_GROUP, label);
        }
        // With -1 left in place the selection becomes row 0, which Apply treats as nothing chosen.
        int group = -1;
        camera_.GainEMGroupGet(&group);
        ComboSelectionSet(IDC_IMAGE_EM_GROUP, group + 1);
        emGroup_ = true;
        EnableSet(IDC_IMAGE_EM_RANGE, false);
        return;
    }
    if (type == kGainTypeRange) {
        int value = 0, maximum = 0;
        camera_.GainEMRangeGet(&value);
        wchar_t label[kLabelCapacity] = {};
        // The user sees and types the label, not the index behind it; EMGainIndex converts back
        // when the value is applied.
        camera_.GainEMRangeGetLabel(value, label, kLabelCapacity);
        TextSet(IDC_IMAGE_EM_RANGE, label);
        camera_.GainEMRangeGetLimit(&maximum);
        // Labels that are no numbers leave the field counting indices.
        wchar_t first[kLabelCapacity] = {};
        camera_.GainEMRangeGetLabel(1, first, kLabelCapacity);
        if (!ParseInteger(first, &emFirst_)) emFirst_ = 1;
        wchar_t text[kFieldCapacity];
        // Labels are taken to rise by one per index from the first: a first label of 4 and a
        // maximum of 1000 give "4 ~ 1003".
        FormatWide(text, kFieldCapacity, L"%d ~ %d", emFirst_, EMGainLast(maximum));
        TextSet(IDC_IMAGE_EM_RANGE_LIMITS, text);
        emRange_ = true;
        EnableSet(IDC_IMAGE_EM_GROUP, false);
        return;
    }
    // Disabled, none, or a kind this dialog cannot edit.
    EnableSet(IDC_IMAGE_EM_RANGE, false);
    EnableSet(IDC_IMAGE_EM_GROUP, false);
}

// One text field serves both kinds of intensifier. The flag set here tells Validate and Apply
// whether to read it as an integer or as a decimal number.
void DialogImaging::InitializeIntensifier() {
    int type = 0;
    camera_.IntensifierGetType(&type);
    // Left uninitialised because both branches that go on to TextSet fill the two buffers, and the
    // last branch returns first.
    wchar_t value[kFieldCapacity];
    wchar_t limits[kFieldCapacity];
    if (type == kGainTypeRange) {
        int current = 0, maximum = 0;
        camera_.IntensifierRangeGet(&current);
        camera_.IntensifierRangeGetLimit(&maximum);
        FormatWide(value, kFieldCapacity, L"%d", current);
        FormatWide(limits, kFieldCapacity, L"1 ~ %d", maximum);
        intensifierRange_ = true;
    } else if (type == kGainTypeReal) {
        double current = 0, minimum = 0, maximum = 0, resolution = 0;
        camera_.IntensifierRealGet(&current);
        camera_.IntensifierRealGetLimit(&minimum, &maximum, &resolution);
        FormatWide(value, kFieldCapacity, L"%.2f", current);
        FormatWide(limits, kFieldCapacity, L"%.2f ~ %.2f", minimum, maximum);
        intensifierReal_ = true;
    } else {
        EnableSet(IDC_IMAGE_INTENSIFIER, false);
        return;
    }
    TextSet(IDC_IMAGE_INTENSIFIER, value);
    TextSet(IDC_IMAGE_INTENSIFIER_RANGE, limits);
}

void DialogImaging::ROIFieldsEnable(bool enabled) {
    for (int control : kRoiFields) EnableSet(control, enabled);
}

// --- Command --------------------------------------------------------------------------------

Status DialogImaging::Command(int control, bool* close) {
    // Only OK and Cancel write to close, so the caller has to preset it to false; after the other
    // controls the dialog stays open.
    switch (control) {
        case IDOK:
            // Validate is not called here, so the fields must have passed it before OK arrives.
            Apply();
            *close = true;
            break;
        case IDCANCEL: *close = true; break;
        case IDC_IMAGE_HELP: {
            kelpfin::HelpLauncher launcher(Resources());
            if (!launcher.Open(IDS_HELP_PAGE_IMAGE, IDS_HELP_PRODUCT)) launcher.MessageShow();
            break;
        }
        case IDC_IMAGE_FULL_FRAME:
            RadioSelect(IDC_IMAGE_FULL_FRAME, IDC_IMAGE_ROI, IDC_IMAGE_FULL_FRAME);
            // Validate and Apply look at this flag, not at the radio buttons, so the two must
            // change together. The corner fields are disabled but keep their text for a switch
            // back.
            fullFrame_ = true;
            ROIFieldsEnable(false);
            break;
        case IDC_IMAGE_ROI:
            RadioSelect(IDC_IMAGE_FULL_FRAME, IDC_IMAGE_ROI, IDC_IMAGE_ROI);
            fullFrame_ = false;
            if (camera_.ROIIsSettable()) ROIFieldsEnable(true);
            break;
        default: break;
    }
    return STATUS_NO_ERROR;
}

// Each setter runs only if its field parses, so an unreadable entry leaves that setting alone; the
// region is the exception, as it is cleared first.
void DialogImaging::Apply() {
    int x = 0, y = 0;
    // Both fields are read before the first setter runs, and binning is set only as a complete
    // pair.
    const bool binning = IntegerGet(IDC_IMAGE_BINNING_X, &x) && IntegerGet(IDC_IMAGE_BINNING_Y, &y);
    // Clearing comes first, so full frame needs no further call and corners that do not parse
    // leave no region set.
    camera_.ROIClear();
    if (!fullFrame_) {
        int corners[4] = {};
        bool parsed = true;
        // Reading stops at the first corner that fails, and ROISet is called only with all four.
        for (size_t i = 0; i < 4; ++i) parsed = parsed && IntegerGet(kRoiFields[i], &corners[i]);
        if (parsed) camera_.ROISet(corners[0], corners[1], corners[2], corners[3]);
    }
    if (binning) camera_.BinningSet(x, y);
    // Nothing chosen in a list leaves the camera's setting as it is.
    const int trigger = ComboSelectionGet(IDC_IMAGE_TRIGGER);
    // The upper bound keeps the index inside the part of triggerModes_ that InitializeTrigger
    // filled.
    if (trigger >= 1 && trigger <= triggerCount_) camera_.TriggerSet(triggerModes_[trigger - 1]);
    double seconds = 0;
    if (exposureField_ && RealGet(IDC_IMAGE_EXPOSURE, &seconds)) camera_.ExposureTimeSet(seconds);
    if (gainList_) {
        const int gain = ComboSelectionGet(IDC_IMAGE_GAIN_LIST);
        if (gain > 0) camera_.GainSet(gain - 1);
    }
    // Asked again because emRange_ and emGroup_ date from Initialize and would still be set if EM
    // gain had been disabled since.
    if (!camera_.GainEMDisabled()) {
        int value = 0;
        if (emRange_) {
            if (IntegerGet(IDC_IMAGE_EM_RANGE, &value)) camera_.GainEMRangeSet(EMGainIndex(value));
        } else if (emGroup_) {
            const int group = ComboSelectionGet(IDC_IMAGE_EM_GROUP);
            if (group > 0) camera_.GainEMGroupSet(group - 1);
        }
    }
    double real = 0;
    if (gainReal_ && RealGet(IDC_IMAGE_GAIN_REAL, &real)) camera_.GainRealSet(real);
    int level = 0;
    if (intensifierReal_) {
        if (RealGet(IDC_IMAGE_INTENSIFIER, &real)) camera_.IntensifierRealSet(real);
    } else if (intensifierRange_) {
        if (IntegerGet(IDC_IMAGE_INTENSIFIER, &level)) camera_.IntensifierRangeSet(level);
    }
}

// --- Validate -------------------------------------------------------------------------------

bool DialogImaging::Validate() {
    // Cleared first, since a check that passes does not reset the message and an old complaint
    // would remain.
    message_[0] = 0;
    TextSet(IDC_IMAGE_MESSAGE, L"");
    // The chain stops at the first check that answers false, so the user sees one problem at a
    // time, in this order.
    const bool acceptable = ValidateBinning() && ValidateROI() && ValidateGains() && ValidateExposure();
    // Shown for an accepted dialog too: ValidateExposure can leave a note about the resolution and
    // still answer true.
    TextSet(IDC_IMAGE_MESSAGE, message_);
    return acceptable;
}

bool DialogImaging::ValidateBinning() {
    if (!camera_.BinningIsSettable()) return true;
    struct Axis {
        int control;
        const wchar_t* notInteger;
        const wchar_t* failed;
        const wchar_t* outside;
        // A pointer to the camera method lets one loop check both axes, so both methods must keep
        // this signature.
        Status (Camera::*available)(int, bool*);
    };
    static constexpr Axis kAxes[] = {
        {IDC_IMAGE_BINNING_X, L"X binning setting has to be an integer", L"Cannot validate x binning: error %d.",
         L"X binning setting is out of range", &Camera::BinningXAvailable},
        {IDC_IMAGE_BINNING_Y, L"Y binning setting has to be an integer", L"Cannot validate y binning: error %d.",
         L"Y binning setting is out of range", &Camera::BinningYAvailable},
    };
    int values[2] = {};
    for (size_t i = 0; i < 2; ++i) {
        const Axis& axis = kAxes[i];
        if (!IntegerGet(axis.control, &values[i])) return Problem(axis.notInteger);
        bool valid = false;
        // A camera that cannot answer is reported with its status code, apart from one that
        // answers that the value is not available.
        if (const Status status = (camera_.*axis.available)(values[i], &valid); status != STATUS_NO_ERROR) {
            return Problem(axis.failed, static_cast<int>(status));
        }
        if (!valid) return Problem(axis.outside);
    }
    // The pair is tested last, so this message appears only when each value is acceptable alone,
    // for instance 2 and 4 on a camera that refuses them together.
    if (!camera_.BinningAvailable(values[0], values[1])) return Problem(L"X and Y binning setting has to be the same");
    return true;
}

bool DialogImaging::ValidateROI() {
    if (fullFrame_ || !camera_.ROIIsSettable()) return true;
    static constexpr const wchar_t* kNotInteger[] = {L"X1 has to be an integer", L"Y1 has to be an integer",
                                                     L"X2 has to be an integer", L"Y2 has to be an integer"};
    int corners[4] = {};
    for (size_t i = 0; i < 4; ++i) {
        if (!IntegerGet(kRoiFields[i], &corners[i])) return Problem(kNotInteger[i]);
    }
    bool valid = false;
    // A failed check and a refused region give the same message, unlike binning, where the status
    // code is shown.
    if (camera_.ROICheck(corners[0], corners[1], corners[2], corners[3], &valid) != STATUS_NO_ERROR || !valid) {
        return Problem(L"ROI setting is out of range");
    }
    return true;
}

// Limits are fetched afresh on each validation, not kept from Initialize, and both ends are
// allowed. The gain list and the EM group need no check because their rows come from the camera.
bool DialogImaging::ValidateGains() {
    double real = 0, minimum = 0, maximum = 0, resolution = 0;
    int value = 0, limit = 0;
    if (gainReal_) {
        if (!RealGet(IDC_IMAGE_GAIN_REAL, &real)) return Problem(L"Analog gain should be a floating point value");
        camera_.GainRealGetLimit(&minimum, &maximum, &resolution);
        if (real < minimum || real > maximum) return Problem(L"Analog gain should be [%.2f, %.2f]", minimum, maximum);
    }
    if (emRange_) {
        if (!IntegerGet(IDC_IMAGE_EM_RANGE, &value)) return Problem(L"EM gain value has to be an integer");
        camera_.GainEMRangeGetLimit(&limit);
        // With a first value of 4 and a limit of 1000, entries from 4 to 1003 pass and 1004 is
        // refused.
        const int last = EMGainLast(limit);
        if (value < emFirst_ || value > last) return Problem(L"EM gain should be [%d, %d]", emFirst_, last);
    }
    if (intensifierReal_) {
        if (!RealGet(IDC_IMAGE_INTENSIFIER, &real)) return Problem(L"Intensifier gain should be a floating point value");
        camera_.IntensifierRealGetLimit(&minimum, &maximum, &resolution);
        if (real < minimum || real > maximum) return Problem(L"Intensifer gain should be [%.2f, %.2f]", minimum, maximum);
    }
    if (intensifierRange_) {
        if (!IntegerGet(IDC_IMAGE_INTENSIFIER, &value)) return Problem(L"Intensifier gain should be an integer value");
        camera_.IntensifierRangeGetLimit(&limit);
        // The integer intensifier range has a fixed lower end of 1, the same as in the text
        // InitializeIntensifier shows beside the field.
        if (value < 1 || value > limit) return Problem(L"Intensifer gain should be [1, %d]", limit);
    }
    return true;
}

bool DialogImaging::ValidateExposure() {
    // A field the user cannot edit cannot be put right: it never holds OK back.
    if (!exposureField_) return true;
    double minimum = 0, maximum = 0, resolution = 0;
    const Status status = camera_.ExposureTimeGetRange(&minimum, &maximum, &resolution);
    // With this status there is no range to compare against, so the entry passes unchecked; other
    // failures are reported and refuse it.
    if (status == STATUS_INVALID_OPERATION) return true;
    if (status != STATUS_NO_ERROR) return Problem(L"Cannot validate exposure: error %d.", static_cast<int>(status));
    double seconds = 0;
    if (!RealGet(IDC_IMAGE_EXPOSURE, &seconds)) return Problem(L"Exposure should be a floating point value");
    if (seconds < minimum || seconds > maximum) {
        // The field holds seconds but the message speaks of milliseconds: limits of 0.0005 and 2
        // read as 0.500ms and 2000.000ms.
        return Problem(L"Exposure should be (%.3fms, %.3fms)", minimum * 1000, maximum * 1000);
    }
    // A note, not a refusal, which is why it is written straight into message_ and the result
    // stays true. It needs a resolution coarser than the minimum: with a minimum of 0 and a
    // resolution of 0.001, an entry of 0.0004 gets it.
    if (seconds < resolution) {
        FormatWide(message_, kMessageCapacity, L"Exposure resolution is %.3fms.", resolution * 1000);
    }
    return true;
}

// The highest value the user may type for count indices. The sum is made in 64 bits because
// emFirst_ is parsed from a label and may be close to the integer limit: 2147483647 with a count
// of 2 is cut to INT_MAX instead of overflowing. A first value of 4 with a count of 0 gives 3, an
// empty range.
int DialogImaging::EMGainLast(int count) const {
    return static_cast<int>(std::clamp<int64_t>(int64_t{emFirst_} + count - 1, INT_MIN, INT_MAX));
}

// The reverse of the label numbering, counting from 1: with a first value of 4, a gain of 4 is
// index 1 and 8 is index 5. When emFirst_ is 1 the gain and the index are equal.
int DialogImaging::EMGainIndex(int gain) const {
    return static_cast<int>(std::clamp<int64_t>(int64_t{gain} - emFirst_ + 1, INT_MIN, INT_MAX));
}

}  // namespace zyra
