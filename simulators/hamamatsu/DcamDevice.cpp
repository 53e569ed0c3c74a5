#include "DcamDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zyra::simulators::hamamatsu {
namespace {

constexpr int64_t kMicroseconds = 1000000;
// Handles with the high bit set on a 32-bit build, so traces show their
// sign extension; never dereferenced.
constexpr uintptr_t kHandleBase = 0x80001000u;
constexpr uintptr_t kHandleStep = 0x100;
// How fast the sensor follows the set point, and where it rests uncooled.
constexpr double kCoolingPerSecond = 2.0;
constexpr double kAmbient = 20.0;
// dcam_getmodelinfo's string id of the library version.
constexpr int32_t kStringVersion = 0x04000106;

constexpr int32_t kNone = DCAM_ERROR_NONE;

template <class Block>
bool Sized(const void* block, int32_t size) {
    return block != nullptr && size == static_cast<int32_t>(sizeof(Block)) &&
           static_cast<const DcamParamHeader*>(block)->size == static_cast<int32_t>(sizeof(Block));
}

int32_t UnitAt(int32_t unit, int32_t binning) { return std::max(1, unit / binning); }

void TextWrite(const char* source, char* text, int32_t size) {
    if (text == nullptr || size <= 0) return;
    std::snprintf(text, static_cast<size_t>(size), "%s", source);
}

}  // namespace

DcamDevice::Unit DcamDevice::Fresh(const DcamCameraModel* model) {
    Unit unit;
    unit.model = model;
    return unit;
}

DcamDevice::DcamDevice(SimulatedClock& clock) : clock_(clock) { Reset(); }

void DcamDevice::Reset() {
    const int32_t models[] = {kModelFull, kModelMinimal};
    initialized_ = false;
    units_.clear();
    CamerasSet(models, 2);
    libraryError_ = kNone;
    now_ = 0;
}

bool DcamDevice::CamerasSet(const int32_t* models, uint32_t count) {
    if (initialized_ || (count > 0 && models == nullptr)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (DcamModelFind(models[i]) == nullptr) return false;
    }
    units_.assign(count, Unit{});
    for (uint32_t i = 0; i < count; ++i) units_[i].model = DcamModelFind(models[i]);
    return true;
}

HDCAM DcamDevice::HandleOf(size_t index) {
    return reinterpret_cast<HDCAM>(kHandleBase + kHandleStep * index);
}

DcamDevice::Unit* DcamDevice::Find(HDCAM camera) {
    for (size_t i = 0; i < units_.size(); ++i) {
        if (HandleOf(i) == camera && units_[i].open) return &units_[i];
    }
    return nullptr;
}

void DcamDevice::ErrorSet(HDCAM camera, int32_t code) {
    if (Unit* unit = Find(camera)) {
        unit->lastError = code;
    } else {
        libraryError_ = code;
    }
}

int32_t DcamDevice::CameraState(uint32_t index) const {
    if (index >= units_.size() || !units_[index].open) return kStateClosed;
    const Unit& unit = units_[index];
    if (unit.capturing) return kStateCapturing;
    return unit.buffers.empty() ? kStateReady : kStateAttached;
}

// ---------------------------------------------------------------- time

double DcamDevice::ReadoutSeconds(const Unit& unit) const {
    const double rows = static_cast<double>(unit.height * unit.binning) / unit.model->height;
    return unit.model->readoutSeconds * rows / std::max(1, unit.scanSpeed);
}

int64_t DcamDevice::FramePeriod(const Unit& unit) const {
    const double seconds = unit.exposure + ReadoutSeconds(unit);
    return std::max<int64_t>(1, static_cast<int64_t>(std::llround(seconds * kMicroseconds)));
}

void DcamDevice::Advance(int64_t nowMicroseconds) {
    const double seconds = static_cast<double>(nowMicroseconds - now_) / kMicroseconds;
    now_ = std::max(now_, nowMicroseconds);
    for (Unit& unit : units_) {
        if (!unit.open) continue;
        const double target = unit.cooling ? unit.setPoint : kAmbient;
        const double step = kCoolingPerSecond * std::max(0.0, seconds);
        unit.temperature = unit.temperature < target ? std::min(target, unit.temperature + step)
                                                     : std::max(target, unit.temperature - step);
        UnitAdvance(unit, now_);
    }
}

