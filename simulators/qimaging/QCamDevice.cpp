/*
 * Answers the camera library's calls from a list of simulated cameras, while the settings being
 * edited live in the caller's own block. A block is first filled from a camera's defaults or
 * current settings, which stamps it with a mark and the camera's slot. The parameter calls find
 * the model through that stamp and change words in the block alone. Sending the block checks it as
 * a whole, copies it to the camera and recomputes the geometry that the information, queue and
 * grab calls use. The driver must be loaded before a camera can be listed or opened, and the
 * per-camera calls need the handle of an open one. Streamed frames go through the stream by camera
 * slot, while a grab passes simulated time and fills the frame itself.
 */
#include "QCamDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zyra::simulators::qimaging {
namespace {

// Word 0 of each block this device fills. A block that was only zeroed does not carry it, so
// ModelOf refuses it.
constexpr uint32_t kBlockMark = 0x51434D53;
constexpr uint32_t kLoadLimit = 16;
constexpr uint32_t kWordSlot = 1;
constexpr uint32_t kWordKeys = 2;
// The two 64-bit values follow the last 32-bit key, so a new key moves both of them. With keys 0
// to 40 the exposure takes words 43 and 44 and the intensifier gain words 45 and 46.
constexpr uint32_t kWordExposure64 = kWordKeys + qprmKeyCount;
constexpr uint32_t kWordIntensifier64 = kWordExposure64 + 2;
static_assert(kWordIntensifier64 + 2 <= 64, "the block holds every value");

// The key is not checked here. Callers compare it with qprmKeyCount or take it from the model's
// maps first, because the word just past the last key already belongs to the 64-bit exposure.
uint32_t& Word(QCamSettings& s, uint32_t key) { return s.privateData[kWordKeys + key]; }
uint32_t WordOf(const QCamSettings& s, uint32_t key) { return s.privateData[kWordKeys + key]; }

// The low word comes first. 5000000000 is stored as 0x2A05F200 followed by 1. The high word is
// widened before the shift, since shifting a 32-bit value by 32 is undefined.
uint64_t Wide(const QCamSettings& s, uint32_t at) {
    return s.privateData[at] | (static_cast<uint64_t>(s.privateData[at + 1]) << 32);
}
void WideSet(QCamSettings& s, uint32_t at, uint64_t value) {
    s.privateData[at] = static_cast<uint32_t>(value);
    s.privateData[at + 1] = static_cast<uint32_t>(value >> 32);
}
// Every key other than the exposure lands on the intensifier's words, so callers look the key up
// in ranges64 first. A third 64-bit key would need its own pair of words and its own case here.
uint32_t Wide64Word(uint32_t key) { return key == qprm64Exposure ? kWordExposure64 : kWordIntensifier64; }

// A missing list holds nothing, so callers may pass the result of List unchecked.
bool Has(const std::vector<uint32_t>* list, uint32_t value) {
    return list != nullptr && std::find(list->begin(), list->end(), value) != list->end();
}

// Pixels a microsecond moves for each speed code.
double PixelsPerMicrosecond(uint32_t speed) {
    // Code 0 has no case of its own and takes the default rate, as does any code not named here.
    switch (speed) {
        case 1: return 10.0;
        case 2: return 5.0;
        case 3: return 2.5;
        case 4: return 1.0;
        default: return 20.0;
    }
}

// Keys the parameter calls take without a list or a range.
bool PlainKey(uint32_t key) {
    // Being named here makes a key readable, but does not mean that any value goes: ValueCheck
    // tests the exposure and the two binning keys before it falls back on this list.
    switch (key) {
        case qprmExposure: case qprmHorizontalBinning: case qprmVerticalBinning: case qprmRoiX: case qprmRoiY:
        case qprmRoiWidth: case qprmRoiHeight: case qprmDoPostProcessing: case qprmPostProcessImageFormat:
        case qprmBlackoutMode: case qprmHighSensitivityMode:
            return true;
        default:
            return false;
    }
}

}  // namespace

QCamDevice::QCamDevice(SimulatedClock& clock) : clock_(clock) { Reset(); }

void QCamDevice::Reset() {
    // The stream is not a member of the device, so its state has to be cleared by hand. It is
    // stopped before its fault settings and the camera list change.
    Stream().Stop();
    Stream().FaultSet(qerrSuccess, QCAM_FRAME_DONE, false, 0);
    Stream().Release();
    loads_ = 0;
    // CamerasSet refuses to work while a camera is open. Emptying the list first lets a reset
    // succeed whatever state the cameras were in.
    cameras_.clear();
    const uint32_t kinds[] = {kModelCooledMono, kModelRoleraMGi, kModelEM, kModelColour};
    CamerasSet(kinds, 4);
}

void QCamDevice::Advance(int64_t now) { Stream().Sync(now, clock_.RealTime()); }

