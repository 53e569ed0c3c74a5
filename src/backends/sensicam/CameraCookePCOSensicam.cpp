/*
 * Drives one Sensicam board through its driver library, from opening by board number to copying
 * frames out to the caller. Setters store region, binning, exposure, gain, trigger and set point
 * in members; Begin turns them into one SET_COC call, asks the board for the resulting image size
 * and allocates the frame buffer. AcquisitionStart then runs the board, AcquisitionPoll moves
 * finished images into buffer slots, and AcquisitionGetFrames copies them on. The counters
 * framesRead_, framesPolled_ and framesHanded_ link those last two steps. Driver codes pass
 * through Library, which keeps the latest failure for DeviceErrorText.
 */
#include "backends/sensicam/CameraCookePCOSensicam.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "backends/sensicam/DialogCameraCookePCOSensicam.h"
#include "backends/sensicam/FamilySensicam.h"
#include "camera/SettingTags.h"
#include "core/GuardedBuffer.h"
#include "platform/Clock.h"
#include "platform/Text.h"

namespace zyra {
namespace {

// One sensor size shared by up to four CCD type numbers; -1 fills the unused places.
struct SensorSize {
    int ccdTypes[4];
    int width;
    int height;
};
// The CCD types the board reports and their sensors; a type not here cannot be opened.
constexpr SensorSize kSensors[] = {
    {{1, 2, -1, -1}, 640, 480},     {{3, 4, 9, 11}, 1280, 1024}, {{5, -1, -1, -1}, 1312, 1032},
    {{17, 23, 25, -1}, 1376, 1040}, {{32, -1, -1, -1}, 1024, 1002}, {{34, -1, -1, -1}, 512, 512},
};

// Returns a pointer into the static table, or null for a type that is not listed, which CameraOpen
// turns into a failed open.
const SensorSize* SensorOf(int ccdType) {
    for (const SensorSize& sensor : kSensors) {
        if (std::find(std::begin(sensor.ccdTypes), std::end(sensor.ccdTypes), ccdType) != std::end(sensor.ccdTypes)) {
            return &sensor;
        }
    }
    return nullptr;
}

// The Y binning factors for one or two CCD types, with the sentence shown when a factor is
// refused. Places in values beyond the listed factors are zero, which Listed relies on. The text
// repeats the numbers, so both must change together.
struct BinningList {
    int ccdTypes[2];
    int values[16];
    const wchar_t* text;
};
// A row for a single CCD type repeats that type in both places, as with {17, 17}.
constexpr BinningList kYBinnings[] = {
    {{1, 2},
     {1, 2, 4, 8, 15, 16, 30, 32, 60, 64, 120, 128, 240, 256, 480},
     L"The valid Y binnngs are 1,2,4,8,15,16,30,32,60,64,120,128,240,256,480."},
    {{3, 4}, {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024}, L"The valid Y binnngs are 1,2,4,8,16,32,64,128,256,512,1024."},
    {{17, 17}, {1, 2, 4, 8, 16}, L"The valid Y binnngs are 1,2,4,8,16."},
    {{32, 32}, {1, 2, 4, 8, 16, 32}, L"The valid Y binnngs are 1,2,4,8,16,32."},
};
// The fallback for CCD types without a row above, such as 5 or 34. Its -1 types are not compared,
// because YBinningsOf returns it without a test.
constexpr BinningList kYBinningsOther = {{-1, -1}, {1, 2, 4, 8}, L"The valid Y binnngs are 1,2,4,8."};

const BinningList& YBinningsOf(int ccdType) {
    for (const BinningList& list : kYBinnings) {
        if (list.ccdTypes[0] == ccdType || list.ccdTypes[1] == ccdType) return list;
    }
    return kYBinningsOther;
}

// The test for a positive factor comes first because the unused places of the array hold zero:
// without it, a binning of 0 would be found in a short list such as 1, 2, 4, 8.
bool Listed(const int (&values)[16], int binning) {
    return binning > 0 && std::find(std::begin(values), std::end(values), binning) != std::end(values);
}

// Labels and values run in parallel by gain index. Index 2, Low light, has the value 3, so an
// index must not be sent to the board in place of its value. CameraOpen passes on the first two or
// all three values depending on the camera type.
constexpr const wchar_t* kGainLabels[] = {L"Normal", L"Extended", L"Low light"};
constexpr double kGainValues[] = {0, 1, 3};

// Pairs a driver code with its text. Code 0 maps to an empty text, so a cleared driverError_ reads
// as no message.
struct ErrorText {
    int code;
    const wchar_t* text;
};
constexpr ErrorText kErrorTexts[] = {
    {0, L""},
    {100, L"picture-buffer empty"},
    {104, L"tab buffer to short in TEST_COC"},
    {-1, L"Initialization failed; no camera connected"},
    {-2, L"Timeout"},
    {-3, L"invalid parameter"},
    {-4, L"Cannot locate PCI card"},
    {-6, L"dma driver not installed"},
    {-9, L"Invalid Camera mode"},
    {-10, L"no PCI Bios found"},
    {-11, L"device is held by an other process"},
    {-12, L"Error in reading or writing data to board"},
    {-13, L"No function"},
    {-14, L"cannot allocate DMA buffer"},
    {-15, L"Online.rbt File not found or load error"},
    {-16, L"DMA Timeout"},
    {-20, L"LOAD_COC error (Camera runs Program-Memory)"},
    {-21, L"to many values in COC"},
    {-22, L"Camera Temperature is out of Normal-Range"},
    {-23, L"Buffer de/allocate error"},
    {-24, L"Readout is running"},
    {-25, L"Set/reset Buffer Flags failed"},
    {-26, L"buffer is in use"},
    {-27, L"a call to a Windows-function failed"},
    {-28, L"attempt to access dma while running"},
    {-29, L"cannot open file"},
    {-30, L"error in reading/writing to registry"},
    {-31, L"no open dialog"},
    {-32, L"invalid vxd or dll version"},
};

// The last 32-pixel block SET_COC reads for an inclusive end coordinate: a
// block the sensor only partly holds is left out.
int LastBlock(int end, int size) { return end / 32 + (size >= (end / 32 + 1) * 32 ? 1 : 0); }

}  // namespace

// A null identifier is stored as an empty one, which CameraOpen later takes as board 0. The board
// is not touched until then.
CameraCookePCOSensicam::CameraCookePCOSensicam(const ModuleResources* module, DriverCookePCOSensicam* driver,
                                               const wchar_t* identifier)
    : FamilyCamera(module, 0, kFamilyCookePCOSensicam, driver) {
    platform::CopyWide(identifier_, kIdentifierCapacity, identifier != nullptr ? identifier : L"");
    exposureMinimum_ = 0.001;
    exposureMaximum_ = 1000.0;
    exposureResolution_ = 0.001;
}

// Closing comes first, since it shuts down a running acquisition before the buffer goes. The
// class-qualified call names this class's own CameraClose; releasing the buffer again afterwards
// is harmless because the pointer is null by then.
CameraCookePCOSensicam::~CameraCookePCOSensicam() {
    CameraCookePCOSensicam::CameraClose();
    FrameBufferRelease();
}

// Searches the table in order and returns static text, so the caller has nothing to free.
const wchar_t* CameraCookePCOSensicam::DriverErrorText(int code) {
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.code == code) return entry.text;
    }
    return L"Unknown driver error.";
}

