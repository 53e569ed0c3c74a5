/*
 * Fills a settings dialog from the camera, follows the user's choices while it is open, and writes
 * the fields back on OK. Most values travel as text through the camera's tags, and a few through
 * direct camera calls. Amplifier, speeds, frame transfer and fan mode go to the camera as soon as
 * they are chosen, and where they can alter the cycle times these are read again; other fields
 * wait for Apply. Members hold the last known choice, so choosing it again does nothing. List
 * positions count from 1, with 0 or less meaning no selection, while the tags count from 0.
 */
#include "backends/andor/DialogCameraAndor.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <iterator>

#include "backends/andor/CameraAndor.h"
#include "backends/andor/DriverAndor.h"
#include "backends/andor/DialogCameraAndorIds.h"
#include "dialogs/HelpLauncher.h"
#include "dialogs/ResourceContext.h"
#include "dialogs/ResourceIds.h"
#include "platform/DialogWindow.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

namespace zyra {
namespace {

using platform::FormatWide;

// Enough for one number or a short unit as text. Tag reads through such a buffer start from a
// cleared one, because SettingGet also takes it as input.
constexpr size_t kFieldCapacity = 64;
constexpr size_t kReasonCapacity = 260;

// Shutter list positions (from 1) and the camera's shutter modes.
constexpr const wchar_t* kShutterEntries[] = {L"Open Pre Exposure", L"Keep Open", L"Keep Close"};
// Paired with kShutterEntries by position, so both arrays must keep the same length and order: the
// second entry, "Keep Open", is mode 3.
constexpr int kShutterModes[] = {0, 3, 4};

// The fields that KineticEnable switches together.
constexpr int kKineticEdits[] = {IDC_ANDOR_ACCUMULATIONS, IDC_ANDOR_ACCUMULATION_CYCLE, IDC_ANDOR_KINETIC_CYCLE};

// What the cycle-time checks forgive: the camera's exposure resolution.
constexpr double kCycleTolerance = 1e-5;

// Speeds a refreshed list tells apart; a camera has far fewer.
constexpr int kSpeedCapacity = 64;
// The refreshed list shows one decimal, and more only where one would make
// two entries read the same.
constexpr int kRefreshDecimals = 1;
constexpr int kMostDecimals = 6;
// Indexed by the number of decimals, so raising kMostDecimals needs a further format here;
// otherwise the last element would be null.
constexpr const wchar_t* kDecimalFormats[kMostDecimals + 1] = {L"%.0f", L"%.1f", L"%.2f", L"%.3f",
                                                               L"%.4f", L"%.5f", L"%.6f"};

// Finds the fewest decimals at which no two speeds round to the same number, by comparing every
// pair after scaling. 1.02 and 1.04 both become 10 at one decimal but 102 and 104 at two, so the
// answer is 2. An empty list or a single speed gives 1. Two equal speeds never differ, which ends
// in kMostDecimals.
int DistinctDecimals(const double* speeds, int count) {
    for (int decimals = kRefreshDecimals; decimals < kMostDecimals; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        bool distinct = true;
        for (int i = 0; i < count && distinct; ++i) {
            for (int j = i + 1; j < count && distinct; ++j) {
                distinct = std::nearbyint(speeds[i] * scale) != std::nearbyint(speeds[j] * scale);
            }
        }
        if (distinct) return decimals;
    }
    return kMostDecimals;
}

}  // namespace

DialogCameraAndor::DialogCameraAndor(CameraAndor& camera, const kelpfin::ResourceContext& resources)
    : vDialog(IDD_ANDOR, resources), camera_(camera) {}

Status DialogCameraAndor::Show(CameraAndor& camera, int* canceled, wchar_t* detail, size_t capacity) {
    // Declared before the dialog so that it is destroyed after it; the dialog is built on these
    // resources.
    const kelpfin::ResourceContext resources(camera.Module());
    DialogCameraAndor dialog(camera, resources);
    return dialog.vDialog::Show(L"Andor settings dialog", canceled, detail, capacity);
}

// --- Initialize -----------------------------------------------------------------------------

void DialogCameraAndor::Initialize() {
    // Channel and amplifier come first because the horizontal speeds are asked for that pair.
    InitializeADChannels();
    InitializeAmplifier();
    InitializeHorizontalSpeeds();
    InitializeVerticalSpeeds();
    InitializeClockVoltage();
    InitializeShutter();
    InitializeTemperature();
    InitializeBaselineClamp();
    InitializeFanModes();
    KineticRefresh();
    InitializeReadout();
    InitializeFrameTransfer();
    FocusSet(kControlOk);
}

void DialogCameraAndor::InitializeADChannels() {
    ComboReset(IDC_ANDOR_AD_CHANNEL);
    TagInteger(L"AndorADChannelCurrent", &adChannel_);
    int count = 0;
    TagInteger(L"AndorADChannelCount", &count);
    // NamesAdd has already emptied and disabled the list when it fails, so there is nothing to
    // select.
    if (!NamesAdd(IDC_ANDOR_AD_CHANNEL, L"AndorADChannelName", count)) return;
    ComboSelectionSet(IDC_ANDOR_AD_CHANNEL, adChannel_ + 1);
}

void DialogCameraAndor::InitializeAmplifier() {
    int em = 0, count = 0;
    TagInteger(L"AndorIsEMAvailable", &em);
    TagInteger(L"AndorAmplifierCount", &count);
    TagInteger(L"AndorAmplifierCurrent", &amplifier_);
    emAvailable_ = em != 0;
    // The button of an amplifier the camera lacks is disabled: the conventional one when the only
    // amplifier is the electron multiplying one, the other when no electron multiplication is
    // available.
    if (IsEMAmplifier(amplifier_)) {
        RadioSelect(IDC_ANDOR_EM_AMPLIFIER, IDC_ANDOR_CONVENTIONAL_AMPLIFIER, IDC_ANDOR_EM_AMPLIFIER);
        if (count == 1) EnableSet(IDC_ANDOR_CONVENTIONAL_AMPLIFIER, false);
    } else {
        RadioSelect(IDC_ANDOR_EM_AMPLIFIER, IDC_ANDOR_CONVENTIONAL_AMPLIFIER, IDC_ANDOR_CONVENTIONAL_AMPLIFIER);
        if (!emAvailable_) EnableSet(IDC_ANDOR_EM_AMPLIFIER, false);
    }
}

void DialogCameraAndor::InitializeHorizontalSpeeds() {
    wchar_t unit[kFieldCapacity] = {};
    // The result is not checked: the cleared buffer shows as an empty unit if the read fails.
    camera_.SettingGet(L"AndorHorizontalSpeedUnit", unit, kFieldCapacity);
    TextSet(IDC_ANDOR_SPEED_UNIT, unit);
    ComboReset(IDC_ANDOR_HORIZONTAL_SPEED);
    int count = 0;
    if (camera_.HorizontalSpeedCountAt(adChannel_, amplifier_, &count) != STATUS_NO_ERROR || count <= 0) {
        EnableSet(IDC_ANDOR_HORIZONTAL_SPEED, false);
        return;
    }
    for (int index = 0; index < count; ++index) {
        double speed = 0;
        if (camera_.HorizontalSpeedAt(adChannel_, amplifier_, index, &speed) != STATUS_NO_ERROR) {
            // One failed read drops the whole list. A position must always be the speed's index
            // plus one, and a partial list would hide that some speeds are missing.
            ComboReset(IDC_ANDOR_HORIZONTAL_SPEED);
            EnableSet(IDC_ANDOR_HORIZONTAL_SPEED, false);
            return;
        }
        wchar_t text[kFieldCapacity];
        FormatWide(text, kFieldCapacity, L"%.6f", speed);
        ComboAdd(IDC_ANDOR_HORIZONTAL_SPEED, text);
    }
    TagInteger(L"AndorHorizontalSpeedCurrent", &horizontalSpeed_);
    // Selecting comes after the entries are added, since the position refers to them.
    ComboSelectionSet(IDC_ANDOR_HORIZONTAL_SPEED, horizontalSpeed_ + 1);
}

void DialogCameraAndor::InitializeVerticalSpeeds() {
    ComboReset(IDC_ANDOR_VERTICAL_SPEED);
    int count = 0;
    // A failed read and a count of zero are treated alike: the list stays empty and disabled, and
    // Apply then finds no selection to write.
    if (!TagInteger(L"AndorVerticalSpeedCount", &count) || count <= 0) {
        EnableSet(IDC_ANDOR_VERTICAL_SPEED, false);
        return;
    }
    if (!NamesAdd(IDC_ANDOR_VERTICAL_SPEED, L"AndorVerticalSpeedName", count)) return;
    TagInteger(L"AndorVerticalSpeedCurrent", &verticalSpeed_);
    ComboSelectionSet(IDC_ANDOR_VERTICAL_SPEED, verticalSpeed_ + 1);
}

void DialogCameraAndor::InitializeClockVoltage() {
    ComboReset(IDC_ANDOR_CLOCK_VOLTAGE);
    int count = 0, current = 0;
    TagInteger(L"AndorVerticalClockVoltageCount", &count);
    if (count <= 0) {
        EnableSet(IDC_ANDOR_CLOCK_VOLTAGE, false);
        return;
    }
    ComboAdd(IDC_ANDOR_CLOCK_VOLTAGE, L"Normal");
    // Step 0 is the "Normal" entry above, so a count of 5 gives "Normal" and "+1" to "+4". The
    // position is again the tag's value plus one.
    for (int step = 1; step < count; ++step) {
        wchar_t text[kFieldCapacity];
        FormatWide(text, kFieldCapacity, L"+%d", step);
        ComboAdd(IDC_ANDOR_CLOCK_VOLTAGE, text);
    }
    TagInteger(L"AndorVerticalClockVoltageCurrent", &current);
    ComboSelectionSet(IDC_ANDOR_CLOCK_VOLTAGE, current + 1);
}

void DialogCameraAndor::InitializeShutter() {
    for (const wchar_t* entry : kShutterEntries) ComboAdd(IDC_ANDOR_SHUTTER_MODE, entry);
    int mode = 0;
    camera_.ShutterGet(&mode);
    // A mode the list does not hold shows as its first entry.
    int position = 1;
    for (size_t i = 0; i < std::size(kShutterModes); ++i) {
        // Mode 4 is found at i = 2 and selects position 3. Apply makes the reverse step with
        // kShutterModes[shutter - 1].
        if (kShutterModes[i] == mode) position = static_cast<int>(i) + 1;
    }
    ComboSelectionSet(IDC_ANDOR_SHUTTER_MODE, position);
    int high = 0;
    TagInteger(L"AndorShutterTTLHigh", &high);
    ttlHigh_ = high != 0;
    CheckSet(IDC_ANDOR_TTL_HIGH, ttlHigh_);
    int closing = 0;
    TagInteger(L"AndorShutterClosingTime", &closing);
    wchar_t text[kFieldCapacity];
    FormatWide(text, kFieldCapacity, L"%d", closing);
    TextSet(IDC_ANDOR_SHUTTER_TIME, text);
}

void DialogCameraAndor::InitializeTemperature() {
    double setPoint = 0;
    bool range = false;
    camera_.TemperatureGetSetpoint(&setPoint, &temperatureMinimum_, &temperatureMaximum_, &range);
    wchar_t text[kFieldCapacity] = {};
    // Decides more than the display: ValidateTemperature and Apply both skip the field when no set
    // point can be given.
    temperatureSettable_ = range;
    if (range) {
        FormatWide(text, kFieldCapacity, L"%.1f", setPoint);
        TextSet(IDC_ANDOR_TEMPERATURE, text);
        FormatWide(text, kFieldCapacity, L"%.1f to %.1f", temperatureMinimum_, temperatureMaximum_);
        TextSet(IDC_ANDOR_TEMPERATURE_RANGE, text);
        return;
    }
    double temperature = 0;
    bool locked = false, hardware = false;
    // Without a settable range the field shows the measured temperature and is disabled. If that
    // read fails too, text is still empty from its initializer.
    if (camera_.TemperatureGet(&temperature, &locked, &hardware) == STATUS_NO_ERROR) {
        FormatWide(text, kFieldCapacity, L"%.1f", temperature);
    }
    TextSet(IDC_ANDOR_TEMPERATURE, text);
    EnableSet(IDC_ANDOR_TEMPERATURE, false);
    TextSet(IDC_ANDOR_TEMPERATURE_RANGE, L"");
}

void DialogCameraAndor::InitializeBaselineClamp() {
    int state = 0;
    // A refused read is taken to mean that the clamp cannot be set, so the box is cleared and
    // disabled rather than showing an error.
    if (TagInteger(L"AndorBaselineClamp", &state)) {
        baselineClamp_ = state != 0;
        CheckSet(IDC_ANDOR_BASELINE_CLAMP, baselineClamp_);
        return;
    }
    baselineClamp_ = false;
    CheckSet(IDC_ANDOR_BASELINE_CLAMP, false);
    EnableSet(IDC_ANDOR_BASELINE_CLAMP, false);
}

void DialogCameraAndor::InitializeFanModes() {
    ComboReset(IDC_ANDOR_FAN_MODE);
    int count = 0;
    TagInteger(L"AndorFanModeCount", &count);
    if (count <= 0) {
        EnableSet(IDC_ANDOR_FAN_MODE, false);
        return;
    }
    if (!NamesAdd(IDC_ANDOR_FAN_MODE, L"AndorFanModeName", count)) return;
    int current = 0;
    TagInteger(L"AndorFanModeCurrent", &current);
    // Kept as a list position, not as a mode index like the speed members; Command compares it
    // with the selection directly.
    fanPosition_ = current + 1;
    ComboSelectionSet(IDC_ANDOR_FAN_MODE, fanPosition_);
}

void DialogCameraAndor::InitializeReadout() {
    ComboReset(IDC_ANDOR_READOUT_MODE);
    ComboAdd(IDC_ANDOR_READOUT_MODE, L"Image");
    if (camera_.ReadoutModeAvailable(1)) ComboAdd(IDC_ANDOR_READOUT_MODE, L"Track");
    int mode = 0;
    TagInteger(L"AndorReadoutMode", &mode);
    // Image is mode 0 at position 1 and Track is mode 1 at position 2. ValidateTrack and Command
    // rely on these positions.
    ComboSelectionSet(IDC_ANDOR_READOUT_MODE, mode + 1);

    // The camera counts rows from 1, the dialog from 0 like the image dialog.
    int width = 0, height = 0, depth = 0;
    camera_.SensorGetParameters(&width, &height, &depth);
    // Without a usable track the fields propose the full sensor: a height of 1024 gives rows 0 to
    // 1023.
    int begin = 0, end = height - 1, tracks = 0;
    wchar_t track[kTextCapacity];
    if (TagInteger(L"AndorTrackCount", &tracks) && tracks > 0 && TagName(L"AndorTrack", 0, track, kTextCapacity)) {
        // "start,end", as the tag writes it.
        int first = 0, last = 0;
        if (wchar_t* comma = std::wcschr(track, L','); comma != nullptr) {
            *comma = 0;
            // Both numbers must parse before either is used, so the fields never mix a track's row
            // with a default. A track of "101,200" shows as 100 and 199.
            if (ParseInteger(track, &first) && ParseInteger(comma + 1, &last)) {
                begin = first - 1;
                end = last - 1;
            }
        }
    }
    wchar_t text[kFieldCapacity];
    FormatWide(text, kFieldCapacity, L"%d", begin);
    TextSet(IDC_ANDOR_TRACK_BEGIN, text);
    FormatWide(text, kFieldCapacity, L"%d", end);
    TextSet(IDC_ANDOR_TRACK_END, text);
    // Track rows and cycle times are used in opposite modes, so exactly one of the two groups is
    // enabled here.
    TrackEnable(mode == 1);
    KineticEnable(mode != 1);
}

void DialogCameraAndor::InitializeFrameTransfer() {
    // Without frame transfer the flag is forced to false, so it agrees with the disabled box.
    if (!camera_.FrameTransferAvailable()) {
        frameTransfer_ = false;
        EnableSet(IDC_ANDOR_FRAME_TRANSFER, false);
        return;
    }
    int on = 0;
    TagInteger(L"AndorFrameTransfer", &on);
    frameTransfer_ = on != 0;
    CheckSet(IDC_ANDOR_FRAME_TRANSFER, frameTransfer_);
}

// Shows the accumulation count and cycle times as the camera reports them now. It is called after
// changes that may alter them, and it replaces whatever the user has typed in these three fields
// without applying it. A value that cannot be read shows as 0.
void DialogCameraAndor::KineticRefresh() {
    int count = 0;
    double accumulated = 0, kinetic = 0;
    TagInteger(L"AndorAccumulationCount", &count);
    TagReal(L"AndorAccumulatedCycleTime", &accumulated);
    TagReal(L"AndorKineticCycleTime", &kinetic);
    wchar_t text[kFieldCapacity];
    FormatWide(text, kFieldCapacity, L"%d", count);
    TextSet(IDC_ANDOR_ACCUMULATIONS, text);
    FormatWide(text, kFieldCapacity, L"%.5f", accumulated);
    TextSet(IDC_ANDOR_ACCUMULATION_CYCLE, text);
    FormatWide(text, kFieldCapacity, L"%.5f", kinetic);
    TextSet(IDC_ANDOR_KINETIC_CYCLE, text);
}

void DialogCameraAndor::HorizontalSpeedsRefresh() {
    // Shared by the two ways the refresh can fail. The reason is asked from the camera at that
    // moment, so it should be called before any other camera request.
    const auto refused = [this] {
        wchar_t reason[kReasonCapacity] = {};
        camera_.DeviceErrorText(reason, kReasonCapacity);
        // The added 64 hold the words around the reason, which take 40 characters, and the
        // terminator.
        wchar_t text[kReasonCapacity + 64];
        FormatWide(text, kReasonCapacity + 64, L"Cannot update horizontal speed. Error: %s.", reason);
        platform::MessageBoxShow(text, L"ZYRA", platform::kMessageBoxOk);
    };
    int count = 0;
    // This failure comes before the list is touched, so the old entries and selection stay.
    if (camera_.HorizontalSpeedCountAt(adChannel_, amplifier_, &count) != STATUS_NO_ERROR) {
        refused();
        return;
    }
    double speeds[kSpeedCapacity];
    int read = 0;
    bool complete = true;
    for (int index = 0; index < count; ++index) {
        double speed = 0;
        if (camera_.HorizontalSpeedAt(adChannel_, amplifier_, index, &speed) != STATUS_NO_ERROR) {
            complete = false;
            break;
        }
        // Speeds beyond the capacity are still read but not kept, so a failure among them also
        // counts as an incomplete list.
        if (read < kSpeedCapacity) speeds[read++] = speed;
    }
    ComboReset(IDC_ANDOR_HORIZONTAL_SPEED);
    // Worked out over the whole list, because every entry is shown with the same number of
    // decimals.
    const int decimals = DistinctDecimals(speeds, read);
    for (int index = 0; index < read; ++index) {
        wchar_t text[kFieldCapacity];
        FormatWide(text, kFieldCapacity, kDecimalFormats[decimals], speeds[index]);
        ComboAdd(IDC_ANDOR_HORIZONTAL_SPEED, text);
    }
    // A list the opening left empty may have entries now, and the reverse.
    EnableSet(IDC_ANDOR_HORIZONTAL_SPEED, read > 0);
    // After a read failure the speeds obtained so far remain in the list, but none is selected and
    // the camera's speed and horizontalSpeed_ are left alone.
    if (!complete) {
        refused();
        return;
    }
    // The old index belongs to another channel or amplifier and may mean a different speed now, so
    // the first entry is chosen. List, camera and member are all set, or a later choice would be
    // compared with a stale index.
    ComboSelectionSet(IDC_ANDOR_HORIZONTAL_SPEED, 1);
    camera_.SettingSet(L"AndorHorizontalSpeedCurrent", L"0");
    horizontalSpeed_ = 0;
}

// --- Command --------------------------------------------------------------------------------

Status DialogCameraAndor::Command(int control, bool* close) {
    switch (control) {
        case IDOK:
            // Apply does not check the ranges of the fields itself; that is the work of Validate.
            Apply();
            *close = true;
            break;
        case IDCANCEL: *close = true; break;
        case IDC_ANDOR_HELP: {
            kelpfin::HelpLauncher launcher(Resources());
            if (!launcher.Open(IDS_HELP_PAGE_ANDOR, IDS_HELP_PRODUCT)) launcher.MessageShow();
            break;
        }
        case IDC_ANDOR_AD_CHANNEL: {
            const int position = ComboSelectionGet(IDC_ANDOR_AD_CHANNEL);
            // Choosing the channel already shown must not go further, because the refresh below
            // would put the speed back to the first entry.
            if (position <= 0 || position - 1 == adChannel_) break;
            // Only the dialog's copy changes here; the channel itself is sent in Apply. The
            // refresh passes adChannel_ explicitly, so it can list the new channel's speeds before
            // that.
            adChannel_ = position - 1;
            HorizontalSpeedsRefresh();
            KineticRefresh();
            break;
        }
        case IDC_ANDOR_EM_AMPLIFIER:
            // A click on the button already selected is ignored, which keeps the chosen speed;
            // AmplifierChoose would reset it.
            if (!IsEMAmplifier(amplifier_)) AmplifierChoose(0);
            break;
        case IDC_ANDOR_CONVENTIONAL_AMPLIFIER:
            if (IsEMAmplifier(amplifier_)) AmplifierChoose(1);
            break;
        case IDC_ANDOR_HORIZONTAL_SPEED: {
            const int position = ComboSelectionGet(IDC_ANDOR_HORIZONTAL_SPEED);
            if (position <= 0 || position - 1 == horizontalSpeed_) break;
            horizontalSpeed_ = position - 1;
            TagIntegerSet(L"AndorHorizontalSpeedCurrent", horizontalSpeed_);
            // The speed is sent to the camera first, so that the cycle times read here belong to
            // it.
            KineticRefresh();
            break;
        }
        case IDC_ANDOR_VERTICAL_SPEED: {
            const int position = ComboSelectionGet(IDC_ANDOR_VERTICAL_SPEED);
            if (position <= 0 || position - 1 == verticalSpeed_) break;
            verticalSpeed_ = position - 1;
            TagIntegerSet(L"AndorVerticalSpeedCurrent", verticalSpeed_);
            KineticRefresh();
            break;
        }
        case IDC_ANDOR_FRAME_TRANSFER:
            if (!camera_.FrameTransferAvailable()) break;
            // The box is drawn from the flag, not the flag from the box, so the two stay together
            // only if each click comes through here.
            frameTransfer_ = !frameTransfer_;
            CheckSet(IDC_ANDOR_FRAME_TRANSFER, frameTransfer_);
            camera_.SettingSet(L"AndorFrameTransfer", frameTransfer_ ? L"1" : L"0");
            KineticRefresh();
            // The cycle time fields cannot be edited while frame transfer is on, but they still
            // show the values just read.
            KineticEnable(!frameTransfer_);
            break;
        case IDC_ANDOR_TTL_HIGH:
            // Only remembered here; the camera gets the level in Apply. The baseline clamp below
            // works the same way.
            ttlHigh_ = !ttlHigh_;
            CheckSet(IDC_ANDOR_TTL_HIGH, ttlHigh_);
            break;
        case IDC_ANDOR_FAN_MODE: {
            // Choosing the mode already set sends nothing to the camera.
            const int position = ComboSelectionGet(IDC_ANDOR_FAN_MODE);
            if (position <= 0 || position == fanPosition_) break;
            fanPosition_ = position;
            TagIntegerSet(L"AndorFanModeCurrent", position - 1);
            break;
        }
        case IDC_ANDOR_BASELINE_CLAMP:
            baselineClamp_ = !baselineClamp_;
            CheckSet(IDC_ANDOR_BASELINE_CLAMP, baselineClamp_);
            break;
        case IDC_ANDOR_READOUT_MODE: {
            // Only the fields change with the mode here. The mode itself is sent in Apply, so the
            // values read by KineticRefresh are those of the mode the camera is still in.
            const bool image = ComboSelectionGet(IDC_ANDOR_READOUT_MODE) == 1;
            TrackEnable(!image);
            KineticEnable(image);
            KineticRefresh();
            break;
        }
        default: break;
    }
    return STATUS_NO_ERROR;
}

// Takes 0 for the electron multiplying amplifier and 1 for the conventional one. The camera is
// switched first, because HorizontalSpeedsRefresh then sends speed index 0, which has to apply to
// the new amplifier, and KineticRefresh reads times that depend on it. amplifier_ must also be set
// before the refresh, which lists the speeds for it.
void DialogCameraAndor::AmplifierChoose(int amplifier) {
    TagIntegerSet(L"AndorAmplifierCurrent", amplifier);
    RadioSelect(IDC_ANDOR_EM_AMPLIFIER, IDC_ANDOR_CONVENTIONAL_AMPLIFIER,
                amplifier == 0 ? IDC_ANDOR_EM_AMPLIFIER : IDC_ANDOR_CONVENTIONAL_AMPLIFIER);
    amplifier_ = amplifier;
    HorizontalSpeedsRefresh();
    KineticRefresh();
}

void DialogCameraAndor::KineticEnable(bool enabled) {
    for (int control : kKineticEdits) EnableSet(control, enabled);
}

void DialogCameraAndor::TrackEnable(bool enabled) {
    EnableSet(IDC_ANDOR_TRACK_BEGIN, enabled);
    EnableSet(IDC_ANDOR_TRACK_END, enabled);
}

// Writes the fields in an order where later ones may depend on earlier ones: channel, amplifier
// and speeds first, cycle times after them, readout mode and track last. A list without a
// selection and a field that does not parse are skipped, leaving the camera's value as it was.
void DialogCameraAndor::Apply() {
    // A channel change selects the first amplifier and speed: the dialog's
    // amplifier is chosen again before its speed, so the speed index means
    // what the list showed.
    if (const int channel = ComboSelectionGet(IDC_ANDOR_AD_CHANNEL); channel > 0) {
        TagIntegerSet(L"AndorADChannelCurrent", channel - 1);
        TagIntegerSet(L"AndorAmplifierCurrent", amplifier_);
    }
    if (const int speed = ComboSelectionGet(IDC_ANDOR_HORIZONTAL_SPEED); speed > 0) {
        TagIntegerSet(L"AndorHorizontalSpeedCurrent", speed - 1);
    }
    if (const int speed = ComboSelectionGet(IDC_ANDOR_VERTICAL_SPEED); speed > 0) {
        TagIntegerSet(L"AndorVerticalSpeedCurrent", speed - 1);
    }
    int voltages = 0;
    if (TagInteger(L"AndorVerticalClockVoltageCount", &voltages) && voltages > 0) {
        if (const int voltage = ComboSelectionGet(IDC_ANDOR_CLOCK_VOLTAGE); voltage > 0) {
            TagIntegerSet(L"AndorVerticalClockVoltageCurrent", voltage - 1);
        }
    }
    const int shutter = ComboSelectionGet(IDC_ANDOR_SHUTTER_MODE);
    // The bounds guard the array access below, for no selection as well as for a position past the
    // table.
    if (shutter >= 1 && shutter <= static_cast<int>(std::size(kShutterModes))) {
        camera_.ShutterSet(kShutterModes[shutter - 1]);
    }
    if (camera_.FrameTransferAvailable()) TagIntegerSet(L"AndorFrameTransfer", frameTransfer_ ? 1 : 0);
    // The level goes to the SDK with the closing time's SetShutter below.
    camera_.ShutterTTLKeep(ttlHigh_);
    // The capability bit is asked again instead of relying on the box, so a camera without the
    // clamp is never sent a value for it.
    if (camera_.Capabilities().setFunctions & ANDOR_SETFUNCTION_BASELINECLAMP) {
        TagIntegerSet(L"AndorBaselineClamp", baselineClamp_ ? 1 : 0);
    }
    int closing = 0;
    if (IntegerGet(IDC_ANDOR_SHUTTER_TIME, &closing)) TagIntegerSet(L"AndorShutterClosingTime", closing);
    double setPoint = 0;
    // When the set point cannot be changed, the field holds a measured temperature, which must not
    // be sent back as a target.
    if (temperatureSettable_ && RealGet(IDC_ANDOR_TEMPERATURE, &setPoint)) camera_.TemperatureSetSetpoint(setPoint);
    if (const int fan = ComboSelectionGet(IDC_ANDOR_FAN_MODE); fan > 0) TagIntegerSet(L"AndorFanModeCurrent", fan - 1);

    int accumulations = 0;
    double accumulated = 0, kinetic = 0;
    wchar_t text[kFieldCapacity];
    if (IntegerGet(IDC_ANDOR_ACCUMULATIONS, &accumulations)) TagIntegerSet(L"AndorAccumulationCount", accumulations);
    // The SDK keeps cycle times in single precision.
    if (RealGet(IDC_ANDOR_ACCUMULATION_CYCLE, &accumulated)) {
        // The value is rounded to float first and then written with nine significant digits, which
        // is enough to get the same float back from the text. A typed 0.1 is sent as
        // "0.100000001".
        FormatWide(text, kFieldCapacity, L"%.9g", static_cast<double>(static_cast<float>(accumulated)));
        camera_.SettingSet(L"AndorAccumulatedCycleTime", text);
    }
    if (RealGet(IDC_ANDOR_KINETIC_CYCLE, &kinetic)) {
        FormatWide(text, kFieldCapacity, L"%.9g", static_cast<double>(static_cast<float>(kinetic)));
        camera_.SettingSet(L"AndorKineticCycleTime", text);
    }

    const int mode = ComboSelectionGet(IDC_ANDOR_READOUT_MODE);
    if (mode <= 0) return;
    TagIntegerSet(L"AndorReadoutMode", mode - 1);
    int begin = 0, end = 0;
    // The track is written only in mode 1 and only if both rows parse. Otherwise the tracks
    // already set are not cleared.
    if (mode - 1 == 1 && IntegerGet(IDC_ANDOR_TRACK_BEGIN, &begin) && IntegerGet(IDC_ANDOR_TRACK_END, &end)) {
        // Earlier tracks are removed before the new one is set, so that the range from the dialog
        // does not stand beside old ones.
        camera_.SettingSet(L"AndorTrackClear", L"");
        // Back to the camera's rows, which start at 1: rows 0 to 1023 in the dialog become
        // "1,1024". This undoes the subtraction in InitializeReadout.
        FormatWide(text, kFieldCapacity, L"%d,%d", begin + 1, end + 1);
        camera_.SettingSet(L"AndorTrack", text);
    }
}

// --- Validate -------------------------------------------------------------------------------

bool DialogCameraAndor::Validate() {
    // Cleared first, so that a message from an earlier check does not survive once the fields are
    // acceptable.
    message_[0] = 0;
    TextSet(IDC_ANDOR_MESSAGE, L"");
    // The chain stops at the first check that fails, so one problem is shown at a time and the
    // order here decides which.
    const bool acceptable = ValidateTemperature() && ValidateShutter() && ValidateKinetic() && ValidateTrack();
    TextSet(IDC_ANDOR_MESSAGE, message_);
    return acceptable;
}

bool DialogCameraAndor::ValidateTemperature() {
    // The field is then disabled and may even be empty, so checking it would block the dialog over
    // something the user cannot change.
    if (!temperatureSettable_) return true;
    double value = 0;
    if (!RealGet(IDC_ANDOR_TEMPERATURE, &value)) return Problem(L"Temperature value should be floating point.");
    if (value < temperatureMinimum_ || value > temperatureMaximum_) {
        return Problem(L"Valid temperature range [%.3f, %.3f]", temperatureMinimum_, temperatureMaximum_);
    }
    return true;
}

bool DialogCameraAndor::ValidateShutter() {
    int closing = 0;
    if (!IntegerGet(IDC_ANDOR_SHUTTER_TIME, &closing)) return Problem(L"Shutter open/close time should be integer.");
    if (closing < 0) return Problem(L"Shutter open/close time should be greater than zero.");
    return true;
}

bool DialogCameraAndor::ValidateKinetic() {
    int count = 0;
    if (!IntegerGet(IDC_ANDOR_ACCUMULATIONS, &count)) return Problem(L"Accumulation count should be integer.");
    if (count <= 0) return Problem(L"Accumulation count should be greater than zero.");
    double accumulated = 0;
    if (!RealGet(IDC_ANDOR_ACCUMULATION_CYCLE, &accumulated)) {
        return Problem(L"Accumulation cycle time should be floating point.");
    }
    // Both start at 0, so a limit that cannot be read does not restrict the user.
    double exposure = 0, minimum = 0;
    camera_.ExposureTimeGet(&exposure);
    TagReal(L"AndorAccumulatedCycleTimeMinimum", &minimum);
    const double least = std::max(exposure, minimum);
    // The fields show five decimals, so a value the dialog filled in itself can lie slightly below
    // the true limit. A limit of 0.123454 is shown as 0.12345; the difference of 0.000004 is below
    // the tolerance and passes.
    if (least - accumulated >= kCycleTolerance) {
        return Problem(L"Valid accumulate cycle time should be greater than %.5f.", least);
    }
    double kinetic = 0;
    if (!RealGet(IDC_ANDOR_KINETIC_CYCLE, &kinetic)) return Problem(L"Kinetic cycle time should be floating point.");
    // One kinetic cycle has to hold all its accumulations: 10 accumulations of 0.05 need at least
    // 0.5, so 0.4 is refused with 0.50000 in the message.
    const double series = count * accumulated;
    if (series - kinetic >= kCycleTolerance) return Problem(L"Kinetic cycle time should be greater than %.5f.", series);
    return true;
}

bool DialogCameraAndor::ValidateTrack() {
    // Position 2 is Track. In any other mode the rows are not used, so their content is not
    // checked.
    if (ComboSelectionGet(IDC_ANDOR_READOUT_MODE) != 2) return true;
    int begin = 0, end = 0;
    if (!IntegerGet(IDC_ANDOR_TRACK_BEGIN, &begin)) return Problem(L"Track begin row should be integer.");
    if (!IntegerGet(IDC_ANDOR_TRACK_END, &end)) return Problem(L"Track end row should be integer.");
    int width = 0, height = 0, depth = 0;
    camera_.SensorGetParameters(&width, &height, &depth);
    // Rows count from 0 here, so a height of 1024 allows 0 to 1023. Equal begin and end are
    // accepted and give a track of one row.
    if (begin < 0 || begin >= height || end < 0 || end >= height || begin > end) {
        return Problem(L"Track range is within CCD height (%d).", height);
    }
    return true;
}

// --- Helpers --------------------------------------------------------------------------------

bool DialogCameraAndor::TagInteger(const wchar_t* tag, int* value) {
    wchar_t text[kFieldCapacity] = {};
    return camera_.SettingGet(tag, text, kFieldCapacity) == STATUS_NO_ERROR && ParseInteger(text, value);
}

bool DialogCameraAndor::TagReal(const wchar_t* tag, double* value) {
    wchar_t text[kFieldCapacity] = {};
    return camera_.SettingGet(tag, text, kFieldCapacity) == STATUS_NO_ERROR && ParseReal(text, value);
}

// One buffer carries the question and the answer: the index goes in as text and the name comes
// back over it. For index 0 the tag receives "0".
bool DialogCameraAndor::TagName(const wchar_t* tag, int index, wchar_t* text, size_t capacity) {
    FormatWide(text, capacity, L"%d", index);
    return camera_.SettingGet(tag, text, capacity) == STATUS_NO_ERROR;
}

// Adds all the names or none. Callers select by index plus one, which holds only if no entry is
// missing, so a failed read empties and disables the list, and false tells the caller not to
// select anything.
bool DialogCameraAndor::NamesAdd(int control, const wchar_t* tag, int count) {
    for (int index = 0; index < count; ++index) {
        wchar_t name[kTextCapacity];
        if (!TagName(tag, index, name, kTextCapacity)) {
            ComboReset(control);
            EnableSet(control, false);
            return false;
        }
        ComboAdd(control, name);
    }
    return true;
}

void DialogCameraAndor::TagIntegerSet(const wchar_t* tag, int value) {
    wchar_t text[kFieldCapacity];
    FormatWide(text, kFieldCapacity, L"%d", value);
    camera_.SettingSet(tag, text);
}

}  // namespace zyra