bool QCamDevice::CamerasSet(const uint32_t* kinds, uint32_t count) {
    if (count > static_cast<uint32_t>(QCamStream::kCameras) || (count > 0 && kinds == nullptr)) return false;
    // All kinds are checked before the list is touched, so a refused call leaves the attached
    // cameras as they were. A count of 0 is accepted, even with a null pointer, and detaches them
    // all.
    for (uint32_t i = 0; i < count; ++i) {
        if (!QCamModelKnown(kinds[i])) return false;
    }
    // Handles and settings blocks refer to cameras by their position in the list, so it may not be
    // replaced under an open one.
    for (const Attached& c : cameras_) {
        if (c.open) return false;
    }
    cameras_.clear();
    for (uint32_t i = 0; i < count; ++i) {
        Attached camera;
        camera.model = QCamModelMake(kinds[i]);
        camera.identifier = kFirstIdentifier + i;
        cameras_.push_back(camera);
    }
    return true;
}

// A handle is kHandleBase plus the slot: 0x5102 is slot 2. A camera that is not open gives -1, so
// its handle stops working once it is closed. Opening the same slot again yields the same handle.
int QCamDevice::Slot(qcam_handle handle) const {
    if (handle < kHandleBase || handle >= kHandleBase + cameras_.size()) return -1;
    const int slot = static_cast<int>(handle - kHandleBase);
    return cameras_[slot].open ? slot : -1;
}

// The pointer leads into cameras_ and must not be kept across a call that rebuilds the list.
QCamDevice::Attached* QCamDevice::Camera(qcam_handle handle) {
    const int slot = Slot(handle);
    return slot >= 0 ? &cameras_[slot] : nullptr;
}

// The camera need not be open, as the parameter calls work on a block without a handle. The slot
// is compared with the list because a block may outlive the cameras it was read for. The result
// points at the attached camera's own model, so calls with a handle compare addresses to see
// whether the block belongs to that camera.
const QCamCameraModel* QCamDevice::ModelOf(const QCamSettings* settings) const {
    if (settings == nullptr || settings->size != QCAM_SETTINGS_SIZE || settings->privateData[0] != kBlockMark) {
        return nullptr;
    }
    const uint32_t slot = settings->privateData[kWordSlot];
    return slot < cameras_.size() ? &cameras_[slot].model : nullptr;
}

// The caller's size is kept across the clearing, as ModelOf tests it later.
void QCamDevice::Defaults(const Attached& camera, QCamSettings* s) const {
    const uint32_t size = s->size;
    std::memset(s, 0, sizeof *s);
    s->size = size;
    s->privateData[0] = kBlockMark;
    // The slot comes from pointer subtraction, so camera must be an element of cameras_ and not a
    // copy.
    s->privateData[kWordSlot] = static_cast<uint32_t>(&camera - cameras_.data());
    const QCamCameraModel& m = camera.model;
    // Lists start at their first entry and ranges at their minimum. Each choice list of a model
    // must therefore have at least one entry.
    for (const auto& [key, list] : m.lists) Word(*s, key) = list.front();
    for (const auto& [key, range] : m.ranges) Word(*s, key) = static_cast<uint32_t>(range.minimum);
    for (const auto& [key, range] : m.rangesS32) Word(*s, key) = static_cast<uint32_t>(static_cast<int32_t>(range.minimum));
    // From here on single words are overwritten, so these lines must stay after the loops. The
    // 16-bit format is preferred wherever the list offers it, whatever its position.
    if (Has(m.List(qprmImageFormat, 0), QCAM_FORMAT_MONO16)) Word(*s, qprmImageFormat) = QCAM_FORMAT_MONO16;
    Word(*s, qprmCoolerActive) = 0;
    // The exposure is held twice, in microseconds here and in nanoseconds in the wide value below:
    // 10000 and 10000000 are the same 10 ms. The two setters keep the pair in step.
    Word(*s, qprmExposure) = 10000;
    WideSet(*s, kWordExposure64, 10000000);
    auto gain = m.ranges.find(qprmNormalizedGain);
    // A range that does not include 1000000 keeps its minimum, so the default is always a value
    // the camera accepts.
    if (gain != m.ranges.end() && gain->second.minimum <= 1000000 && gain->second.maximum >= 1000000) {
        Word(*s, qprmNormalizedGain) = 1000000;
    }
    auto intensifier = m.ranges64.find(qprm64IntensifierGain);
    if (intensifier != m.ranges64.end()) WideSet(*s, kWordIntensifier64, static_cast<uint64_t>(intensifier->second.minimum));
    Word(*s, qprmHorizontalBinning) = 1;
    Word(*s, qprmVerticalBinning) = 1;
    Word(*s, qprmRoiWidth) = m.width;
    Word(*s, qprmRoiHeight) = m.height;
}