// Turns a driver code into a Status. Success leaves driverError_ as it was, so DeviceErrorText can
// still describe an earlier failure after later calls have worked.
Status CameraCookePCOSensicam::Library(sensicam_i32 code) {
    if (code == SENSICAM_OK) return STATUS_NO_ERROR;
    driverError_ = code;
    return STATUS_DEVICE_ERROR;
}

// ---------------------------------------------------------------- identity and life cycle

Status CameraCookePCOSensicam::CameraOpen() {
    if (State() != CAMERA_CLOSED) return STATUS_NO_ERROR;
    // No identifier opens board 0, which the camera is then named by.
    if (identifier_[0] == 0) platform::CopyWide(identifier_, kIdentifierCapacity, L"0");
    int board = 0;
    if (!TagValue::ParseInteger(identifier_, &board, TagValue::Rest::Nothing) || board < 0) {
        return Fail(STATUS_OPEN_FAILED, L"\"%s\" does not name a Sensicam board.", identifier_);
    }
    board_ = board;
    // SET_INIT takes no board number, so SET_BOARD has to select the board before it.
    Status status = Library(driver_->SET_BOARD(board));
    if (status == STATUS_NO_ERROR) status = Library(driver_->SET_INIT(1));
    if (status != STATUS_NO_ERROR) return status;
    // From here every failure releases the board again.
    sensicam_i32 ccdType = 0;
    sensicam_i32 cameraType = 0;
    status = Library(driver_->GET_CAMERA_CCD(board, &ccdType));
    // The lookup runs even when GET_CAMERA_CCD failed; the null result is then ignored because
    // status already holds the error. Past the status check further down, sensor is known to be
    // non-null.
    const SensorSize* sensor = SensorOf(ccdType);
    if (status == STATUS_NO_ERROR && sensor == nullptr) {
        status = Fail(STATUS_OPEN_FAILED, L"The CCD type %d of the Sensicam camera is not supported.", ccdType);
    }
    if (status == STATUS_NO_ERROR) status = Library(driver_->GET_CAMERA_TYP(board, &cameraType));
    if (status == STATUS_NO_ERROR && cameraType != 1 && cameraType != 2 && cameraType != 7 && cameraType != 8) {
        status = Fail(STATUS_OPEN_FAILED, L"The Sensicam camera type %d is not supported.", cameraType);
    }
    if (status == STATUS_NO_ERROR) {
        // Camera types 1 and 2 get the gains Normal and Extended; types 7 and 8 get Low light as
        // well. This sets GainCount(), the limit that the gain methods check their index against.
        status = GainValuesSet(kGainValues, cameraType <= 2 ? 2 : 3);
    }
    if (status != STATUS_NO_ERROR) {
        driver_->SET_INIT(0);
        return status;
    }
    // Members change from here on, after the last step that can fail, so a failed open leaves the
    // earlier values and the closed state in place.
    ccdType_ = ccdType;
    cameraType_ = cameraType;
    sensorWidth_ = sensor->width;
    sensorHeight_ = sensor->height;
    gainIndex_ = 0;
    setPointMinimum_ = -30.0;
    setPointMaximum_ = 65.0;
    // A set point chosen before opening is kept if it lies within -30 to 65 degrees and is
    // otherwise moved to the nearer limit.
    setPoint_ = std::clamp(setPoint_, setPointMinimum_, setPointMaximum_);
    // Needs sensorWidth_ and sensorHeight_ from above, since the full region is derived from them.
    ROIClear();
    StateSet(CAMERA_OPEN);
    return STATUS_NO_ERROR;
}