void DcamDevice::UnitAdvance(Unit& unit, int64_t now) {
    if (!unit.capturing || unit.nextFrameAt < 0 || unit.nextFrameAt > now) return;
    const int64_t ring = static_cast<int64_t>(unit.buffers.size());
    const bool internal = unit.triggerMode == DCAM_TRIGGER_INTERNAL;
    // Frames done by now: one for a trigger, all that fit for the internal clock.
    int64_t done = internal ? 1 + (now - unit.nextFrameAt) / FramePeriod(unit) : 1;
    if (unit.captureMode == DCAM_CAPTURE_SEQUENCE) done = std::min(done, ring - unit.transferred);
    // Only the newest ring's worth can still be seen.
    for (int64_t n = std::max(unit.transferred + 1, unit.transferred + done - ring + 1); n <= unit.transferred + done;
         ++n) {
        FrameWrite(unit, n);
    }
    unit.transferred += done;
    unit.nextFrameAt = internal ? unit.nextFrameAt + done * FramePeriod(unit) : -1;
    if (unit.captureMode == DCAM_CAPTURE_SEQUENCE && unit.transferred >= ring) CaptureEnd(unit);
}

void DcamDevice::FrameWrite(const Unit& unit, int64_t number) const {
    const size_t ring = unit.buffers.size();
    auto* pixels = static_cast<uint16_t*>(unit.buffers[static_cast<size_t>((number - 1) % static_cast<int64_t>(ring))]);
    const int64_t modulus = int64_t{unit.model->dataRange} + 1;
    const int32_t pixelCount = unit.frameBytes / 2;
    for (int32_t j = 0; j < unit.height; ++j) {
        const int64_t y = int64_t{unit.top + j} * unit.binning;
        for (int32_t i = 0; i < unit.width; ++i) {
            const int32_t at = j * unit.width + i;
            if (at >= pixelCount) return;
            const int64_t x = int64_t{unit.left + i} * unit.binning;
            pixels[at] = static_cast<uint16_t>((7 * number + x + 3 * y) % modulus);
        }
    }
    if (pixelCount > 0) pixels[0] = static_cast<uint16_t>(number % 65536);
}

void DcamDevice::CaptureEnd(Unit& unit) {
    unit.capturing = false;
    unit.nextFrameAt = -1;
}

bool DcamDevice::TriggerPulse(uint32_t index) {
    if (index >= units_.size()) return false;
    Unit& unit = units_[index];
    if (!unit.open || !unit.capturing || unit.triggerMode == DCAM_TRIGGER_INTERNAL || unit.nextFrameAt >= 0) {
        return false;
    }
    unit.nextFrameAt = now_ + FramePeriod(unit);
    return true;
}

// ---------------------------------------------------------------- library

int32_t DcamDevice::dcam_init(void*, int32_t* count, void*) {
    if (count == nullptr) return DCAM_ERROR_INVALID_PARAMETER;
    if (units_.empty()) return DCAM_ERROR_NO_CAMERA;
    initialized_ = true;
    *count = static_cast<int32_t>(units_.size());
    return kNone;
}

int32_t DcamDevice::dcam_uninit(void*, void*) {
    if (!initialized_) return DCAM_ERROR_NOT_INITIALIZED;
    for (Unit& unit : units_) {
        CaptureEnd(unit);
        unit = Fresh(unit.model);
    }
    initialized_ = false;
    return kNone;
}

int32_t DcamDevice::dcam_getmodelinfo(int32_t index, int32_t stringId, char* text, int32_t size) {
    if (!initialized_) return DCAM_ERROR_NOT_INITIALIZED;
    if (index < 0 || static_cast<size_t>(index) >= units_.size()) return DCAM_ERROR_NO_CAMERA;
    if (text == nullptr || size <= 0) return DCAM_ERROR_INVALID_PARAMETER;
    if (stringId == DCAM_STRING_MODEL) {
        TextWrite(units_[static_cast<size_t>(index)].model->name, text, size);
    } else if (stringId == kStringVersion) {
        TextWrite("1.0 (simulated)", text, size);
    } else {
        return DCAM_ERROR_UNKNOWN_STRING;
    }
    return kNone;
}