// The first rule that knows the key decides: its list, then its range, then the special cases for
// exposure and binning, and last the plain keys. The test against qprmKeyCount comes first because
// QCam_SetParam writes the word on the strength of this answer.
qcam_code QCamDevice::ValueCheck(const QCamCameraModel& m, const QCamSettings& s, uint32_t key,
                                 uint32_t value) const {
    if (key >= qprmKeyCount) return qerrNotSupported;
    // The speed list depends on the readout port, so the port already in the block decides which
    // speeds are valid.
    if (const std::vector<uint32_t>* list = m.List(key, WordOf(s, qprmReadoutPort))) {
        return Has(list, value) ? qerrSuccess : qerrInvalidValue;
    }
    if (auto range = m.ranges.find(key); range != m.ranges.end()) {
        return value >= range->second.minimum && value <= range->second.maximum ? qerrSuccess : qerrInvalidValue;
    }
    if (key == qprmExposure) {
        // The 32-bit exposure has no limits of its own here and borrows the 64-bit ones. at()
        // throws when the entry is missing, so each model needs an exposure range in ranges64.
        const QCamRange& exposure = m.ranges64.at(qprm64Exposure);
        // Widened before multiplying, since anything above 4294967 microseconds would overflow 32
        // bits as nanoseconds.
        const int64_t nanoseconds = int64_t{value} * 1000;
        return nanoseconds >= exposure.minimum && nanoseconds <= exposure.maximum ? qerrSuccess : qerrInvalidValue;
    }
    if (key == qprmHorizontalBinning || key == qprmVerticalBinning) {
        return value >= 1 && value <= (key == qprmHorizontalBinning ? m.width : m.height) ? qerrSuccess
                                                                                           : qerrInvalidValue;
    }
    // The region's words pass with any value, because whether one fits depends on the others and
    // on the binning. Check judges them together, so a caller may set them in any order.
    return PlainKey(key) ? qerrSuccess : qerrNotSupported;
}

// Tests the block as a whole, which the setters cannot do one key at a time. An empty region has
// its own code, qerrRoiTooSmall; other failures answer qerrBadSettings.
qcam_code QCamDevice::Check(const QCamCameraModel& m, const QCamSettings& s) const {
    for (const auto& entry : m.lists) {
        if (!Has(m.List(entry.first, WordOf(s, qprmReadoutPort)), WordOf(s, entry.first))) return qerrBadSettings;
    }
    for (const auto& [key, range] : m.ranges) {
        if (WordOf(s, key) < range.minimum || WordOf(s, key) > range.maximum) return qerrBadSettings;
    }
    const QCamGeometry g = GeometryOf(m, s);
    if (g.width == 0 || g.height == 0) return qerrRoiTooSmall;
    // The region is counted in binned pixels and scaled back to the sensor here. On a sensor 1392
    // wide with binning 2, a width of 696 from column 0 just fits, while the unbinned width of
    // 1392 would need 2784 and is refused. Raising the binning therefore means shrinking the
    // region before sending.
    if ((g.roiX + g.width) * g.binX > m.width || (g.roiY + g.height) * g.binY > m.height) return qerrBadSettings;
    return ValueCheck(m, s, qprmExposure, WordOf(s, qprmExposure)) == qerrSuccess ? qerrSuccess : qerrBadSettings;
}

QCamGeometry QCamDevice::GeometryOf(const QCamCameraModel& m, const QCamSettings& s) const {
    QCamGeometry g;
    const bool asymmetric = m.info.count(qinfAsymmetricalBinning) != 0 && m.info.at(qinfAsymmetricalBinning) != 0;
    // Cameras without asymmetrical binning use the one qprmBinning word for both axes and ignore
    // the separate ones. The lower bound of 1 covers a model with no binning list, whose word
    // stays 0.
    g.binX = std::max<uint32_t>(1, asymmetric ? WordOf(s, qprmHorizontalBinning) : WordOf(s, qprmBinning));
    g.binY = std::max<uint32_t>(1, asymmetric ? WordOf(s, qprmVerticalBinning) : WordOf(s, qprmBinning));
    g.roiX = WordOf(s, qprmRoiX);
    g.roiY = WordOf(s, qprmRoiY);
    g.width = WordOf(s, qprmRoiWidth);
    g.height = WordOf(s, qprmRoiHeight);
    g.format = WordOf(s, qprmImageFormat);
    // Every format other than 8-bit mono counts as two bytes a pixel.
    g.bytesPerPixel = g.format == QCAM_FORMAT_MONO8 ? 1 : 2;
    g.bits = g.bytesPerPixel == 1 ? 8 : m.bitDepth;
    // A full frame of 1392 by 1040 is 1447680 pixels, which take 72384 microseconds at 20 pixels
    // each. With the default exposure of 10000 the frame lasts 82384. The lower bound of 1 makes
    // sure that a frame always takes some time.
    const double readout = double(g.width) * g.height / PixelsPerMicrosecond(WordOf(s, qprmReadoutSpeed));
    g.frameMicroseconds = std::max<int64_t>(1, int64_t{WordOf(s, qprmExposure)} + static_cast<int64_t>(readout));
    return g;
}

