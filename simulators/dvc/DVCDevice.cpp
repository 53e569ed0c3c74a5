#include "DVCDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Thread.h"

namespace zyra::simulators::dvc {
namespace {

constexpr dvc_handle kHandleBase = 0x100;

// clang-format off
// name, CCD type, width, height, bits, scan-rate maximum, wheel, intensifier, ROI, row ms,
// exposure maximum and interval ms, gain dB range, offset range, intensifier mode and gain range
constexpr CameraModel kModels[kModelCount] = {
    {"DVC-1412m", 10, 1392, 1040, 12, 3, true, false, true, 0.06, 3600000.0, 0.1,
     0.0, 24.0, 0.1, -10.0, 10.0, 0.01, 0, 0, 0, 1},
    {"DVC-1500i", 5, 1024, 1024, 14, 1, false, true, true, 0.1, 600000.0, 1.0,
     0.0, 12.0, 0.5, 0.0, 100.0, 0.5, 3, 1, 1000, 1},
    {"DVC-340m", 9, 640, 480, 10, 1, false, false, false, 0.04, 60000.0, 0.5,
     0.0, 18.0, 1.0, 0.0, 50.0, 1.0, 0, 0, 0, 1},
    {"DVC-2000i", 12, 1600, 1200, 12, 2, true, true, true, 0.05, 3600000.0, 0.1,
     -6.0, 30.0, 0.5, -20.0, 20.0, 0.1, 5, 10, 4000, 10},
    {"DVC-710m", 8, 768, 512, 12, 3, false, false, true, 0.05, 120000.0, 0.5,
     0.0, 20.0, 0.5, 0.0, 40.0, 0.5, 0, 0, 0, 1},
    // Each fails one open-time check: CCD type, gain range, exposure interval,
    // intensifier gain range, bit depth, intensifier mode.
    {"DVC-Prototype", 25, 512, 512, 12, 1, false, false, true, 0.05, 60000.0, 0.5,
     0.0, 12.0, 0.5, 0.0, 10.0, 0.5, 0, 0, 0, 1},
    {"DVC-GainFault", 10, 512, 512, 12, 1, false, false, true, 0.05, 60000.0, 0.5,
     12.0, 0.0, 0.5, 0.0, 10.0, 0.5, 0, 0, 0, 1},
    {"DVC-ExposureFault", 10, 512, 512, 12, 1, false, false, true, 0.05, 60000.0, 0.0,
     0.0, 12.0, 0.5, 0.0, 10.0, 0.5, 0, 0, 0, 1},
    {"DVC-IntensifierFault", 5, 512, 512, 12, 1, false, true, true, 0.05, 60000.0, 0.5,
     0.0, 12.0, 0.5, 0.0, 10.0, 0.5, 1, 0, 100, 0},
    {"DVC-18bit", 10, 512, 512, 18, 1, false, false, true, 0.05, 60000.0, 0.5,
     0.0, 12.0, 0.5, 0.0, 10.0, 0.5, 0, 0, 0, 1},
    {"DVC-ModeFault", 5, 512, 512, 12, 1, false, true, true, 0.05, 60000.0, 0.5,
     0.0, 12.0, 0.5, 0.0, 10.0, 0.5, 9, 0, 100, 1},
};
// clang-format on

bool Symmetric(int32_t x, int32_t y) { return x == y && (x == 1 || x == 2 || x == 4); }

// A value on the grid from minimum in steps of interval, within [minimum, maximum].
double Quantized(double value, double minimum, double maximum, double interval) {
    value = std::clamp(value, minimum, maximum);
    if (interval > 0) value = minimum + std::round((value - minimum) / interval) * interval;
    return std::min(value, maximum);
}

}  // namespace

const CameraModel* CameraModelFind(int32_t model) {
    return model >= 0 && model < kModelCount ? &kModels[model] : nullptr;
}

DVCDevice::DVCDevice(SimulatedClock& clock) : clock_(clock) { Reset(); }

DVCDevice::~DVCDevice() { StopAll(); }

void DVCDevice::StopAll() {
    for (Camera& camera : cameras_) camera.stream->Stop();
}

void DVCDevice::Reset() {
    StopAll();
    for (Camera& camera : cameras_) {
        camera.open = false;
        camera.callback = nullptr;
        camera.context = nullptr;
        camera.stream->FreeRunSet(false);
    }
    const int32_t fresh[] = {0, 1};
    CamerasSet(fresh, 2);
    unterminated_ = -1;
    lastError_ = DVC_ERR_NONE;
    snaps_ = 0;
}

void DVCDevice::Advance(int64_t nowMicroseconds) {
    nowUs_ = nowMicroseconds;
    const bool realTime = clock_.RealTime();
    for (Camera& camera : cameras_) {
        if (camera.open) camera.stream->Advance(nowMicroseconds, realTime);
    }
}

int32_t DVCDevice::InjectedAnswer(const char* entryPoint, int32_t code) {
    lastError_ = code;
    return std::strcmp(entryPoint, "dvcOpenCamera") == 0 ? -1 : 0;
}

bool DVCDevice::CamerasSet(const int32_t* models, uint32_t count) {
    if (std::any_of(cameras_.begin(), cameras_.end(), [](const Camera& c) { return c.open; })) return false;
    if (count > 0 && models == nullptr) return false;
    std::vector<int32_t> list;
    for (uint32_t i = 0; i < std::min<uint32_t>(count, DVC_CAMERA_MAXIMUM); ++i) {
        if (CameraModelFind(models[i]) == nullptr) return false;
        list.push_back(models[i]);
    }
    models_ = list;
    reportedCount_ = count;
    for (size_t i = 0; i < cameras_.size(); ++i) {
        cameras_[i].model = i < models_.size() ? CameraModelFind(models_[i]) : nullptr;
    }
    unterminated_ = -1;
    return true;
}

bool DVCDevice::NameUnterminatedSet(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= models_.size()) return false;
    unterminated_ = index;
    return true;
}