const char* DcamDevice::ErrorText(int32_t code) {
    switch (code) {
        case DCAM_ERROR_NONE: return "No error.";
        case DCAM_ERROR_BUSY: return "The camera is busy capturing.";
        case DCAM_ERROR_NOT_READY: return "The camera is not ready for this call.";
        case DCAM_ERROR_NOT_BUSY: return "The camera is not capturing.";
        case DCAM_ERROR_TIMEOUT: return "The wait timed out.";
        case DCAM_ERROR_NO_MEMORY: return "Not enough memory.";
        case DCAM_ERROR_NO_CAMERA: return "No camera found.";
        case DCAM_ERROR_NOT_INITIALIZED: return "DCAM-API is not initialised.";
        case DCAM_ERROR_IN_USE: return "The camera is already open.";
        case DCAM_ERROR_NO_BUFFER: return "No frame buffer is attached.";
        case DCAM_ERROR_DEVICE: return "The camera reported a device failure.";
        case DCAM_ERROR_INVALID_HANDLE: return "Invalid camera handle.";
        case DCAM_ERROR_INVALID_PARAMETER: return "Invalid parameter.";
        case DCAM_ERROR_INVALID_VALUE: return "Invalid value.";
        case DCAM_ERROR_OUT_OF_RANGE: return "Value out of range.";
        case DCAM_ERROR_UNKNOWN_MESSAGE: return "Unknown message.";
        case DCAM_ERROR_UNKNOWN_PARAMETER: return "Unknown parameter id.";
        case DCAM_ERROR_UNKNOWN_STRING: return "Unknown string id.";
        case DCAM_ERROR_NOT_SUPPORTED: return "Not supported by this camera.";
        default: return "Unknown error.";
    }
}

int32_t DcamDevice::dcam_getlasterror(HDCAM camera, char* text, int32_t size) {
    const Unit* unit = Find(camera);
    const int32_t code = unit != nullptr ? unit->lastError : libraryError_;
    TextWrite(ErrorText(code), text, size);
    return code;
}

int32_t DcamDevice::dcam_open(HDCAM* camera, int32_t index, void*) {
    if (camera == nullptr) return DCAM_ERROR_INVALID_PARAMETER;
    if (!initialized_) return DCAM_ERROR_NOT_INITIALIZED;
    if (index < 0 || static_cast<size_t>(index) >= units_.size()) return DCAM_ERROR_NO_CAMERA;
    Unit& unit = units_[static_cast<size_t>(index)];
    if (unit.open) return DCAM_ERROR_IN_USE;
    unit = Fresh(unit.model);
    const DcamCameraModel& model = *unit.model;
    unit.open = true;
    unit.exposure = model.exposure.initial;
    unit.gain = model.gain.initial;
    unit.setPoint = model.temperature.initial;
    unit.lightMode = model.lightMode.initial;
    unit.offset = model.offset.initial;
    unit.sensitivity = model.sensitivity.initial;
    unit.temperature = kAmbient;
    SubarrayFull(unit);
    *camera = HandleOf(static_cast<size_t>(index));
    return kNone;
}

int32_t DcamDevice::dcam_close(HDCAM camera) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return DCAM_ERROR_INVALID_HANDLE;
    *unit = Fresh(unit->model);
    return kNone;
}

int32_t DcamDevice::dcam_getcapability(HDCAM camera, uint32_t* capability, uint32_t kind) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return DCAM_ERROR_INVALID_HANDLE;
    if (capability == nullptr) return DCAM_ERROR_INVALID_PARAMETER;
    if (kind != DCAM_QUERY_CAPABILITY) return DCAM_ERROR_NOT_SUPPORTED;
    *capability = unit->model->capability;
    return kNone;
}