// Can be called repeatedly: a closed camera returns before the driver is reached, so the driver
// reference is given back once per successful open. The board is selected again first, because
// SET_INIT acts without a board number.
void CameraCookePCOSensicam::CameraClose() {
    AcquisitionShutdown();
    FrameBufferRelease();
    if (State() == CAMERA_CLOSED) return;
    driver_->SET_BOARD(board_);
    driver_->SET_INIT(0);
    driver_->ReferenceDecrement();
    GainValuesRelease();
    StateSet(CAMERA_CLOSED);
}

// An empty or null identifier stands for board 0, the same rule CameraOpen follows. Numbers are
// compared rather than text, and a closed camera matches nothing because its board_ may be left
// from an earlier open.
bool CameraCookePCOSensicam::CameraMatches(int vendorIndex, const wchar_t* identifier) {
    if (vendorIndex != Family().matchesIndex || State() == CAMERA_CLOSED) return false;
    int board = 0;
    if (identifier == nullptr || identifier[0] == 0) return board_ == 0;
    return TagValue::ParseInteger(identifier, &board, TagValue::Rest::Nothing) && board == board_;
}

void CameraCookePCOSensicam::CameraGetName(wchar_t* text, size_t capacity) {
    platform::FormatWide(text, capacity, L"%s,%s", Family().key, identifier_);
}

Status CameraCookePCOSensicam::DialogCamera(int* canceled) {
    wchar_t detail[kDetailCapacity];
    const Status status = DialogCameraCookePCOSensicam::Show(*this, canceled, detail, kDetailCapacity);
    return status == STATUS_NO_ERROR ? status : Refuse(status, detail);
}