FrameStream* DVCDevice::Stream(int32_t number) {
    if (number < 1 || number > DVC_CAMERA_MAXIMUM) return nullptr;
    return cameras_[static_cast<size_t>(number - 1)].stream.get();
}

namespace {
struct LateCall {
    DvcFrameCallback callback;
    DvcFrameRecord record;
    std::vector<uint16_t> pixels;
};
void LateCallRun(void* argument) {
    auto* call = static_cast<LateCall*>(argument);
    call->callback(&call->record);
}
}  // namespace

bool DVCDevice::CallbackLate(int32_t number) {
    if (number < 1 || number > DVC_CAMERA_MAXIMUM) return false;
    Camera& camera = cameras_[static_cast<size_t>(number - 1)];
    if (camera.callback == nullptr || camera.model == nullptr) return false;
    LateCall call{camera.callback, {}, {}};
    StreamSetup setup;
    setup.xDim = XDim(camera);
    setup.yDim = YDim(camera);
    call.pixels.assign(static_cast<size_t>(setup.xDim) * static_cast<size_t>(setup.yDim), 0);
    FrameStream::Fill(setup, 1, call.pixels.data());
    call.record.recordSize = static_cast<int32_t>(sizeof call.record);
    call.record.pixels = call.pixels.data();
    call.record.xDim = setup.xDim;
    call.record.yDim = setup.yDim;
    call.record.bytesPerPixel = 2;
    call.record.context = camera.context;
    call.record.imageBytes = setup.xDim * setup.yDim * 2;
    call.record.frameNumber = camera.stream->Delivered() + 1;
    platform::Thread thread;
    if (!thread.Start(LateCallRun, &call)) return false;
    thread.Join();
    return true;
}

int32_t DVCDevice::NumberOf(dvc_handle handle) const {
    const int32_t number = handle - kHandleBase;
    if (number < 1 || number > DVC_CAMERA_MAXIMUM || !cameras_[static_cast<size_t>(number - 1)].open) return 0;
    return number;
}