// ---------------------------------------------------------------- capture

int32_t DcamDevice::dcam_precapture(HDCAM camera, int32_t mode) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return DCAM_ERROR_INVALID_HANDLE;
    if (unit->capturing) return DCAM_ERROR_BUSY;
    if (mode != DCAM_CAPTURE_SEQUENCE && mode != DCAM_CAPTURE_CONTINUOUS) return DCAM_ERROR_INVALID_VALUE;
    if (!unit->buffers.empty()) return DCAM_ERROR_NOT_READY;
    unit->captureMode = mode;
    unit->precaptured = true;
    return kNone;
}

int32_t DcamDevice::dcam_attachbuffer(HDCAM camera, void** frames, int32_t size) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return DCAM_ERROR_INVALID_HANDLE;
    if (unit->capturing) return DCAM_ERROR_BUSY;
    if (!unit->precaptured || !unit->buffers.empty()) return DCAM_ERROR_NOT_READY;
    const int32_t count = size / static_cast<int32_t>(sizeof(void*));
    if (frames == nullptr || count < 1 || size % static_cast<int32_t>(sizeof(void*)) != 0) {
        return DCAM_ERROR_INVALID_PARAMETER;
    }
    if (std::any_of(frames, frames + count, [](void* frame) { return frame == nullptr; })) {
        return DCAM_ERROR_INVALID_PARAMETER;
    }
    unit->buffers.assign(frames, frames + count);
    unit->frameBytes = unit->width * unit->height * 2;
    return kNone;
}

int32_t DcamDevice::dcam_releasebuffer(HDCAM camera) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return DCAM_ERROR_INVALID_HANDLE;
    if (unit->capturing) return DCAM_ERROR_BUSY;
    if (unit->buffers.empty()) return DCAM_ERROR_NO_BUFFER;
    unit->buffers.clear();
    unit->precaptured = false;
    unit->transferred = 0;
    return kNone;
}

int32_t DcamDevice::dcam_freeframe(HDCAM camera) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return DCAM_ERROR_INVALID_HANDLE;
    return unit->capturing ? DCAM_ERROR_BUSY : kNone;
}

int32_t DcamDevice::dcam_capture(HDCAM camera) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return DCAM_ERROR_INVALID_HANDLE;
    if (unit->capturing) return DCAM_ERROR_BUSY;
    if (unit->buffers.empty()) return DCAM_ERROR_NO_BUFFER;
    unit->capturing = true;
    unit->transferred = 0;
    unit->nextFrameAt = unit->triggerMode == DCAM_TRIGGER_INTERNAL ? now_ + FramePeriod(*unit) : -1;
    return kNone;
}

int32_t DcamDevice::dcam_idle(HDCAM camera) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return DCAM_ERROR_INVALID_HANDLE;
    CaptureEnd(*unit);
    return kNone;
}

int32_t DcamDevice::dcam_wait(HDCAM camera, int32_t* events, uint32_t timeout, void*) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return DCAM_ERROR_INVALID_HANDLE;
    if (events == nullptr) return DCAM_ERROR_INVALID_PARAMETER;
    if (unit->buffers.empty() || (!unit->capturing && unit->transferred == 0)) return DCAM_ERROR_NOT_BUSY;
    const bool sequence = unit->captureMode == DCAM_CAPTURE_SEQUENCE;
    const int64_t ring = static_cast<int64_t>(unit->buffers.size());
    auto done = [&] { return sequence && unit->transferred >= ring; };
    if (!done() && timeout > 0) {
        // Blocks until the sequence's last frame or the time-out, whichever is
        // first; without a trigger only the time-out ends it.
        const int64_t limit = timeout == DCAM_WAIT_FOREVER ? INT64_MAX : now_ + int64_t{timeout} * 1000;
        int64_t until = limit;
        if (sequence && unit->capturing && unit->nextFrameAt >= 0 &&
            unit->triggerMode == DCAM_TRIGGER_INTERNAL) {
            until = std::min(limit, unit->nextFrameAt + (ring - unit->transferred - 1) * FramePeriod(*unit));
        }
        if (until == INT64_MAX) return DCAM_ERROR_TIMEOUT;  // would block for good
        clock_.PassUntil(until);
        Advance(clock_.NowMicroseconds());
    }
    if (!done()) return DCAM_ERROR_TIMEOUT;
    *events = DCAM_EVENT_CYCLE_END;
    return kNone;
}