// ---------------------------------------------------------------- driver and cameras

qcam_code QCamDevice::QCam_LoadDriver() {
    // Loads are counted and each needs its own release. Sixteen may be outstanding; the
    // seventeenth is refused and not counted.
    if (loads_ >= kLoadLimit) return qerrDriverAlreadyLoaded;
    ++loads_;
    return qerrSuccess;
}

qcam_code QCamDevice::QCam_ReleaseDriver() {
    if (loads_ == 0) return qerrDriverNotLoaded;
    // Only the release that matches the first load shuts things down. It stops the stream, then
    // closes every camera, which invalidates all handles.
    if (--loads_ == 0) {
        Stream().Stop();
        for (Attached& c : cameras_) c.open = false;
    }
    return qerrSuccess;
}

qcam_code QCamDevice::QCam_LibVersion(uint16_t* year, uint16_t* major, uint16_t* minor) {
    // Answered whether or not the driver is loaded. Nothing is written unless all three pointers
    // are given.
    if (year == nullptr || major == nullptr || minor == nullptr) return qerrInvalidValue;
    *year = 2026;
    *major = 2;
    *minor = 1;
    return qerrSuccess;
}

qcam_code QCamDevice::QCam_Version(uint16_t* major, uint16_t* minor) {
    if (major == nullptr || minor == nullptr) return qerrInvalidValue;
    *major = 2;
    *minor = 1;
    return qerrSuccess;
}

qcam_code QCamDevice::QCam_ListCameras(QCamCameraListEntry* list, uint32_t* count) {
    if (loads_ == 0) return qerrDriverNotLoaded;
    // A null list is accepted with a count of 0, which lets a caller ask only how many cameras
    // there are.
    if (count == nullptr || (list == nullptr && *count > 0)) return qerrInvalidValue;
    // Kept because count is overwritten at the end. With four cameras attached and room for two,
    // two entries are filled and count comes back as 4.
    const uint32_t room = *count;
    for (uint32_t i = 0; i < cameras_.size() && i < room; ++i) {
        list[i] = QCamCameraListEntry{};
        list[i].cameraId = cameras_[i].identifier;
        list[i].cameraType = cameras_[i].model.cameraType;
        list[i].uniqueId = 0x10000 + cameras_[i].identifier;
        list[i].isOpen = cameras_[i].open ? 1 : 0;
    }
    // The count of cameras attached, which may be more than the room.
    *count = static_cast<uint32_t>(cameras_.size());
    return qerrSuccess;
}

qcam_code QCamDevice::QCam_OpenCamera(uint32_t cameraId, qcam_handle* handle) {
    if (loads_ == 0) return qerrDriverNotLoaded;
    if (handle == nullptr) return qerrInvalidValue;
    for (size_t i = 0; i < cameras_.size(); ++i) {
        Attached& c = cameras_[i];
        if (c.identifier != cameraId) continue;
        // A camera has one user at a time: a second open is denied until the first handle is
        // closed.
        if (c.open) return qerrAccessDenied;
        c.open = true;
        // The size must be set before Defaults, which preserves whatever it finds there. Settings
        // and the frame count start afresh on every open, so nothing carries over from an earlier
        // session.
        c.current.size = QCAM_SETTINGS_SIZE;
        Defaults(c, &c.current);
        c.geometry = GeometryOf(c.model, c.current);
        c.grabbed = 0;
        *handle = kHandleBase + i;
        return qerrSuccess;
    }
    return qerrInvalidCameraId;
}

qcam_code QCamDevice::QCam_CloseCamera(qcam_handle handle) {
    Attached* c = Camera(handle);
    if (c == nullptr) return qerrInvalidHandle;
    // Streaming ends before the flag is cleared, because Slot answers -1 for a camera that is no
    // longer open.
    Stream().StreamingSet(Slot(handle), false);
    c->open = false;
    return qerrSuccess;
}

qcam_code QCamDevice::QCam_GetSerialString(qcam_handle handle, char* text, uint32_t capacity) {
    Attached* c = Camera(handle);
    if (c == nullptr) return qerrInvalidHandle;
    if (text == nullptr || capacity == 0) return qerrInvalidValue;
    // Camera 100 reads QSIM-00100. A short buffer gets a truncated text that still ends in a null.
    std::snprintf(text, capacity, "QSIM-%05u", c->identifier);
    return qerrSuccess;
}