// Describes the last driver failure that Library recorded, not the outcome of the most recent
// call.
Status CameraCookePCOSensicam::DeviceErrorText(wchar_t* text, size_t capacity) {
    if (text == nullptr || capacity == 0) return STATUS_INVALID_PARAMETER;
    platform::CopyWide(text, capacity, DriverErrorText(driverError_));
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::CameraServiceGet(wchar_t* text, size_t capacity) {
    if (text != nullptr && capacity > 0) text[0] = 0;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::SettingsApplyDefaults() {
    return Refuse(STATUS_INVALID_OPERATION, L"The Sensicam camera has no default settings to apply.");
}

// ---------------------------------------------------------------- temperature

Status CameraCookePCOSensicam::TemperaturePowerOnCooling() {
    // This refusal does not come from the driver, so the old code is cleared; otherwise
    // DeviceErrorText would go on describing an unrelated earlier failure.
    driverError_ = 0;
    return Refuse(STATUS_INVALID_OPERATION, L"The Sensicam cooler cannot be switched.");
}

Status CameraCookePCOSensicam::TemperaturePowerOffCooling() { return TemperaturePowerOnCooling(); }

// Reports the CCD temperature; the electronics temperature that the driver returns with it is not
// used. On a driver failure the three outputs are left untouched.
Status CameraCookePCOSensicam::TemperatureGet(double* temperature, bool* locked, bool* hardware) {
    sensicam_i32 state = 0, electronics = 0, ccd = 0;
    const Status status = Library(driver_->GET_STATUS(&state, &electronics, &ccd));
    if (status != STATUS_NO_ERROR) return status;
    *temperature = ccd;
    *locked = (state & SENSICAM_STATUS_TEMPERATURE_LOCKED) != 0;
    *hardware = true;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::TemperatureSetSetpoint(double setPoint) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(setPoint >= setPointMinimum_ && setPoint <= setPointMaximum_)) {
        return Fail(STATUS_INVALID_PARAMETER, L"The temperature value (%.1f) is outside range (%.1f ~ %.1f).", setPoint,
                    setPointMinimum_, setPointMaximum_);
    }
    // Nothing is sent to the board here. The value reaches it with the next Begin, where TableText
    // writes it as the pt entry, cut to whole degrees toward zero: -15.7 becomes pt-15.
    setPoint_ = setPoint;
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- geometry

Status CameraCookePCOSensicam::ROIClear() {
    roiX1_ = 0;
    roiY1_ = 0;
    roiX2_ = sensorWidth_ - 1;
    roiY2_ = sensorHeight_ - 1;
    return STATUS_NO_ERROR;
}

// Coordinates are zero-based and the end is inclusive, so x1 equal to x2 is a region one pixel
// wide and the largest x2 is the width minus one. Alignment to 32-pixel blocks is not checked
// here; Begin rounds when it programs the board.
Status CameraCookePCOSensicam::ROICheck(int x1, int y1, int x2, int y2, bool* valid) {
    *valid = false;
    if (x1 < 0) return Refuse(STATUS_INVALID_PARAMETER, L"Start X coordinate should be greater than/equal to zero.");
    if (x2 < x1) {
        return Refuse(STATUS_INVALID_PARAMETER, L"Ending X coordinate should be greater than the starting coordinate.");
    }
    if (y1 < 0) return Refuse(STATUS_INVALID_PARAMETER, L"Starting Y coordinate should be greater than/euqal to zero.");
    if (y2 < y1) {
        return Refuse(STATUS_INVALID_PARAMETER, L"Ending Y coordinate should be greater than the starting coordinate.");
    }
    if (y2 >= sensorHeight_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Ending Y coordinate less than camera height (%d).", sensorHeight_);
    }
    if (x2 >= sensorWidth_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Ending X coordinate should be less than camera width (%d).",
                    sensorWidth_);
    }
    *valid = true;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::ROISet(int x1, int y1, int x2, int y2) { return CommonROISet(x1, y1, x2, y2); }

Status CameraCookePCOSensicam::ROIGetCount(int* count) {
    *count = 1;
    return STATUS_NO_ERROR;
}

// A refused factor still returns STATUS_NO_ERROR; the answer is in valid. Callers must look at
// both, as BinningRestore does.
Status CameraCookePCOSensicam::BinningXAvailable(int binning, bool* valid) {
    *valid = false;
    if (binning <= 0) return Refuse(STATUS_NO_ERROR, L"X binning setting should be greater than one.");
    if (binning > sensorWidth_) {
        return Fail(STATUS_NO_ERROR, L"X binning setting should be less than/equal to CCD width (%d).", sensorWidth_);
    }
    if (binning != 1 && binning != 2 && binning != 4 && binning != 8) {
        return Refuse(STATUS_NO_ERROR, L"The valid X binning settings are 1, 2, 4, 8.");
    }
    *valid = true;
    return STATUS_NO_ERROR;
}

// Follows the same convention as the X test, but the allowed factors depend on the CCD type: 480
// passes for types 1 and 2, while type 17 stops at 16.
Status CameraCookePCOSensicam::BinningYAvailable(int binning, bool* valid) {
    *valid = false;
    if (binning <= 0) return Refuse(STATUS_NO_ERROR, L"Y binning setting should be greater than one.");
    if (binning > sensorHeight_) {
        return Fail(STATUS_NO_ERROR, L"Y binning setting should be less than/equal to CCD height (%d).", sensorHeight_);
    }
    const BinningList& list = YBinningsOf(ccdType_);
    if (!Listed(list.values, binning)) return Refuse(STATUS_NO_ERROR, list.text);
    *valid = true;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::BinningSet(int x, int y) { return CommonBinningSet(x, y); }

// Sets one axis and leaves the other alone. A factor this sensor does not offer becomes
// STATUS_INVALID_PARAMETER and the current binning stays.
Status CameraCookePCOSensicam::BinningRestore(int binning, bool horizontal) {
    bool valid = false;
    const Status status = horizontal ? BinningXAvailable(binning, &valid) : BinningYAvailable(binning, &valid);
    if (status != STATUS_NO_ERROR || !valid) return STATUS_INVALID_PARAMETER;
    (horizontal ? binningX_ : binningY_) = binning;
    return STATUS_NO_ERROR;
}

// The pixelDepth reported is the largest pixel value, 4095 for 12 bits, not a number of bits.
Status CameraCookePCOSensicam::SensorGetParameters(int* width, int* height, int* pixelDepth) {
    *width = sensorWidth_;
    *height = sensorHeight_;
    *pixelDepth = 4095;
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- exposure and gain

Status CameraCookePCOSensicam::ExposureTimeSet(double seconds) {
    if (!(seconds >= 0.0)) return Refuse(STATUS_INVALID_PARAMETER, L"The exposure time should be greater than zero.");
    // The limit is tested on whole milliseconds: 1000.0005 s truncates to 1000000 and passes,
    // 1000.002 s is refused. The negated form also refuses NaN, as does the test above. The bound
    // keeps the integer conversions in TableText in range.
    if (!(std::trunc(seconds * 1000.0) <= 1000000.0)) {
        return Refuse(STATUS_INVALID_PARAMETER, L"The exposure time should be less than the maximum range (1000s).");
    }
    exposureTime_ = seconds;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::ExposureTimeGetRange(double* minimum, double* maximum, double* resolution) {
    *minimum = 0.001;
    *maximum = 1000.0;
    *resolution = 0.001;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::GainGetType(int* type) {
    *type = 2;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::GainGroupGetCount(int* count) {
    *count = GainCount();
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::GainGroupGet(int* index) {
    *index = gainIndex_;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::GainGroupSet(int index) {
    if (index < 0 || index >= GainCount()) {
        return Fail(STATUS_INVALID_PARAMETER, L"Requested gain %d is outside the range [0, %d).", index, GainCount());
    }
    // Stores the index; Begin looks up the matching gain value when it builds the mode word, so a
    // change takes effect with the next acquisition.
    gainIndex_ = index;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::GainGroupGetLabel(int index, wchar_t* text, size_t capacity) {
    if (index < 0 || index >= GainCount()) {
        return Fail(STATUS_INVALID_PARAMETER, L"Requested gain %d is outside the range.", index);
    }
    platform::CopyWide(text, capacity, kGainLabels[index]);
    return STATUS_NO_ERROR;
}

// Returns the index itself as the value. The number the board gets comes from GainValues() in
// Begin: for index 2 this gives 2, while the board is sent 3.
Status CameraCookePCOSensicam::GainGroupGetValue(int index, double* value) {
    if (index < 0 || index >= GainCount()) {
        return Fail(STATUS_INVALID_OPERATION, L"Requested gain %d is outside the range.", index);
    }
    *value = index;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::GainGet(int index, wchar_t* name, size_t capacity) {
    return GainGroupGetLabel(index, name, capacity);
}

Status CameraCookePCOSensicam::GainSet(int index) { return GainGroupSet(index); }

Status CameraCookePCOSensicam::GainGetCount(int* count) { return GainGroupGetCount(count); }

// ---------------------------------------------------------------- trigger and shutter

bool CameraCookePCOSensicam::TriggerModeAvailable(int mode) {
    if (mode == 0 || mode == 2) return true;
    if (mode == 3 && cameraType_ != 1) return true;
    Refuse(STATUS_NO_ERROR,
           mode == 3 ? L"The available trigger modes are 0 (no trigger), 2 (trigger exposure)."
                     : L"The available trigger modes are 0 (no trigger), 2 (trigger exposure) and possibly 3 (trigger "
                       L"sequence).");
    return false;
}

Status CameraCookePCOSensicam::TriggerSet(int mode) {
    if (!TriggerModeAvailable(mode)) return STATUS_INVALID_PARAMETER;
    triggerMode_ = mode;
    // An output setting of 1 is dropped when a trigger is chosen. Begin then masks the sub mode
    // down to its lowest bit.
    if (mode != 0 && signalOutput_ == 1) signalOutput_ = 0;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::ShutterSet(int) {
    return Refuse(STATUS_INVALID_OPERATION, L"The Sensicam camera has no shutter control.");
}

Status CameraCookePCOSensicam::ShutterGet(int*) {
    return Refuse(STATUS_INVALID_OPERATION, L"The Sensicam camera has no shutter control.");
}

bool CameraCookePCOSensicam::ShutterModeAvailable(int) { return false; }

// ---------------------------------------------------------------- acquisition

Status CameraCookePCOSensicam::TableText(char* table, size_t capacity) {
    const int setPoint = static_cast<int>(setPoint_);
    const bool simultaneous = frameMode_ == 1;
    int length = 0;
    if (cameraType_ == 1) {
        // Camera type 1 takes times in units of 0.1 ms, the other types in whole milliseconds: an
        // exposure of 0.025 s is 250 here and 25 below. Fractions of a unit are cut off.
        length = std::snprintf(table, capacity, "%d,%d,-1,-1,pt%d", simultaneous ? 0 : static_cast<int>(delay_ * 10000),
                               static_cast<int>(exposureTime_ * 10000), setPoint);
    } else if (subMode_ == 1 || subMode_ == 3) {
        // Sub modes 1 and 3 are the simultaneous ones that Begin derives from frameMode_ 1; their
        // delay is written as 0 whatever delay_ holds.
        length = std::snprintf(table, capacity, "0,%d,-1,-1,pt%d", static_cast<int>(exposureTime_ * 1000), setPoint);
    } else {
        length = std::snprintf(table, capacity, "%d,%d,-1,-1,pt%d", simultaneous ? 0 : static_cast<int>(delay_ * 1000),
                               static_cast<int>(exposureTime_ * 1000), setPoint);
    }
    if (EMCCD()) {
        if (emGain_ > 8) return Fail(STATUS_INTERNAL_ERROR, L"EM gain to set: %d. File: %d, line: %d.", emGain_, 0, __LINE__);
        char gain[16];
        // The stored gain counts from 0 and the table entry from 1, so an emGain_ of 8 is written
        // as mg9.
        const int added = std::snprintf(gain, sizeof gain, ",mg%d", emGain_ + 1);
        // Both lengths leave out the terminating zero, hence the test with >=: a table of 260
        // characters holds at most 259 of text. It must come before strcat, which does not check
        // the space.
        if (static_cast<size_t>(length + added) >= capacity) {
            return Fail(STATUS_INTERNAL_ERROR, L"Insufficient table size for SET_COC: %d. File: %d, line: %d.",
                        static_cast<int>(length + added + 1 - capacity), 0, __LINE__);
        }
        std::strcat(table, gain);
    }
    return STATUS_NO_ERROR;
}

// Programs the board and prepares the buffer for one acquisition, then locks the settings. The
// order matters: SET_COC fixes the image size, GET_IMAGE_SIZE reads it, and the buffer is sized
// from it. The lock comes last, so a failure on the way leaves the camera unlocked.
Status CameraCookePCOSensicam::Begin(int kind, int frames) {
    if (const Status status = RequireUnlocked(); status != STATUS_NO_ERROR) return status;
    if (kind == ACQUISITION_SEQUENCE && frames <= 0) {
        return Refuse(STATUS_INVALID_PARAMETER, L"The requested frames to acquire should be greater than/equal to 1.");
    }
    int mode = 0;
    if (cameraType_ == 1) {
        mode = 1;
    } else if (cameraType_ != 2 && cameraType_ != 7 && cameraType_ != 8) {
        return Refuse(STATUS_INVALID_OPERATION, L"The Sensicam camera type cannot acquire.");
    }
    int trigger = 0;
    // Sub mode 3 goes with simultaneous frame mode and 2 with the sequential one, used when
    // running free or with trigger mode 3. Trigger mode 2 uses sub mode 2 regardless of
    // frameMode_.
    const int freeRunning = frameMode_ == 1 ? 3 : 2;
    switch (triggerMode_) {
        case 2:
            trigger = triggerEdge_ == 1 ? 2 : 1;
            subMode_ = 2;
            break;
        case 3:
            trigger = triggerEdge_ == 1 ? 512 : 256;
            subMode_ = freeRunning;
            break;
        default:
            trigger = 0;
            subMode_ = freeRunning;
            break;
    }
    // Without signal output 1 the upper bit of the sub mode is cleared, so 3 becomes 1 and 2
    // becomes 0.
    if (signalOutput_ != 1) subMode_ &= 1;
    // Packs the mode word: camera kind in the low byte, gain value in the next, sub mode from bit
    // 16 up. With camera type 2, sub mode 1 and Extended gain that is 0 + 65536 + 256 = 65792.
    mode += subMode_ * 65536 + static_cast<int>(GainValues() != nullptr ? GainValues()[gainIndex_] : 0) * 256;
    char table[260];
    Status status = TableText(table, sizeof table);
    if (status != STATUS_NO_ERROR) return status;
    // The region goes over in 32-pixel blocks counted from 1, with the start rounded down to its
    // block. A start of 40 gives block 2, which begins at pixel 32; an end of 1375 on a sensor
    // 1376 wide gives block 43, since 43 * 32 is 1376. The image can therefore differ from the
    // region that was set.
    status = Library(driver_->SET_COC(mode, trigger, roiX1_ / 32 + 1, LastBlock(roiX2_, sensorWidth_), roiY1_ / 32 + 1,
                                      LastBlock(roiY2_, sensorHeight_), binningX_, binningY_, table));
    sensicam_i32 width = 0, height = 0;
    if (status == STATUS_NO_ERROR) status = Library(driver_->GET_IMAGE_SIZE(&width, &height));
    if (status != STATUS_NO_ERROR) return status;
    // Checked before the sizes are multiplied, since a negative value converted to size_t would
    // become a huge pixel count.
    if (width <= 0 || height <= 0) {
        return Fail(STATUS_DEVICE_ERROR, L"The board reported an image of %d x %d pixels.", width, height);
    }
    imageWidth_ = width;
    imageHeight_ = height;
    // A sequence gets one slot per requested frame. The other kinds ignore the frames argument and
    // get a ring sized from the frame time, which is worked out after SET_COC so that the board's
    // readout time can be asked for.
    const int count = kind == ACQUISITION_SEQUENCE ? frames : BufferGetDefaultCount();
    FrameBufferRelease();
    frameSlotPixels_ = static_cast<size_t>(width) * static_cast<size_t>(height);
    frameBuffer_ = GuardedBuffer::AllocateArray<uint16_t>(frameSlotPixels_ * static_cast<size_t>(count));
    if (frameBuffer_ == nullptr) {
        return Fail(STATUS_INSUFFICIENT_MEMORY, L"No memory for %d frames of %d x %d pixels.", count, width, height);
    }
    bufferFrames_ = count;
    acquisitionKind_ = kind;
    framesRequested_ = count;
    frameWidth_ = width;
    frameHeight_ = height;
    // Two bytes per pixel, as the 12-bit samples are stored in uint16_t: 640 x 480 gives 614400.
    frameBytes_ = width * height * 2;
    LockAcquisition();
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::AcquisitionBeginSequence(int frames) { return Begin(ACQUISITION_SEQUENCE, frames); }
Status CameraCookePCOSensicam::AcquisitionBeginContinuous() { return Begin(ACQUISITION_CONTINUOUS, 1); }
Status CameraCookePCOSensicam::AcquisitionBeginFocus() { return Begin(ACQUISITION_FOCUS, 1); }

Status CameraCookePCOSensicam::AcquisitionBeginScripting(const wchar_t*) {
    return Refuse(STATUS_INVALID_OPERATION, L"The camera cannot perform acquisition from a script.");
}

// Must follow a successful Begin, which provides the buffer. The counters are reset before the
// board runs, so the first image goes into slot 0.
Status CameraCookePCOSensicam::AcquisitionStart() {
    framesRead_ = framesPolled_ = framesHanded_ = 0;
    focusSlot_ = -1;
    framesAvailable_ = 0;
    if (frameBuffer_ == nullptr || bufferFrames_ == 0) {
        return Refuse(STATUS_IMAGE_MEMORY, L"No frame buffer for the acquisition.");
    }
    // A sequence of one frame uses the board's single run; longer sequences and the live kinds run
    // continuously until STOP_COC.
    const int run = acquisitionKind_ == ACQUISITION_SEQUENCE && framesRequested_ < 2 ? SENSICAM_RUN_SINGLE
                                                                                    : SENSICAM_RUN_CONTINUOUS;
    const Status status = Library(driver_->RUN_COC(run));
    if (status != STATUS_NO_ERROR) return status;
    AcquisitionMarkRunning();
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::AcquisitionStop() {
    // Relies on the kinds this camera can run being numbered no higher than ACQUISITION_FOCUS.
    if (acquisitionKind_ > ACQUISITION_FOCUS) return Refuse(STATUS_INVALID_OPERATION, L"No acquisition to stop.");
    // The state changes even if STOP_COC then fails, so AcquisitionPoll reads no more images.
    // Frames of a continuous run already in the ring can still be collected.
    StateSet(CAMERA_STOPPED);
    return Library(driver_->STOP_COC(0));
}

Status CameraCookePCOSensicam::AcquisitionAbort() { return AcquisitionStop(); }

Status CameraCookePCOSensicam::AcquisitionEnd() {
    // A sequence that finished on its own leaves the board programmed to run:
    // stopped here, so the next SET_COC finds it idle.
    driver_->STOP_COC(0);
    // Frames not yet handed out are lost here, so they must be read before the acquisition is
    // ended. The result of STOP_COC is ignored so that the buffer and the lock are released even
    // if the board does not answer.
    FrameBufferRelease();
    Camera::AcquisitionEnd();
    AcquisitionRelease();
    return STATUS_NO_ERROR;
}

// Safe to repeat, since the pointer and count are cleared together. AcquisitionStart and
// AcquisitionPoll recognise a missing acquisition by these values.
void CameraCookePCOSensicam::FrameBufferRelease() {
    if (frameBuffer_ != nullptr) GuardedBuffer::Release(frameBuffer_);
    frameBuffer_ = nullptr;
    bufferFrames_ = 0;
}

// The driver's flag means that no image is ready, so the bit is inverted. A failed query reports
// not ready along with its error.
Status CameraCookePCOSensicam::ImageReady(bool* ready) {
    sensicam_i32 imageStatus = 0;
    const Status status = Library(driver_->GET_IMAGE_STATUS(&imageStatus));
    *ready = status == STATUS_NO_ERROR && (imageStatus & SENSICAM_IMAGE_STATUS_NONE_READY) == 0;
    return status;
}

// Copies one image from the board into the given slot, which the caller must keep below
// bufferFrames_. Unlike Library, this takes only negative codes as failures.
Status CameraCookePCOSensicam::ImageRead(int slot) {
    uint16_t* at = frameBuffer_ + frameSlotPixels_ * static_cast<size_t>(slot);
    const sensicam_i32 code = driver_->READ_IMAGE_12BIT(0, imageWidth_, imageHeight_, at);
    return code < 0 ? Library(code) : STATUS_NO_ERROR;
}

// Moves at most one image from the board per call, so it has to be called often enough to keep up.
// Counters advance after a successful read, which means a failed read is tried again into the same
// slot.
Status CameraCookePCOSensicam::AcquisitionPoll() {
    if (frameBuffer_ == nullptr) return Refuse(STATUS_CAMERA_NOT_LOCKED, L"No acquisition is locked.");
    bool ready = false;
    Status status = STATUS_NO_ERROR;
    switch (acquisitionKind_) {
        case ACQUISITION_SEQUENCE:
            if (State() == CAMERA_RUNNING && framesRead_ < static_cast<uint64_t>(framesRequested_)) {
                status = ImageReady(&ready);
                if (status == STATUS_NO_ERROR && ready) status = ImageRead(static_cast<int>(framesRead_));
                if (status == STATUS_NO_ERROR && ready) ++framesRead_;
                if (status != STATUS_NO_ERROR) return status;
                // The sequence is complete: its frames can be read.
                if (framesRead_ == static_cast<uint64_t>(framesRequested_)) StateSet(CAMERA_STOPPED);
            }
            // A sequence reports no frames until the last one is in. One that was stopped early
            // therefore keeps reporting 0.
            framesAvailable_ = framesRead_ == static_cast<uint64_t>(framesRequested_)
                                   ? static_cast<int>(framesRead_ - framesHanded_)
                                   : 0;
            return STATUS_NO_ERROR;
        case ACQUISITION_CONTINUOUS:
            if (State() == CAMERA_RUNNING) {
                status = ImageReady(&ready);
                if (status != STATUS_NO_ERROR) return status;
                if (ready) {
                    // Tested before the read, so a frame not yet handed out is not overwritten.
                    // With 4 slots, 7 polled and 3 handed out, 4 are waiting and the next image is
                    // refused as an overrun.
                    if (framesPolled_ - framesHanded_ >= static_cast<uint64_t>(bufferFrames_)) {
                        return Refuse(STATUS_DEVICE_OVERRUN, L"The frames were not read fast enough: the ring is full.");
                    }
                    status = ImageRead(static_cast<int>(framesPolled_ % static_cast<uint64_t>(bufferFrames_)));
                    if (status != STATUS_NO_ERROR) return status;
                    ++framesPolled_;
                }
            }
            framesAvailable_ = static_cast<int>(framesPolled_ - framesHanded_);
            return STATUS_NO_ERROR;
        case ACQUISITION_FOCUS:
            if (State() == CAMERA_RUNNING) {
                status = ImageReady(&ready);
                if (status != STATUS_NO_ERROR) return status;
                if (ready) {
                    // Focus mode reuses the slots without an overrun check: the newest image
                    // replaces the previous one as the frame on offer, and older unread ones are
                    // dropped.
                    const int slot = static_cast<int>(framesPolled_ % static_cast<uint64_t>(bufferFrames_));
                    status = ImageRead(slot);
                    if (status != STATUS_NO_ERROR) return status;
                    focusSlot_ = slot;
                    ++framesPolled_;
                }
            }
            framesAvailable_ = focusSlot_ >= 0 ? 1 : 0;
            return STATUS_NO_ERROR;
        default:
            return Fail(STATUS_INTERNAL_ERROR, L"Acquisition mode: %d. File: %d, line: %d.", acquisitionKind_, 0,
                        __LINE__);
    }
}

// This is the call that drives reading from the board; AcquisitionGetFrames itself does not poll.
// On failure the count stays 0.
Status CameraCookePCOSensicam::AcquisitionFramesAvailable(int* frames) {
    *frames = 0;
    const Status status = AcquisitionPoll();
    if (status == STATUS_NO_ERROR) *frames = framesAvailable_;
    return status;
}

// Copies up to the requested number of waiting frames and reports how many in copied, which may be
// 0. The destination needs room for that many slots of frameSlotPixels_ pixels. The elapsed time
// is filled in even when the call is refused.
Status CameraCookePCOSensicam::AcquisitionGetFrames(int frames, int, uint16_t* destination, uint32_t* elapsed,
                                                    int* copied) {
    *copied = 0;
    *elapsed = platform::TickCount() - StartTime();
    if (frameBuffer_ == nullptr) return Refuse(STATUS_CAMERA_NOT_LOCKED, L"No acquisition is locked.");
    if (frames <= 0) return STATUS_NO_ERROR;
    const size_t bytes = frameSlotPixels_ * sizeof(uint16_t);
    switch (acquisitionKind_) {
        case ACQUISITION_SEQUENCE: {
            const uint64_t n = std::min<uint64_t>(static_cast<uint64_t>(frames), framesRead_ - framesHanded_);
            std::memcpy(destination, frameBuffer_ + frameSlotPixels_ * framesHanded_, bytes * n);
            framesHanded_ += n;
            *copied = static_cast<int>(n);
            return STATUS_NO_ERROR;
        }
        case ACQUISITION_CONTINUOUS: {
            const uint64_t n = std::min<uint64_t>(static_cast<uint64_t>(frames), framesPolled_ - framesHanded_);
            // Takes at most two passes. With 4 slots, 3 frames already handed out and 3 wanted,
            // the first pass copies slot 3 and the second copies slots 0 and 1.
            for (uint64_t done = 0; done < n;) {
                // Up to the ring's end, then from its start.
                const uint64_t slot = framesHanded_ % static_cast<uint64_t>(bufferFrames_);
                const uint64_t piece = std::min<uint64_t>(n - done, static_cast<uint64_t>(bufferFrames_) - slot);
                std::memcpy(destination + frameSlotPixels_ * done, frameBuffer_ + frameSlotPixels_ * slot, bytes * piece);
                done += piece;
                framesHanded_ += piece;
            }
            *copied = static_cast<int>(n);
            return STATUS_NO_ERROR;
        }
        case ACQUISITION_FOCUS:
            if (focusSlot_ >= 0) {
                std::memcpy(destination, frameBuffer_ + frameSlotPixels_ * static_cast<size_t>(focusSlot_), bytes);
                // Marks the frame as taken, so the same image is not delivered twice; the next
                // poll that reads an image offers a new one.
                focusSlot_ = -1;
                ++framesHanded_;
                *copied = 1;
            }
            return STATUS_NO_ERROR;
        default:
            return Refuse(STATUS_INVALID_OPERATION, L"No frames can be read in this acquisition mode.");
    }
}

// Asks the board for the size instead of using the members from Begin, so it reflects what SET_COC
// last programmed.
Status CameraCookePCOSensicam::AcquisitionGetSize(int, int* bytes, int* x, int* y) {
    sensicam_i32 width = 0, height = 0;
    const Status status = Library(driver_->GET_IMAGE_SIZE(&width, &height));
    if (status != STATUS_NO_ERROR) return status;
    *x = width;
    *y = height;
    *bytes = width * height * 2;
    return STATUS_NO_ERROR;
}

// The allocation calls succeed without doing anything: Begin allocates the buffer itself once the
// image size is known, and AcquisitionEnd frees it.
Status CameraCookePCOSensicam::BufferAllocateSequence(int) { return STATUS_NO_ERROR; }
Status CameraCookePCOSensicam::BufferAllocateContinuous() { return STATUS_NO_ERROR; }
Status CameraCookePCOSensicam::BufferAllocateFocus() { return STATUS_NO_ERROR; }
Status CameraCookePCOSensicam::BufferAllocateScripting() { return STATUS_NO_ERROR; }
Status CameraCookePCOSensicam::BufferFree() { return STATUS_NO_ERROR; }

// Chooses enough slots to hold the frames that arrive during one service interval, between 4 and
// 50. With an interval of 2 and a frame time of 0.25 that is 8; a frame time of 1 would give 2 and
// is raised to 4.
int CameraCookePCOSensicam::BufferGetDefaultCount() {
    constexpr int kMinimum = 4, kMaximum = 50;
    // A readout time the board does not give counts as none; a run whose
    // images take no time gets the most frames.
    float readout = 0.0f;
    if (driver_->GET_COCTIME(&readout) != SENSICAM_OK || !(readout >= 0.0f)) readout = 0.0f;
    const double frameTime = delay_ + static_cast<double>(readout) + exposureTime_;
    if (!(frameTime > 0.0)) return kMaximum;
    const double count = std::trunc(serviceInterval_ / frameTime);
    // The clamp is done on the double before the conversion, because a tiny frame time can give a
    // quotient too large for an int.
    return static_cast<int>(std::clamp(count, static_cast<double>(kMinimum), static_cast<double>(kMaximum)));
}

}  // namespace zyra