int32_t DcamDevice::dcam_gettransferinfo(HDCAM camera, int32_t* newest, int32_t* count) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return DCAM_ERROR_INVALID_HANDLE;
    if (newest == nullptr || count == nullptr) return DCAM_ERROR_INVALID_PARAMETER;
    if (unit->buffers.empty()) return DCAM_ERROR_NO_BUFFER;
    const int64_t ring = static_cast<int64_t>(unit->buffers.size());
    *count = static_cast<int32_t>(std::min<int64_t>(unit->transferred, INT32_MAX));
    *newest = unit->transferred > 0 ? static_cast<int32_t>((unit->transferred - 1) % ring) : -1;
    return kNone;
}

int32_t DcamDevice::dcam_getdataframebytes(HDCAM camera, int32_t* bytes) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return DCAM_ERROR_INVALID_HANDLE;
    if (bytes == nullptr) return DCAM_ERROR_INVALID_PARAMETER;
    *bytes = unit->width * unit->height * 2;
    return kNone;
}

// ---------------------------------------------------------------- settings

void DcamDevice::SubarrayFull(Unit& unit) const {
    unit.left = 0;
    unit.top = 0;
    unit.width = unit.model->width / unit.binning;
    unit.height = unit.model->height / unit.binning;
}

int32_t DcamDevice::dcam_setbinning(HDCAM camera, int32_t binning) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return DCAM_ERROR_INVALID_HANDLE;
    if (unit->capturing) return DCAM_ERROR_BUSY;
    const bool available = binning == 1 || (binning > 1 && binning <= 32 && (binning & (binning - 1)) == 0 &&
                                            (unit->model->capability & static_cast<uint32_t>(binning)) != 0);
    if (!available) return DCAM_ERROR_INVALID_VALUE;
    unit->binning = binning;
    // A new binning starts from the full sensor.
    SubarrayFull(*unit);
    return kNone;
}

int32_t DcamDevice::dcam_gettriggermode(HDCAM camera, int32_t* mode) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return DCAM_ERROR_INVALID_HANDLE;
    if (mode == nullptr) return DCAM_ERROR_INVALID_PARAMETER;
    *mode = unit->triggerMode;
    return kNone;
}

int32_t DcamDevice::dcam_gettriggerpolarity(HDCAM camera, int32_t* polarity) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return DCAM_ERROR_INVALID_HANDLE;
    if (polarity == nullptr) return DCAM_ERROR_INVALID_PARAMETER;
    if ((unit->model->capability & DCAM_CAPABILITY_POLARITY) == 0) return DCAM_ERROR_NOT_SUPPORTED;
    *polarity = unit->polarity;
    return kNone;
}

int32_t DcamDevice::dcam_settriggermode(HDCAM camera, int32_t mode) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return DCAM_ERROR_INVALID_HANDLE;
    if (unit->capturing) return DCAM_ERROR_BUSY;
    const uint32_t capability = unit->model->capability;
    bool available = false;
    switch (mode) {
        case DCAM_TRIGGER_INTERNAL: available = true; break;
        case DCAM_TRIGGER_EDGE: available = (capability & DCAM_CAPABILITY_TRIGGER_EDGE) != 0; break;
        case DCAM_TRIGGER_LEVEL: available = (capability & DCAM_CAPABILITY_TRIGGER_LEVEL) != 0; break;
        case DCAM_TRIGGER_SYNCHRONOUS_READOUT:
            available = (capability & DCAM_CAPABILITY_SYNCHRONOUS_READOUT) != 0;
            break;
        default: return DCAM_ERROR_INVALID_VALUE;
    }
    if (!available) return DCAM_ERROR_NOT_SUPPORTED;
    unit->triggerMode = mode;
    return kNone;
}