DVCDevice::Camera* DVCDevice::Find(dvc_handle handle) {
    const int32_t number = NumberOf(handle);
    if (number == 0) {
        lastError_ = DVC_ERR_HANDLE;
        return nullptr;
    }
    return &cameras_[static_cast<size_t>(number - 1)];
}

DVCDevice::Settings DVCDevice::Defaults(const CameraModel& model) const {
    Settings s;
    s.roi = {0, 0, model.width, model.height};
    s.gaindB = model.gainMinimum;
    s.offsetFS = std::clamp(0.0, model.offsetMinimum, model.offsetMaximum);
    s.intensifierMode = model.intensifierMode;
    s.intensifierGain = model.intensifierGainMinimum;
    return s;
}

bool DVCDevice::AxisBinning(const CameraModel& model) const {
    return (model.ccdType >= 9 && model.ccdType <= 12) || (model.ccdType >= 15 && model.ccdType <= 18);
}

// Faster scan rates read rows faster: 20 MHz, 40 MHz, two taps of 20 and of 40.
double DVCDevice::LineMsec(const Camera& camera) const {
    static constexpr double kSpeed[] = {1.0, 2.0, 2.0, 4.0};
    return camera.model->lineMsec / kSpeed[std::clamp(camera.settings.scanRate, 0, 3)];
}

double DVCDevice::ReadMsec(const Camera& camera) const {
    const Settings& s = camera.settings;
    const int32_t rows = std::max(1, (s.roi.bottom - s.roi.top) / std::max(1, s.binY));
    return LineMsec(camera) * rows;
}

int32_t DVCDevice::XDim(const Camera& camera) const {
    return (camera.settings.roi.right - camera.settings.roi.left) / std::max(1, camera.settings.binX);
}
int32_t DVCDevice::YDim(const Camera& camera) const {
    return (camera.settings.roi.bottom - camera.settings.roi.top) / std::max(1, camera.settings.binY);
}

// ---------------------------------------------------------------- the list and opening

dvc_i32 DVCDevice::dvcGetListOfCameras(DvcCameraList* list) {
    if (list == nullptr) return Fail(DVC_ERR_NULL_PARAM);
    std::memset(list, 0, sizeof *list);
    list->count = static_cast<int32_t>(reportedCount_);
    for (size_t i = 0; i < models_.size(); ++i) {
        DvcCameraRecord& record = list->cameras[i];
        record.serial = 14120000 + static_cast<int32_t>(i);
        record.interfaceType = 1;
        record.unit = static_cast<int32_t>(i);
        if (static_cast<int32_t>(i) == unterminated_) {
            std::memset(record.name, 'X', sizeof record.name);
        } else {
            std::snprintf(record.name, sizeof record.name, "%s", kModels[models_[i]].name);
        }
    }
    return 1;
}

dvc_handle DVCDevice::dvcOpenCamera(dvc_i32 number) {
    if (number < 1 || static_cast<size_t>(number) > models_.size()) {
        lastError_ = DVC_ERR_ILLEGAL_PARAM;
        return -1;
    }
    Camera& camera = cameras_[static_cast<size_t>(number - 1)];
    if (camera.open) {
        lastError_ = DVC_ERR_RESOURCE;
        return -1;
    }
    camera.open = true;
    camera.settings = Defaults(*camera.model);
    camera.callback = nullptr;
    camera.context = nullptr;
    camera.stream->Advance(nowUs_, clock_.RealTime());
    return kHandleBase + number;
}

dvc_i32 DVCDevice::dvcCloseCamera(dvc_handle handle) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    camera->stream->Stop();
    camera->open = false;
    camera->callback = nullptr;
    camera->context = nullptr;
    return 1;
}

dvc_i32 DVCDevice::dvcResetCamera(dvc_handle handle) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    camera->stream->Stop();
    camera->settings = Defaults(*camera->model);
    return 1;
}