qcam_code QCamDevice::QCam_GetInfo(qcam_handle handle, uint32_t key, uint32_t* value) {
    Attached* c = Camera(handle);
    if (c == nullptr) return qerrInvalidHandle;
    if (value == nullptr) return qerrInvalidValue;
    const QCamCameraModel& m = c->model;
    switch (key) {
        case qinfCameraType: *value = m.cameraType; return qerrSuccess;
        case qinfBitDepth: *value = m.bitDepth; return qerrSuccess;
        // The image keys follow the settings last sent, region and format included, while the CCD
        // keys further down give the whole sensor.
        case qinfImageWidth: *value = c->geometry.width; return qerrSuccess;
        case qinfImageHeight: *value = c->geometry.height; return qerrSuccess;
        case qinfImageSize: *value = c->geometry.Size(); return qerrSuccess;
        case qinfCcdType: *value = m.ccdType; return qerrSuccess;
        case qinfCcdWidth: *value = m.width; return qerrSuccess;
        case qinfCcdHeight: *value = m.height; return qerrSuccess;
        case qinfRegulatedCoolingLock:
            // There is no simulated cooling time: the lock reads 1 as soon as settings with the
            // cooler on have been sent.
            if (m.info.count(qinfRegulatedCooling) == 0) return qerrNotSupported;
            *value = WordOf(c->current, qprmCoolerActive) != 0 ? 1 : 0;
            return qerrSuccess;
        default: {
            auto found = m.info.find(key);
            if (found == m.info.end()) return qerrNotSupported;
            *value = found->second;
            return qerrSuccess;
        }
    }
}

// ---------------------------------------------------------------- settings blocks

qcam_code QCamDevice::QCam_ReadDefaultSettings(qcam_handle handle, QCamSettings* settings) {
    Attached* c = Camera(handle);
    if (c == nullptr) return qerrInvalidHandle;
    // The caller must fill in size before the call, even though the rest of the block is only
    // written.
    if (settings == nullptr || settings->size != QCAM_SETTINGS_SIZE) return qerrInvalidValue;
    Defaults(*c, settings);
    return qerrSuccess;
}

qcam_code QCamDevice::QCam_ReadSettingsFromCam(qcam_handle handle, QCamSettings* settings) {
    Attached* c = Camera(handle);
    if (c == nullptr) return qerrInvalidHandle;
    if (settings == nullptr || settings->size != QCAM_SETTINGS_SIZE) return qerrInvalidValue;
    *settings = c->current;
    return qerrSuccess;
}

qcam_code QCamDevice::QCam_SendSettingsToCam(qcam_handle handle, QCamSettings* settings) {
    Attached* c = Camera(handle);
    if (c == nullptr) return qerrInvalidHandle;
    // Compares addresses, not kinds, so a block read from another camera is refused even when both
    // are the same model.
    if (ModelOf(settings) != &c->model) return qerrBadSettings;
    const qcam_code checked = Check(c->model, *settings);
    if (checked != qerrSuccess) return checked;
    // Reached only after the whole block has passed, so a refused block leaves the camera's
    // settings and geometry untouched. The two are updated together because grabs and queued
    // frames rely on the cached geometry.
    c->current = *settings;
    c->geometry = GeometryOf(c->model, c->current);
    return qerrSuccess;
}

qcam_code QCamDevice::QCam_PreflightSettings(qcam_handle handle, QCamSettings* settings) {
    Attached* c = Camera(handle);
    if (c == nullptr) return qerrInvalidHandle;
    if (ModelOf(settings) != &c->model) return qerrBadSettings;
    // The same tests as sending, with nothing stored, so a block accepted here would also be
    // accepted by QCam_SendSettingsToCam.
    return Check(c->model, *settings);
}

qcam_code QCamDevice::QCam_TranslateSettings(qcam_handle handle, QCamSettings* settings) {
    return QCam_PreflightSettings(handle, settings);
}

qcam_code QCamDevice::QCam_QueueSettings(qcam_handle handle, QCamSettings* settings, QCamAsyncCallback callback,
                                         uint32_t, void* userPointer, uint32_t userData) {
    const qcam_code code = QCam_SendSettingsToCam(handle, settings);
    // The callback runs inside this call, on the caller's thread and before the function returns.
    // A failure is reported by the return code alone, without a callback.
    if (code == qerrSuccess && callback != nullptr) callback(userPointer, userData, qerrSuccess, QCAM_FRAME_DONE);
    return code;
}

// ---------------------------------------------------------------- parameters

qcam_code QCamDevice::QCam_GetParam(const QCamSettings* s, uint32_t key, uint32_t* value) {
    const QCamCameraModel* m = ModelOf(s);
    if (m == nullptr) return qerrBadSettings;
    if (value == nullptr) return qerrInvalidValue;
    // The bound on the key comes first, as it keeps the read below within the 32-bit words. A key
    // known only to the signed ranges is not supported here and needs QCam_GetParamS32.
    if (key >= qprmKeyCount || (m->List(key, WordOf(*s, qprmReadoutPort)) == nullptr && m->ranges.count(key) == 0 &&
                                !PlainKey(key))) {
        return qerrNotSupported;
    }
    *value = WordOf(*s, key);
    return qerrSuccess;
}

qcam_code QCamDevice::QCam_GetParamS32(const QCamSettings* s, uint32_t key, int32_t* value) {
    const QCamCameraModel* m = ModelOf(s);
    if (m == nullptr) return qerrBadSettings;
    if (value == nullptr) return qerrInvalidValue;
    if (m->rangesS32.count(key) == 0) return qerrNotSupported;
    *value = static_cast<int32_t>(WordOf(*s, key));
    return qerrSuccess;
}