int32_t DcamDevice::dcam_settriggerpolarity(HDCAM camera, int32_t polarity) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return DCAM_ERROR_INVALID_HANDLE;
    if ((unit->model->capability & DCAM_CAPABILITY_POLARITY) == 0) return DCAM_ERROR_NOT_SUPPORTED;
    if (polarity != DCAM_POLARITY_NEGATIVE && polarity != DCAM_POLARITY_POSITIVE) return DCAM_ERROR_INVALID_VALUE;
    unit->polarity = polarity;
    return kNone;
}

int32_t DcamDevice::dcam_setexposuretime(HDCAM camera, double seconds) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return DCAM_ERROR_INVALID_HANDLE;
    if (unit->capturing) return DCAM_ERROR_BUSY;
    const DcamFeatureRange& range = unit->model->exposure;
    // The limits are floats; a double at a limit counts as within.
    if (!(seconds >= static_cast<float>(range.minimum) * (1 - 1e-6) &&
          seconds <= static_cast<double>(range.maximum) * (1 + 1e-6))) {
        return DCAM_ERROR_OUT_OF_RANGE;
    }
    unit->exposure = seconds;
    return kNone;
}

int32_t DcamDevice::dcam_getexposuretime(HDCAM camera, double* seconds) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return DCAM_ERROR_INVALID_HANDLE;
    if (seconds == nullptr) return DCAM_ERROR_INVALID_PARAMETER;
    *seconds = unit->exposure;
    return kNone;
}

int32_t DcamDevice::dcam_getdatarange(HDCAM camera, int32_t* maximum, int32_t* bits) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return DCAM_ERROR_INVALID_HANDLE;
    if (maximum == nullptr || bits == nullptr) return DCAM_ERROR_INVALID_PARAMETER;
    *maximum = unit->model->dataRange;
    *bits = unit->model->bits;
    return kNone;
}

// ---------------------------------------------------------------- parameter blocks

const DcamFeatureRange* DcamDevice::Feature(const Unit& unit, int32_t feature) const {
    const DcamCameraModel& model = *unit.model;
    const DcamFeatureRange* range = nullptr;
    switch (feature) {
        case DCAM_FEATURE_GAIN: range = &model.gain; break;
        case DCAM_FEATURE_EXPOSURE_TIME: range = &model.exposure; break;
        case DCAM_FEATURE_TEMPERATURE: range = &model.temperature; break;
        case DCAM_FEATURE_SHUTTER: range = &model.shutter; break;
        case DCAM_FEATURE_LIGHT_MODE: range = &model.lightMode; break;
        case DCAM_FEATURE_OFFSET: range = &model.offset; break;
        case DCAM_FEATURE_SENSITIVITY: range = &model.sensitivity; break;
        default: return nullptr;
    }
    return range->present ? range : nullptr;
}

int32_t DcamDevice::FeatureInquiry(const Unit& unit, DcamFeatureInquiry& block) const {
    const DcamFeatureRange* range = Feature(unit, block.feature);
    if (range == nullptr) return DCAM_ERROR_NOT_SUPPORTED;
    block.capabilities = 0x3;  // readable, writable
    block.minimum = range->minimum;
    block.maximum = range->maximum;
    block.step = range->step;
    block.defaultValue = range->initial;
    return kNone;
}