// ---------------------------------------------------------------- what the camera is

dvc_i32 DVCDevice::dvcGetCameraType(dvc_handle handle) {
    Camera* camera = Find(handle);
    return camera != nullptr ? camera->model->ccdType : 0;
}

dvc_i32 DVCDevice::dvcGetParmRange(dvc_handle handle, dvc_i32 parameter, dvc_i32* minimum, dvc_i32* maximum,
                                   dvc_i32* interval, dvc_i32* current) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (minimum == nullptr || maximum == nullptr || interval == nullptr || current == nullptr) {
        return Fail(DVC_ERR_NULL_PARAM);
    }
    const CameraModel& m = *camera->model;
    const Settings& s = camera->settings;
    switch (parameter) {
        case DVC_PARM_SCAN_RATE:
            *minimum = 0, *maximum = m.scanRateMaximum, *interval = 1, *current = s.scanRate;
            return 1;
        case DVC_PARM_INTENSIFIER_MODE:
            if (!m.intensifier) return Fail(DVC_ERR_INTENSIFIER);
            *minimum = 0, *maximum = 7, *interval = 1, *current = s.intensifierMode;
            return 1;
        case DVC_PARM_INTENSIFIER_GAIN:
            if (!m.intensifier) return Fail(DVC_ERR_INTENSIFIER);
            *minimum = m.intensifierGainMinimum, *maximum = m.intensifierGainMaximum;
            *interval = m.intensifierGainInterval, *current = s.intensifierGain;
            return 1;
        default:
            return Fail(DVC_ERR_ILLEGAL_PARAM);
    }
}

dvc_i32 DVCDevice::dvcGetFrameCount(dvc_handle handle) {
    Camera* camera = Find(handle);
    return camera != nullptr ? camera->stream->Delivered() : 0;
}

double DVCDevice::dvcGetFrameRate(dvc_handle handle) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0.0;
    const double read = ReadMsec(*camera);
    const double expose = camera->settings.exposeMsec;
    const double period = camera->settings.nonOverlapped != 0 ? expose + read : std::max(expose, read);
    return 1000.0 / period;
}

double DVCDevice::dvcGetTimeToReadImage(dvc_handle handle) {
    Camera* camera = Find(handle);
    return camera != nullptr ? ReadMsec(*camera) : 0.0;
}

double DVCDevice::dvcGetExposeMsec(dvc_handle handle) {
    Camera* camera = Find(handle);
    return camera != nullptr ? camera->settings.exposeMsec : 0.0;
}

dvc_i32 DVCDevice::dvcHasFilterWheel(dvc_handle handle) {
    Camera* camera = Find(handle);
    return camera != nullptr && camera->model->filterWheel ? 1 : 0;
}

dvc_i32 DVCDevice::dvcSetFilterWheelPosition(dvc_handle handle, dvc_i32 position, dvc_i32) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (!camera->model->filterWheel) return Fail(DVC_ERR_FILTER);
    if (position < 0 || position > 4) return Fail(DVC_ERR_ILLEGAL_PARAM);
    camera->settings.filter = position;
    return 1;
}

dvc_i32 DVCDevice::dvcHasIntensifier(dvc_handle handle) {
    Camera* camera = Find(handle);
    return camera != nullptr && camera->model->intensifier ? 1 : 0;
}

dvc_i32 DVCDevice::dvcGetCCDWidth(dvc_handle handle) {
    Camera* camera = Find(handle);
    return camera != nullptr ? camera->model->width : 0;
}

dvc_i32 DVCDevice::dvcGetCCDHeight(dvc_handle handle) {
    Camera* camera = Find(handle);
    return camera != nullptr ? camera->model->height : 0;
}

dvc_i32 DVCDevice::dvcCanRoi(dvc_handle handle) {
    Camera* camera = Find(handle);
    return camera != nullptr && camera->model->roi ? 1 : 0;
}

