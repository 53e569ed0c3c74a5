/*
 * Runs a PVCAM camera: open probes its parameters, setters mostly store values, and a begin sends
 * them. Probe's access table decides through Settable what later methods may write. A begin
 * applies the values, sets PVCAM up, then allocates the buffer from the sizes PVCAM reports;
 * AcquisitionStart hands over that buffer. Sequence, continuous and focus runs deliver through a
 * Readout object, scripts straight from the buffer. AcquisitionEnd undoes the begin and frees the
 * buffer last, since PVCAM writes into it.
 */
#include "backends/pvcam/CameraRoperPVCAM.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "backends/pvcam/DialogCameraRoperPVCAM.h"
#include "backends/pvcam/DriverRoperPVCAM.h"
#include "backends/pvcam/FamilyRoperPVCAM.h"
#include "backends/pvcam/ReadoutRoperPVCAM.h"
#include "camera/FrameCopy.h"
#include "camera/SettingTags.h"
#include "core/GuardedBuffer.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/InitializationFile.h"
#include "platform/SystemInformation.h"
#include "platform/Text.h"

namespace zyra {
namespace {

// The constructor gives each id an Access entry and Probe fills it from the camera. AccessOf
// answers 0 for an id that is not listed, so a parameter used below but left out here would be
// refused as not settable.
constexpr pvc_u32 kParameters[] = {
    PARAM_PREMASK,        PARAM_POSTMASK,         PARAM_PRESCAN,         PARAM_POSTSCAN,
    PARAM_PAR_SIZE,       PARAM_SER_SIZE,         PARAM_PIX_PAR_DIST,    PARAM_PIX_SER_DIST,
    PARAM_CLEAR_CYCLES,   PARAM_NUM_OF_STRIPS_PER_CLR, PARAM_MIN_BLOCK,  PARAM_NUM_MIN_BLOCK,
    PARAM_SKIP_AT_ONCE_BLK, PARAM_SKIP_SREG_CLEAN, PARAM_CUSTOM_CHIP,    PARAM_CUSTOM_TIMING,
    PARAM_PAR_SHIFT_TIME, PARAM_SER_SHIFT_TIME,   PARAM_ADC_OFFSET,      PARAM_INTENSIFIER_GAIN,
    PARAM_SHTR_GATE_MODE, PARAM_PREAMP_DELAY,     PARAM_ANTI_BLOOMING,   PARAM_LOGIC_OUTPUT,
    PARAM_EDGE_TRIGGER,   PARAM_BIT_DEPTH,        PARAM_GAIN_INDEX,      PARAM_SPDTAB_INDEX,
    PARAM_PIX_TIME,       PARAM_READOUT_PORT,     PARAM_GAIN_MULT_FACTOR, PARAM_CLEAR_MODE,
    PARAM_PMODE,          PARAM_KIN_WIN_SIZE,     PARAM_SHTR_OPEN_MODE,  PARAM_SHTR_OPEN_DELAY,
    PARAM_SHTR_CLOSE_DELAY, PARAM_TEMP,           PARAM_TEMP_SETPOINT,   PARAM_EXP_TIME,
    PARAM_EXP_RES,        PARAM_EXP_RES_INDEX,    PARAM_CIRC_BUFFER,
};

// The largest value a uint32_t holds. ExposureValue refuses a scaled exposure above it, because
// converting a larger double to uint32_t is undefined.
constexpr uint32_t kExposureMaximumAtBegin = 4294967295u;

bool ChipHas(const char* chip, const char* piece) { return std::strstr(chip, piece) != nullptr; }

}  // namespace

// A null identifier leaves the name as it was initialised; CameraOpen takes PVCAM's first camera
// when the name is empty. Access starts at 0 for each parameter, so nothing is settable until
// Probe has run.
CameraRoperPVCAM::CameraRoperPVCAM(const ModuleResources* module, DriverRoperPVCAM* driver, const wchar_t* identifier)
    : FamilyCamera(module, 0, kFamilyRoperPVCAM, driver) {
    static_assert(std::size(kParameters) == kParameterCount, "one access word per parameter");
    if (identifier != nullptr) platform::WideToAnsi(cameraName_, sizeof cameraName_, identifier);
    for (int i = 0; i < kParameterCount; ++i) access_[i] = Access{kParameters[i], 0};
    serviceInterval_ = kServiceInterval;
    triggerMode_ = 0;
}

// Frees memory and makes no PVCAM call; the camera handle is given back by CameraClose.
CameraRoperPVCAM::~CameraRoperPVCAM() { ReleaseAll(); }

SettingsCamera* CameraRoperPVCAM::SettingsGetTable() { return &settings_; }

// Shared by the destructor, CameraClose and a failed CameraOpen. Pointers and counts are cleared
// after the release, so a second call finds nothing to free and ROIClear can allocate the region
// list afresh.
void CameraRoperPVCAM::ReleaseAll() {
    BufferFree();
    if (regions_ != nullptr) GuardedBuffer::Release(regions_);
    regions_ = nullptr;
    regionCount_ = regionCapacity_ = 0;
}

// ---------------------------------------------------------------- PVCAM calls

Status CameraRoperPVCAM::Device(pvc_bool accepted) {
    // A zero result means that PVCAM refused the call. The error text is fetched at once, before
    // another PVCAM call can change what the driver would report.
    if (accepted) return STATUS_NO_ERROR;
    wchar_t text[kDetailCapacity];
    DeviceErrorText(text, kDetailCapacity);
    return Refuse(STATUS_DEVICE_ERROR, text);
}

// The target is written only on success, so a failed read leaves it as it was. Callers rely on
// this when they pass members such as speedIndex_ directly.
Status CameraRoperPVCAM::Get(pvc_u32 id, pvc_i16 attribute, int* value) {
    pvc_i32 v = 0;
    const Status status = Device(driver_->pl_get_param(hcam_, id, attribute, &v));
    if (status == STATUS_NO_ERROR) *value = v;
    return status;
}

Status CameraRoperPVCAM::Set(pvc_u32 id, int value) {
    pvc_i32 v = value;
    return Device(driver_->pl_set_param(hcam_, id, &v));
}

// An id missing from the table answers 0, the same as a parameter the camera does not have.
pvc_i32 CameraRoperPVCAM::AccessOf(pvc_u32 id) const {
    for (const Access& a : access_) {
        if (a.id == id) return a.access;
    }
    return 0;
}

// Write-only parameters count as settable. Read-only ones and those marked ACC_EXIST_CHECK_ONLY do
// not, and setters then answer with NotSettable instead of calling PVCAM.
bool CameraRoperPVCAM::Settable(pvc_u32 id) const {
    const pvc_i32 access = AccessOf(id);
    return access == ACC_READ_WRITE || access == ACC_WRITE_ONLY;
}

Status CameraRoperPVCAM::NotSettable(pvc_u32 id) {
    return Fail(STATUS_INVALID_OPERATION, L"The camera does not support the setting (parameter %d).",
                static_cast<int>(id));
}

// ---------------------------------------------------------------- open and close

Status CameraRoperPVCAM::CameraOpen() {
    // Opening an open camera does nothing and answers success.
    if (State() != CAMERA_CLOSED) return STATUS_NO_ERROR;
    if (cameraName_[0] == 0) {
        // No name: PVCAM's first camera.
        char first[PVC_CAMERA_NAME_LENGTH + 1] = {};
        Status status = Device(driver_->pl_cam_get_name(0, first));
        if (status != STATUS_NO_ERROR) return status;
        // The name found is kept, because IniKinetics, CameraMatches and CameraGetName use
        // cameraName_ after the open.
        std::snprintf(cameraName_, sizeof cameraName_, "%s", first);
    }
    pvc_i16 handle = -1;
    Status status = Device(driver_->pl_cam_open(cameraName_, &handle, 0));
    if (status != STATUS_NO_ERROR) return status;
    hcam_ = handle;
    // The handle is open from here on, so a failing step has to close it and drop the memory the
    // steps allocated. The state is set last and so stays CAMERA_CLOSED on failure.
    status = OpenSteps();
    if (status != STATUS_NO_ERROR) {
        driver_->pl_cam_close(hcam_);
        hcam_ = -1;
        ReleaseAll();
        return status;
    }
    StateSet(CAMERA_OPEN);
    return STATUS_NO_ERROR;
}

// Later steps lean on earlier ones: Probe fills the table that Settable reads, the sensor size and
// chip name feed settings_.Initialize, and ROIClear builds its region from the sensor size. The
// first failure ends the chain.
Status CameraRoperPVCAM::OpenSteps() {
    Status status = Device(driver_->pl_cam_get_diags(hcam_));
    if (status == STATUS_NO_ERROR) status = Probe();
    if (status == STATUS_NO_ERROR) status = PortsProbe();
    if (status == STATUS_NO_ERROR) status = SpeedRead();
    if (status == STATUS_NO_ERROR) status = GainsRefresh();
    if (status != STATUS_NO_ERROR) return status;
    // Takes the default mode, not the current one, which an earlier kinetics run may have left at
    // PMODE_KINETICS. Begins without kinetics apply this value again.
    if (Available(PARAM_PMODE) && (status = Get(PARAM_PMODE, ATTR_DEFAULT, &user_.clockingMode)) != STATUS_NO_ERROR) {
        return status;
    }
    if (Settable(PARAM_GAIN_MULT_FACTOR)) {
        if ((status = Get(PARAM_GAIN_MULT_FACTOR, ATTR_CURRENT, &emFactor_)) != STATUS_NO_ERROR ||
            (status = Get(PARAM_GAIN_MULT_FACTOR, ATTR_MAX, &emMaximum_)) != STATUS_NO_ERROR) {
            return status;
        }
        // Keeps the range from 1 to emMaximum_ from being empty, as GainEMRangeSet checks against
        // it. A factor of 0 or above the maximum is taken as 1: with a maximum of 300, a reading
        // of 400 becomes 1.
        if (emMaximum_ < 1) emMaximum_ = 1;
        if (emFactor_ == 0 || emFactor_ > emMaximum_) emFactor_ = 1;
    }
    if ((status = Get(PARAM_SER_SIZE, ATTR_DEFAULT, &defaultWidth_)) != STATUS_NO_ERROR ||
        (status = Get(PARAM_PAR_SIZE, ATTR_DEFAULT, &defaultHeight_)) != STATUS_NO_ERROR) {
        return status;
    }
    sensorWidth_ = defaultWidth_;
    sensorHeight_ = defaultHeight_;
    char chip[PVC_CHIP_NAME_LENGTH + 1] = {};
    if ((status = ChipNameGet(chip, sizeof chip)) != STATUS_NO_ERROR) return status;
    if ((status = settings_.Initialize(sensorWidth_, sensorHeight_, chip)) != STATUS_NO_ERROR) return status;
    if ((status = ClockingProbe()) != STATUS_NO_ERROR) return status;
    return ROIClear();
}

// Fills the access table first, since the reads after it ask Settable and Available which
// parameters may be touched. It then takes the camera's values as the starting point for the user
// settings.
Status CameraRoperPVCAM::Probe() {
    for (Access& a : access_) {
        int available = 0;
        Status status = Get(a.id, ATTR_AVAIL, &available);
        if (status != STATUS_NO_ERROR) return status;
        // Cleared before the access is asked for, so an absent parameter ends at 0 even when the
        // camera is opened a second time.
        a.access = 0;
        if (available != 0 && (status = Get(a.id, ATTR_ACCESS, &a.access)) != STATUS_NO_ERROR) return status;
        // Present but not even readable counts as absent.
        if (available != 0 && a.access == 0) a.access = ACC_EXIST_CHECK_ONLY;
    }
    Status status = STATUS_NO_ERROR;
    if (Available(PARAM_TEMP_SETPOINT)) {
        int minimum = 0, maximum = 0, current = 0;
        if ((status = Get(PARAM_TEMP_SETPOINT, ATTR_MIN, &minimum)) != STATUS_NO_ERROR ||
            (status = Get(PARAM_TEMP_SETPOINT, ATTR_MAX, &maximum)) != STATUS_NO_ERROR ||
            (status = Get(PARAM_TEMP_SETPOINT, ATTR_CURRENT, &current)) != STATUS_NO_ERROR) {
            return status;
        }
        // PVCAM counts temperature in hundredths of a degree: -2500 becomes -25.0.
        setPointMinimum_ = minimum / 100.0;
        setPointMaximum_ = maximum / 100.0;
        // std::clamp requires a lower bound that is not above the upper one, hence the inner max.
        // If the camera reported -10 as minimum and -20 as maximum, both bounds would be -10.
        setPoint_ = std::clamp(current / 100.0, setPointMinimum_, std::max(setPointMinimum_, setPointMaximum_));
    }
    struct Current {
        pvc_u32 id;
        pvc_i16 attribute;
        int* value;
    };
    // Rows with ATTR_DEFAULT start from the camera's default, those with ATTR_CURRENT from what is
    // in force now. A parameter that is not settable is skipped, and its field keeps its initial
    // value.
    const Current reads[] = {
        {PARAM_PREAMP_DELAY, ATTR_CURRENT, &user_.preAmpDelay},
        {PARAM_CLEAR_MODE, ATTR_DEFAULT, &user_.clearMode},
        {PARAM_CLEAR_CYCLES, ATTR_DEFAULT, &user_.clearCycles},
        {PARAM_MIN_BLOCK, ATTR_CURRENT, &user_.minimumBlockSize},
        {PARAM_NUM_MIN_BLOCK, ATTR_CURRENT, &user_.minimumBlockCount},
        {PARAM_NUM_OF_STRIPS_PER_CLR, ATTR_CURRENT, &user_.stripsPerClear},
        {PARAM_SKIP_AT_ONCE_BLK, ATTR_CURRENT, &user_.skipAtOnce},
        {PARAM_SHTR_OPEN_DELAY, ATTR_DEFAULT, &user_.openDelay},
        {PARAM_SHTR_CLOSE_DELAY, ATTR_DEFAULT, &user_.closeDelay},
        {PARAM_INTENSIFIER_GAIN, ATTR_CURRENT, &user_.intensifierGain},
        {PARAM_SHTR_GATE_MODE, ATTR_CURRENT, &user_.intensifierMode},
        {PARAM_ANTI_BLOOMING, ATTR_CURRENT, &user_.antiBlooming},
        {PARAM_EDGE_TRIGGER, ATTR_CURRENT, &user_.triggerEdge},
        {PARAM_ADC_OFFSET, ATTR_CURRENT, &user_.adcOffset},
        {PARAM_CUSTOM_TIMING, ATTR_CURRENT, &customTiming_},
        {PARAM_CUSTOM_CHIP, ATTR_CURRENT, &customChip_},
        {PARAM_SKIP_SREG_CLEAN, ATTR_CURRENT, &user_.skipSerialCleaning},
    };
    for (const Current& r : reads) {
        if (Settable(r.id) && (status = Get(r.id, r.attribute, r.value)) != STATUS_NO_ERROR) return status;
    }
    // customTiming_ has just been read by the table above, so this must come after it.
    // UserValuesApply sends the shift times under the same condition.
    if (customTiming_ != 0) {
        if ((Settable(PARAM_PAR_SHIFT_TIME) &&
             (status = Get(PARAM_PAR_SHIFT_TIME, ATTR_CURRENT, &user_.parallelShift)) != STATUS_NO_ERROR) ||
            (Settable(PARAM_SER_SHIFT_TIME) &&
             (status = Get(PARAM_SER_SHIFT_TIME, ATTR_CURRENT, &user_.serialShift)) != STATUS_NO_ERROR)) {
            return status;
        }
    }
    // The mask and scan counts matter only with a custom chip layout; customChip_ comes from the
    // table above too.
    if (customChip_ != 0) {
        const Current counts[] = {{PARAM_PREMASK, ATTR_CURRENT, &user_.preMask},
                                  {PARAM_POSTMASK, ATTR_CURRENT, &user_.postMask},
                                  {PARAM_PRESCAN, ATTR_CURRENT, &user_.preScan},
                                  {PARAM_POSTSCAN, ATTR_CURRENT, &user_.postScan}};
        for (const Current& r : counts) {
            if (Settable(r.id) && (status = Get(r.id, r.attribute, r.value)) != STATUS_NO_ERROR) return status;
        }
    }
    // The exposure resolutions the camera lists.
    exposureResolutionCount_ = 1;
    // Milliseconds alone are the fallback, replaced below when the camera lists at least one
    // resolution. The count is therefore at least 1 whenever ExposureValue searches the array.
    exposureResolutions_[0] = EXP_RES_ONE_MILLISEC;
    if (Settable(PARAM_EXP_TIME) && Available(PARAM_EXP_RES_INDEX) && Available(PARAM_EXP_RES)) {
        int minimum = 0, maximum = 0;
        if ((status = Get(PARAM_EXP_RES_INDEX, ATTR_MIN, &minimum)) != STATUS_NO_ERROR ||
            (status = Get(PARAM_EXP_RES_INDEX, ATTR_MAX, &maximum)) != STATUS_NO_ERROR) {
            return status;
        }
        int count = 0;
        // A negative minimum is raised to 0, and the loop ends at the array's capacity even if the
        // camera reports more. Limits of 0 and 1 store two values, at positions 0 and 1.
        for (int i = std::max(0, minimum); i <= maximum && count < kExposureResolutionCapacity; ++i) {
            pvc_i32 value = 0;
            char text[64] = {};
            if ((status = Device(driver_->pl_get_enum_param(hcam_, PARAM_EXP_RES, static_cast<pvc_u32>(i), &value,
                                                            text, sizeof text))) != STATUS_NO_ERROR) {
                return status;
            }
            exposureResolutions_[count++] = value;
        }
        if (count > 0) exposureResolutionCount_ = count;
    }
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::PortsProbe() {
    // The count stays 0 until each port has been read. A failure on the way, or a camera without
    // ports, thus leaves PortName answering an empty text.
    portCount_ = 0;
    portIndex_ = 0;
    if (!Available(PARAM_READOUT_PORT)) return STATUS_NO_ERROR;
    int count = 0, current = 0;
    Status status = Get(PARAM_READOUT_PORT, ATTR_COUNT, &count);
    if (status == STATUS_NO_ERROR) status = Get(PARAM_READOUT_PORT, ATTR_CURRENT, &current);
    if (status != STATUS_NO_ERROR) return status;
    // ports_ is a fixed array, so the count is checked before the loop writes to it.
    if (count < 1 || count > kPortCapacity) {
        return Fail(STATUS_DRIVER_ERROR,
                    L"Invalid readout port count (%d) reported by the driver. Please report to the vendor.", count);
    }
    for (int i = 0; i < count; ++i) {
        pvc_i32 value = 0;
        char name[kPortNameCapacity + 1] = {};
        if ((status = Device(driver_->pl_get_enum_param(hcam_, PARAM_READOUT_PORT, static_cast<pvc_u32>(i), &value,
                                                        name, kPortNameCapacity))) != STATUS_NO_ERROR) {
            return status;
        }
        // The buffer is one character longer than the length given to PVCAM, so even a name that
        // fills that length ends in a zero.
        name[kPortNameCapacity] = 0;
        ports_[i].value = value;
        platform::AnsiToWide(ports_[i].name, kPortNameCapacity + 1, name);
        // From here on ports go by position, not by PVCAM's value. With port values 5 and 7 and a
        // current value of 7, portIndex_ is 1.
        if (value == current) portIndex_ = i;
    }
    portCount_ = count;
    if (portCount_ == 1) {
        char chip[PVC_CHIP_NAME_LENGTH + 1] = {};
        if ((status = ChipNameGet(chip, sizeof chip)) != STATUS_NO_ERROR) return status;
        emDisabled_ = ChipHas(chip, "HQ2");
    }
    return STATUS_NO_ERROR;
}

// Refreshes the cached speed entry, bit depth and pixel time at open and after a port change. A
// parameter the camera lacks leaves its field unchanged.
Status CameraRoperPVCAM::SpeedRead() {
    Status status = STATUS_NO_ERROR;
    if (Available(PARAM_SPDTAB_INDEX) && (status = Get(PARAM_SPDTAB_INDEX, ATTR_CURRENT, &speedIndex_)) != STATUS_NO_ERROR) {
        return status;
    }
    if (Available(PARAM_BIT_DEPTH) && (status = Get(PARAM_BIT_DEPTH, ATTR_CURRENT, &bitDepth_)) != STATUS_NO_ERROR) {
        return status;
    }
    if (Available(PARAM_PIX_TIME) && (status = Get(PARAM_PIX_TIME, ATTR_CURRENT, &pixelTime_)) != STATUS_NO_ERROR) {
        return status;
    }
    return STATUS_NO_ERROR;
}

// PVCAM numbers gains from 1 and this class from 0. A maximum of 3 with 2 in force gives the
// values 1, 2 and 3 and a gainIndex_ of 1. A camera without the parameter gets a single gain.
Status CameraRoperPVCAM::GainsRefresh() {
    int maximum = 1, current = 1;
    if (Available(PARAM_GAIN_INDEX)) {
        Status status = Get(PARAM_GAIN_INDEX, ATTR_MAX, &maximum);
        if (status == STATUS_NO_ERROR) status = Get(PARAM_GAIN_INDEX, ATTR_CURRENT, &current);
        if (status != STATUS_NO_ERROR) return status;
    }
    // The lower bound keeps the clamp of the index valid; the upper one is the length of values.
    maximum = std::clamp(maximum, 1, 64);
    double values[64];
    for (int i = 0; i < maximum; ++i) values[i] = i + 1;
    const Status status = GainValuesSet(values, maximum);
    if (status != STATUS_NO_ERROR) return status;
    gainMaximum_ = maximum;
    gainIndex_ = std::clamp(current - 1, 0, maximum - 1);
    return STATUS_NO_ERROR;
}

// Both flags are cleared first and then set from the modes the camera lists. One frame-transfer
// variant in the list is enough for frameTransfer_.
Status CameraRoperPVCAM::ClockingProbe() {
    frameTransfer_ = kinetics_ = false;
    if (!Available(PARAM_PMODE)) return STATUS_NO_ERROR;
    int count = 0;
    Status status = Get(PARAM_PMODE, ATTR_COUNT, &count);
    if (status != STATUS_NO_ERROR) return status;
    for (int i = 0; i < count; ++i) {
        pvc_i32 value = 0;
        char text[64] = {};
        if ((status = Device(driver_->pl_get_enum_param(hcam_, PARAM_PMODE, static_cast<pvc_u32>(i), &value, text,
                                                        sizeof text))) != STATUS_NO_ERROR) {
            return status;
        }
        if (value == PMODE_FT || value == PMODE_FT_MPP || value == PMODE_ALT_FT || value == PMODE_ALT_FT_MPP) {
            frameTransfer_ = true;
        }
        if (value == PMODE_KINETICS) kinetics_ = true;
    }
    // A camera that lists kinetics may still lose it here; the file can take the mode away but not
    // add it.
    if (kinetics_) IniKinetics();
    return STATUS_NO_ERROR;
}

// "PVCAM.ini" in the Windows folder says which cameras may run kinetics: a
// file without sections allows none, and a camera's section ("Name" its
// name) with a "Type" other than 1 takes it away from that camera.
void CameraRoperPVCAM::IniKinetics() {
    char folder[Driver::kPathCapacity] = {};
    char path[Driver::kPathCapacity + 16] = {};
    // Without a Windows folder the path stays empty, which has the same result as a file without
    // sections.
    if (platform::WindowsFolder(folder, sizeof folder)) std::snprintf(path, sizeof path, "%s\\PVCAM.ini", folder);
    if (path[0] == 0) {
        kinetics_ = false;
        return;
    }
    platform::NativeSeparators(path);
    char sections[4096];
    const platform::IniNames names = platform::IniSectionNames(path, sections, sizeof sections);
    if (names.count == 0) {
        kinetics_ = false;
        return;
    }
    const char* section = sections;
    // The names lie one after the other, each ended by a zero, so a step is the name's length plus
    // one: after "A" at offset 0 the next name starts at 2. The step stands in the loop header so
    // that continue performs it too.
    for (size_t i = 0; i < names.count; section += std::strlen(section) + 1, ++i) {
        char name[kNameCapacity] = {};
        // The comparison is exact, upper and lower case included. The first section with this
        // camera's name ends the search whatever its "Type" says, and if none has it kinetics
        // stays allowed.
        if (platform::IniValueGet(path, section, "Name", name, sizeof name) != platform::IniLookup::Found ||
            std::strcmp(name, cameraName_) != 0) {
            continue;
        }
        char type[32] = {};
        if (platform::IniValueGet(path, section, "Type", type, sizeof type) == platform::IniLookup::Found &&
            std::strcmp(type, "1") != 0) {
            kinetics_ = false;
        }
        return;
    }
}

void CameraRoperPVCAM::CameraClose() {
    // The acquisition is shut down before the handle is closed and before ReleaseAll frees the
    // frame buffer.
    AcquisitionShutdown();
    if (State() == CAMERA_CLOSED) return;
    driver_->pl_cam_close(hcam_);
    hcam_ = -1;
    // The return above keeps a closed camera from getting here, so a repeated close does not give
    // the driver reference back twice.
    driver_->ReferenceDecrement();
    std::snprintf(cameraName_, sizeof cameraName_, "%s", "Not Available");
    StateSet(CAMERA_CLOSED);
    ReleaseAll();
}

// A null identifier matches any open camera of this family; otherwise the whole name has to be
// equal.
bool CameraRoperPVCAM::CameraMatches(int vendorIndex, const wchar_t* identifier) {
    if (vendorIndex != Family().matchesIndex || State() == CAMERA_CLOSED) return false;
    if (identifier == nullptr) return true;
    wchar_t name[kNameCapacity];
    platform::AnsiToWide(name, kNameCapacity, cameraName_);
    return std::wcscmp(name, identifier) == 0;
}

void CameraRoperPVCAM::CameraGetName(wchar_t* text, size_t capacity) {
    wchar_t name[kNameCapacity];
    platform::AnsiToWide(name, kNameCapacity, cameraName_);
    platform::FormatWide(text, capacity, L"%s,%s", Family().key, name);
}

Status CameraRoperPVCAM::DriverMessageGet(wchar_t* text, size_t capacity) {
    return settings_.MessageGet(text, capacity);
}

Status CameraRoperPVCAM::CameraServiceGet(wchar_t* text, size_t capacity) {
    return TagValue::PutText(text, capacity, L"");
}

Status CameraRoperPVCAM::SettingsApplyDefaults() {
    return Refuse(STATUS_INVALID_OPERATION, L"Do not support save PVCAM camera default settings.");
}

// PVCAM writes to a local buffer sized for its longest name. The caller's text is touched only on
// success and is cut to its capacity.
Status CameraRoperPVCAM::ChipNameGet(char* name, size_t capacity) {
    char chip[PVC_CHIP_NAME_LENGTH + 1] = {};
    const Status status = Device(driver_->pl_ccd_get_chip_name(hcam_, chip));
    chip[PVC_CHIP_NAME_LENGTH] = 0;
    if (status == STATUS_NO_ERROR) std::snprintf(name, capacity, "%s", chip);
    return status;
}

const wchar_t* CameraRoperPVCAM::PortName(int index) const {
    return index >= 0 && index < portCount_ ? ports_[index].name : L"";
}

// ---------------------------------------------------------------- temperature

Status CameraRoperPVCAM::TemperaturePowerOnCooling() {
    return Refuse(STATUS_INVALID_OPERATION, L"The camera does not switch its cooling.");
}

Status CameraRoperPVCAM::TemperaturePowerOffCooling() {
    return Refuse(STATUS_INVALID_OPERATION, L"The camera does not switch its cooling.");
}

Status CameraRoperPVCAM::TemperatureGet(double* temperature, bool* locked, bool* hardware) {
    if (State() == CAMERA_RUNNING) {
        return Refuse(STATUS_INVALID_OPERATION, L"The sensor temperature cannot be obtained during acquisition.");
    }
    if (!Available(PARAM_TEMP)) return Refuse(STATUS_INVALID_OPERATION, L"The camera reports no temperature.");
    // The reading counts as locked when it lies less than two degrees from setPoint_. With a set
    // point of -20, a reading of -1850 is -18.5 and locked, while -2200 is exactly two degrees off
    // and is not.
    int hundredths = 0;
    const Status status = Get(PARAM_TEMP, ATTR_CURRENT, &hundredths);
    if (status != STATUS_NO_ERROR) return status;
    *temperature = hundredths / 100.0;
    *hardware = false;
    *locked = static_cast<int>(std::fabs(*temperature - setPoint_)) < 2;
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::TemperatureSetSetpoint(double setPoint) {
    if (!Settable(PARAM_TEMP_SETPOINT)) return NotSettable(PARAM_TEMP_SETPOINT);
    // The range test is written in the negative so that a NaN, for which both comparisons are
    // false, is refused.
    if (!(setPoint >= setPointMinimum_ && setPoint <= setPointMaximum_)) {
        return Fail(STATUS_INVALID_PARAMETER, L"Temperature setpoint %.1f is outside the range [%.1f, %.1f].",
                    setPoint, setPointMinimum_, setPointMaximum_);
    }
    // Degrees go out as hundredths, -25.0 as -2500. setPoint_ follows only after the camera has
    // accepted, because TemperatureGet judges the lock by it.
    const Status status = Set(PARAM_TEMP_SETPOINT, static_cast<int>(setPoint * 100));
    if (status == STATUS_NO_ERROR) setPoint_ = setPoint;
    return status;
}

// ---------------------------------------------------------------- geometry

Status CameraRoperPVCAM::ROICheck(int x1, int y1, int x2, int y2, bool* valid) {
    return CommonROICheck(x1, y1, x2, y2, sensorWidth_, sensorHeight_, valid);
}

Status CameraRoperPVCAM::ROIClear() {
    // The list is allocated on first use and reused by later clears.
    if (regions_ == nullptr) {
        regions_ = static_cast<PvcamRegion*>(GuardedBuffer::Allocate(sizeof(PvcamRegion) * kRegionGrowth));
        if (regions_ == nullptr) return STATUS_INSUFFICIENT_MEMORY;
        regionCapacity_ = kRegionGrowth;
    }
    // Region limits are inclusive, so a sensor 1000 pixels wide ends at 999. The max keeps a size
    // of 0 from becoming -1, which would wrap to 65535 in 16 bits.
    regions_[0] = PvcamRegion{0, static_cast<pvc_u16>(std::max(0, sensorWidth_ - 1)), 1, 0,
                              static_cast<pvc_u16>(std::max(0, sensorHeight_ - 1)), 1};
    regionCount_ = 1;
    // Marks the full-sensor region as a stand-by: the next ROISet replaces it, and further ones
    // are appended until the list is cleared again.
    regionsReplace_ = true;
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::ROISet(int x1, int y1, int x2, int y2) {
    bool valid = false;
    const Status status = ROICheck(x1, y1, x2, y2, &valid);
    // The check can succeed and still find the region invalid, which then needs a failing status
    // of its own. The region list has not been touched yet.
    if (status != STATUS_NO_ERROR || !valid) return status != STATUS_NO_ERROR ? status : STATUS_INVALID_PARAMETER;
    if (regionsReplace_) {
        regionCount_ = 0;
        regionsReplace_ = false;
    }
    // The list grows by copying. The old block is released only after the copy, so a failed
    // allocation leaves the regions as they were.
    if (regionCount_ >= regionCapacity_) {
        const int capacity = regionCapacity_ + kRegionGrowth;
        auto* grown = static_cast<PvcamRegion*>(GuardedBuffer::Allocate(sizeof(PvcamRegion) * capacity));
        if (grown == nullptr) return STATUS_INSUFFICIENT_MEMORY;
        if (regions_ != nullptr) {
            std::memcpy(grown, regions_, sizeof(PvcamRegion) * regionCount_);
            GuardedBuffer::Release(regions_);
        }
        regions_ = grown;
        regionCapacity_ = capacity;
    }
    // The binning of 1 is provisional; RegionsFit writes the real factors when an acquisition
    // begins.
    regions_[regionCount_++] = PvcamRegion{static_cast<pvc_u16>(x1), static_cast<pvc_u16>(x2), 1,
                                           static_cast<pvc_u16>(y1), static_cast<pvc_u16>(y2), 1};
    roiX1_ = x1;
    roiY1_ = y1;
    roiX2_ = x2;
    roiY2_ = y2;
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::ROIGetCount(int* count) {
    *count = regionCount_;
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::BinningXAvailable(int binning, bool* valid) {
    *valid = settings_.BinningXAvailable(binning);
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::BinningYAvailable(int binning, bool* valid) {
    *valid = settings_.BinningYAvailable(binning);
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::BinningSet(int x, int y) {
    const Status status = CommonBinningSet(x, y);
    // settings_ keeps a copy of the binning, which must change only when the common check has
    // accepted the pair.
    if (status == STATUS_NO_ERROR) settings_.BinningSet(x, y);
    return status;
}

// The depth returned is the largest pixel value, not a number of bits: 12 bits give 4095. From 31
// bits on the shift would overflow an int, so INT_MAX is returned, and an unknown depth gives 0.
Status CameraRoperPVCAM::SensorGetParameters(int* width, int* height, int* pixelDepth) {
    *width = sensorWidth_;
    *height = sensorHeight_;
    OrientedSize(width, height);
    *pixelDepth = bitDepth_ <= 0 ? 0 : (bitDepth_ >= 31 ? INT_MAX : (1 << bitDepth_) - 1);
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- exposure

Status CameraRoperPVCAM::ExposureTimeGet(double* seconds) { return settings_.ExposureTimeGet(seconds); }

// Nothing is sent to the camera here. settings_ keeps the time, and the next begin reads it
// through ExposureValue. The negated test refuses a NaN as well.
Status CameraRoperPVCAM::ExposureTimeSet(double seconds) {
    if (!Settable(PARAM_EXP_TIME)) return NotSettable(PARAM_EXP_TIME);
    double minimum = 0, second = 0, maximum = 0, resolution = 0;
    settings_.ExposureGetRange(&minimum, &second, &maximum, &resolution);
    if (!(seconds >= minimum && seconds <= maximum)) {
        return Fail(STATUS_INVALID_PARAMETER, L"Exposure time %f s is outside the range [%f, %f].", seconds, minimum,
                    maximum);
    }
    return settings_.ExposureTimeSet(seconds);
}

// The step reported is a fixed microsecond; the resolution that settings_ gives goes into a local
// variable and is dropped.
Status CameraRoperPVCAM::ExposureTimeGetRange(double* minimum, double* maximum, double* resolution) {
    double second = 0, own = 0;
    const Status status = settings_.ExposureGetRange(minimum, &second, maximum, &own);
    *resolution = 1e-6;
    return status;
}

double CameraRoperPVCAM::ExposureSeconds() {
    double seconds = 0.0;
    settings_.ExposureTimeGet(&seconds);
    return seconds;
}

// ---------------------------------------------------------------- gains

Status CameraRoperPVCAM::GainGetType(int* type) {
    *type = 2;
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::GainGroupGetCount(int* count) {
    *count = GainCount();
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::GainGroupGetLabel(int index, wchar_t* text, size_t capacity) {
    if (index < 0 || index >= GainCount()) return Fail(STATUS_INVALID_PARAMETER, L"Requested gain %d is outside the range.", index);
    platform::FormatWide(text, capacity, L"%d", index + 1);
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::GainGroupGetValue(int index, double* value) {
    if (index < 0 || index >= GainCount()) {
        return Fail(STATUS_INVALID_OPERATION, L"Requested gain %d is outside the range [0, %d).", index, GainCount());
    }
    *value = GainValues()[index];
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::GainGroupGet(int* index) {
    *index = gainIndex_;
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::GainGroupSet(int index) {
    if (index < 0 || index >= GainCount()) {
        return Fail(STATUS_INVALID_PARAMETER, L"Requested gain %d is outside the range [0, %d).", index, GainCount());
    }
    if (!Settable(PARAM_GAIN_INDEX)) return NotSettable(PARAM_GAIN_INDEX);
    // PVCAM counts from 1, so index 0 is sent as 1. The cached index follows only when the camera
    // has accepted.
    const Status status = Set(PARAM_GAIN_INDEX, index + 1);
    if (status == STATUS_NO_ERROR) gainIndex_ = index;
    return status;
}

Status CameraRoperPVCAM::GainGet(int index, wchar_t* name, size_t capacity) {
    return GainGroupGetLabel(index, name, capacity);
}

Status CameraRoperPVCAM::GainSet(int index) { return GainGroupSet(index); }

Status CameraRoperPVCAM::GainGetCount(int* count) { return GainGroupGetCount(count); }

Status CameraRoperPVCAM::GainEMGetType(int* type) {
    *type = Settable(PARAM_GAIN_MULT_FACTOR) ? 3 : 0;
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::GainEMRangeGet(int* value) {
    if (!Settable(PARAM_GAIN_MULT_FACTOR)) return NotSettable(PARAM_GAIN_MULT_FACTOR);
    *value = emFactor_;
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::GainEMRangeGetLimit(int* maximum) {
    if (!Settable(PARAM_GAIN_MULT_FACTOR)) return NotSettable(PARAM_GAIN_MULT_FACTOR);
    *maximum = emMaximum_;
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::GainEMRangeSet(int value) {
    if (!Settable(PARAM_GAIN_MULT_FACTOR)) return NotSettable(PARAM_GAIN_MULT_FACTOR);
    if (value < 1 || value > emMaximum_) {
        return Fail(STATUS_INVALID_PARAMETER, L"EM gain %d set is outside the range [1, %d].", value, emMaximum_);
    }
    // Sent at once, since UserValuesApply does not include the factor at a begin.
    const Status status = Set(PARAM_GAIN_MULT_FACTOR, value);
    if (status == STATUS_NO_ERROR) emFactor_ = value;
    return status;
}

Status CameraRoperPVCAM::GainEMRangeGetLabel(int value, wchar_t* text, size_t capacity) {
    if (!Settable(PARAM_GAIN_MULT_FACTOR)) return NotSettable(PARAM_GAIN_MULT_FACTOR);
    if (value < 1 || value > emMaximum_) {
        return Fail(STATUS_INVALID_PARAMETER, L"EM gain %d set is outside the range [1, %d].", value, emMaximum_);
    }
    platform::FormatWide(text, capacity, L"%d", value);
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::GainRealGet(double* value) {
    int factor = 0;
    const Status status = GainEMRangeGet(&factor);
    if (status == STATUS_NO_ERROR) *value = factor;
    return status;
}

// The EM factor presented as a real number: the limits are those of GainEMRangeSet and the step is
// 1, as fractions are cut off.
Status CameraRoperPVCAM::GainRealGetLimit(double* minimum, double* maximum, double* resolution) {
    if (!Settable(PARAM_GAIN_MULT_FACTOR)) return NotSettable(PARAM_GAIN_MULT_FACTOR);
    *minimum = 1.0;
    *maximum = emMaximum_;
    *resolution = 1.0;
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::GainRealSet(double value) {
    // A NaN or a value beyond int cannot be converted, so 0 is passed instead, which
    // GainEMRangeSet refuses as below 1. Other values lose their fraction: 2.9 sets 2.
    if (!(value >= INT_MIN && value <= INT_MAX)) return GainEMRangeSet(0);
    return GainEMRangeSet(static_cast<int>(value));
}

// ---------------------------------------------------------------- trigger and shutter

bool CameraRoperPVCAM::TriggerModeAvailable(int mode) { return mode == 0 || mode == 2 || mode == 3 || mode == 4; }

// Only stored; ExposureMode translates it when the next begin sets PVCAM up.
Status CameraRoperPVCAM::TriggerSet(int mode) {
    if (!TriggerModeAvailable(mode)) return Fail(STATUS_INVALID_PARAMETER, L"Trigger mode %d is not available.", mode);
    triggerMode_ = mode;
    return STATUS_NO_ERROR;
}

// Gives PVCAM's name for the stored trigger mode. Mode 0 has no case of its own and takes the
// default, timed exposure.
int16_t CameraRoperPVCAM::ExposureMode() const {
    switch (triggerMode_) {
        case 2: return STROBED_MODE;
        case 3: return TRIGGER_FIRST_MODE;
        case 4: return BULB_MODE;
        default: return TIMED_MODE;
    }
}

bool CameraRoperPVCAM::ShutterModeAvailable(int mode) {
    return Settable(PARAM_SHTR_OPEN_MODE) && mode >= 0 && mode <= 4;
}

Status CameraRoperPVCAM::ShutterSet(int mode) {
    if (!Settable(PARAM_SHTR_OPEN_MODE)) return NotSettable(PARAM_SHTR_OPEN_MODE);
    Status status = STATUS_NO_ERROR;
    // Modes 0 to 2 are only stored, as the PVCAM open mode one higher, and reach the camera at the
    // next begin. Modes 3 and 4 move the shutter at once.
    switch (mode) {
        case 0:
        case 1:
        case 2:
            shutterState_ = mode + 1;
            shutterOpened_ = false;
            return STATUS_NO_ERROR;
        case 3:
            // The abort call's second argument opens the shutter, and OPEN_NO_CHANGE then keeps
            // exposures from moving it. Both calls have to succeed before the fields change, so
            // ShutterGet does not report a shutter that failed to open.
            if ((status = Device(driver_->pl_exp_abort(hcam_, CCS_OPEN_SHTR))) != STATUS_NO_ERROR ||
                (status = Set(PARAM_SHTR_OPEN_MODE, OPEN_NO_CHANGE)) != STATUS_NO_ERROR) {
                return status;
            }
            shutterState_ = 4;
            shutterOpened_ = true;
            return STATUS_NO_ERROR;
        case 4:
            if ((status = Device(driver_->pl_exp_abort(hcam_, CCS_CLEAR_CLOSE_SHTR))) != STATUS_NO_ERROR ||
                (status = Set(PARAM_SHTR_OPEN_MODE, OPEN_NEVER)) != STATUS_NO_ERROR) {
                return status;
            }
            // State 0 is also what UserValuesApply sends as the open mode, so the shutter stays
            // shut during later acquisitions.
            shutterState_ = 0;
            shutterOpened_ = false;
            return STATUS_NO_ERROR;
        default:
            return Fail(STATUS_INVALID_PARAMETER, L"Shutter mode %d is not available.", mode);
    }
}

Status CameraRoperPVCAM::ShutterGet(int* mode) {
    if (!Settable(PARAM_SHTR_OPEN_MODE)) return NotSettable(PARAM_SHTR_OPEN_MODE);
    *mode = ShutterWritten();
    return STATUS_NO_ERROR;
}

// The inverse of ShutterSet: state 1 gives mode 0 and state 0 gives mode 4. State 4 falls to the
// default, where shutterOpened_ decides.
int CameraRoperPVCAM::ShutterWritten() {
    switch (shutterState_) {
        case 0: return 4;
        case 1: return 0;
        case 2: return 1;
        case 3: return 2;
        default: return shutterOpened_ ? 3 : 4;
    }
}

// ---------------------------------------------------------------- ports and speeds

Status CameraRoperPVCAM::ReadoutPortSelect(int port) {
    // This comes before the range check, so port 0 is accepted on a camera without ports, where
    // portIndex_ is 0 and portCount_ is too.
    if (port == portIndex_) return STATUS_NO_ERROR;
    if (port < 0 || port >= portCount_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Invalid readout port (%d). The valid range is [0, %d].", port,
                    portCount_ - 1);
    }
    if (!Settable(PARAM_READOUT_PORT)) return NotSettable(PARAM_READOUT_PORT);
    Status status = Set(PARAM_READOUT_PORT, ports_[port].value);
    if (status != STATUS_NO_ERROR) return status;
    portIndex_ = port;
    // A new port starts at speed entry 0. Bit depth, pixel time and gains are then read again,
    // because the cached ones belong to the port just left.
    if (Settable(PARAM_SPDTAB_INDEX) && (status = Set(PARAM_SPDTAB_INDEX, 0)) != STATUS_NO_ERROR) return status;
    speedIndex_ = 0;
    if ((status = SpeedRead()) != STATUS_NO_ERROR) return status;
    return GainsRefresh();
}

// Entries count from 0, so a maximum of 2 means three entries. The count is set to 0 first and
// stays so on failure.
Status CameraRoperPVCAM::SpeedEntryCountGet(int* count) {
    *count = 0;
    if (!Available(PARAM_SPDTAB_INDEX)) return NotSettable(PARAM_SPDTAB_INDEX);
    int maximum = 0;
    const Status status = Get(PARAM_SPDTAB_INDEX, ATTR_MAX, &maximum);
    if (status == STATUS_NO_ERROR) *count = maximum + 1;
    return status;
}

// PVCAM describes only the entry in force, so the query selects entry i and leaves it selected.
// speedIndex_ keeps the user's choice; a caller that wants entry i to last uses SpeedEntrySelect.
Status CameraRoperPVCAM::SpeedEntryQuery(int i, int* bitDepth, int* pixelTime, int* portValue) {
    if (!Settable(PARAM_SPDTAB_INDEX)) return NotSettable(PARAM_SPDTAB_INDEX);
    int count = 0;
    Status status = SpeedEntryCountGet(&count);
    if (status != STATUS_NO_ERROR) return status;
    if (i < 0 || i >= count) {
        return Fail(STATUS_INVALID_PARAMETER, L"Speed entry %d is outside the range [0, %d].", i, count - 1);
    }
    if ((status = Set(PARAM_SPDTAB_INDEX, i)) != STATUS_NO_ERROR) return status;
    *bitDepth = *pixelTime = *portValue = 0;
    if ((status = Get(PARAM_BIT_DEPTH, ATTR_CURRENT, bitDepth)) != STATUS_NO_ERROR ||
        (status = Get(PARAM_PIX_TIME, ATTR_CURRENT, pixelTime)) != STATUS_NO_ERROR) {
        return status;
    }
    if (Available(PARAM_READOUT_PORT)) status = Get(PARAM_READOUT_PORT, ATTR_CURRENT, portValue);
    return status;
}

// Turns the time per pixel into a rate in the largest fitting unit: 50 ns gives "20MHz". The added
// 0.5 lets 1000 ns, exactly one million a second, pass the first test and read "1MHz". A time of 0
// or less gives "0Hz".
void CameraRoperPVCAM::RateText(int pixelTimeNs, wchar_t* text, size_t capacity) {
    const double rate = pixelTimeNs > 0 ? 1.0 / (pixelTimeNs * 1e-9) + 0.5 : 0.0;
    if (rate > 1000000) {
        platform::FormatWide(text, capacity, L"%dMHz", static_cast<int>(rate * 1e-6));
    } else if (rate > 1000) {
        platform::FormatWide(text, capacity, L"%dKHz", static_cast<int>(rate * 0.001));
    } else {
        platform::FormatWide(text, capacity, L"%dHz", static_cast<int>(rate));
    }
}

Status CameraRoperPVCAM::SpeedEntrySelect(int entry) {
    int bitDepth = 0, pixelTime = 0, portValue = 0;
    // The query has already put PVCAM on the entry; what follows brings the fields into line with
    // it.
    Status status = SpeedEntryQuery(entry, &bitDepth, &pixelTime, &portValue);
    if (status != STATUS_NO_ERROR) return status;
    int port = -1;
    for (int i = 0; i < portCount_; ++i) {
        if (ports_[i].value == portValue) port = i;
    }
    // A port value that matches no known port is a driver error, but a camera without ports has
    // nothing to match and passes.
    if (portCount_ > 0 && port < 0) {
        return Fail(STATUS_DRIVER_ERROR, L"Invalid readout port value (%d). Please report to the vendor.", portValue);
    }
    speedIndex_ = entry;
    bitDepth_ = bitDepth;
    pixelTime_ = pixelTime;
    if (port >= 0) portIndex_ = port;
    // The gains are read again, since the range for the new entry may differ from the cached one.
    return GainsRefresh();
}

// ---------------------------------------------------------------- acquisition

Status CameraRoperPVCAM::BeginChecks() {
    Status status = RequireUnlocked();
    if (status != STATUS_NO_ERROR) return status;
    // A begin creates these objects itself and would lose a pointer left from an earlier run.
    // AcquisitionEnd is what clears them.
    if (AcquisitionGet() != nullptr || ReadoutGet() != nullptr || buffer_ != nullptr) {
        return Fail(STATUS_INTERNAL_ERROR, L"Acquisition objects left over. File: %s, line: %Id.", L"Source/CameraRoperPVCAM",
                    static_cast<intptr_t>(__LINE__));
    }
    return STATUS_NO_ERROR;
}

// Sends the stored values in table order and stops at the first refusal. Begins call it before
// pl_exp_init_seq, so at that point they can return a failure without undoing anything.
Status CameraRoperPVCAM::UserValuesApply() {
    struct Value {
        pvc_u32 id;
        int value;
        bool when;
    };
    const bool chip = customChip_ != 0, timing = customTiming_ != 0;
    const int shutterMode = shutterState_;  // the open mode the shutter field stands for
    const Value values[] = {
        // The stored speed entry first: a query may have left PVCAM on another.
        {PARAM_SPDTAB_INDEX, speedIndex_, true},
        {PARAM_CLEAR_MODE, user_.clearMode, true},
        {PARAM_CLEAR_CYCLES, user_.clearCycles, true},
        {PARAM_SHTR_OPEN_MODE, shutterMode, true},
        {PARAM_SHTR_OPEN_DELAY, user_.openDelay, true},
        {PARAM_SHTR_CLOSE_DELAY, user_.closeDelay, true},
        {PARAM_ANTI_BLOOMING, user_.antiBlooming, true},
        {PARAM_MIN_BLOCK, user_.minimumBlockSize, true},
        {PARAM_NUM_MIN_BLOCK, user_.minimumBlockCount, true},
        {PARAM_NUM_OF_STRIPS_PER_CLR, user_.stripsPerClear, true},
        {PARAM_SKIP_AT_ONCE_BLK, user_.skipAtOnce, user_.skipAtOnce != 0},
        {PARAM_PREMASK, user_.preMask, chip},
        {PARAM_POSTMASK, user_.postMask, chip},
        {PARAM_PRESCAN, user_.preScan, chip},
        {PARAM_POSTSCAN, user_.postScan, chip},
        {PARAM_SHTR_GATE_MODE, user_.intensifierMode, true},
        {PARAM_INTENSIFIER_GAIN, user_.intensifierGain, true},
        {PARAM_PREAMP_DELAY, user_.preAmpDelay, true},
        {PARAM_PAR_SHIFT_TIME, user_.parallelShift, timing},
        {PARAM_SER_SHIFT_TIME, user_.serialShift, timing},
        {PARAM_EDGE_TRIGGER, user_.triggerEdge, true},
        // Stored by its tag and so sent with the others.
        {PARAM_ADC_OFFSET, user_.adcOffset, true},
    };
    for (const Value& v : values) {
        // Values that do not apply or that the camera cannot take are passed over silently; a
        // missing parameter must not stop an acquisition.
        if (!v.when || !Settable(v.id)) continue;
        const Status status = Set(v.id, v.value);
        if (status != STATUS_NO_ERROR) return status;
    }
    // RegionsFit and FrameGeometry read regions_[0], so the list must hold at least one region
    // from here on.
    if (regionCount_ == 0) {
        const Status status = ROIClear();
        if (status != STATUS_NO_ERROR) return status;
    }
    Status status = RegionsFit();
    if (status != STATUS_NO_ERROR) return status;
    if (Available(PARAM_LOGIC_OUTPUT) && Settable(PARAM_LOGIC_OUTPUT)) status = Set(PARAM_LOGIC_OUTPUT, user_.logicOutput);
    return status;
}

// A region of an odd pixel count is widened by one binned unit, on the side
// that has room.
Status CameraRoperPVCAM::RegionsFit() {
    // The lower limit of 1 protects the divisions below from a binning of 0.
    const int bx = std::max(1, BinningX()), by = std::max(1, BinningY());
    PvcamRegion& r = regions_[0];
    int x1 = r.s1, x2 = r.s2, y1 = r.p1, y2 = r.p2;
    // Counts binned pixels of the first region. Columns 0 to 4 and rows 0 to 2 without binning
    // make 15; with room on the right the region then ends at column 5 and has 18. An odd product
    // means both sides are odd, so one more unit on either side makes it even.
    const long pixels = static_cast<long>((x2 - x1 + 1) / bx) * ((y2 - y1 + 1) / by);
    if (pixels % 2 != 0) {
        // Growth is tried to the right, downwards, to the left and upwards. Only a region with no
        // room on any side is made smaller, by moving its left or top edge inwards.
        if (x2 < sensorWidth_ - bx) {
            x2 += bx;
        } else if (y2 < sensorHeight_ - by) {
            y2 += by;
        } else if (x1 >= bx) {
            x1 -= bx;
        } else if (y1 >= by) {
            y1 -= by;
        } else if (x2 >= bx + x1) {
            x1 += bx;
        } else if (y2 >= y1 + by) {
            y1 += by;
        } else {
            return Fail(STATUS_INTERNAL_ERROR,
                        L"Cannot form final ROI given requested ROI {(%d, %d), (%d, %d)} and binning (%dx%d). Report "
                        L"to the vendor.",
                        x1, y1, x2, y2, bx, by);
        }
        // The fitted edges stay in the region list, so frame sizes and later begins use them,
        // while roiX1_ and its companions keep what was asked for.
        r.s1 = static_cast<pvc_u16>(x1);
        r.s2 = static_cast<pvc_u16>(x2);
        r.p1 = static_cast<pvc_u16>(y1);
        r.p2 = static_cast<pvc_u16>(y2);
    }
    // Only the first region is fitted, but the binning goes into each, replacing the 1 that ROISet
    // stored.
    for (int i = 0; i < regionCount_; ++i) {
        regions_[i].sbin = static_cast<pvc_u16>(bx);
        regions_[i].pbin = static_cast<pvc_u16>(by);
    }
    return STATUS_NO_ERROR;
}

// Gives the exposure as a whole number in the unit chosen here and selects that unit in the
// camera. An exposure of 0.5 s gives 500 in milliseconds.
Status CameraRoperPVCAM::ExposureValue(uint32_t maximum, uint32_t* value) {
    const double exposure = ExposureSeconds();
    const bool micro = std::find(exposureResolutions_, exposureResolutions_ + exposureResolutionCount_,
                                 static_cast<int>(EXP_RES_ONE_MICROSEC)) != exposureResolutions_ + exposureResolutionCount_;
    int resolution = EXP_RES_ONE_MILLISEC;
    double scaled = exposure * 1000 + 0.5;
    // Below 65 ms a camera that lists microseconds uses them: 0.01 s becomes 10000 rather than 10,
    // which keeps finer steps. The added 0.5 rounds to the nearest unit when the fraction is cut.
    if (exposure < 0.065 && micro) {
        resolution = EXP_RES_ONE_MICROSEC;
        scaled = exposure * 1e6 + 0.5;
    }
    // The first test is negated so that a NaN is refused together with negative values, before the
    // conversion to an unsigned number.
    if (!(scaled >= 0) || scaled > maximum) {
        return Fail(STATUS_DRIVER_ERROR,
                    L"Exposure value too large (%fs), exposure resolution type (%d). Please report to the vendor.",
                    exposure, resolution);
    }
    *value = static_cast<uint32_t>(scaled);
    // With a single resolution there is no choice to make and the camera's index is left alone.
    if (exposureResolutionCount_ > 1) {
        int position = -1;
        for (int i = 0; i < exposureResolutionCount_; ++i) {
            if (exposureResolutions_[i] == resolution) position = i;
        }
        if (position < 0) {
            return Fail(STATUS_DRIVER_ERROR,
                        L"The camera does not support exposure resolution type (%d). Please report to the vendor.",
                        resolution);
        }
        return Set(PARAM_EXP_RES_INDEX, position);
    }
    return STATUS_NO_ERROR;
}

// Kinetics needs one region that starts at row 0 and enough sensor rows for the frames. On 1024
// rows, a region 128 rows high allows 8 frames; asking for 9 falls back to an ordinary sequence.
bool CameraRoperPVCAM::KineticsApplies(int frames) const {
    if (!Settable(PARAM_PMODE) || frames <= 0 || regionCount_ != 1 || !kinetics_) return false;
    const PvcamRegion& r = regions_[0];
    const int rows = r.p2 - r.p1 + 1;
    return r.p1 == 0 && rows > 0 && sensorHeight_ / rows >= frames;
}

Status CameraRoperPVCAM::ClockingApply(int mode) {
    if (!Settable(PARAM_PMODE)) return NotSettable(PARAM_PMODE);
    int current = -1;
    Status status = Get(PARAM_PMODE, ATTR_CURRENT, &current);
    // The mode is written only when it differs from the one in force.
    if (status == STATUS_NO_ERROR && current != mode) status = Set(PARAM_PMODE, mode);
    return status;
}

// A begin that fails after its sequence was initialised leaves PVCAM as it found it.
Status CameraRoperPVCAM::BeginFailed(Status status) {
    // Undoes the steps in reverse order, the script before the sequence it was set up in. The two
    // flags tell how far the begin got, so this can be called after any of its steps.
    if (scriptInitialised_) driver_->pl_exp_uninit_script();
    if (sequenceInitialised_) driver_->pl_exp_uninit_seq();
    scriptInitialised_ = sequenceInitialised_ = false;
    kineticsRun_ = false;
    BufferFree();
    return status;
}

Status CameraRoperPVCAM::FrameGeometry(int regionIndex) {
    const PvcamRegion& r = regions_[regionIndex];
    // Limits are inclusive, and a remainder of the binning is lost: columns 0 to 100 with binning
    // 2 give 50 pixels. Each pixel takes two bytes, so 50 by 40 pixels make 4000 bytes.
    frameWidth_ = (r.s2 - r.s1 + 1) / std::max<int>(1, r.sbin);
    frameHeight_ = (r.p2 - r.p1 + 1) / std::max<int>(1, r.pbin);
    if (frameWidth_ <= 0 || frameHeight_ <= 0) {
        return Refuse(STATUS_INVALID_PARAMETER, L"The binning leaves no pixel of the region.");
    }
    frameBytes_ = frameWidth_ * frameHeight_ * 2;
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::AcquisitionBeginSequence(int frames) {
    Status status = BeginChecks();
    if (status != STATUS_NO_ERROR) return status;
    if (frames <= 0) {
        return Fail(STATUS_INVALID_PARAMETER, L"Frames to acquire (%d) is invalid. Has to be one or more frames.",
                    frames);
    }
    // PVCAM takes the number of exposures as a 16-bit value, and a larger one would wrap in the
    // cast below.
    if (frames > 65535) return Fail(STATUS_INVALID_PARAMETER, L"Frames to acquire (%d) is too many.", frames);
    if ((status = UserValuesApply()) != STATUS_NO_ERROR) return status;
    // Decided after UserValuesApply, because RegionsFit may have changed the region's rows.
    kineticsRun_ = KineticsApplies(frames);
    if (kineticsRun_) {
        if ((status = ClockingApply(PMODE_KINETICS)) == STATUS_NO_ERROR) {
            // The kinetics window is as high as the region, so each shift of the sensor makes one
            // frame.
            status = Set(PARAM_KIN_WIN_SIZE, regions_[0].p2 - regions_[0].p1 + 1);
        }
    } else {
        status = ClockingApply(user_.clockingMode);
    }
    if (status != STATUS_NO_ERROR) return BeginFailed(status);
    uint32_t exposure = 0;
    if ((status = ExposureValue(kExposureMaximumAtBegin, &exposure)) != STATUS_NO_ERROR) return BeginFailed(status);
    if ((status = Device(driver_->pl_exp_init_seq())) != STATUS_NO_ERROR) return BeginFailed(status);
    // Set right after the call succeeds, so that BeginFailed and AcquisitionEnd know there is a
    // sequence to close.
    sequenceInitialised_ = true;
    if ((status = FrameGeometry(0)) != STATUS_NO_ERROR) return BeginFailed(status);
    pvc_u32 stream = 0;
    if (kineticsRun_) {
        // One exposure of the whole height; each window of the region's rows is a frame.
        const PvcamRegion& user = regions_[0];
        kineticsRows_ = user.p2 - user.p1 + 1;
        const PvcamRegion whole{user.s1, user.s2, user.sbin, 0, static_cast<pvc_u16>(sensorHeight_ - 1), user.pbin};
        status = Device(driver_->pl_exp_setup_seq(hcam_, 1, 1, &whole, ExposureMode(), exposure, &stream));
        // The windows follow one another in a single exposure, so the distance from one frame to
        // the next is just the frame's size.
        exposureStride_ = frameBytes_;
    } else {
        status = Device(driver_->pl_exp_setup_seq(hcam_, static_cast<pvc_u16>(frames),
                                                  static_cast<pvc_u16>(regionCount_), regions_, ExposureMode(),
                                                  exposure, &stream));
        // Each exposure holds every region; the first is what a frame delivers.
        exposureStride_ = static_cast<int>(stream / static_cast<pvc_u32>(frames));
    }
    if (status != STATUS_NO_ERROR) return BeginFailed(status);
    streamBytes_ = stream;
    // A stride below the frame size would make the readout run from one frame into the next, and
    // past the buffer's end at the last.
    if (exposureStride_ < frameBytes_) {
        return BeginFailed(Fail(STATUS_DRIVER_ERROR,
                                L"Frame size (%d bytes) reported by the driver is too small. Please report to the vendor.",
                                exposureStride_));
    }
    return BeginFinish(ACQUISITION_SEQUENCE, frames, frames);
}

// The common end of the begins that use a Readout. The buffer comes first, because the sequence
// readout is built with its address; the circular readouts are not given one.
Status CameraRoperPVCAM::BeginFinish(int kind, int frames, int bufferFrames) {
    Status status = STATUS_NO_ERROR;
    if (kind == ACQUISITION_SEQUENCE) {
        status = BufferAllocateSequence(bufferFrames);
    } else {
        (void)bufferFrames;
        status = kind == ACQUISITION_FOCUS ? BufferAllocateFocus() : BufferAllocateContinuous();
    }
    if (status != STATUS_NO_ERROR) return BeginFailed(status);
    int mirror = 0, rotation = 0;
    EffectiveOrientation(&mirror, &rotation);
    Readout* readout = nullptr;
    if (kind == ACQUISITION_SEQUENCE) {
        readout = new ReadoutRoperPVCAMSequence(driver_, hcam_, buffer_, exposureStride_, frames, rotation, mirror,
                                                frameWidth_, frameHeight_);
    } else if (kind == ACQUISITION_FOCUS) {
        readout = new ReadoutRoperPVCAMFocus(driver_, hcam_, rotation, mirror, frameWidth_, frameHeight_, frameBytes_);
    } else {
        readout = new ReadoutRoperPVCAMContinuous(driver_, hcam_, rotation, mirror, frameWidth_, frameHeight_,
                                                  frameBytes_);
    }
    status = AcquisitionPrepare(kind, frames, readout,
                                kind == ACQUISITION_FOCUS ? AcquisitionForm::Direct : AcquisitionForm::ByTransientCount);
    if (status != STATUS_NO_ERROR) return BeginFailed(status);
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::BeginCircular(int kind) {
    Status status = BeginChecks();
    if (status != STATUS_NO_ERROR) return status;
    if (!Available(PARAM_CIRC_BUFFER)) {
        return Refuse(STATUS_INVALID_OPERATION, L"The camera cannot perform continuous acquisition.");
    }
    if ((status = UserValuesApply()) != STATUS_NO_ERROR) return status;
    if ((status = ClockingApply(user_.clockingMode)) != STATUS_NO_ERROR) return status;
    // Up to this call a failure is returned as it is, since nothing needs undoing. Once the flag
    // below is set, failures go through BeginFailed.
    if ((status = Device(driver_->pl_exp_init_seq())) != STATUS_NO_ERROR) return status;
    sequenceInitialised_ = true;
    uint32_t exposure = 0;
    if ((status = ExposureValue(kExposureMaximumAtBegin, &exposure)) != STATUS_NO_ERROR) return BeginFailed(status);
    if ((status = FrameGeometry(0)) != STATUS_NO_ERROR) return BeginFailed(status);
    pvc_u32 bytes = 0;
    // Focus lets PVCAM overwrite older frames, as only a live picture is wanted. Continuous
    // acquisition does not, so its frames have to be taken out in time.
    status = Device(driver_->pl_exp_setup_cont(hcam_, static_cast<pvc_u16>(regionCount_), regions_, ExposureMode(),
                                               exposure, &bytes,
                                               kind == ACQUISITION_FOCUS ? CIRC_OVERWRITE : CIRC_NO_OVERWRITE));
    if (status != STATUS_NO_ERROR) return BeginFailed(status);
    if (bytes < static_cast<pvc_u32>(frameBytes_)) {
        return BeginFailed(Fail(STATUS_DRIVER_ERROR,
                                L"Frame size (%u bytes) reported by the driver is too small. Please report to the vendor.",
                                static_cast<unsigned>(bytes)));
    }
    // For a circular run the byte count PVCAM reports is that of one exposure.
    // BufferAllocateContinuous multiplies it by the number of frames the ring is to hold.
    exposureStride_ = static_cast<int>(bytes);
    streamBytes_ = bytes;
    return BeginFinish(kind, 1, 0);
}

Status CameraRoperPVCAM::AcquisitionBeginContinuous() { return BeginCircular(ACQUISITION_CONTINUOUS); }

Status CameraRoperPVCAM::AcquisitionBeginFocus() { return BeginCircular(ACQUISITION_FOCUS); }

// Has PVCAM compile the script, which decides the number of frames and their sizes, and then
// allocates for them. Trigger mode and exposure time are not passed on here.
Status CameraRoperPVCAM::AcquisitionBeginScripting(const wchar_t* script) {
    Status status = BeginChecks();
    if (status != STATUS_NO_ERROR) return status;
    if (!driver_->ScriptsAvailable()) {
        return Refuse(STATUS_INVALID_OPERATION, L"The PVCAM script library (pv_icl32.dll) is not available.");
    }
    if (script == nullptr) return Refuse(STATUS_INVALID_PARAMETER, L"No script given.");
    if ((status = UserValuesApply()) != STATUS_NO_ERROR) return status;
    if ((status = ClockingApply(user_.clockingMode)) != STATUS_NO_ERROR) return status;
    if ((status = Device(driver_->pl_exp_init_seq())) != STATUS_NO_ERROR) return BeginFailed(status);
    sequenceInitialised_ = true;
    if ((status = Device(driver_->pl_exp_init_script())) != STATUS_NO_ERROR) return BeginFailed(status);
    scriptInitialised_ = true;
    const size_t length = std::wcslen(script);
    // Leaves four bytes for each wide character and one for the end, as a character can take
    // several bytes in the narrow text.
    char* narrow = static_cast<char*>(GuardedBuffer::Allocate(length * 4 + 1));
    if (narrow == nullptr) return BeginFailed(STATUS_INSUFFICIENT_MEMORY);
    platform::WideToAnsi(narrow, length * 4 + 1, script);
    pvc_u16 frames = 0;
    pvc_u32 bytes = 0;
    const pvc_bool accepted = driver_->pl_exp_setup_script(hcam_, narrow, &frames, &bytes);
    GuardedBuffer::Release(narrow);
    if (!accepted) {
        // The wrapper's text says what PVCAM refused; the script's own list is
        // fetched, as PVCAM expects after a refused script.
        const Status refused = Device(false);
        pvc_u16 line = 0, column = 0;
        char why[256] = {};
        driver_->pl_exp_listerr_script(hcam_, &line, &column, why, sizeof why);
        return BeginFailed(refused);
    }
    if (frames == 0) return BeginFailed(Refuse(STATUS_INVALID_PARAMETER, L"The script has no frame."));
    // Both fields must be set before BufferAllocateScripting, which takes its sizes from them.
    scriptFrameCount_ = frames;
    streamBytes_ = bytes;
    if ((status = BufferAllocateScripting()) != STATUS_NO_ERROR) return BeginFailed(status);
    // A script does not go through BeginFinish and gets no Readout. It sets the acquisition's
    // fields here, and the methods that count, copy and measure frames have a branch of their own
    // for it.
    acquisitionKind_ = ACQUISITION_SCRIPT;
    framesRequested_ = frames;
    framesAvailable_ = 0;
    scriptCopied_ = 0;
    LockAcquisition();
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::AcquisitionStart() {
    const int kind = AcquisitionKindGet();
    Status status = STATUS_NO_ERROR;
    // The buffer exists from a successful begin until AcquisitionEnd, so its absence means that
    // there is nothing to start.
    if (buffer_ == nullptr) return Refuse(STATUS_IMAGE_MEMORY, L"No image memory for the acquisition.");
    if (kind == ACQUISITION_SCRIPT) {
        // The counters start again from 0, so a started script delivers its frames from the first
        // one on.
        framesAvailable_ = 0;
        scriptCopied_ = 0;
        if (!driver_->pl_exp_start_seq(hcam_, buffer_)) {
            wchar_t text[kDetailCapacity];
            // The text is taken before the list call below, which is itself a PVCAM call and could
            // replace the error.
            DeviceErrorText(text, kDetailCapacity);
            pvc_u16 line = 0, column = 0;
            char why[256] = {};
            driver_->pl_exp_listerr_script(hcam_, &line, &column, why, sizeof why);
            return Refuse(STATUS_DEVICE_ERROR, text);
        }
        AcquisitionMarkRunning();
        return STATUS_NO_ERROR;
    }
    // The base class's start comes before PVCAM's, and the state becomes running only after PVCAM
    // has accepted.
    if ((status = Camera::AcquisitionStart()) != STATUS_NO_ERROR) return status;
    if (kind == ACQUISITION_SEQUENCE) {
        status = Device(driver_->pl_exp_start_seq(hcam_, buffer_));
    } else {
        // The cast to 32 bits loses nothing, as BufferAllocateFrames refuses a larger buffer.
        status = Device(driver_->pl_exp_start_cont(hcam_, buffer_, static_cast<pvc_u32>(bufferBytes_)));
    }
    if (status != STATUS_NO_ERROR) return status;
    AcquisitionMarkRunning();
    return STATUS_NO_ERROR;
}

bool CameraRoperPVCAM::Circular() const {
    const int kind = AcquisitionKindGet();
    return kind == ACQUISITION_CONTINUOUS || kind == ACQUISITION_FOCUS;
}

// A circular acquisition is finished and stopped whether it ends or is aborted.
Status CameraRoperPVCAM::CircularStop() {
    // Both calls are made even when the first fails, so the camera is told to stop in any case.
    // The first failure is the one returned.
    const Status status = Device(driver_->pl_exp_finish_seq(hcam_, buffer_, 0));
    const Status stopped = Device(driver_->pl_exp_stop_cont(hcam_, CCS_NO_CHANGE));
    return status != STATUS_NO_ERROR ? status : stopped;
}

Status CameraRoperPVCAM::AcquisitionStop() {
    // For a sequence or a script only the state changes here; PVCAM goes on until AcquisitionEnd
    // aborts it. AcquisitionAbort is the one that interrupts such a run at once.
    StateSet(CAMERA_STOPPED);
    return Circular() ? CircularStop() : STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::AcquisitionAbort() {
    StateSet(CAMERA_STOPPED);
    return Circular() ? CircularStop() : Device(driver_->pl_exp_abort(hcam_, CCS_NO_CHANGE));
}

Status CameraRoperPVCAM::AcquisitionEnd() {
    Status status = STATUS_NO_ERROR;
    // A sequence stopped early still runs in PVCAM; it would write into freed memory.
    if (AcquisitionKindGet() == ACQUISITION_SEQUENCE || AcquisitionKindGet() == ACQUISITION_SCRIPT) {
        driver_->pl_exp_abort(hcam_, CCS_NO_CHANGE);
    }
    // The script is closed before the sequence, the reverse of the order in which the begin opened
    // them.
    if (scriptInitialised_) driver_->pl_exp_uninit_script();
    scriptInitialised_ = false;
    // A refusal is remembered for the return value but does not stop the cleanup, so the buffer is
    // freed either way.
    if (sequenceInitialised_ && !driver_->pl_exp_uninit_seq()) status = Device(false);
    sequenceInitialised_ = false;
    kineticsRun_ = false;
    Camera::AcquisitionEnd();
    AcquisitionRelease();
    // Comes last: PVCAM has been stopped and the readout released by now, and both worked with
    // this memory.
    BufferFree();
    return status;
}

Status CameraRoperPVCAM::AcquisitionFramesAvailable(int* frames) {
    *frames = 0;
    if (AcquisitionKindGet() != ACQUISITION_SCRIPT) {
        const Status status = CommonAcquisitionFramesAvailable(frames);
        // A sequence PVCAM has completed is stopped as the host sees it.
        Readout* readout = ReadoutGet();
        if (status == STATUS_NO_ERROR && State() == CAMERA_RUNNING && AcquisitionKindGet() == ACQUISITION_SEQUENCE &&
            readout != nullptr && readout->Produced() >= static_cast<uint64_t>(framesRequested_)) {
            StateSet(CAMERA_STOPPED);
        }
        return status;
    }
    // A script has no Readout to count frames, so PVCAM is asked for its state. Until the readout
    // is complete no frame is offered.
    pvc_i16 status = READOUT_NOT_ACTIVE;
    pvc_u32 bytes = 0;
    const Status read = Device(driver_->pl_exp_check_status(hcam_, &status, &bytes));
    if (read != STATUS_NO_ERROR) return read;
    if (status == READOUT_FAILED) return Refuse(STATUS_READOUT_FAILED, L"The readout failed.");
    if (status == READOUT_COMPLETE) {
        // The frames become available together. If two of five have been copied, a further call
        // answers 3, not 5.
        framesAvailable_ = scriptFrameCount_ - scriptCopied_;
        if (State() == CAMERA_RUNNING) StateSet(CAMERA_STOPPED);
    }
    *frames = framesAvailable_;
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::AcquisitionGetFrames(int frames, int roi, uint16_t* destination, uint32_t* elapsed,
                                              int* copied) {
    if (AcquisitionKindGet() != ACQUISITION_SCRIPT) {
        return CommonAcquisitionGetFrames(frames, destination, elapsed, copied);
    }
    (void)roi;
    *copied = 0;
    *elapsed = platform::TickCount() - StartTime();
    if (buffer_ == nullptr || scriptFrames_ == nullptr) return Refuse(STATUS_INVALID_PARAMETER, L"No script frames.");
    int mirror = 0, rotation = 0;
    EffectiveOrientation(&mirror, &rotation);
    size_t offset = 0;
    // Ends at the number asked for, at the script's last frame or when no more are available,
    // whichever comes first; *copied tells how many were delivered.
    while (*copied < frames && scriptCopied_ < scriptFrameCount_ && framesAvailable_ > 0) {
        const ScriptFrame& f = scriptFrames_[scriptCopied_];
        CopyFrame16(reinterpret_cast<const uint16_t*>(buffer_ + f.offset), destination + offset,
                    static_cast<int>(f.width), static_cast<int>(f.height), rotation, mirror);
        // Counts pixels, not bytes, as destination is a 16-bit pointer. Script frames may differ
        // in size and are laid one directly after the other, so the caller's memory must hold the
        // sum of their sizes.
        offset += static_cast<size_t>(f.width) * f.height;
        ++scriptCopied_;
        --framesAvailable_;
        ++*copied;
    }
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::AcquisitionGetSize(int roi, int* bytes, int* x, int* y) {
    // For a script the roi argument is the frame's number, since each frame may have its own size.
    // The answer needs the table that the begin built, hence the test of the state.
    if (AcquisitionKindGet() == ACQUISITION_SCRIPT && State() >= CAMERA_LOCKED) {
        if (roi < 0 || roi >= scriptFrameCount_ || scriptFrames_ == nullptr) {
            return Fail(STATUS_INVALID_PARAMETER, L"Script frame %d is outside the range [0, %d).", roi,
                        scriptFrameCount_);
        }
        *x = static_cast<int>(scriptFrames_[roi].width);
        *y = static_cast<int>(scriptFrames_[roi].height);
        OrientedSize(x, y);
        *bytes = *x * *y * 2;
        return STATUS_NO_ERROR;
    }
    // With a readout in place the size is that of the acquisition under way, whatever has been set
    // since.
    if (ReadoutGet() != nullptr) return CommonAcquisitionGetSize(bytes, x, y);
    // Not locked: what the next acquisition would deliver.
    const int bx = std::max(1, BinningX()), by = std::max(1, BinningY());
    if (regionCount_ > 0) {
        *x = (regions_[0].s2 - regions_[0].s1 + 1) / bx;
        *y = (regions_[0].p2 - regions_[0].p1 + 1) / by;
    } else {
        *x = sensorWidth_ / bx;
        *y = sensorHeight_ / by;
    }
    // Done before the bytes are computed; a swap of width and height leaves their product the
    // same.
    OrientedSize(x, y);
    *bytes = *x * *y * 2;
    return STATUS_NO_ERROR;
}

int CameraRoperPVCAM::CircularFrames(double serviceInterval, double pixelTimeNs, int width, int height,
                                     double exposure) {
    // The ring is to hold what arrives between two services. With 0.55 s between them, 50 ns per
    // pixel, 1000 by 1000 pixels and 0.05 s of exposure, a frame takes 0.1 s and 5 frames are
    // wanted, unless the minimum is higher.
    const double frameTime = pixelTimeNs * 1e-9 * width * height + exposure;
    // A frame that takes no time would ask for endless frames: the least buffer serves.
    if (!(frameTime > 0)) return kCircularFramesMinimum;
    const double frames = serviceInterval / frameTime;
    // Negated, so that a NaN also ends at the maximum, and tested before the cast, as a huge
    // quotient does not fit an int.
    if (!(frames < kCircularFramesMaximum)) return kCircularFramesMaximum;
    return std::max(kCircularFramesMinimum, static_cast<int>(frames));
}

// The frame's own pixels when it is known: a small region reads fast, and a
// buffer sized for the whole sensor would overrun.
int CameraRoperPVCAM::BufferGetDefaultCount() {
    const bool known = frameWidth_ > 0 && frameHeight_ > 0;
    // The frame's sides count binned pixels, so they are multiplied by the binning to get back to
    // sensor pixels, for which the readout time is reckoned.
    return CircularFrames(serviceInterval_, pixelTime_, known ? frameWidth_ * BinningX() : sensorWidth_,
                          known ? frameHeight_ * BinningY() : sensorHeight_, ExposureSeconds());
}

// PVCAM counts the bytes it fills in 32 bits.
Status CameraRoperPVCAM::BufferAllocateFrames(size_t bytes) {
    // An earlier buffer is released first, so that its pointer is not lost.
    BufferFree();
    if (bytes == 0 || bytes > UINT32_MAX) return Refuse(STATUS_INSUFFICIENT_MEMORY, L"The frames do not fit in memory.");
    buffer_ = static_cast<uint8_t*>(GuardedBuffer::Allocate(bytes));
    if (buffer_ == nullptr) return STATUS_INSUFFICIENT_MEMORY;
    bufferBytes_ = bytes;
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::BufferAllocateSequence(int frames) {
    // A kinetics run is a single exposure whose stream already holds all its windows. Otherwise
    // one stride is needed for each frame: 10 frames of 4000 bytes take 40000.
    return BufferAllocateFrames(kineticsRun_ ? static_cast<size_t>(streamBytes_)
                                             : static_cast<size_t>(frames) * static_cast<size_t>(exposureStride_));
}

Status CameraRoperPVCAM::BufferAllocateContinuous() {
    return BufferAllocateFrames(static_cast<size_t>(BufferGetDefaultCount()) * static_cast<size_t>(exposureStride_));
}

// Focus uses a ring of the same size; the two differ in the overwrite mode chosen in
// BeginCircular.
Status CameraRoperPVCAM::BufferAllocateFocus() { return BufferAllocateContinuous(); }

Status CameraRoperPVCAM::BufferAllocateScripting() {
    BufferFree();
    if (streamBytes_ == 0 || scriptFrameCount_ <= 0) return Refuse(STATUS_INVALID_PARAMETER, L"The script has no frame.");
    buffer_ = static_cast<uint8_t*>(GuardedBuffer::Allocate(streamBytes_));
    scriptFrames_ = static_cast<ScriptFrame*>(GuardedBuffer::Allocate(sizeof(ScriptFrame) * scriptFrameCount_));
    scriptTable_ =
        static_cast<PvcamScriptFrame*>(GuardedBuffer::Allocate(sizeof(PvcamScriptFrame) * scriptFrameCount_));
    // The three blocks are needed together, so if one is missing the others are given back.
    if (buffer_ == nullptr || scriptFrames_ == nullptr || scriptTable_ == nullptr) {
        BufferFree();
        return STATUS_INSUFFICIENT_MEMORY;
    }
    bufferBytes_ = streamBytes_;
    pvc_u16 count = static_cast<pvc_u16>(scriptFrameCount_);
    // Needs the script that pl_exp_setup_script has accepted; it fills the table with each frame's
    // size and place in the buffer.
    const Status status = Device(driver_->pl_exp_display_script(hcam_, &count, scriptTable_));
    if (status != STATUS_NO_ERROR) {
        BufferFree();
        return status;
    }
    // The end of each frame is reckoned in 64 bits, so that the sum cannot wrap. A frame of 100 by
    // 100 pixels at offset 20000 needs a buffer of at least 40000 bytes.
    for (int i = 0; i < scriptFrameCount_; ++i) {
        const PvcamScriptFrame& f = scriptTable_[i];
        // A frame reaching past the buffer would be copied from memory PVCAM never filled.
        if (static_cast<uint64_t>(f.offset) + static_cast<uint64_t>(f.width) * f.height * 2 > bufferBytes_) {
            BufferFree();
            return Fail(STATUS_DRIVER_ERROR, L"Script frame %d lies outside the script's buffer. Please report to the "
                                             L"vendor.", i);
        }
        scriptFrames_[i] = ScriptFrame{f.width, f.height, f.offset};
    }
    return STATUS_NO_ERROR;
}

// Releases whichever blocks exist and clears the pointers, so it can be called at any stage and
// more than once. It does not stop PVCAM; a caller has to do that first while a run is writing to
// the buffer.
Status CameraRoperPVCAM::BufferFree() {
    if (buffer_ != nullptr) GuardedBuffer::Release(buffer_);
    if (scriptFrames_ != nullptr) GuardedBuffer::Release(scriptFrames_);
    if (scriptTable_ != nullptr) GuardedBuffer::Release(scriptTable_);
    buffer_ = nullptr;
    scriptFrames_ = nullptr;
    scriptTable_ = nullptr;
    bufferBytes_ = 0;
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::DialogCamera(int* canceled) {
    wchar_t detail[kDetailCapacity];
    const Status status = DialogCameraRoperPVCAM::Show(*this, canceled, detail, kDetailCapacity);
    // The detail text is used only when the dialog failed, and becomes the message of the refusal.
    return status == STATUS_NO_ERROR ? status : Refuse(status, detail);
}

}  // namespace zyra