int32_t DcamDevice::FeatureValue(Unit& unit, uint32_t message, DcamFeatureValue& block) {
    const DcamFeatureRange* range = Feature(unit, block.feature);
    if (range == nullptr) return DCAM_ERROR_NOT_SUPPORTED;
    float* value = nullptr;
    switch (block.feature) {
        case DCAM_FEATURE_GAIN: value = &unit.gain; break;
        case DCAM_FEATURE_TEMPERATURE: value = &unit.setPoint; break;
        case DCAM_FEATURE_LIGHT_MODE: value = &unit.lightMode; break;
        case DCAM_FEATURE_OFFSET: value = &unit.offset; break;
        case DCAM_FEATURE_SENSITIVITY: value = &unit.sensitivity; break;
        default: break;
    }
    if (message == DCAM_MESSAGE_GET) {
        switch (block.feature) {
            case DCAM_FEATURE_EXPOSURE_TIME: block.value = static_cast<float>(unit.exposure); break;
            case DCAM_FEATURE_SHUTTER:
                block.featureFlags = unit.shutter;
                block.value = static_cast<float>(unit.shutter);
                break;
            case DCAM_FEATURE_TEMPERATURE:
                block.featureFlags = unit.cooling ? DCAM_FEATURE_COOLING_ON : DCAM_FEATURE_COOLING_OFF;
                block.value = block.header.flags == DCAM_HEADER_TEMPERATURE ? static_cast<float>(unit.temperature)
                                                                            : unit.setPoint;
                break;
            default: block.value = *value; break;
        }
        return kNone;
    }
    if (message != DCAM_MESSAGE_SET) return DCAM_ERROR_UNKNOWN_MESSAGE;
    if (unit.capturing) return DCAM_ERROR_BUSY;
    if (block.feature == DCAM_FEATURE_SHUTTER) {
        if (block.featureFlags != DCAM_SHUTTER_EXPOSURE && block.featureFlags != DCAM_SHUTTER_CLOSED &&
            block.featureFlags != DCAM_SHUTTER_OPEN) {
            return DCAM_ERROR_INVALID_VALUE;
        }
        unit.shutter = block.featureFlags;
        return kNone;
    }
    if (block.feature == DCAM_FEATURE_TEMPERATURE &&
        (block.featureFlags == DCAM_FEATURE_COOLING_ON || block.featureFlags == DCAM_FEATURE_COOLING_OFF)) {
        unit.cooling = block.featureFlags == DCAM_FEATURE_COOLING_ON;
        return kNone;
    }
    if (!(block.value >= range->minimum && block.value <= range->maximum)) return DCAM_ERROR_OUT_OF_RANGE;
    if (block.feature == DCAM_FEATURE_EXPOSURE_TIME) {
        unit.exposure = block.value;
    } else {
        *value = block.value;
    }
    return kNone;
}

int32_t DcamDevice::SubarrayUnits(const Unit& unit, int32_t binning, DcamSubarrayInquiry& inquiry) const {
    const DcamCameraModel& model = *unit.model;
    if (binning != 1 && (binning < 1 || (model.capability & static_cast<uint32_t>(binning)) == 0)) {
        return DCAM_ERROR_INVALID_VALUE;
    }
    inquiry.horizontalMaximum = model.width / binning;
    inquiry.verticalMaximum = model.height / binning;
    inquiry.horizontalPositionUnit = model.horizontalSubarray ? UnitAt(model.positionUnit, binning) : 0;
    inquiry.verticalPositionUnit = model.verticalSubarray ? UnitAt(model.positionUnit, binning) : 0;
    inquiry.horizontalSizeUnit = model.horizontalSubarray ? UnitAt(model.sizeUnit, binning) : inquiry.horizontalMaximum;
    inquiry.verticalSizeUnit = model.verticalSubarray ? UnitAt(model.sizeUnit, binning) : inquiry.verticalMaximum;
    return kNone;
}

int32_t DcamDevice::SubarraySet(Unit& unit, DcamSubarray& block) {
    if (unit.capturing) return DCAM_ERROR_BUSY;
    DcamSubarrayInquiry units{};
    SubarrayUnits(unit, unit.binning, units);
    auto fits = [](int32_t position, int32_t size, int32_t maximum, int32_t positionUnit, int32_t sizeUnit) {
        return position >= 0 && size >= 1 && position + size <= maximum &&
               (positionUnit == 0 ? position == 0 : position % positionUnit == 0) && size % sizeUnit == 0;
    };
    if (!fits(block.horizontalPosition, block.width, units.horizontalMaximum, units.horizontalPositionUnit,
              units.horizontalSizeUnit) ||
        !fits(block.verticalPosition, block.height, units.verticalMaximum, units.verticalPositionUnit,
              units.verticalSizeUnit)) {
        return DCAM_ERROR_INVALID_VALUE;
    }
    unit.left = block.horizontalPosition;
    unit.top = block.verticalPosition;
    unit.width = block.width;
    unit.height = block.height;
    return kNone;
}