dvc_i32 DVCDevice::dvcGetLastErr() { return lastError_; }

dvc_i32 DVCDevice::dvcGetNBits(dvc_handle handle) {
    Camera* camera = Find(handle);
    return camera != nullptr ? camera->model->bits : 0;
}

// ---------------------------------------------------------------- settings

dvc_i32 DVCDevice::dvcSetCallback(dvc_handle handle, DvcFrameCallback callback, void* context) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    camera->callback = callback;
    camera->context = callback != nullptr ? context : nullptr;
    camera->stream->CallbackSet(camera->callback, camera->context);
    return 1;
}

dvc_i32 DVCDevice::dvcSetHVBin(dvc_handle handle, dvc_i32 horizontal, dvc_i32 vertical) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (Running(*camera)) return Fail(DVC_ERR_MODE);
    const CameraModel& m = *camera->model;
    const bool valid = AxisBinning(m) ? horizontal >= 1 && horizontal <= 4 && vertical >= 1 && vertical <= m.height
                                      : Symmetric(horizontal, vertical);
    if (!valid) return Fail(DVC_ERR_BINNING);
    camera->settings.binX = horizontal;
    camera->settings.binY = vertical;
    return 1;
}

dvc_i32 DVCDevice::dvcSetRoi(dvc_handle handle, dvc_i32 count, const DvcRect* rectangles) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (!camera->model->roi) return Fail(DVC_ERR_ROI);
    if (rectangles == nullptr) return Fail(DVC_ERR_NULL_PARAM);
    if (count != 1) return Fail(DVC_ERR_ILLEGAL_PARAM);
    if (Running(*camera)) return Fail(DVC_ERR_MODE);
    const DvcRect& r = rectangles[0];
    if (r.left < 0 || r.top < 0 || r.right <= r.left || r.bottom <= r.top || r.right > camera->model->width ||
        r.bottom > camera->model->height) {
        return Fail(DVC_ERR_ROI);
    }
    camera->settings.roi = r;
    return 1;
}

dvc_i32 DVCDevice::dvcGetXDim(dvc_handle handle) {
    Camera* camera = Find(handle);
    return camera != nullptr ? XDim(*camera) : 0;
}

dvc_i32 DVCDevice::dvcGetYDim(dvc_handle handle) {
    Camera* camera = Find(handle);
    return camera != nullptr ? YDim(*camera) : 0;
}

double DVCDevice::dvcSetExposeMsec(dvc_handle handle, double milliseconds) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0.0;
    const CameraModel& m = *camera->model;
    if (!std::isfinite(milliseconds)) milliseconds = LineMsec(*camera);
    // Whole steps of the interval, no shorter than one row.
    double exposure = m.exposeIntervalMsec > 0 ? std::round(milliseconds / m.exposeIntervalMsec) * m.exposeIntervalMsec
                                               : milliseconds;
    camera->settings.exposeMsec = std::clamp(exposure, LineMsec(*camera), m.exposeMaxMsec);
    return camera->settings.exposeMsec;
}

dvc_i32 DVCDevice::dvcSetGain(dvc_handle handle, dvc_i32 gain) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (gain < 0 || gain > 1023) return Fail(DVC_ERR_ILLEGAL_PARAM);
    camera->settings.gain = gain;
    return 1;
}

dvc_i32 DVCDevice::dvcSetOffset(dvc_handle handle, dvc_i32 offset) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (offset < 0 || offset > 1023) return Fail(DVC_ERR_ILLEGAL_PARAM);
    camera->settings.offset = offset;
    return 1;
}

dvc_i32 DVCDevice::dvcSetScanRate(dvc_handle handle, dvc_i32 rate) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (rate < 0 || rate > camera->model->scanRateMaximum) return Fail(DVC_ERR_SCANRATE);
    if (Running(*camera)) return Fail(DVC_ERR_MODE);
    camera->settings.scanRate = rate;
    return 1;
}