qcam_code QCamDevice::QCam_GetParam64(const QCamSettings* s, uint32_t key, uint64_t* value) {
    const QCamCameraModel* m = ModelOf(s);
    if (m == nullptr) return qerrBadSettings;
    if (value == nullptr) return qerrInvalidValue;
    // This lookup must come before Wide64Word, which would map an unknown key to the intensifier
    // gain.
    if (m->ranges64.count(key) == 0) return qerrNotSupported;
    *value = Wide(*s, Wide64Word(key));
    return qerrSuccess;
}

qcam_code QCamDevice::QCam_SetParam(QCamSettings* s, uint32_t key, uint32_t value) {
    const QCamCameraModel* m = ModelOf(s);
    if (m == nullptr) return qerrBadSettings;
    const qcam_code checked = ValueCheck(*m, *s, key, value);
    if (checked != qerrSuccess) return checked;
    Word(*s, key) = value;
    // Keeps the nanosecond value in step. 5000000 microseconds become 5000000000, which no longer
    // fits 32 bits, hence the widening.
    if (key == qprmExposure) WideSet(*s, kWordExposure64, uint64_t{value} * 1000);
    // A speed that the new port also offers is kept. Without this step the block could hold a
    // speed the port lacks, and Check would refuse it on sending.
    if (key == qprmReadoutPort) {
        // Another port offers other speeds: the first of them.
        const std::vector<uint32_t>* speeds = m->SpeedList(value);
        if (speeds != nullptr && !Has(speeds, WordOf(*s, qprmReadoutSpeed))) Word(*s, qprmReadoutSpeed) = speeds->front();
    }
    return qerrSuccess;
}

qcam_code QCamDevice::QCam_SetParamS32(QCamSettings* s, uint32_t key, int32_t value) {
    const QCamCameraModel* m = ModelOf(s);
    if (m == nullptr) return qerrBadSettings;
    auto range = m->rangesS32.find(key);
    if (range == m->rangesS32.end()) return qerrNotSupported;
    if (value < range->second.minimum || value > range->second.maximum) return qerrInvalidValue;
    // The signed value keeps its bit pattern in the shared word: -30 is stored as 0xFFFFFFE2 and
    // cast back when read.
    Word(*s, key) = static_cast<uint32_t>(value);
    return qerrSuccess;
}

qcam_code QCamDevice::QCam_SetParam64(QCamSettings* s, uint32_t key, uint64_t value) {
    const QCamCameraModel* m = ModelOf(s);
    if (m == nullptr) return qerrBadSettings;
    auto range = m->ranges64.find(key);
    if (range == m->ranges64.end()) return qerrNotSupported;
    // The limits are compared as unsigned numbers, so the 64-bit ranges of a model must not be
    // negative.
    if (value < static_cast<uint64_t>(range->second.minimum) || value > static_cast<uint64_t>(range->second.maximum)) {
        return qerrInvalidValue;
    }
    WideSet(*s, Wide64Word(key), value);
    // The microsecond word drops the fraction and is capped at the 32-bit maximum: 1500 ns is kept
    // exactly in the wide value but reads as 1 here. Check and GeometryOf work from this word.
    if (key == qprm64Exposure) Word(*s, qprmExposure) = static_cast<uint32_t>(std::min<uint64_t>(value / 1000, UINT32_MAX));
    return qerrSuccess;
}

// One body serves all six limit calls. Each looks only in the map of its own family, so a key that
// has a choice list and no range answers qerrNotSupported.
#define ZYRA_QCAM_LIMIT(Name, Type, Ranges, Field)                                            \
    qcam_code QCamDevice::Name(const QCamSettings* s, uint32_t key, Type* value) {            \
        const QCamCameraModel* m = ModelOf(s);                                                \
        if (m == nullptr) return qerrBadSettings;                                             \
        if (value == nullptr) return qerrInvalidValue;                                        \
        auto range = m->Ranges.find(key);                                                     \
        if (range == m->Ranges.end()) return qerrNotSupported;                                \
        *value = static_cast<Type>(range->second.Field);                                      \
        return qerrSuccess;                                                                   \
    }
ZYRA_QCAM_LIMIT(QCam_GetParamMin, uint32_t, ranges, minimum)
ZYRA_QCAM_LIMIT(QCam_GetParamMax, uint32_t, ranges, maximum)
ZYRA_QCAM_LIMIT(QCam_GetParamS32Min, int32_t, rangesS32, minimum)
ZYRA_QCAM_LIMIT(QCam_GetParamS32Max, int32_t, rangesS32, maximum)
ZYRA_QCAM_LIMIT(QCam_GetParam64Min, uint64_t, ranges64, minimum)
ZYRA_QCAM_LIMIT(QCam_GetParam64Max, uint64_t, ranges64, maximum)
#undef ZYRA_QCAM_LIMIT