int32_t DcamDevice::dcam_extended(HDCAM camera, uint32_t message, void* block, int32_t size) {
    Unit* unit = Find(camera);
    if (unit == nullptr) return DCAM_ERROR_INVALID_HANDLE;
    if (block == nullptr || size < static_cast<int32_t>(sizeof(DcamParamHeader))) return DCAM_ERROR_INVALID_PARAMETER;
    const uint32_t id = static_cast<DcamParamHeader*>(block)->id;
    const bool get = message == DCAM_MESSAGE_GET;
    switch (id) {
        case DCAM_ID_FEATURE_VALUE:
            if (!Sized<DcamFeatureValue>(block, size)) return DCAM_ERROR_INVALID_PARAMETER;
            return FeatureValue(*unit, message, *static_cast<DcamFeatureValue*>(block));
        case DCAM_ID_FEATURE_INQUIRY:
            if (!Sized<DcamFeatureInquiry>(block, size)) return DCAM_ERROR_INVALID_PARAMETER;
            if (!get) return DCAM_ERROR_UNKNOWN_MESSAGE;
            return FeatureInquiry(*unit, *static_cast<DcamFeatureInquiry*>(block));
        case DCAM_ID_SUBARRAY_INQUIRY: {
            if (!Sized<DcamSubarrayInquiry>(block, size)) return DCAM_ERROR_INVALID_PARAMETER;
            if (!get) return DCAM_ERROR_UNKNOWN_MESSAGE;
            auto& inquiry = *static_cast<DcamSubarrayInquiry*>(block);
            return SubarrayUnits(*unit, inquiry.binning, inquiry);
        }
        case DCAM_ID_SUBARRAY:
            if (!Sized<DcamSubarray>(block, size)) return DCAM_ERROR_INVALID_PARAMETER;
            if (message != DCAM_MESSAGE_SET_READ && message != DCAM_MESSAGE_SET) return DCAM_ERROR_UNKNOWN_MESSAGE;
            return SubarraySet(*unit, *static_cast<DcamSubarray*>(block));
        case DCAM_ID_SCAN_SPEED_INQUIRY:
            if (!Sized<DcamScanSpeedInquiry>(block, size)) return DCAM_ERROR_INVALID_PARAMETER;
            if (!get) return DCAM_ERROR_UNKNOWN_MESSAGE;
            if (unit->model->scanSpeedMaximum == 0) return DCAM_ERROR_NOT_SUPPORTED;
            static_cast<DcamScanSpeedInquiry*>(block)->maximum = unit->model->scanSpeedMaximum;
            return kNone;
        case DCAM_ID_SCAN_SPEED: {
            if (!Sized<DcamScanSpeed>(block, size)) return DCAM_ERROR_INVALID_PARAMETER;
            if (unit->model->scanSpeedMaximum == 0) return DCAM_ERROR_NOT_SUPPORTED;
            auto& speed = *static_cast<DcamScanSpeed*>(block);
            if (get) {
                speed.speed = unit->scanSpeed;
                return kNone;
            }
            if (message != DCAM_MESSAGE_SET) return DCAM_ERROR_UNKNOWN_MESSAGE;
            if (unit->capturing) return DCAM_ERROR_BUSY;
            if (speed.speed < 1 || speed.speed > unit->model->scanSpeedMaximum) return DCAM_ERROR_OUT_OF_RANGE;
            unit->scanSpeed = speed.speed;
            return kNone;
        }
        case DCAM_ID_READOUT_TIME:
            if (!Sized<DcamReadoutTime>(block, size)) return DCAM_ERROR_INVALID_PARAMETER;
            if (!get) return DCAM_ERROR_UNKNOWN_MESSAGE;
            static_cast<DcamReadoutTime*>(block)->seconds = ReadoutSeconds(*unit);
            return kNone;
        default: return DCAM_ERROR_UNKNOWN_PARAMETER;
    }
}

}  // namespace zyra::simulators::hamamatsu