dvc_i32 DVCDevice::dvcSetIntensifierGain(dvc_handle handle, dvc_i32 gain) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    const CameraModel& m = *camera->model;
    if (!m.intensifier) return Fail(DVC_ERR_INTENSIFIER);
    if (gain < m.intensifierGainMinimum || gain > m.intensifierGainMaximum) return Fail(DVC_ERR_ILLEGAL_PARAM);
    camera->settings.intensifierGain = gain;
    return 1;
}

// ---------------------------------------------------------------- runs and reads

dvc_i32 DVCDevice::dvcStartSequenceEx(dvc_handle handle, dvc_i32 frames, dvc_i32 mode) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (frames < 0) return Fail(DVC_ERR_ILLEGAL_PARAM);
    if (mode < DVC_START_INTERNAL || mode > DVC_START_EXTERNAL_FRAME) return Fail(DVC_ERR_MODE);
    if (Running(*camera)) return Fail(DVC_ERR_START_STREAM);
    const Settings& s = camera->settings;
    StreamSetup setup;
    setup.callback = camera->callback;
    setup.context = camera->context;
    setup.xDim = XDim(*camera);
    setup.yDim = YDim(*camera);
    setup.left = s.roi.left;
    setup.top = s.roi.top;
    setup.binX = s.binX;
    setup.binY = s.binY;
    setup.readMsec = ReadMsec(*camera);
    setup.exposeMsec = s.exposeMsec;
    const double period = s.nonOverlapped != 0 ? s.exposeMsec + setup.readMsec : std::max(s.exposeMsec, setup.readMsec);
    setup.periodUs = std::max<int64_t>(1, static_cast<int64_t>(std::llround(period * 1000.0)));
    setup.frames = frames;
    setup.mode = mode;
    camera->stream->Advance(nowUs_, clock_.RealTime());
    if (!camera->stream->Start(setup, nowUs_)) return Fail(DVC_ERR_THREAD);
    return 1;
}

dvc_i32 DVCDevice::dvcGetDriverBuffers(dvc_handle handle, dvc_i32* first, dvc_i32* second) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (first == nullptr || second == nullptr) return Fail(DVC_ERR_NULL_PARAM);
    *first = 4;
    *second = XDim(*camera) * YDim(*camera) * 2;
    return 1;
}

dvc_i32 DVCDevice::dvcStopSequence(dvc_handle handle) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    camera->stream->Stop();
    return 1;
}

dvc_i32 DVCDevice::dvcGetImageBytes(dvc_handle handle) {
    Camera* camera = Find(handle);
    return camera != nullptr ? XDim(*camera) * YDim(*camera) * 2 : 0;
}

dvc_i32 DVCDevice::dvcGetStreamCount(dvc_handle handle) {
    Camera* camera = Find(handle);
    return camera != nullptr ? camera->stream->Delivered() : 0;
}

dvc_i32 DVCDevice::dvcReadDriverBuffer(dvc_handle handle, dvc_i32 index, void* buffer, dvc_i32 bytes, dvc_i32,
                                       dvc_i32, dvc_i32* frame) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (index < 0 || index >= 4) return Fail(DVC_ERR_ILLEGAL_PARAM);
    return dvcReadImage(handle, buffer, bytes, 0, 0, frame);
}

// One frame read on demand, outside any run.
dvc_i32 DVCDevice::dvcReadImage(dvc_handle handle, void* buffer, dvc_i32 bytes, dvc_i32, dvc_i32, dvc_i32* frame) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (buffer == nullptr) return Fail(DVC_ERR_NULL_PARAM);
    if (Running(*camera)) return Fail(DVC_ERR_MODE);
    StreamSetup setup;
    setup.xDim = XDim(*camera);
    setup.yDim = YDim(*camera);
    setup.left = camera->settings.roi.left;
    setup.top = camera->settings.roi.top;
    setup.binX = camera->settings.binX;
    setup.binY = camera->settings.binY;
    if (bytes < setup.xDim * setup.yDim * 2) return Fail(DVC_ERR_BUFFER_SIZE);
    ++snaps_;
    FrameStream::Fill(setup, snaps_, static_cast<uint16_t*>(buffer));
    if (frame != nullptr) *frame = snaps_;
    return 1;
}