qcam_code QCamDevice::Table(const QCamSettings* s, uint32_t key, uint32_t* table, int32_t* count) {
    const QCamCameraModel* m = ModelOf(s);
    if (m == nullptr) return qerrBadSettings;
    // count is the room on entry and the number copied on return. With five entries and room for
    // three, the first three are copied and count becomes 3, not the full length as in
    // QCam_ListCameras.
    if (count == nullptr || *count < 0 || (table == nullptr && *count > 0)) return qerrInvalidValue;
    const std::vector<uint32_t>* list = m->List(key, WordOf(*s, qprmReadoutPort));
    if (list == nullptr) return qerrNotSupported;
    const int32_t n = std::min<int32_t>(*count, static_cast<int32_t>(list->size()));
    std::copy(list->begin(), list->begin() + n, table);
    *count = n;
    return qerrSuccess;
}

qcam_code QCamDevice::QCam_GetParamSparseTable(const QCamSettings* s, uint32_t key, uint32_t* table, int32_t* count) {
    return Table(s, key, table, count);
}

// No signed or 64-bit key of these cameras has a list.
qcam_code QCamDevice::QCam_GetParamSparseTableS32(const QCamSettings* s, uint32_t, int32_t*, int32_t*) {
    return ModelOf(s) != nullptr ? qerrNotSupported : qerrBadSettings;
}
qcam_code QCamDevice::QCam_GetParamSparseTable64(const QCamSettings* s, uint32_t, uint64_t*, int32_t*) {
    return ModelOf(s) != nullptr ? qerrNotSupported : qerrBadSettings;
}
qcam_code QCamDevice::QCam_IsSparseTableS32(const QCamSettings* s, uint32_t) {
    return ModelOf(s) != nullptr ? qerrNotSupported : qerrBadSettings;
}
qcam_code QCamDevice::QCam_IsSparseTable64(const QCamSettings* s, uint32_t) {
    return ModelOf(s) != nullptr ? qerrNotSupported : qerrBadSettings;
}

qcam_code QCamDevice::QCam_IsSparseTable(const QCamSettings* s, uint32_t key) {
    const QCamCameraModel* m = ModelOf(s);
    if (m == nullptr) return qerrBadSettings;
    const std::vector<uint32_t>* list = m->List(key, WordOf(*s, qprmReadoutPort));
    // A list with no entries does not count as a table.
    return list != nullptr && !list->empty() ? qerrSuccess : qerrNotSupported;
}

qcam_code QCamDevice::QCam_IsRangeTable(const QCamSettings* s, uint32_t key) {
    const QCamCameraModel* m = ModelOf(s);
    if (m == nullptr) return qerrBadSettings;
    return m->ranges.count(key) != 0 ? qerrSuccess : qerrNotSupported;
}
qcam_code QCamDevice::QCam_IsRangeTableS32(const QCamSettings* s, uint32_t key) {
    const QCamCameraModel* m = ModelOf(s);
    if (m == nullptr) return qerrBadSettings;
    return m->rangesS32.count(key) != 0 ? qerrSuccess : qerrNotSupported;
}
qcam_code QCamDevice::QCam_IsRangeTable64(const QCamSettings* s, uint32_t key) {
    const QCamCameraModel* m = ModelOf(s);
    if (m == nullptr) return qerrBadSettings;
    return m->ranges64.count(key) != 0 ? qerrSuccess : qerrNotSupported;
}

qcam_code QCamDevice::QCam_IsParamSupported(qcam_handle handle, uint32_t key) {
    Attached* c = Camera(handle);
    if (c == nullptr) return qerrInvalidHandle;
    // Applies the same three tests as QCam_GetParam, but takes the readout port from the settings
    // last sent and not from a caller's block.
    const bool known = c->model.List(key, WordOf(c->current, qprmReadoutPort)) != nullptr ||
                       c->model.ranges.count(key) != 0 || PlainKey(key);
    return known ? qerrSuccess : qerrNotSupported;
}
qcam_code QCamDevice::QCam_IsParamS32Supported(qcam_handle handle, uint32_t key) {
    Attached* c = Camera(handle);
    if (c == nullptr) return qerrInvalidHandle;
    return c->model.rangesS32.count(key) != 0 ? qerrSuccess : qerrNotSupported;
}
qcam_code QCamDevice::QCam_IsParam64Supported(qcam_handle handle, uint32_t key) {
    Attached* c = Camera(handle);
    if (c == nullptr) return qerrInvalidHandle;
    return c->model.ranges64.count(key) != 0 ? qerrSuccess : qerrNotSupported;
}

// ---------------------------------------------------------------- frames

qcam_code QCamDevice::QCam_SetStreaming(qcam_handle handle, uint32_t on) {
    if (Camera(handle) == nullptr) return qerrInvalidHandle;
    // The handle was checked above, so the stream gets the slot of an open camera and never -1.
    Stream().StreamingSet(Slot(handle), on != 0);
    return qerrSuccess;
}

