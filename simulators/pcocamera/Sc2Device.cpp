/*
 * Simulates a set of PCO cameras, from opening and settings to images written into queued buffers.
 * Each camera is a Unit in units_, and a handle is turned back into its Unit by Find, which
 * accepts open cameras only. A capture needs a fixed order: open, change settings, PCO_ArmCamera
 * to latch the image size, PCO_SetRecordingState to start, then PCO_AddBufferEx to queue allocated
 * buffers. Advance compares each camera's due time with the clock, takes buffers off the queue in
 * order, and has Write fill them and set their events. Changes to format, region or binning disarm
 * the camera, so it must be armed again before recording.
 */
#include "Sc2Device.h"

#include <algorithm>
#include <cstring>

#include "platform/VendorEvent.h"

namespace zyra::simulators::sc2 {
namespace {

// A handle is this base plus the camera's index, so camera 2 has 0x5C20002. The offset keeps
// camera 0 from having a null handle; the value is never dereferenced.
constexpr uintptr_t kHandleBase = 0x5C20000;

// Fields not set here or by the model stay zero, which the setters read as "not available": a zero
// wIRSensitivity, for example, makes PCO_SetIRSensitivity refuse.
Sc2Description Describe(sc2_word type, sc2_word width, sc2_word height, sc2_word widthExtended,
                        sc2_word heightExtended, sc2_word bits) {
    Sc2Description d{};
    d.wSize = SC2_DESCRIPTION_SIZE;
    d.wSensorType = type;
    d.wMaxHorzResStd = width;
    d.wMaxVertResStd = height;
    d.wMaxHorzResExt = widthExtended;
    d.wMaxVertResExt = heightExtended;
    d.wDynRes = bits;
    return d;
}

// Built once, at the first use. A model number indexes this array directly, so the order mono,
// dual, colour, bare has to agree with the model constants.
const Sc2Description* Models() {
    static const std::array<Sc2Description, kModelCount> models = [] {
        Sc2Description mono = Describe(0, 1392, 1040, 1600, 1200, 14);
        // The binning steppings stay zero, which PCO_SetBinning takes as powers of two: 1, 2 and 4
        // here.
        mono.wMaxBinHorz = 4;
        mono.wMaxBinVert = 4;
        mono.wRoiHorSteps = 1;
        mono.wRoiVertSteps = 1;
        mono.wNumADCs = 1;
        mono.dwPixelRate[0] = 10000000;
        mono.dwPixelRate[1] = 40000000;
        mono.wConvFact[0] = 100;
        mono.wConvFact[1] = 150;
        // The minimum exposure and its step count nanoseconds, the maximum counts milliseconds;
        // PCO_SetDelayExposureTime relies on that difference.
        mono.dwMinExposure = 1000000;  // 1 ms
        mono.dwMaxExposure = 1000;     // 1 s
        mono.dwMinExposureStep = 1000;
        mono.sMinCoolSet = -15;
        mono.sMaxCoolSet = 20;
        mono.sDefaultCoolSet = 5;
        mono.dwGeneralCaps = SC2_CAPS_NOISE_FILTER;
        mono.wOffsetRegulation = 1;

        // The extended format is as large as the standard one, so switching formats leaves the
        // limits alone. With a stepping of 1, each binning from 1 to 8 is allowed.
        Sc2Description dual = Describe(0, 1392, 1040, 1392, 1040, 12);
        dual.wMaxBinHorz = 8;
        dual.wBinHorzStepping = 1;
        dual.wMaxBinVert = 8;
        dual.wBinVertStepping = 1;
        dual.wRoiHorSteps = 32;
        dual.wRoiVertSteps = 8;
        dual.wNumADCs = 2;
        const sc2_dword rates[4] = {12000000, 24000000, 33000000, 48000000};
        std::copy(rates, rates + 4, dual.dwPixelRate);
        const sc2_word factors[4] = {100, 125, 200, 400};
        std::copy(factors, factors + 4, dual.wConvFact);
        dual.dwMinExposure = 100;   // 100 ns
        dual.dwMaxExposure = 60000; // 60 s
        dual.dwMinExposureStep = 100;
        dual.sMinCoolSet = -30;
        dual.sMaxCoolSet = 0;
        dual.sDefaultCoolSet = -20;
        dual.dwGeneralCaps = SC2_CAPS_NOISE_FILTER;
        dual.wDoubleImage = 1;
        dual.wIRSensitivity = 1;
        dual.wOffsetRegulation = 1;

        // Copied after the last field of `mono` is set, so the two differ in sensor type alone.
        Sc2Description colour = mono;
        colour.wSensorType = SC2_SENSOR_COLOR;

        // The least capable model: no pixel rates, conversion factors or optional features, no
        // binning beyond 1, and a cooling range of the single value 10. It exercises the paths
        // where a table is all zero.
        Sc2Description bare = Describe(0, 640, 480, 640, 480, 16);
        bare.wMaxBinHorz = 1;
        bare.wMaxBinVert = 1;
        bare.wNumADCs = 1;
        bare.dwMinExposure = 10000;
        bare.dwMaxExposure = 10000;
        bare.dwMinExposureStep = 1000;
        bare.sMinCoolSet = 10;
        bare.sMaxCoolSet = 10;
        bare.sDefaultCoolSet = 10;
        return std::array<Sc2Description, kModelCount>{mono, dual, colour, bare};
    }();
    return models.data();
}

// Base 0 is nanoseconds, 1 microseconds, and any other value milliseconds, so callers have to bar
// bases above 2 themselves. Widening comes first: 60000 ms is 60,000,000,000 ns, too much for 32
// bits.
int64_t TimeNanoseconds(sc2_dword value, sc2_word base) {
    const int64_t v = value;
    return base == 0 ? v : base == 1 ? v * 1000 : v * 1000000;
}

}  // namespace

// An unknown model number falls back to the monochrome camera instead of indexing outside the
// array.
const Sc2Description& ModelDescription(int32_t model) {
    return Models()[model >= 0 && model < kModelCount ? model : kModelMonochrome];
}

Sc2Device::Sc2Device(SimulatedClock& clock) : clock_(&clock) { Reset(); }

// Close is what releases the buffers' events, so each camera goes through it before the Units are
// destroyed.
Sc2Device::~Sc2Device() {
    for (Unit& unit : units_) Close(unit);
}

// Leaves one closed camera. Handles given out before stop resolving, since Find wants an open
// Unit, and buffer addresses become invalid.
void Sc2Device::Reset() {
    for (Unit& unit : units_) Close(unit);
    units_.clear();
    units_.resize(1);
}

bool Sc2Device::CamerasSet(uint32_t count, const int32_t* models) {
    // Refused while a camera is open, because replacing units_ would pull the buffers from under
    // its user. A count of 0 is valid, even with a null list, and leaves no cameras.
    if (count > SC2_CAMERA_NUMBERS || (count > 0 && models == nullptr) || AnyOpen()) return false;
    // The whole list is checked before anything changes, so a refusal keeps the present cameras.
    for (uint32_t i = 0; i < count; ++i) {
        if (models[i] < 0 || models[i] >= kModelCount) return false;
    }
    for (Unit& unit : units_) Close(unit);
    units_.clear();
    units_.resize(count);
    for (uint32_t i = 0; i < count; ++i) units_[i].model = models[i];
    return true;
}

bool Sc2Device::AnyOpen() const {
    return std::any_of(units_.begin(), units_.end(), [](const Unit& u) { return u.open; });
}

Sc2Device::Unit* Sc2Device::Find(sc2_handle camera) {
    // With two cameras the accepted values are 0x5C20000 and 0x5C20001; a null handle falls below
    // the base. A closed camera's handle is refused, but opening the same number again yields the
    // same value, which makes an old handle valid once more.
    const uintptr_t value = reinterpret_cast<uintptr_t>(camera);
    if (value < kHandleBase || value >= kHandleBase + units_.size()) return nullptr;
    Unit& unit = units_[value - kHandleBase];
    return unit.open ? &unit : nullptr;
}

// Casts const away only to share the lookup above, which changes nothing; the result is const
// again.
const Sc2Device::Unit* Sc2Device::Find(sc2_handle camera) const { return const_cast<Sc2Device*>(this)->Find(camera); }

// Unbinned size of the chosen format. The monochrome model is 1392 wide in format 0 and 1600 in
// format 1.
sc2_word Sc2Device::FormatWidth(const Unit& unit) const {
    return unit.format == 0 ? Description(unit).wMaxHorzResStd : Description(unit).wMaxHorzResExt;
}
sc2_word Sc2Device::FormatHeight(const Unit& unit) const {
    return unit.format == 0 ? Description(unit).wMaxVertResStd : Description(unit).wMaxVertResExt;
}

// Time from the start of one image to its end: delay, exposure and readout. For the monochrome
// model at 40 MHz, 1392 × 1040 = 1,447,680 pixels read out in 36,192 µs, and a 10 ms exposure
// makes 46,192 µs. At 10 MHz the readout would be 144,768 µs and is capped at 50,000.
int64_t Sc2Device::RuntimeMicroseconds(const Unit& unit) const {
    // An armed camera counts the pixels of its latched binned region, an unarmed one those of the
    // full format.
    const int64_t pixels = unit.armed ? int64_t{unit.width} * unit.height
                                      : int64_t{FormatWidth(unit)} * FormatHeight(unit);
    // A model without pixel rates has 0 here, and the fallback keeps the division below defined.
    const sc2_dword rate = unit.pixelRate != 0 ? unit.pixelRate : 10000000;
    const int64_t readout = std::min<int64_t>(50000, pixels * 1000000 / rate);
    // Summed in nanoseconds before the division, so fractions add up: 600 ns of delay and 600 ns
    // of exposure give 1 µs, where dividing each first would give 0.
    const int64_t nanoseconds =
        TimeNanoseconds(unit.delay, unit.delayBase) + TimeNanoseconds(unit.exposure, unit.exposureBase);
    // At least 1 µs, so that each image moves the next due time forward.
    return std::max<int64_t>(1, nanoseconds / 1000 + readout);
}

// Gate shared by the setters that must not run during a recording. It takes Find's result as it
// is, null included, so a setter can pass it on untested and return whatever nonzero code comes
// back.
sc2_code Sc2Device::Changeable(const Unit* unit) const {
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    return unit->recording ? SC2_ERROR_SDKDLL_RECORDING : SC2_NOERROR;
}

// Ends an opening: releases the buffers' events and memory and puts settings, queue and pulses
// back to their defaults. The model survives, because it belongs to the camera CamerasSet chose
// and not to one opening.
void Sc2Device::Close(Unit& unit) {
    for (Buffer& buffer : unit.buffers) {
        platform::VendorEventClose(buffer.event);
        buffer = Buffer{};
    }
    const int32_t model = unit.model;
    unit = Unit{};
    unit.model = model;
}

// The buffers are released unfilled and without setting their events. Old numbers stay in the ring
// but are ignored, as queueCount is 0.
void Sc2Device::DropQueue(Unit& unit) {
    for (Buffer& buffer : unit.buffers) buffer.queued = false;
    unit.queueHead = 0;
    unit.queueCount = 0;
}

// ---------------------------------------------------------------- time

void Sc2Device::Advance(int64_t now) {
    // Completes, camera by camera, the images due by `now`, filling the oldest queued buffer
    // first. With a period of 46,192 µs, a start at 0 and two buffers queued at once, a call at
    // 100,000 fills both: they were due at 46,192 and 92,384.
    for (Unit& unit : units_) {
        while (unit.open && unit.recording && unit.queueCount > 0) {
            Buffer& buffer = unit.buffers[static_cast<size_t>(unit.queue[static_cast<size_t>(unit.queueHead)])];
            // An image with no buffer to go to waits for one. If it was due at 46,192 and the
            // buffer is queued at 70,000, it counts as done at 70,000 and the next follows a full
            // period later.
            int64_t due = std::max(unit.nextDue, buffer.queuedAt);
            if (unit.trigger != 0) {
                // Any nonzero trigger mode needs one pulse per image; without a pulse the queue
                // just waits.
                if (unit.triggers.empty()) break;
                // Here the image ends one runtime after the oldest pulse, so nextDue plays no
                // part.
                due = std::max(unit.triggers.front() + RuntimeMicroseconds(unit), buffer.queuedAt);
            }
            if (due > now) break;
            // The pulse is used up only now that its image is due; removing it before the check
            // above would lose it for a later call.
            if (unit.trigger != 0) unit.triggers.erase(unit.triggers.begin());
            unit.queueHead = (unit.queueHead + 1) % kBuffers;
            --unit.queueCount;
            Write(unit, buffer);
            // Counted from the due time and not from `now`, so the pace does not depend on how
            // often Advance is called.
            unit.nextDue = due + RuntimeMicroseconds(unit);
        }
    }
}

// Each pixel holds the image number plus its sensor column and row, cut to the model's bit depth.
// With x0 = 33, y0 = 1 and binning 2, the first pixel lies at column (33 - 1) × 2 = 64 and row 0,
// so in image 3 it holds 67. Images count from 0 at each start of recording.
void Sc2Device::Write(Unit& unit, Buffer& buffer) {
    const Sc2Description& d = Description(unit);
    // For 14 bits the mask is 0x3FFF, so larger sums wrap round to 0.
    const uint32_t mask = d.wDynRes >= 16 ? 0xFFFFu : (1u << d.wDynRes) - 1u;
    const int64_t n = unit.written;
    for (int j = 0; j < unit.height; ++j) {
        const int64_t y = int64_t{unit.y0 - 1 + j} * unit.binVertical;
        // Rows are packed with no padding. PCO_AddBufferEx has already made sure that the memory
        // holds width × height pixels.
        uint16_t* row = buffer.memory.data() + static_cast<size_t>(j) * unit.width;
        for (int i = 0; i < unit.width; ++i) {
            const int64_t x = int64_t{unit.x0 - 1 + i} * unit.binHorizontal;
            row[i] = static_cast<uint16_t>(static_cast<uint64_t>(n + x + y) & mask);
        }
    }
    ++unit.written;
    buffer.queued = false;
    buffer.status |= SC2_BUFFER_EVENT_SET;
    // Set last, so that whoever the event wakes finds the pixels and the status complete.
    platform::VendorEventSet(buffer.event);
}

// Answers -1 when there is nothing to wait for: a clock that does not run in real time, or no
// camera with both a queued buffer and, in a trigger mode, a pulse.
int64_t Sc2Device::MicrosecondsToNextImage() const {
    if (!clock_->RealTime()) return -1;
    const int64_t now = clock_->NowMicroseconds();
    int64_t soonest = -1;
    for (const Unit& unit : units_) {
        if (!unit.open || !unit.recording || unit.queueCount == 0) continue;
        if (unit.trigger != 0 && unit.triggers.empty()) continue;
        const Buffer& buffer = unit.buffers[static_cast<size_t>(unit.queue[static_cast<size_t>(unit.queueHead)])];
        // The same due rule as in Advance. The two must change together, or a caller would wake at
        // a time when no image is ready.
        int64_t due = std::max(unit.nextDue, buffer.queuedAt);
        if (unit.trigger != 0) due = std::max(unit.triggers.front() + RuntimeMicroseconds(unit), buffer.queuedAt);
        // An overdue image gives 0, which keeps it apart from the -1 for none.
        const int64_t wait = std::max<int64_t>(0, due - now);
        if (soonest < 0 || wait < soonest) soonest = wait;
    }
    return soonest;
}

bool Sc2Device::Trigger() {
    // One pulse reaches each recording camera in a trigger mode; false means that none took it. A
    // pulse is kept even with no buffer queued, and its image is written once one arrives.
    bool taken = false;
    for (Unit& unit : units_) {
        if (unit.open && unit.recording && unit.trigger != 0) {
            unit.triggers.push_back(clock_->NowMicroseconds());
            taken = true;
        }
    }
    return taken;
}

int64_t Sc2Device::ImagesWritten(uint32_t number) const {
    // -1 marks a camera number that does not exist, as 0 is a valid count.
    return number < units_.size() ? units_[number].written : -1;
}

bool Sc2Device::BufferAwaited(uint32_t number) const {
    // True when a recording camera has nowhere to put its next image.
    return number < units_.size() && units_[number].open && units_[number].recording && units_[number].queueCount == 0;
}

// ---------------------------------------------------------------- open and close

sc2_code Sc2Device::PCO_OpenCamera(sc2_handle* camera, sc2_word number) {
    if (camera == nullptr) return SC2_ERROR_COMMON_PARAMETER;
    if (number >= units_.size()) return SC2_ERROR_DRIVER_NOCAMERA;
    Unit& unit = units_[number];
    if (unit.open) return SC2_ERROR_DRIVER_INUSE;
    // Starts from default settings, whatever the previous user left; the model is kept.
    Close(unit);
    unit.open = true;
    const Sc2Description& d = Description(unit);
    // The region's far corner takes the full standard format. Coordinates are 1-based and
    // inclusive, so the corner equals the size itself.
    unit.x1 = d.wMaxHorzResStd;
    unit.y1 = d.wMaxVertResStd;
    // The first table entry is the default rate. It is 0 for a model without rates, which
    // RuntimeMicroseconds allows for.
    unit.pixelRate = d.dwPixelRate[0];
    unit.conversion = d.wConvFact[0];
    unit.setPoint = d.sDefaultCoolSet;
    *camera = reinterpret_cast<sc2_handle>(kHandleBase + number);
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_OpenCameraEx(sc2_handle* camera, Sc2Open* open) {
    if (open == nullptr) return SC2_ERROR_COMMON_PARAMETER;
    // The caller states the size of its structure; a mismatch is refused before the camera number
    // is read.
    if (open->wSize != SC2_OPEN_SIZE) return SC2_ERROR_SDKDLL_WRONGSIZE;
    return PCO_OpenCamera(camera, open->wCameraNumber);
}

sc2_code Sc2Device::PCO_CloseCamera(sc2_handle camera) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    Close(*unit);
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_CheckDeviceAvailability(sc2_handle camera, sc2_word number) {
    // Any open camera's handle will do, while `number` names the camera asked about. That camera
    // only has to exist; whether it is open is not reported.
    if (Find(camera) == nullptr) return SC2_ERROR_COMMON_HANDLE;
    return number < units_.size() ? SC2_NOERROR : SC2_ERROR_DRIVER_NOCAMERA;
}

// ---------------------------------------------------------------- records

sc2_code Sc2Device::PCO_GetGeneral(sc2_handle camera, Sc2General* general) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    if (general == nullptr) return SC2_ERROR_COMMON_PARAMETER;
    // Both the outer and the nested size are checked before anything is written, so
    // PCO_GetCameraType below has no reason left to refuse.
    if (general->wSize != SC2_GENERAL_SIZE || general->strCamType.wSize != SC2_CAMERA_TYPE_SIZE)
        return SC2_ERROR_SDKDLL_WRONGSIZE;
    PCO_GetCameraType(camera, &general->strCamType);
    // In tenths of a degree: a set point of -20 reads as -200. The sensor reaches a new set point
    // at once.
    general->sCCDTemperature = static_cast<sc2_short>(unit->setPoint * 10);
    general->sCamTemperature = 30;
    general->sPowerSupplyTemperature = 35;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetCameraType(sc2_handle camera, Sc2CameraType* type) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    if (type == nullptr) return SC2_ERROR_COMMON_PARAMETER;
    if (type->wSize != SC2_CAMERA_TYPE_SIZE) return SC2_ERROR_SDKDLL_WRONGSIZE;
    type->wCamType = static_cast<sc2_word>(0x0100 + unit->model);
    type->wInterfaceType = 1;
    // The pointer difference is the camera's index, so the serial numbers are 4000, 4001 and so
    // on, and differ even between cameras of one model.
    type->dwSerialNumber = static_cast<sc2_dword>(4000 + (unit - units_.data()));
    type->dwHWVersion = 0x0102;
    type->dwFWVersion = 0x0203;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetTemperature(sc2_handle camera, sc2_short* ccd, sc2_short* housing, sc2_short* power) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    if (ccd == nullptr || housing == nullptr || power == nullptr) return SC2_ERROR_COMMON_PARAMETER;
    // The sensor sits at its set point, in tenths of a degree.
    *ccd = static_cast<sc2_short>(unit->setPoint * 10);
    *housing = 30;
    *power = 35;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetCameraDescription(sc2_handle camera, Sc2Description* description) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    if (description == nullptr) return SC2_ERROR_COMMON_PARAMETER;
    if (description->wSize != SC2_DESCRIPTION_SIZE) return SC2_ERROR_SDKDLL_WRONGSIZE;
    *description = Description(*unit);
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetSensorStruct(sc2_handle camera, Sc2Sensor* sensor) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    if (sensor == nullptr) return SC2_ERROR_COMMON_PARAMETER;
    // The nested description carries its own size field, which has to be right too, as the
    // assignment below overwrites the whole of it.
    if (sensor->wSize != SC2_SENSOR_SIZE || sensor->strDescription.wSize != SC2_DESCRIPTION_SIZE)
        return SC2_ERROR_SDKDLL_WRONGSIZE;
    sensor->strDescription = Description(*unit);
    sensor->wSensorFormat = unit->format;
    sensor->wRoiX0 = unit->x0;
    sensor->wRoiY0 = unit->y0;
    sensor->wRoiX1 = unit->x1;
    sensor->wRoiY1 = unit->y1;
    sensor->wBinHorz = unit->binHorizontal;
    sensor->wBinVert = unit->binVertical;
    sensor->wADCOperation = unit->adc;
    sensor->dwPixelRate = unit->pixelRate;
    sensor->wConvFact = unit->conversion;
    sensor->wDoubleImage = unit->doubleImage;
    sensor->wIR = unit->ir;
    sensor->sCoolSet = unit->setPoint;
    sensor->wOffsetRegulation = unit->offset;
    sensor->wNoiseFilterMode = unit->noise;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetTimingStruct(sc2_handle camera, Sc2Timing* timing) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    if (timing == nullptr) return SC2_ERROR_COMMON_PARAMETER;
    if (timing->wSize != SC2_TIMING_SIZE) return SC2_ERROR_SDKDLL_WRONGSIZE;
    timing->wTimeBaseDelay = unit->delayBase;
    timing->wTimeBaseExposure = unit->exposureBase;
    timing->wTriggerMode = unit->trigger;
    timing->dwDelay = unit->delay;
    timing->dwExposure = unit->exposure;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetRecordingStruct(sc2_handle camera, Sc2Recording* recording) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    if (recording == nullptr) return SC2_ERROR_COMMON_PARAMETER;
    if (recording->wSize != SC2_RECORDING_SIZE) return SC2_ERROR_SDKDLL_WRONGSIZE;
    recording->wStorageMode = unit->storage;
    recording->wRecSubmode = unit->submode;
    recording->wRecState = unit->recording ? 1 : 0;
    recording->wAcquMode = unit->acquire;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetStorageStruct(sc2_handle camera, Sc2Storage* storage) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    if (storage == nullptr) return SC2_ERROR_COMMON_PARAMETER;
    if (storage->wSize != SC2_STORAGE_SIZE) return SC2_ERROR_SDKDLL_WRONGSIZE;
    // The same memory for each model; only the active segment follows a setting.
    storage->dwRamSizePages = 1 << 20;
    storage->wPageSize = 4096;
    storage->wActiveRamSegment = unit->segment;
    return SC2_NOERROR;
}

// ---------------------------------------------------------------- settings

#define ZYRA_SC2_READ(field)                                     \
    const Unit* unit = Find(camera);                             \
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;         \
    if (value == nullptr) return SC2_ERROR_COMMON_PARAMETER;     \
    *value = unit->field;                                        \
    return SC2_NOERROR

// Opens a setter: it declares `unit` for the code that follows and returns early on a bad handle,
// a running recording or a refused value, in that order. The condition is evaluated after the
// handle check, so it may dereference `unit`.
#define ZYRA_SC2_CHANGE(condition)                              \
    Unit* unit = Find(camera);                                  \
    if (const sc2_code refused = Changeable(unit)) return refused; \
    if (!(condition)) return SC2_ERROR_FIRMWARE_VALUE

// The macro is the whole body of a getter, including its return. Reading is allowed during a
// recording, unlike changing.
sc2_code Sc2Device::PCO_GetSensorFormat(sc2_handle camera, sc2_word* value) { ZYRA_SC2_READ(format); }
sc2_code Sc2Device::PCO_SetSensorFormat(sc2_handle camera, sc2_word format) {
    ZYRA_SC2_CHANGE(format <= 1);
    unit->format = format;
    // The region is kept as it was and may no longer fit the new format; PCO_ArmCamera checks
    // that.
    unit->armed = false;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetSizes(sc2_handle camera, sc2_word* width, sc2_word* height, sc2_word* widthMaximum,
                                 sc2_word* heightMaximum) {
    const Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    if (width == nullptr || height == nullptr || widthMaximum == nullptr || heightMaximum == nullptr)
        return SC2_ERROR_COMMON_PARAMETER;
    // An armed camera reports the size latched by PCO_ArmCamera, an unarmed one the size its
    // region would give. The maxima are those of the format, without binning.
    if (unit->armed) {
        *width = unit->width;
        *height = unit->height;
    } else {
        *width = static_cast<sc2_word>(unit->x1 - unit->x0 + 1);
        *height = static_cast<sc2_word>(unit->y1 - unit->y0 + 1);
    }
    *widthMaximum = FormatWidth(*unit);
    *heightMaximum = FormatHeight(*unit);
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetROI(sc2_handle camera, sc2_word* x0, sc2_word* y0, sc2_word* x1, sc2_word* y1) {
    const Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    if (x0 == nullptr || y0 == nullptr || x1 == nullptr || y1 == nullptr) return SC2_ERROR_COMMON_PARAMETER;
    *x0 = unit->x0;
    *y0 = unit->y0;
    *x1 = unit->x1;
    *y1 = unit->y1;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_SetROI(sc2_handle camera, sc2_word x0, sc2_word y0, sc2_word x1, sc2_word y1) {
    Unit* unit = Find(camera);
    if (const sc2_code refused = Changeable(unit)) return refused;
    // Binned, 1-based, inside the binned sensor of the current format.
    const int width = FormatWidth(*unit) / unit->binHorizontal;
    const int height = FormatHeight(*unit) / unit->binVertical;
    // Both corners are inclusive. At binning 4 the 1392 columns of the standard format leave 348,
    // so x1 may be 348 but not 349.
    if (x0 < 1 || y0 < 1 || x1 < x0 || y1 < y0 || x1 > width || y1 > height) return SC2_ERROR_FIRMWARE_VALUE;
    unit->x0 = x0;
    unit->y0 = y0;
    unit->x1 = x1;
    unit->y1 = y1;
    // The latched image size no longer matches the region, so recording needs a new PCO_ArmCamera.
    unit->armed = false;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetBinning(sc2_handle camera, sc2_word* horizontal, sc2_word* vertical) {
    const Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    if (horizontal == nullptr || vertical == nullptr) return SC2_ERROR_COMMON_PARAMETER;
    *horizontal = unit->binHorizontal;
    *vertical = unit->binVertical;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_SetBinning(sc2_handle camera, sc2_word horizontal, sc2_word vertical) {
    Unit* unit = Find(camera);
    if (const sc2_code refused = Changeable(unit)) return refused;
    const Sc2Description& d = Description(*unit);
    // A stepping of 0 allows powers of two only: 4 & 3 is 0 and passes, 3 & 2 is 2 and fails. Any
    // other stepping allows each value up to the maximum. The test for at least 1 is needed
    // because 0 would pass the bit test.
    auto valid = [](sc2_word b, sc2_word maximum, sc2_word stepping) {
        return b >= 1 && b <= maximum && (stepping != 0 || (b & (b - 1)) == 0);
    };
    if (!valid(horizontal, d.wMaxBinHorz, d.wBinHorzStepping) || !valid(vertical, d.wMaxBinVert, d.wBinVertStepping))
        return SC2_ERROR_FIRMWARE_VALUE;
    unit->binHorizontal = horizontal;
    unit->binVertical = vertical;
    // The region is in binned pixels and is not rescaled. After a change from 1 to 2, a region
    // reaching column 1392 lies outside the 696 now available, and arming fails until PCO_SetROI
    // shrinks it.
    unit->armed = false;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetPixelRate(sc2_handle camera, sc2_dword* value) { ZYRA_SC2_READ(pixelRate); }
sc2_code Sc2Device::PCO_SetPixelRate(sc2_handle camera, sc2_dword rate) {
    // Zero is excluded first because unused table entries are 0 and would match it. The camera
    // stays armed, as the rate alters the timing but not the image size.
    ZYRA_SC2_CHANGE(rate != 0 && std::count(std::begin(Description(*unit).dwPixelRate),
                                            std::end(Description(*unit).dwPixelRate), rate) > 0);
    unit->pixelRate = rate;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetConversionFactor(sc2_handle camera, sc2_word* value) { ZYRA_SC2_READ(conversion); }
sc2_code Sc2Device::PCO_SetConversionFactor(sc2_handle camera, sc2_word factor) {
    // As with the pixel rate, 0 would match an unused table entry. The monochrome model accepts
    // 100 and 150.
    ZYRA_SC2_CHANGE(factor != 0 && std::count(std::begin(Description(*unit).wConvFact),
                                              std::end(Description(*unit).wConvFact), factor) > 0);
    unit->conversion = factor;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetDoubleImageMode(sc2_handle camera, sc2_word* value) { ZYRA_SC2_READ(doubleImage); }
sc2_code Sc2Device::PCO_SetDoubleImageMode(sc2_handle camera, sc2_word mode) {
    ZYRA_SC2_CHANGE(Description(*unit).wDoubleImage != 0 && mode <= 1);
    unit->doubleImage = mode;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetADCOperation(sc2_handle camera, sc2_word* value) { ZYRA_SC2_READ(adc); }
sc2_code Sc2Device::PCO_SetADCOperation(sc2_handle camera, sc2_word operation) {
    // Counts converters from 1, so 2 is accepted on the dual model alone.
    ZYRA_SC2_CHANGE(operation >= 1 && operation <= Description(*unit).wNumADCs);
    unit->adc = operation;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetIRSensitivity(sc2_handle camera, sc2_word* value) { ZYRA_SC2_READ(ir); }
sc2_code Sc2Device::PCO_SetIRSensitivity(sc2_handle camera, sc2_word on) {
    ZYRA_SC2_CHANGE(Description(*unit).wIRSensitivity != 0 && on <= 1);
    unit->ir = on;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetCoolingSetpointTemperature(sc2_handle camera, sc2_short* value) {
    ZYRA_SC2_READ(setPoint);
}
sc2_code Sc2Device::PCO_SetCoolingSetpointTemperature(sc2_handle camera, sc2_short degrees) {
    // The set point may change while recording.
    Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    const Sc2Description& d = Description(*unit);
    // Both limits are allowed. PCO_GetTemperature reports an accepted value as the sensor's
    // temperature straight away.
    if (degrees < d.sMinCoolSet || degrees > d.sMaxCoolSet) return SC2_ERROR_FIRMWARE_VALUE;
    unit->setPoint = degrees;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetOffsetMode(sc2_handle camera, sc2_word* value) { ZYRA_SC2_READ(offset); }
sc2_code Sc2Device::PCO_SetOffsetMode(sc2_handle camera, sc2_word mode) {
    ZYRA_SC2_CHANGE(Description(*unit).wOffsetRegulation != 0 && mode <= 1);
    unit->offset = mode;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetNoiseFilterMode(sc2_handle camera, sc2_word* value) { ZYRA_SC2_READ(noise); }
sc2_code Sc2Device::PCO_SetNoiseFilterMode(sc2_handle camera, sc2_word mode) {
    // Needs the capability flag, which the bare model lacks, as well as one of the three listed
    // values.
    ZYRA_SC2_CHANGE((Description(*unit).dwGeneralCaps & SC2_CAPS_NOISE_FILTER) != 0 &&
                    (mode == 0 || mode == 1 || mode == 0x101));
    unit->noise = mode;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetDelayExposureTime(sc2_handle camera, sc2_dword* delay, sc2_dword* exposure,
                                             sc2_word* delayBase, sc2_word* exposureBase) {
    const Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    if (delay == nullptr || exposure == nullptr || delayBase == nullptr || exposureBase == nullptr)
        return SC2_ERROR_COMMON_PARAMETER;
    *delay = unit->delay;
    *exposure = unit->exposure;
    *delayBase = unit->delayBase;
    *exposureBase = unit->exposureBase;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_SetDelayExposureTime(sc2_handle camera, sc2_dword delay, sc2_dword exposure,
                                             sc2_word delayBase, sc2_word exposureBase) {
    // Bases are limited to 0 to 2 here because TimeNanoseconds would take a larger one for
    // milliseconds.
    ZYRA_SC2_CHANGE(delayBase <= 2 && exposureBase <= 2);
    const Sc2Description& d = Description(*unit);
    const int64_t ns = TimeNanoseconds(exposure, exposureBase);
    // The minimum is in nanoseconds and the maximum in milliseconds, hence the factor. For the
    // monochrome model, 500 at base 1 is 500,000 ns, below its 1,000,000, and is refused.
    if (ns < d.dwMinExposure || ns > int64_t{d.dwMaxExposure} * 1000000) return SC2_ERROR_FIRMWARE_VALUE;
    unit->delay = delay;
    unit->exposure = exposure;
    unit->delayBase = delayBase;
    unit->exposureBase = exposureBase;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetTriggerMode(sc2_handle camera, sc2_word* value) { ZYRA_SC2_READ(trigger); }
sc2_code Sc2Device::PCO_SetTriggerMode(sc2_handle camera, sc2_word mode) {
    // Mode 0 runs freely, while 1 to 3 wait for pulses. As the mode cannot change during a
    // recording, Advance sees one mode from start to stop.
    ZYRA_SC2_CHANGE(mode <= 3);
    unit->trigger = mode;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_ForceTrigger(sc2_handle camera, sc2_word* triggered) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    if (triggered == nullptr) return SC2_ERROR_COMMON_PARAMETER;
    *triggered = unit->recording && unit->trigger != 0 ? 1 : 0;
    // The call succeeds even when the pulse is ignored; `triggered` tells the caller which it was.
    // An accepted pulse is stamped with the present time, and its image is done one runtime later.
    if (*triggered != 0) unit->triggers.push_back(clock_->NowMicroseconds());
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetCOCRuntime(sc2_handle camera, sc2_dword* seconds, sc2_dword* nanoseconds) {
    const Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    if (seconds == nullptr || nanoseconds == nullptr) return SC2_ERROR_COMMON_PARAMETER;
    // Split into whole seconds and the rest in nanoseconds: 1,250,000 µs gives 1 and 250,000,000.
    // The rest stays below 1,000,000,000 and so fits 32 bits.
    const int64_t us = RuntimeMicroseconds(*unit);
    *seconds = static_cast<sc2_dword>(us / 1000000);
    *nanoseconds = static_cast<sc2_dword>(us % 1000000 * 1000);
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetStorageMode(sc2_handle camera, sc2_word* value) { ZYRA_SC2_READ(storage); }
sc2_code Sc2Device::PCO_SetStorageMode(sc2_handle camera, sc2_word mode) {
    ZYRA_SC2_CHANGE(mode <= 1);
    unit->storage = mode;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetRecorderSubmode(sc2_handle camera, sc2_word* value) { ZYRA_SC2_READ(submode); }
sc2_code Sc2Device::PCO_SetRecorderSubmode(sc2_handle camera, sc2_word mode) {
    ZYRA_SC2_CHANGE(mode <= 1);
    unit->submode = mode;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetAcquireMode(sc2_handle camera, sc2_word* value) { ZYRA_SC2_READ(acquire); }
sc2_code Sc2Device::PCO_SetAcquireMode(sc2_handle camera, sc2_word mode) {
    ZYRA_SC2_CHANGE(mode <= 2);
    unit->acquire = mode;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetActiveRamSegment(sc2_handle camera, sc2_word* value) { ZYRA_SC2_READ(segment); }
sc2_code Sc2Device::PCO_SetActiveRamSegment(sc2_handle camera, sc2_word segment) {
    ZYRA_SC2_CHANGE(segment >= 1 && segment <= 4);
    unit->segment = segment;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_ClearRamSegment(sc2_handle camera) {
    Unit* unit = Find(camera);
    // Nothing to erase, since images go straight into the caller's buffers; the call only reports
    // a bad handle or a running recording.
    return Changeable(unit);
}

sc2_code Sc2Device::PCO_GetBitAlignment(sc2_handle camera, sc2_word* value) { ZYRA_SC2_READ(alignment); }
sc2_code Sc2Device::PCO_SetBitAlignment(sc2_handle camera, sc2_word alignment) {
    ZYRA_SC2_CHANGE(alignment <= 1);
    unit->alignment = alignment;
    return SC2_NOERROR;
}

#undef ZYRA_SC2_READ
#undef ZYRA_SC2_CHANGE

// ---------------------------------------------------------------- recording

sc2_code Sc2Device::PCO_ArmCamera(sc2_handle camera) {
    Unit* unit = Find(camera);
    if (const sc2_code refused = Changeable(unit)) return refused;
    const int width = FormatWidth(*unit) / unit->binHorizontal;
    const int height = FormatHeight(*unit) / unit->binVertical;
    // A region the format or binning left outside the sensor.
    if (unit->x1 > width || unit->y1 > height) return SC2_ERROR_FIRMWARE_VALUE;
    // The size is latched here for Write, PCO_AddBufferEx and RuntimeMicroseconds. It stays valid
    // while armed, because the setters that could alter it clear the flag.
    unit->width = static_cast<sc2_word>(unit->x1 - unit->x0 + 1);
    unit->height = static_cast<sc2_word>(unit->y1 - unit->y0 + 1);
    unit->armed = true;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetRecordingState(sc2_handle camera, sc2_word* state) {
    const Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    if (state == nullptr) return SC2_ERROR_COMMON_PARAMETER;
    *state = unit->recording ? 1 : 0;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_SetRecordingState(sc2_handle camera, sc2_word state) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    if (state > 1) return SC2_ERROR_COMMON_PARAMETER;
    // Stopping discards waiting pulses but leaves buffers queued; PCO_CancelImages releases those,
    // and until then PCO_FreeBuffer refuses them.
    if (state == 0) {
        unit->recording = false;
        unit->triggers.clear();
        return SC2_NOERROR;
    }
    // Starting twice changes nothing; falling through would restart the image count and the timing
    // in mid-recording.
    if (unit->recording) return SC2_NOERROR;
    if (!unit->armed) return SC2_ERROR_SDKDLL_NOTARMED;
    unit->recording = true;
    unit->written = 0;
    // The first image is done one full runtime after the start. Buffers can be queued only from
    // now on.
    unit->nextDue = clock_->NowMicroseconds() + RuntimeMicroseconds(*unit);
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_AllocateBuffer(sc2_handle camera, sc2_short* number, sc2_dword size, sc2_word** address,
                                       sc2_event* event) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    // The size is in bytes, at most 1 GiB, which also keeps the rounding below from overflowing.
    if (number == nullptr || address == nullptr || event == nullptr || size == 0 || size > (1u << 30))
        return SC2_ERROR_COMMON_PARAMETER;
    int slot = *number;
    // -1 asks for the first free slot. Any other number must name a slot already allocated, whose
    // memory is then replaced.
    if (slot == -1) {
        slot = 0;
        while (slot < kBuffers && unit->buffers[static_cast<size_t>(slot)].allocated) ++slot;
        if (slot == kBuffers) return SC2_ERROR_SDKDLL_BUFFER;
    } else if (slot < 0 || slot >= kBuffers || !unit->buffers[static_cast<size_t>(slot)].allocated) {
        return SC2_ERROR_SDKDLL_BUFFER;
    }
    Buffer& buffer = unit->buffers[static_cast<size_t>(slot)];
    // A queued buffer keeps its memory until it is filled or cancelled, since a new size could
    // break the check PCO_AddBufferEx made.
    if (buffer.queued) return SC2_ERROR_SDKDLL_BUFFER;
    // The event is created once per slot and survives a new size, so a handle the caller already
    // holds stays good. The slot is marked allocated only after the event exists, so a failure
    // leaves it free.
    if (!buffer.allocated) {
        buffer.event = platform::VendorEventCreate();
        if (buffer.event == nullptr) return SC2_ERROR_COMMON_MEMORY;
        buffer.allocated = true;
    }
    // Bytes are rounded up to 16-bit pixels, 5 bytes giving 3, and set to zero. The memory may
    // move, so the caller must use the new address.
    buffer.memory.assign((size + 1) / 2, 0);
    buffer.status = 0;
    *number = static_cast<sc2_short>(slot);
    *address = buffer.memory.data();
    *event = buffer.event;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_FreeBuffer(sc2_handle camera, sc2_short number) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    if (number < 0 || number >= kBuffers || !unit->buffers[static_cast<size_t>(number)].allocated)
        return SC2_ERROR_SDKDLL_BUFFER;
    Buffer& buffer = unit->buffers[static_cast<size_t>(number)];
    // The queue holds slot numbers, so freeing a queued slot would leave Advance with an empty
    // buffer to write into.
    if (buffer.queued) return SC2_ERROR_SDKDLL_BUFFER;
    platform::VendorEventClose(buffer.event);
    buffer = Buffer{};
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_AddBufferEx(sc2_handle camera, sc2_dword first, sc2_dword last, sc2_short number,
                                    sc2_word width, sc2_word height, sc2_word bits) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    if (number < 0 || number >= kBuffers || !unit->buffers[static_cast<size_t>(number)].allocated)
        return SC2_ERROR_SDKDLL_BUFFER;
    Buffer& buffer = unit->buffers[static_cast<size_t>(number)];
    // Only the image range 0 to 0 is accepted, and the bit depth has to be the model's own.
    if (first != 0 || last != 0 || bits != Description(*unit).wDynRes) return SC2_ERROR_COMMON_PARAMETER;
    // The size must equal the one latched by arming. memory.size() counts pixels, not bytes, and
    // the cast widens the product before it is compared.
    if (!unit->armed || width != unit->width || height != unit->height ||
        buffer.memory.size() < size_t{width} * height)
        return SC2_ERROR_COMMON_PARAMETER;
    if (!unit->recording) return SC2_ERROR_SDKDLL_NOTARMED;
    if (buffer.queued || unit->queueCount == kBuffers) return SC2_ERROR_SDKDLL_BUFFER;
    buffer.queued = true;
    buffer.queuedAt = clock_->NowMicroseconds();
    // Status and event are cleared before the buffer joins the queue, because the Advance call
    // below may fill it at once and set both again.
    buffer.status = 0;
    platform::VendorEventReset(buffer.event);
    // The queue is a ring: the new entry goes queueCount places after the head, and the remainder
    // wraps it to the start of the array.
    unit->queue[static_cast<size_t>((unit->queueHead + unit->queueCount) % kBuffers)] = number;
    ++unit->queueCount;
    // An image the camera holds already goes into the buffer at once.
    Advance(clock_->NowMicroseconds());
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_GetBufferStatus(sc2_handle camera, sc2_short number, sc2_dword* libraryStatus,
                                        sc2_dword* driverStatus) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    if (libraryStatus == nullptr || driverStatus == nullptr) return SC2_ERROR_COMMON_PARAMETER;
    // A finished image shows as SC2_BUFFER_EVENT_SET in the library status, which stays until the
    // buffer is queued or allocated again.
    if (number < 0 || number >= kBuffers || !unit->buffers[static_cast<size_t>(number)].allocated)
        return SC2_ERROR_SDKDLL_BUFFER;
    *libraryStatus = unit->buffers[static_cast<size_t>(number)].status;
    *driverStatus = 0;
    return SC2_NOERROR;
}

sc2_code Sc2Device::PCO_CancelImages(sc2_handle camera) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return SC2_ERROR_COMMON_HANDLE;
    // The recording itself goes on, with its image count and waiting pulses untouched. Events of
    // dropped buffers are not set, so a wait on one is not ended by this call.
    DropQueue(*unit);
    return SC2_NOERROR;
}

}  // namespace zyra::simulators::sc2