dvc_i32 DVCDevice::dvcGetExposeMax(dvc_handle handle, dvc_i32, dvc_i32, dvc_i32, double* milliseconds) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (milliseconds == nullptr) return Fail(DVC_ERR_NULL_PARAM);
    *milliseconds = camera->model->exposeMaxMsec;
    return 1;
}

dvc_i32 DVCDevice::dvcGetLineFrameTime(dvc_handle handle, double* lineMsec, double* frameMsec) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (lineMsec == nullptr || frameMsec == nullptr) return Fail(DVC_ERR_NULL_PARAM);
    *lineMsec = LineMsec(*camera);
    *frameMsec = ReadMsec(*camera);
    return 1;
}

dvc_i32 DVCDevice::dvcSetGaindB(dvc_handle handle, double gain) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    const CameraModel& m = *camera->model;
    if (!(gain >= m.gainMinimum && gain <= m.gainMaximum)) return Fail(DVC_ERR_ILLEGAL_PARAM);
    camera->settings.gaindB = Quantized(gain, m.gainMinimum, m.gainMaximum, m.gainInterval);
    return 1;
}

dvc_i32 DVCDevice::dvcGetGaindB(dvc_handle handle, double* gain) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (gain == nullptr) return Fail(DVC_ERR_NULL_PARAM);
    *gain = camera->settings.gaindB;
    return 1;
}

dvc_i32 DVCDevice::dvcGetGaindBRange(dvc_handle handle, double* minimum, double* maximum, double* interval) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (minimum == nullptr || maximum == nullptr || interval == nullptr) return Fail(DVC_ERR_NULL_PARAM);
    *minimum = camera->model->gainMinimum;
    *maximum = camera->model->gainMaximum;
    *interval = camera->model->gainInterval;
    return 1;
}

dvc_i32 DVCDevice::dvcSetOffsetFS(dvc_handle handle, double offset) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    const CameraModel& m = *camera->model;
    if (!(offset >= m.offsetMinimum && offset <= m.offsetMaximum)) return Fail(DVC_ERR_ILLEGAL_PARAM);
    camera->settings.offsetFS = Quantized(offset, m.offsetMinimum, m.offsetMaximum, m.offsetInterval);
    return 1;
}

dvc_i32 DVCDevice::dvcGetOffsetFS(dvc_handle handle, double* offset) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (offset == nullptr) return Fail(DVC_ERR_NULL_PARAM);
    *offset = camera->settings.offsetFS;
    return 1;
}

dvc_i32 DVCDevice::dvcGetOffsetFSRange(dvc_handle handle, double* minimum, double* maximum, double* interval) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (minimum == nullptr || maximum == nullptr || interval == nullptr) return Fail(DVC_ERR_NULL_PARAM);
    *minimum = camera->model->offsetMinimum;
    *maximum = camera->model->offsetMaximum;
    *interval = camera->model->offsetInterval;
    return 1;
}

dvc_i32 DVCDevice::dvcSetPreAmp(dvc_handle handle, dvc_i32 disable, dvc_i32 milliseconds) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if ((disable != 0 && disable != 1) || milliseconds < 0) return Fail(DVC_ERR_ILLEGAL_PARAM);
    camera->settings.preAmpDisable = disable;
    camera->settings.preAmpMsec = milliseconds;
    return 1;
}

dvc_i32 DVCDevice::dvcGetPreAmp(dvc_handle handle, dvc_i32* disable, dvc_i32* milliseconds) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (disable == nullptr || milliseconds == nullptr) return Fail(DVC_ERR_NULL_PARAM);
    *disable = camera->settings.preAmpDisable;
    *milliseconds = camera->settings.preAmpMsec;
    return 1;
}