qcam_code QCamDevice::QCam_Trigger(qcam_handle handle) {
    // Only the handle is checked; a trigger starts no exposure.
    return Camera(handle) != nullptr ? qerrSuccess : qerrInvalidHandle;
}

qcam_code QCamDevice::QCam_Abort(qcam_handle handle) {
    if (Camera(handle) == nullptr) return qerrInvalidHandle;
    Stream().Abort(Slot(handle));
    return qerrSuccess;
}

qcam_code QCamDevice::QCam_QueueFrame(qcam_handle handle, QCamFrame* frame, QCamAsyncCallback callback,
                                      uint32_t flags, void* userPointer, uint32_t userData) {
    Attached* c = Camera(handle);
    if (c == nullptr) return qerrInvalidHandle;
    // The frame is queued with the geometry of the settings last sent. It is not examined here;
    // the stream's answer goes back to the caller as it is.
    return Stream().Queue(Slot(handle), frame, callback, flags, userPointer, userData, c->geometry);
}

qcam_code QCamDevice::Grab(qcam_handle handle, QCamFrame* frame) {
    Attached* c = Camera(handle);
    if (c == nullptr) return qerrInvalidHandle;
    if (frame == nullptr || frame->buffer == nullptr) return qerrInvalidValue;
    // Tested before the clock moves, so a refused grab costs no simulated time and no frame
    // number.
    if (frame->bufferSize < c->geometry.Size()) return qerrBufferTooSmall;
    // Passes the exposure and the readout on the simulated clock before the image is filled, so
    // the grab seems to block for one frame.
    clock_.PassUntil(clock_.NowMicroseconds() + c->geometry.frameMicroseconds);
    // The counter goes up first, so the first frame grabbed after opening has number 1.
    QCamStream::Fill(frame, c->geometry, ++c->grabbed, false);
    frame->errorCode = qerrSuccess;
    return qerrSuccess;
}

qcam_code QCamDevice::QCam_GrabFrame(qcam_handle handle, QCamFrame* frame) {
    // Only this form of grab gives way to a running stream; the two immediate forms below go
    // straight to Grab.
    if (Stream().Streaming(Slot(handle))) return qerrBusy;
    return Grab(handle, frame);
}
qcam_code QCamDevice::QCam_GrabFrameNow(qcam_handle handle, QCamFrame* frame) { return Grab(handle, frame); }
qcam_code QCamDevice::QCam_GrabRawNow(qcam_handle handle, QCamFrame* frame) { return Grab(handle, frame); }

qcam_code QCamDevice::QCam_ProcessRaw(QCamFrame* raw, QCamFrame* frame) {
    if (raw == nullptr || frame == nullptr || raw->buffer == nullptr || frame->buffer == nullptr) return qerrInvalidValue;
    if (frame->bufferSize < raw->size) return qerrBufferTooSmall;
    // The pixels are copied unchanged, with no conversion. The two buffers must not overlap.
    std::memcpy(frame->buffer, raw->buffer, raw->size);
    // Copying the whole structure from raw would replace the destination's buffer pointer and
    // capacity, so both are saved first and put back afterwards.
    const void* buffer = frame->buffer;
    const uint32_t size = frame->bufferSize;
    *frame = *raw;
    frame->buffer = const_cast<void*>(buffer);
    frame->bufferSize = size;
    return qerrSuccess;
}

qcam_code QCamDevice::QCam_SetFrameBuffers(qcam_handle handle, QCamFrame* frames, uint32_t count) {
    if (Camera(handle) == nullptr) return qerrInvalidHandle;
    // The frames are neither stored nor used. A null pointer is accepted only with a count of 0.
    return frames != nullptr || count == 0 ? qerrSuccess : qerrInvalidValue;
}

qcam_code QCamDevice::QCam_AutoExpose(qcam_handle handle, QCamSettings* settings, uint16_t, uint16_t, uint16_t,
                                      uint16_t) {
    Attached* c = Camera(handle);
    if (c == nullptr) return qerrInvalidHandle;
    // Checks that the block belongs to this camera and leaves the exposure in it unchanged. The
    // rectangle is ignored.
    return ModelOf(settings) == &c->model ? qerrSuccess : qerrBadSettings;
}

// Only a colour sensor has a white balance.
qcam_code QCamDevice::QCam_WhiteBalance(qcam_handle handle, QCamSettings* settings, uint16_t, uint16_t, uint16_t,
                                        uint16_t) {
    Attached* c = Camera(handle);
    if (c == nullptr) return qerrInvalidHandle;
    if (ModelOf(settings) != &c->model) return qerrBadSettings;
    // Here too the block is left as it is; the sensor type alone decides the answer.
    return c->model.ccdType != 0 ? qerrSuccess : qerrNotSupported;
}

}  // namespace zyra::simulators::qimaging