namespace {
// The intensifier settings: refused without one, and outside their ranges.
template <typename Store>
dvc_i32 IntensifierStore(bool present, bool valid, int32_t& lastError, Store store) {
    if (!present) return lastError = DVC_ERR_INTENSIFIER, 0;
    if (!valid) return lastError = DVC_ERR_ILLEGAL_PARAM, 0;
    store();
    return 1;
}
}  // namespace

dvc_i32 DVCDevice::dvcSetIntensifierMode(dvc_handle handle, dvc_i32 mode) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    return IntensifierStore(camera->model->intensifier, mode >= 0 && mode <= 7, lastError_,
                            [&] { camera->settings.intensifierMode = mode; });
}

dvc_i32 DVCDevice::dvcGetIntensifierMode(dvc_handle handle, dvc_i32* mode) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    return IntensifierStore(camera->model->intensifier, mode != nullptr, lastError_,
                            [&] { *mode = camera->settings.intensifierMode; });
}

dvc_i32 DVCDevice::dvcGetIntensifierGain(dvc_handle handle, dvc_i32* gain) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    return IntensifierStore(camera->model->intensifier, gain != nullptr, lastError_,
                            [&] { *gain = camera->settings.intensifierGain; });
}

dvc_i32 DVCDevice::dvcSetIntensifierDelay(dvc_handle handle, dvc_i32 delay) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    return IntensifierStore(camera->model->intensifier, delay >= 0, lastError_,
                            [&] { camera->settings.intensifierDelay = delay; });
}

dvc_i32 DVCDevice::dvcGetIntensifierDelay(dvc_handle handle, dvc_i32* delay) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    return IntensifierStore(camera->model->intensifier, delay != nullptr, lastError_,
                            [&] { *delay = camera->settings.intensifierDelay; });
}

dvc_i32 DVCDevice::dvcSetIntensifierDuration(dvc_handle handle, dvc_i32 duration) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    return IntensifierStore(camera->model->intensifier, duration >= 0, lastError_,
                            [&] { camera->settings.intensifierDuration = duration; });
}

dvc_i32 DVCDevice::dvcGetIntensifierDuration(dvc_handle handle, dvc_i32* duration) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    return IntensifierStore(camera->model->intensifier, duration != nullptr, lastError_,
                            [&] { *duration = camera->settings.intensifierDuration; });
}

dvc_i32 DVCDevice::dvcSetStrobe(dvc_handle handle, dvc_i32 strobe) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (strobe < 0 || strobe > 3) return Fail(DVC_ERR_ILLEGAL_PARAM);
    camera->settings.strobe = strobe;
    return 1;
}

dvc_i32 DVCDevice::dvcGetStrobe(dvc_handle handle, dvc_i32* strobe) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (strobe == nullptr) return Fail(DVC_ERR_NULL_PARAM);
    *strobe = camera->settings.strobe;
    return 1;
}

dvc_i32 DVCDevice::dvcSetNonOverlappedExpose(dvc_handle handle, dvc_i32 on) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (Running(*camera)) return Fail(DVC_ERR_MODE);
    camera->settings.nonOverlapped = on != 0 ? 1 : 0;
    return 1;
}

dvc_i32 DVCDevice::dvcGetExposeInterval(dvc_handle handle, dvc_i32, dvc_i32, dvc_i32, double* milliseconds) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (milliseconds == nullptr) return Fail(DVC_ERR_NULL_PARAM);
    *milliseconds = camera->model->exposeIntervalMsec;
    return 1;
}

dvc_i32 DVCDevice::dvcGetScanRate(dvc_handle handle, dvc_i32* rate) {
    Camera* camera = Find(handle);
    if (camera == nullptr) return 0;
    if (rate == nullptr) return Fail(DVC_ERR_NULL_PARAM);
    *rate = camera->settings.scanRate;
    return 1;
}

}  // namespace zyra::simulators::dvc
