/*
 * Imitates the PVCAM camera library in memory, with a clock that moves only when Advance is
 * called. Setup calls turn regions or a script into layout_, a list of frames with byte offsets,
 * and work out how long one frame takes; start calls record the caller's buffer and the current
 * time. Advance then writes a computed pattern into that buffer for the frames that have come due,
 * and the status and frame calls report the counters it leaves. One acquisition is shared by all
 * cameras, and hcam_ names the camera that owns it. The library has to be initialised first, then
 * a camera opened, the sequence part initialised, an acquisition set up and at last started.
 */
#include "PvcamDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace zyra::simulators::pvcam {
namespace {

// Degrees per second, applied to warming as well as cooling.
constexpr double kCoolingPerSecond = 1.0;
// The target of a camera that has no setpoint parameter, in whole degrees, unlike the setpoint,
// which is in hundredths.
constexpr double kAmbient = 20.0;
// A script frame's own exposure.
constexpr double kScriptExposureSeconds = 0.01;

// Text that is too long is cut to capacity - 1 characters, and the result is terminated. A null
// target or a capacity of zero writes nothing, which lets callers pass optional buffers straight
// through.
void Copy(char* to, size_t capacity, const std::string& text) {
    if (to == nullptr || capacity == 0) return;
    std::snprintf(to, capacity, "%s", text.c_str());
}

// Both ends of a region are inclusive, and pixels that don't fill a whole bin are dropped: 0 to 9
// with a bin of 3 gives 10 / 3 = 3 columns. The bin must not be zero, so RegionsCheck or the
// script parser has to accept the region first.
uint32_t Columns(const PvcamRegion& r) { return (r.s2 - r.s1 + 1u) / r.sbin; }
uint32_t Rows(const PvcamRegion& r) { return (r.p2 - r.p1 + 1u) / r.pbin; }

}  // namespace

PvcamDevice::PvcamDevice() { Reset(); }

// Each camera holds its own copy of a catalogue model, so rebuilding the list also undoes every
// change made to parameters, chip names and temperatures.
void PvcamDevice::Reset() {
    cameras_.clear();
    for (const CameraModel& model : Catalogue()) cameras_.push_back(Camera{model});
    initialised_ = false;
    version_ = 0x0300;
    now_ = temperatureTime_ = 0;
    AcquisitionClear();
    sequenceInitialised_ = false;
    scriptInitialised_ = false;
    scriptSetUp_ = false;
    script_.clear();
}

// Forgets the acquisition but leaves script_ and the initialised flags alone, so a script that was
// set up can still be started afterwards. The buffer belongs to the caller and is only let go
// here, not freed.
void PvcamDevice::AcquisitionClear() {
    kind_ = Kind::None;
    // Handles start at 1, so -1 matches no camera.
    hcam_ = -1;
    setUp_ = running_ = failed_ = kinetics_ = false;
    layout_.clear();
    stream_ = nullptr;
    streamBytes_ = exposureBytes_ = 0;
    framesDone_ = slots_ = oldest_ = 0;
}

// Times are in microseconds. An earlier time than the last one is ignored, and frames appear in
// the buffer only during this call, so a test that never advances the clock sees no progress.
void PvcamDevice::Advance(int64_t now) {
    if (now < now_) return;
    const double seconds = static_cast<double>(now - temperatureTime_) * 1e-6;
    temperatureTime_ = now;
    for (Camera& camera : cameras_) {
        const Parameter* setpoint = Find(camera, PARAM_TEMP_SETPOINT);
        const double target = setpoint != nullptr ? setpoint->current / 100.0 : kAmbient;
        const double step = kCoolingPerSecond * seconds;
        // Landing on the target when it is within one step keeps the temperature from swinging
        // around it. From 20 with a setpoint of -1000, that is -10 degrees, a single advance of 40
        // s has a step of 40 and stops at -10.
        if (std::fabs(target - camera.temperature) <= step) {
            camera.temperature = target;
        } else {
            camera.temperature += camera.temperature < target ? step : -step;
        }
    }
    // Temperature has moved for every camera by now; only the frames depend on a running
    // acquisition. After a failure no more frames are written.
    now_ = now;
    if (!running_ || failed_) return;
    if (kind_ == Kind::Continuous) {
        ContinuousAdvance(now);
    } else {
        SequenceAdvance(now);
    }
}

// ---------------------------------------------------------------- control

bool PvcamDevice::CamerasSet(const std::string& names) {
    // Handles are positions in cameras_, so the list may change only while the library is not
    // initialised.
    if (initialised_) return false;
    // The new list is built aside, so an unknown name leaves the present cameras as they were.
    std::vector<Camera> chosen;
    std::stringstream list(names);
    std::string name;
    while (std::getline(list, name, ',')) {
        if (name.empty()) continue;
        auto found = std::find_if(Catalogue().begin(), Catalogue().end(),
                                  [&](const CameraModel& m) { return m.name == name; });
        if (found == Catalogue().end()) return false;
        chosen.push_back(Camera{*found});
    }
    // The same model twice is two cameras: the second gets its own name.
    for (size_t i = 0; i < chosen.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            // The suffix is the position in the list: three entries of a model A become A, A-1 and
            // A-2. pl_cam_open finds cameras by name, so equal names would leave the later ones
            // out of reach.
            if (chosen[j].model.name == chosen[i].model.name) chosen[i].model.name += "-" + std::to_string(i);
        }
    }
    cameras_ = std::move(chosen);
    return true;
}

bool PvcamDevice::ChipNameSet(int camera, const std::string& chip) {
    if (camera < 0 || camera >= static_cast<int>(cameras_.size())) return false;
    cameras_[camera].model.chip = chip;
    return true;
}

// Changes the model behind the library's back: neither the access mode nor the range is tested,
// and SpeedApply is not run.
bool PvcamDevice::ParameterSet(int camera, pvc_u32 id, pvc_i16 attribute, pvc_i32 value) {
    if (camera < 0 || camera >= static_cast<int>(cameras_.size())) return false;
    auto& parameters = cameras_[camera].model.parameters;
    // Availability is whether the entry exists in the map. Making an existing parameter available
    // again keeps its values, while a new one starts from a default Parameter.
    if (attribute == ATTR_AVAIL) {
        if (value == 0) {
            parameters.erase(id);
        } else if (parameters.find(id) == parameters.end()) {
            parameters[id] = Parameter{};
        }
        return true;
    }
    auto found = parameters.find(id);
    if (found == parameters.end()) return false;
    Parameter& p = found->second;
    switch (attribute) {
        case ATTR_CURRENT: p.current = value; return true;
        case ATTR_MIN: p.minimum = value; return true;
        case ATTR_MAX: p.maximum = value; return true;
        case ATTR_DEFAULT: p.defaultValue = value; return true;
        case ATTR_INCREMENT: p.increment = value; return true;
        case ATTR_ACCESS: p.access = value; return true;
        default: return false;
    }
}

// Turns a parameter into an enumerated one, creating it if needed. A count of zero removes the
// list, and pl_set_param then goes back to testing the minimum and maximum.
bool PvcamDevice::ParameterEnumerate(int camera, pvc_u32 id, const pvc_i32* values, int count) {
    if (camera < 0 || camera >= static_cast<int>(cameras_.size()) || count < 0 || (count > 0 && !values)) return false;
    Parameter& p = cameras_[camera].model.parameters[id];
    p.names.clear();
    for (int i = 0; i < count; ++i) p.names.emplace_back(values[i], "Value " + std::to_string(values[i]));
    // The range is taken from the first and last values, so the caller should pass them in
    // ascending order. The current value is not touched.
    if (count > 0) {
        p.minimum = values[0];
        p.maximum = values[count - 1];
    }
    return true;
}

// Works only during an acquisition. running_ stays true, so status calls report a failure and new
// setups are refused as active until the acquisition is aborted or otherwise cleared.
bool PvcamDevice::ReadoutFault() {
    if (!running_) return false;
    failed_ = true;
    return true;
}

// ---------------------------------------------------------------- helpers

PvcamDevice::Camera* PvcamDevice::CameraOf(pvc_i16 hcam) {
    if (!initialised_ || hcam < 1 || hcam > static_cast<int>(cameras_.size())) return nullptr;
    Camera& camera = cameras_[hcam - 1];
    return camera.open ? &camera : nullptr;
}

Parameter* PvcamDevice::Find(Camera& camera, pvc_u32 id) {
    auto found = camera.model.parameters.find(id);
    return found == camera.model.parameters.end() ? nullptr : &found->second;
}

// A missing parameter reads as 0, so a caller for whom 0 is a real value must also ask Find.
pvc_i32 PvcamDevice::Current(Camera& camera, pvc_u32 id) {
    const Parameter* p = Find(camera, id);
    return p != nullptr ? p->current : 0;
}

// The speed entry's depth, pixel time and gains become the parameters' values.
void PvcamDevice::SpeedApply(Camera& camera) {
    const Port& port = camera.model.ports[camera.port];
    const SpeedEntry& speed = port.speeds[camera.speed];
    auto& p = camera.model.parameters;
    p[PARAM_READOUT_PORT].current = port.value;
    p[PARAM_SPDTAB_INDEX].current = camera.speed;
    // The number of speeds differs between ports, so the highest index is renewed here;
    // pl_set_param relies on it to keep camera.speed within port.speeds.
    p[PARAM_SPDTAB_INDEX].maximum = static_cast<pvc_i32>(port.speeds.size()) - 1;
    p[PARAM_BIT_DEPTH].current = speed.bitDepth;
    p[PARAM_PIX_TIME].current = speed.pixelTimeNs;
    Parameter& gain = p[PARAM_GAIN_INDEX];
    gain.maximum = speed.gainMaximum;
    // A gain that the new speed lacks is pulled into range: 3 becomes 2 when the speed's maximum
    // is 2.
    gain.current = std::clamp(gain.current, gain.minimum, gain.maximum);
}

pvc_i16 PvcamDevice::RegionsCheck(Camera& camera, pvc_u16 count, const PvcamRegion* regions) const {
    if (count == 0 || regions == nullptr) return PVC_ERROR_BAD_REGION;
    const auto& p = camera.model.parameters;
    const pvc_i32 width = p.at(PARAM_SER_SIZE).current, height = p.at(PARAM_PAR_SIZE).current;
    for (pvc_u16 i = 0; i < count; ++i) {
        const PvcamRegion& r = regions[i];
        // The order matters: reversed edges and zero bins are rejected before Columns and Rows
        // subtract and divide. A bin larger than the region gives zero columns or rows and is
        // refused too.
        if (r.s1 > r.s2 || r.p1 > r.p2 || r.s2 >= width || r.p2 >= height || r.sbin == 0 || r.pbin == 0 ||
            Columns(r) == 0 || Rows(r) == 0) {
            return PVC_ERROR_BAD_REGION;
        }
    }
    return PVC_ERROR_NONE;
}

// Exposure counts are milliseconds unless the selected entry of PARAM_EXP_RES says microseconds,
// so 250 is 0.25 s or 0.00025 s.
double PvcamDevice::ExposureSeconds(Camera& camera, pvc_u32 exposure) {
    pvc_i32 resolution = EXP_RES_ONE_MILLISEC;
    const Parameter* res = Find(camera, PARAM_EXP_RES);
    const Parameter* index = Find(camera, PARAM_EXP_RES_INDEX);
    if (res != nullptr && !res->names.empty()) {
        const size_t i = index != nullptr ? static_cast<size_t>(std::max(0, index->current)) : 0;
        // An index past the end of the list uses the last entry, and a negative one has already
        // been raised to 0.
        resolution = res->names[std::min(i, res->names.size() - 1)].first;
    }
    return exposure * (resolution == EXP_RES_ONE_MICROSEC ? 1e-6 : 1e-3);
}

// Pixel time is in nanoseconds: 1000000 pixels at 100 ns take 0.1 s. Without a pixel time
// parameter the readout takes no time.
double PvcamDevice::ReadoutSeconds(Camera& camera, uint32_t pixels) {
    return pixels * Current(camera, PARAM_PIX_TIME) * 1e-9;
}

// Each pixel depends on the frame number and its sensor position, so a reader can check where data
// came from. Frame 1 at x = 10, y = 2 holds 7 + 10 + 6 = 23. Binned pixels take the coordinates of
// their first sensor pixel; values are not summed.
void PvcamDevice::FrameWrite(uint16_t* at, const PvcamRegion& r, uint32_t n, uint32_t rowOffset) {
    const uint32_t columns = Columns(r), rows = Rows(r);
    for (uint32_t j = 0; j < rows; ++j) {
        const uint32_t y = r.p1 + j * r.pbin - rowOffset;
        for (uint32_t i = 0; i < columns; ++i) {
            const uint32_t x = r.s1 + i * r.sbin;
            // The modulus keeps values in 0 to 4095 whatever the camera's bit depth.
            at[j * columns + i] = static_cast<uint16_t>((7 * n + x + 3 * y) % 4096);
        }
    }
}

// Serves sequences and scripts. It derives the number of finished frames from the time since the
// start and writes just those that are new since the last call, so large and small time steps end
// in the same buffer.
void PvcamDevice::SequenceAdvance(int64_t now) {
    const double elapsed = static_cast<double>(now - startTime_) * 1e-6;
    // A script's layout holds one entry per frame, while a sequence's layout describes the regions
    // of a single exposure that is repeated.
    const uint32_t total = kind_ == Kind::Script ? static_cast<uint32_t>(layout_.size()) : exposures_;
    // With frames of 1 s, 2.5 s elapsed and a total of 5, two are done. Capping at the total
    // before the cast keeps a long time step in range; a frame time of zero finishes everything at
    // once.
    uint32_t done = frameSeconds_ > 0 ? static_cast<uint32_t>(std::min<double>(total, elapsed / frameSeconds_))
                                      : total;
    for (uint32_t e = framesDone_; e < done; ++e) {
        if (kind_ == Kind::Script) {
            const Frame& f = layout_[e];
            uint16_t* at = reinterpret_cast<uint16_t*>(stream_ + f.offset);
            FrameWrite(at, f.region, e + 1, 0);
            // The first pixel is overwritten with the frame number, counted from 1, which
            // identifies the frame without decoding the pattern.
            at[0] = static_cast<uint16_t>((e + 1) % 65536);
            continue;
        }
        uint8_t* base = stream_ + static_cast<size_t>(e) * exposureBytes_;
        for (size_t k = 0; k < layout_.size(); ++k) {
            const Frame& f = layout_[k];
            uint16_t* at = reinterpret_cast<uint16_t*>(base + f.offset);
            // A kinetics window is a frame of its own; its rows count from the window's top.
            const uint32_t n = kinetics_ ? static_cast<uint32_t>(k) + 1 : e + 1;
            FrameWrite(at, f.region, n, kinetics_ ? f.region.p1 : 0);
            // In an ordinary exposure only the first region carries the number; in kinetics each
            // window does.
            if (kinetics_ || k == 0) at[0] = static_cast<uint16_t>(n % 65536);
        }
    }
    framesDone_ = done;
    if (done == total) running_ = false;
}

// Frames are numbered from 1 and frame j lands in slot (j - 1) % slots_. framesDone_ is the number
// of the last frame written and oldest_ the number of frames the caller is done with, so the next
// unread frame is oldest_ + 1.
void PvcamDevice::ContinuousAdvance(int64_t now) {
    const double elapsed = static_cast<double>(now - startTime_) * 1e-6;
    // With a frame time of zero each call yields one frame, as an endless run has no total to jump
    // to.
    const uint64_t done = frameSeconds_ > 0 ? static_cast<uint64_t>(elapsed / frameSeconds_) : framesDone_ + 1;
    // Keeps the number within the 32 bits of framesDone_.
    const uint64_t limit = std::min<uint64_t>(done, UINT32_MAX - 1);
    if (limit <= framesDone_) return;
    uint64_t first = framesDone_ + 1;
    if (bufferMode_ == CIRC_NO_OVERWRITE) {
        // A frame may not overwrite one the caller has not unlocked.
        const uint64_t room = oldest_ + slots_;
        // With 4 slots and 1 frame unlocked there is room up to frame 5. If frame 7 is due the run
        // fails, yet frames up to 5 are still written below and can be read.
        if (limit > room) {
            failed_ = true;
            running_ = false;
        }
    } else if (limit > slots_) {
        // Only the last lap of the buffer holds anything.
        first = std::max<uint64_t>(first, limit - slots_ + 1);
    }
    const uint64_t last = bufferMode_ == CIRC_NO_OVERWRITE ? std::min<uint64_t>(limit, oldest_ + slots_) : limit;
    for (uint64_t j = first; j <= last; ++j) {
        uint16_t* at = reinterpret_cast<uint16_t*>(stream_ + ((j - 1) % slots_) * exposureBytes_);
        for (const Frame& f : layout_) {
            FrameWrite(reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(at) + f.offset), f.region,
                       static_cast<uint32_t>(j), 0);
        }
        at[0] = static_cast<uint16_t>(j % 65536);
    }
    framesDone_ = static_cast<uint32_t>(last);
    // Frames that were overwritten unread count as gone: after frame 10 in 4 slots, oldest_ is at
    // least 6 and the next to read is frame 7.
    if (bufferMode_ == CIRC_OVERWRITE && framesDone_ > slots_) oldest_ = std::max(oldest_, framesDone_ - slots_);
}

// ---------------------------------------------------------------- PVCAM

pvc_i16 PvcamDevice::pl_pvcam_init() {
    if (initialised_) return PVC_ERROR_ALREADY_INITIALISED;
    initialised_ = true;
    return PVC_ERROR_NONE;
}

// Closes every camera and drops any running acquisition. Parameter values stay as they were set,
// since only Reset restores the catalogue.
pvc_i16 PvcamDevice::pl_pvcam_uninit() {
    if (!initialised_) return PVC_ERROR_NOT_INITIALISED;
    for (Camera& camera : cameras_) camera.open = false;
    AcquisitionClear();
    sequenceInitialised_ = scriptInitialised_ = scriptSetUp_ = false;
    initialised_ = false;
    return PVC_ERROR_NONE;
}

pvc_i16 PvcamDevice::pl_pvcam_get_ver(pvc_u16* version) {
    if (version == nullptr) return PVC_ERROR_NULL_POINTER;
    *version = version_;
    return PVC_ERROR_NONE;
}

pvc_i16 PvcamDevice::pl_cam_get_diags(pvc_i16 hcam) { return CameraOf(hcam) ? PVC_ERROR_NONE : PVC_ERROR_BAD_HANDLE; }

// Opening returns the camera to its first port and speed; other parameters keep what an earlier
// session left, apart from those SpeedApply derives. A camera that is already open is busy, so one
// camera has one handle.
pvc_i16 PvcamDevice::pl_cam_open(const char* name, pvc_i16* hcam, pvc_i16) {
    if (!initialised_) return PVC_ERROR_NOT_INITIALISED;
    if (name == nullptr || hcam == nullptr) return PVC_ERROR_NULL_POINTER;
    for (size_t i = 0; i < cameras_.size(); ++i) {
        Camera& camera = cameras_[i];
        if (camera.model.name != name) continue;
        if (camera.open) return PVC_ERROR_CAMERA_BUSY;
        camera.open = true;
        camera.port = 0;
        camera.speed = 0;
        SpeedApply(camera);
        *hcam = static_cast<pvc_i16>(i + 1);
        return PVC_ERROR_NONE;
    }
    return PVC_ERROR_CAMERA_UNKNOWN;
}

pvc_i16 PvcamDevice::pl_cam_close(pvc_i16 hcam) {
    Camera* camera = CameraOf(hcam);
    if (camera == nullptr) return PVC_ERROR_BAD_HANDLE;
    // The acquisition is shared, so it is dropped only if this camera owns it.
    if (hcam_ == hcam) AcquisitionClear();
    camera->open = false;
    return PVC_ERROR_NONE;
}

pvc_i16 PvcamDevice::pl_exp_init_seq() {
    if (!initialised_) return PVC_ERROR_NOT_INITIALISED;
    sequenceInitialised_ = true;
    return PVC_ERROR_NONE;
}

// Also ends a running acquisition of any kind, including continuous ones, since they all need this
// part initialised.
pvc_i16 PvcamDevice::pl_exp_uninit_seq() {
    if (!sequenceInitialised_) return PVC_ERROR_SEQUENCE_NOT_INITIALISED;
    AcquisitionClear();
    sequenceInitialised_ = false;
    return PVC_ERROR_NONE;
}

// Fills layout_ with one exposure's frames and reports the bytes the caller must provide for all
// exposures, at two bytes a pixel. Two regions of 100 pixels and 3 exposures need 400 * 3 = 1200
// bytes.
pvc_i16 PvcamDevice::pl_exp_setup_seq(pvc_i16 hcam, pvc_u16 exposures, pvc_u16 regionCount,
                                      const PvcamRegion* regions, pvc_i16, pvc_u32 exposure,
                                      pvc_u32* streamBytes) {
    Camera* camera = CameraOf(hcam);
    if (camera == nullptr) return PVC_ERROR_BAD_HANDLE;
    if (!sequenceInitialised_) return PVC_ERROR_SEQUENCE_NOT_INITIALISED;
    if (running_) return PVC_ERROR_ACQUISITION_ACTIVE;
    if (streamBytes == nullptr) return PVC_ERROR_NULL_POINTER;
    if (exposures == 0) return PVC_ERROR_OUT_OF_RANGE;
    if (const pvc_i16 bad = RegionsCheck(*camera, regionCount, regions)) return bad;
    // From here on the earlier setup is gone. setUp_ is set only at the end, so a kinetics error
    // below leaves nothing that could be started.
    AcquisitionClear();
    // The Find test is needed because Current gives 0 for a missing parameter, which must not be
    // taken for a mode.
    const bool kinetics = Current(*camera, PARAM_PMODE) == PMODE_KINETICS && Find(*camera, PARAM_PMODE) != nullptr;
    exposureSeconds_ = ExposureSeconds(*camera, exposure);
    uint32_t offset = 0, pixels = 0;
    if (kinetics) {
        // One exposure of one region, read as windows of the kinetics size.
        if (exposures != 1 || regionCount != 1) return PVC_ERROR_BAD_REGION;
        const PvcamRegion& r = regions[0];
        const uint32_t window = static_cast<uint32_t>(std::max(1, Current(*camera, PARAM_KIN_WIN_SIZE)));
        // A window must hold whole bins and fit in the region. Rows after the last full window are
        // left out: 100 rows with a window of 30 give 3 windows and 10 unused rows.
        if (window % r.pbin != 0 || window > r.p2 - r.p1 + 1u) return PVC_ERROR_BAD_REGION;
        const uint32_t windows = (r.p2 - r.p1 + 1u) / window;
        for (uint32_t k = 0; k < windows; ++k) {
            PvcamRegion w = r;
            w.p1 = static_cast<pvc_u16>(r.p1 + k * window);
            w.p2 = static_cast<pvc_u16>(w.p1 + window - 1);
            const uint32_t bytes = Columns(w) * Rows(w) * 2;
            layout_.push_back(Frame{w, offset, Columns(w), Rows(w)});
            offset += bytes;
            pixels += Columns(w) * Rows(w);
        }
        kineticsWindow_ = window;
        // Each window is exposed in turn, then all are read.
        frameSeconds_ = exposureSeconds_ * windows + ReadoutSeconds(*camera, pixels);
    } else {
        for (pvc_u16 i = 0; i < regionCount; ++i) {
            const PvcamRegion& r = regions[i];
            layout_.push_back(Frame{r, offset, Columns(r), Rows(r)});
            offset += Columns(r) * Rows(r) * 2;
            pixels += Columns(r) * Rows(r);
        }
        frameSeconds_ = exposureSeconds_ + ReadoutSeconds(*camera, pixels);
    }
    kinetics_ = kinetics;
    exposures_ = exposures;
    exposureBytes_ = offset;
    kind_ = Kind::Sequence;
    hcam_ = hcam;
    setUp_ = true;
    *streamBytes = offset * exposures;
    return PVC_ERROR_NONE;
}

// Describes one frame of the circular buffer and reports its size; the number of slots is unknown
// until pl_exp_start_cont is given the buffer. Cameras without PARAM_CIRC_BUFFER cannot run this
// way.
pvc_i16 PvcamDevice::pl_exp_setup_cont(pvc_i16 hcam, pvc_u16 regionCount, const PvcamRegion* regions, pvc_i16,
                                       pvc_u32 exposure, pvc_u32* frameBytes, pvc_i16 bufferMode) {
    Camera* camera = CameraOf(hcam);
    if (camera == nullptr) return PVC_ERROR_BAD_HANDLE;
    if (!sequenceInitialised_) return PVC_ERROR_SEQUENCE_NOT_INITIALISED;
    if (running_) return PVC_ERROR_ACQUISITION_ACTIVE;
    if (frameBytes == nullptr) return PVC_ERROR_NULL_POINTER;
    if (Find(*camera, PARAM_CIRC_BUFFER) == nullptr) return PVC_ERROR_PARAMETER_UNAVAILABLE;
    if (bufferMode != CIRC_OVERWRITE && bufferMode != CIRC_NO_OVERWRITE) return PVC_ERROR_OUT_OF_RANGE;
    if (const pvc_i16 bad = RegionsCheck(*camera, regionCount, regions)) return bad;
    AcquisitionClear();
    uint32_t offset = 0, pixels = 0;
    for (pvc_u16 i = 0; i < regionCount; ++i) {
        const PvcamRegion& r = regions[i];
        layout_.push_back(Frame{r, offset, Columns(r), Rows(r)});
        offset += Columns(r) * Rows(r) * 2;
        pixels += Columns(r) * Rows(r);
    }
    exposureSeconds_ = ExposureSeconds(*camera, exposure);
    frameSeconds_ = exposureSeconds_ + ReadoutSeconds(*camera, pixels);
    exposureBytes_ = offset;
    bufferMode_ = bufferMode;
    kind_ = Kind::Continuous;
    hcam_ = hcam;
    setUp_ = true;
    *frameBytes = offset;
    return PVC_ERROR_NONE;
}

// The buffer's size is not passed, so it must hold at least the bytes reported by setup and stay
// valid while frames are written. The setup survives completion, so the same sequence can be
// started again.
pvc_i16 PvcamDevice::pl_exp_start_seq(pvc_i16 hcam, void* stream) {
    if (CameraOf(hcam) == nullptr) return PVC_ERROR_BAD_HANDLE;
    if (stream == nullptr) return PVC_ERROR_NULL_POINTER;
    if (running_) return PVC_ERROR_ACQUISITION_ACTIVE;
    if (scriptSetUp_ && kind_ != Kind::Sequence) {
        // The script set up last runs.
        kind_ = Kind::Script;
        // Working on a copy lets a new script be set up while this one runs.
        layout_ = script_;
        hcam_ = hcam;
        setUp_ = true;
        frameSeconds_ = 0;
        for (const Frame& f : layout_) {
            // Script frames differ in size but share one duration, that of the largest.
            frameSeconds_ = std::max(frameSeconds_, kScriptExposureSeconds +
                                                         ReadoutSeconds(*CameraOf(hcam), f.width * f.height));
        }
    }
    if (!setUp_ || hcam != hcam_ || kind_ == Kind::Continuous) return PVC_ERROR_NOT_SET_UP;
    stream_ = static_cast<uint8_t*>(stream);
    // Time counts from the last Advance, so the first frame is due one full frame time later.
    startTime_ = now_;
    framesDone_ = 0;
    failed_ = false;
    running_ = true;
    return PVC_ERROR_NONE;
}

pvc_i16 PvcamDevice::pl_exp_start_cont(pvc_i16 hcam, void* stream, pvc_u32 bytes) {
    if (CameraOf(hcam) == nullptr) return PVC_ERROR_BAD_HANDLE;
    if (stream == nullptr) return PVC_ERROR_NULL_POINTER;
    if (running_) return PVC_ERROR_ACQUISITION_ACTIVE;
    if (!setUp_ || hcam != hcam_ || kind_ != Kind::Continuous) return PVC_ERROR_NOT_SET_UP;
    // At least one whole frame must fit, and a zero frame size would divide by zero below.
    if (exposureBytes_ == 0 || bytes < exposureBytes_) return PVC_ERROR_BUFFER_SMALL;
    stream_ = static_cast<uint8_t*>(stream);
    streamBytes_ = bytes;
    // Rounds down: 1000 bytes with frames of 300 give 3 slots, and the last 100 bytes stay unused.
    slots_ = bytes / exposureBytes_;
    startTime_ = now_;
    framesDone_ = oldest_ = 0;
    failed_ = false;
    running_ = true;
    return PVC_ERROR_NONE;
}

pvc_i16 PvcamDevice::pl_exp_check_status(pvc_i16 hcam, pvc_i16* status, pvc_u32* bytes) {
    if (CameraOf(hcam) == nullptr) return PVC_ERROR_BAD_HANDLE;
    if (status == nullptr || bytes == nullptr) return PVC_ERROR_NULL_POINTER;
    if (!setUp_ || hcam != hcam_ || kind_ == Kind::Continuous) {
        *status = READOUT_NOT_ACTIVE;
        *bytes = 0;
        return PVC_ERROR_NONE;
    }
    // A failure is reported ahead of everything else, even if all frames were written. stream_ is
    // null between setup and start, which keeps that state from reading as complete.
    const uint32_t total = kind_ == Kind::Script ? static_cast<uint32_t>(layout_.size()) : exposures_;
    if (failed_) {
        *status = READOUT_FAILED;
    } else if (framesDone_ == total && stream_ != nullptr) {
        *status = READOUT_COMPLETE;
    } else if (running_) {
        *status = framesDone_ > 0 ? READOUT_IN_PROGRESS : EXPOSURE_IN_PROGRESS;
    } else {
        *status = READOUT_NOT_ACTIVE;
    }
    *bytes = kind_ == Kind::Script ? (framesDone_ > 0 ? layout_[framesDone_ - 1].offset +
                                                            layout_[framesDone_ - 1].width *
                                                                layout_[framesDone_ - 1].height * 2
                                                      : 0)
                                   : framesDone_ * exposureBytes_;
    return PVC_ERROR_NONE;
}

// Complete means that an unread frame is waiting, also after a stop. The bytes are the position
// within the present lap and the buffers are all frames since the start: 5 frames in 4 slots give
// one frame's bytes and 5 buffers.
pvc_i16 PvcamDevice::pl_exp_check_cont_status(pvc_i16 hcam, pvc_i16* status, pvc_u32* bytes, pvc_u32* buffers) {
    if (CameraOf(hcam) == nullptr) return PVC_ERROR_BAD_HANDLE;
    if (status == nullptr || bytes == nullptr || buffers == nullptr) return PVC_ERROR_NULL_POINTER;
    if (kind_ != Kind::Continuous || hcam != hcam_) {
        *status = READOUT_NOT_ACTIVE;
        *bytes = *buffers = 0;
        return PVC_ERROR_NONE;
    }
    if (failed_) {
        *status = READOUT_FAILED;
    } else if (framesDone_ > oldest_) {
        *status = READOUT_COMPLETE;
    } else {
        *status = running_ ? EXPOSURE_IN_PROGRESS : READOUT_NOT_ACTIVE;
    }
    *bytes = slots_ > 0 ? (framesDone_ % slots_) * exposureBytes_ : 0;
    *buffers = framesDone_;
    return PVC_ERROR_NONE;
}

// Leaves the frame locked, so repeated calls return the same one until pl_exp_unlock_oldest_frame
// moves on. The pointer leads into the caller's own buffer.
pvc_i16 PvcamDevice::pl_exp_get_oldest_frame(pvc_i16 hcam, void** frame) {
    if (CameraOf(hcam) == nullptr) return PVC_ERROR_BAD_HANDLE;
    if (frame == nullptr) return PVC_ERROR_NULL_POINTER;
    if (kind_ != Kind::Continuous || hcam != hcam_ || stream_ == nullptr) return PVC_ERROR_NOT_SET_UP;
    if (framesDone_ <= oldest_) return PVC_ERROR_NO_FRAME;
    *frame = stream_ + static_cast<size_t>(oldest_ % slots_) * exposureBytes_;
    return PVC_ERROR_NONE;
}

pvc_i16 PvcamDevice::pl_exp_get_latest_frame(pvc_i16 hcam, void** frame) {
    if (CameraOf(hcam) == nullptr) return PVC_ERROR_BAD_HANDLE;
    if (frame == nullptr) return PVC_ERROR_NULL_POINTER;
    if (kind_ != Kind::Continuous || hcam != hcam_ || stream_ == nullptr) return PVC_ERROR_NOT_SET_UP;
    if (framesDone_ == 0) return PVC_ERROR_NO_FRAME;
    *frame = stream_ + static_cast<size_t>((framesDone_ - 1) % slots_) * exposureBytes_;
    // What was latest counts as seen.
    oldest_ = framesDone_;
    return PVC_ERROR_NONE;
}

pvc_i16 PvcamDevice::pl_exp_unlock_oldest_frame(pvc_i16 hcam) {
    if (CameraOf(hcam) == nullptr) return PVC_ERROR_BAD_HANDLE;
    if (kind_ != Kind::Continuous || hcam != hcam_) return PVC_ERROR_NOT_SET_UP;
    if (framesDone_ <= oldest_) return PVC_ERROR_NO_FRAME;
    // In CIRC_NO_OVERWRITE mode this gives the slot back to ContinuousAdvance, and a caller that
    // falls a whole buffer behind makes the run fail.
    ++oldest_;
    return PVC_ERROR_NONE;
}

// The counters and the buffer are kept, so frames already written can still be fetched and
// unlocked.
pvc_i16 PvcamDevice::pl_exp_stop_cont(pvc_i16 hcam, pvc_i16) {
    if (CameraOf(hcam) == nullptr) return PVC_ERROR_BAD_HANDLE;
    if (kind_ == Kind::Continuous && hcam == hcam_) running_ = false;
    return PVC_ERROR_NONE;
}

pvc_i16 PvcamDevice::pl_exp_finish_seq(pvc_i16 hcam, void*, pvc_i16) {
    if (CameraOf(hcam) == nullptr) return PVC_ERROR_BAD_HANDLE;
    return PVC_ERROR_NONE;
}

// The state is only tested for its range. Aborting through a camera that does not own the
// acquisition succeeds without stopping it.
pvc_i16 PvcamDevice::pl_exp_abort(pvc_i16 hcam, pvc_i16 state) {
    if (CameraOf(hcam) == nullptr) return PVC_ERROR_BAD_HANDLE;
    if (state < CCS_NO_CHANGE || state > CCS_CLEAR_OPEN_SHTR) return PVC_ERROR_OUT_OF_RANGE;
    if (hcam == hcam_) running_ = false;
    return PVC_ERROR_NONE;
}

// Tests run from availability and access to activity and value before anything changes, so a
// refused call leaves the camera as it was. The value must point to a full pvc_i32 whatever the
// parameter.
pvc_i16 PvcamDevice::pl_set_param(pvc_i16 hcam, pvc_u32 id, void* value) {
    Camera* camera = CameraOf(hcam);
    if (camera == nullptr) return PVC_ERROR_BAD_HANDLE;
    if (value == nullptr) return PVC_ERROR_NULL_POINTER;
    Parameter* p = Find(*camera, id);
    if (p == nullptr) return PVC_ERROR_PARAMETER_UNAVAILABLE;
    if (!Settable(*p)) return PVC_ERROR_READ_ONLY;
    pvc_i32 v;
    std::memcpy(&v, value, sizeof v);
    if (running_ && hcam == hcam_ &&
        (id == PARAM_READOUT_PORT || id == PARAM_SPDTAB_INDEX || id == PARAM_PMODE || id == PARAM_EXP_RES_INDEX)) {
        return PVC_ERROR_ACQUISITION_ACTIVE;
    }
    // An enumerated parameter accepts just its listed values, even where others lie between its
    // minimum and maximum.
    if (!p->names.empty()) {
        if (std::none_of(p->names.begin(), p->names.end(), [v](const auto& n) { return n.first == v; })) {
            return PVC_ERROR_OUT_OF_RANGE;
        }
    } else if (v < p->minimum || v > p->maximum) {
        return PVC_ERROR_OUT_OF_RANGE;
    }
    // The sensor size can be changed only while the custom chip is switched on.
    if ((id == PARAM_SER_SIZE || id == PARAM_PAR_SIZE) && Current(*camera, PARAM_CUSTOM_CHIP) == 0) {
        return PVC_ERROR_READ_ONLY;
    }
    if (id == PARAM_READOUT_PORT) {
        // The caller passes the port's value, but camera->port is its index, so it is looked up.
        // The speed goes back to 0 because the old index may not exist on the new port.
        for (size_t i = 0; i < camera->model.ports.size(); ++i) {
            if (camera->model.ports[i].value == v) camera->port = static_cast<pvc_i32>(i);
        }
        camera->speed = 0;
        SpeedApply(*camera);
        return PVC_ERROR_NONE;
    }
    if (id == PARAM_SPDTAB_INDEX) {
        camera->speed = v;
        SpeedApply(*camera);
        return PVC_ERROR_NONE;
    }
    // Switching the custom chip off restores the sensor size, as it could no longer be corrected
    // afterwards.
    if (id == PARAM_CUSTOM_CHIP && v == 0) {
        Parameter& width = camera->model.parameters[PARAM_SER_SIZE];
        Parameter& height = camera->model.parameters[PARAM_PAR_SIZE];
        width.current = width.defaultValue;
        height.current = height.defaultValue;
    }
    p->current = v;
    return PVC_ERROR_NONE;
}

pvc_i16 PvcamDevice::pl_get_param(pvc_i16 hcam, pvc_u32 id, pvc_i16 attribute, void* value) {
    Camera* camera = CameraOf(hcam);
    if (camera == nullptr) return PVC_ERROR_BAD_HANDLE;
    if (value == nullptr) return PVC_ERROR_NULL_POINTER;
    Parameter* p = Find(*camera, id);
    pvc_i32 v = 0;
    // Availability is the one attribute that can be asked of a missing parameter; it yields 0 and
    // no error.
    if (attribute == ATTR_AVAIL) {
        v = p != nullptr ? 1 : 0;
    } else if (p == nullptr) {
        return PVC_ERROR_PARAMETER_UNAVAILABLE;
    } else {
        switch (attribute) {
            case ATTR_CURRENT:
                // The temperature comes from the simulation and not from the parameter, in
                // hundredths of a degree: -10.5 is returned as -1050.
                v = id == PARAM_TEMP ? static_cast<pvc_i32>(std::lround(camera->temperature * 100)) : p->current;
                break;
            case ATTR_COUNT:
                // A plain range counts its steps with both ends: 0 to 10 by 2 gives 6. An
                // increment of 0 is taken as 1 to avoid dividing by zero.
                v = !p->names.empty() ? static_cast<pvc_i32>(p->names.size())
                                      : (p->maximum - p->minimum) / std::max(1, p->increment) + 1;
                break;
            case ATTR_MIN: v = p->minimum; break;
            case ATTR_MAX: v = p->maximum; break;
            case ATTR_DEFAULT: v = p->defaultValue; break;
            case ATTR_INCREMENT: v = p->increment; break;
            case ATTR_ACCESS: v = p->access; break;
            default: return PVC_ERROR_ATTRIBUTE_UNKNOWN;
        }
    }
    std::memcpy(value, &v, sizeof v);
    return PVC_ERROR_NONE;
}

pvc_i16 PvcamDevice::pl_get_enum_param(pvc_i16 hcam, pvc_u32 id, pvc_u32 index, pvc_i32* value, char* text,
                                       pvc_u32 length) {
    Camera* camera = CameraOf(hcam);
    if (camera == nullptr) return PVC_ERROR_BAD_HANDLE;
    if (value == nullptr || text == nullptr) return PVC_ERROR_NULL_POINTER;
    Parameter* p = Find(*camera, id);
    if (p == nullptr) return PVC_ERROR_PARAMETER_UNAVAILABLE;
    if (index >= p->names.size()) return PVC_ERROR_OUT_OF_RANGE;
    *value = p->names[index].first;
    Copy(text, length, p->names[index].second);
    return PVC_ERROR_NONE;
}

// The length includes the terminator, so a buffer of this size takes the text from
// pl_get_enum_param uncut.
pvc_i16 PvcamDevice::pl_enum_str_length(pvc_i16 hcam, pvc_u32 id, pvc_u32 index, pvc_u32* length) {
    Camera* camera = CameraOf(hcam);
    if (camera == nullptr) return PVC_ERROR_BAD_HANDLE;
    if (length == nullptr) return PVC_ERROR_NULL_POINTER;
    Parameter* p = Find(*camera, id);
    if (p == nullptr) return PVC_ERROR_PARAMETER_UNAVAILABLE;
    if (index >= p->names.size()) return PVC_ERROR_OUT_OF_RANGE;
    *length = static_cast<pvc_u32>(p->names[index].second.size() + 1);
    return PVC_ERROR_NONE;
}

// Camera numbers count from 0, unlike handles, and a name can be read before the camera is opened.
pvc_i16 PvcamDevice::pl_cam_get_name(pvc_i16 number, char* name) {
    if (!initialised_) return PVC_ERROR_NOT_INITIALISED;
    if (name == nullptr) return PVC_ERROR_NULL_POINTER;
    if (number < 0 || number >= static_cast<int>(cameras_.size())) return PVC_ERROR_BAD_CAMERA_NUMBER;
    Copy(name, PVC_CAMERA_NAME_LENGTH, cameras_[number].model.name);
    return PVC_ERROR_NONE;
}

pvc_i16 PvcamDevice::pl_ccd_get_chip_name(pvc_i16 hcam, char* name) {
    Camera* camera = CameraOf(hcam);
    if (camera == nullptr) return PVC_ERROR_BAD_HANDLE;
    if (name == nullptr) return PVC_ERROR_NULL_POINTER;
    Copy(name, PVC_CHIP_NAME_LENGTH, camera->model.chip);
    return PVC_ERROR_NONE;
}

pvc_i16 PvcamDevice::pl_cam_get_total(pvc_i16* total) {
    if (!initialised_) return PVC_ERROR_NOT_INITIALISED;
    if (total == nullptr) return PVC_ERROR_NULL_POINTER;
    *total = static_cast<pvc_i16>(cameras_.size());
    return PVC_ERROR_NONE;
}

// ---------------------------------------------------------------- scripts

pvc_i16 PvcamDevice::pl_exp_init_script() {
    if (!initialised_) return PVC_ERROR_NOT_INITIALISED;
    scriptInitialised_ = true;
    return PVC_ERROR_NONE;
}

// A sequence or continuous acquisition is left alone; only a script that was started is cleared.
pvc_i16 PvcamDevice::pl_exp_uninit_script() {
    if (!scriptInitialised_) return PVC_ERROR_NOT_SET_UP;
    scriptInitialised_ = scriptSetUp_ = false;
    script_.clear();
    if (kind_ == Kind::Script) AcquisitionClear();
    return PVC_ERROR_NONE;
}

// Parses frames separated by semicolons or line ends, with # starting a comment that runs to the
// end of the line. The script "0 0 9 9 2 2; 0 0 9 9" gives 5 by 5 pixels at offset 0 and 10 by 10
// at offset 50, 250 bytes in all.
pvc_i16 PvcamDevice::pl_exp_setup_script(pvc_i16 hcam, const char* script, pvc_u16* frames, pvc_u32* streamBytes) {
    Camera* camera = CameraOf(hcam);
    if (camera == nullptr) return PVC_ERROR_BAD_HANDLE;
    if (!scriptInitialised_ || !sequenceInitialised_) return PVC_ERROR_NOT_SET_UP;
    if (script == nullptr || frames == nullptr || streamBytes == nullptr) return PVC_ERROR_NULL_POINTER;
    // Done before parsing, so after an error the previous script can't be started either.
    scriptSetUp_ = false;
    script_.clear();
    errorText_.clear();
    errorLine_ = errorColumn_ = 0;
    const pvc_i32 width = Current(*camera, PARAM_SER_SIZE), height = Current(*camera, PARAM_PAR_SIZE);
    uint32_t offset = 0;
    pvc_u16 line = 1;
    const char* at = script;
    const char* lineStart = script;
    // Columns count from 1 and point to where the frame's text begins, leading blanks included,
    // not to the wrong number within it. The frames read so far are discarded.
    auto fail = [&](const char* where, const char* why) {
        errorLine_ = line;
        errorColumn_ = static_cast<pvc_u16>(where - lineStart + 1);
        errorText_ = why;
        script_.clear();
        return static_cast<pvc_i16>(PVC_ERROR_SCRIPT_SYNTAX);
    };
    while (*at != 0) {
        const char* start = at;
        const char* end = start;
        while (*end != 0 && *end != ';' && *end != '\n' && *end != '#') ++end;
        std::string piece(start, end);
        const char* next = end;
        if (*next == '#') {
            while (*next != 0 && *next != '\n') ++next;
        }
        // Blank pieces are skipped, which allows empty lines, comment lines and a semicolon at the
        // end of a line.
        if (piece.find_first_not_of(" \t\r") != std::string::npos) {
            // The bins default to 1 and stay so when only four numbers are given.
            long v[6] = {0, 0, 0, 0, 1, 1};
            char extra = 0;
            const int n = std::sscanf(piece.c_str(), "%ld %ld %ld %ld %ld %ld %c", &v[0], &v[1], &v[2], &v[3], &v[4],
                                      &v[5], &extra);
            // Five means a lone bin factor, and seven means text after the sixth number; both are
            // refused.
            if (n != 4 && n != 6) return fail(start, "a frame is x1 y1 x2 y2 [bx by]");
            if (v[0] < 0 || v[1] < 0 || v[0] > v[2] || v[1] > v[3] || v[2] >= width || v[3] >= height || v[4] < 1 ||
                v[5] < 1 || v[4] > v[2] - v[0] + 1 || v[5] > v[3] - v[1] + 1) {
                return fail(start, "the frame lies outside the sensor");
            }
            // The script gives corners as x, y pairs while the region groups its fields by axis,
            // hence the crossed indexes.
            PvcamRegion r{static_cast<pvc_u16>(v[0]), static_cast<pvc_u16>(v[2]), static_cast<pvc_u16>(v[4]),
                          static_cast<pvc_u16>(v[1]), static_cast<pvc_u16>(v[3]), static_cast<pvc_u16>(v[5])};
            script_.push_back(Frame{r, offset, Columns(r), Rows(r)});
            offset += Columns(r) * Rows(r) * 2;
            if (script_.size() > 1000) return fail(start, "too many frames");
        }
        if (*next == '\n') {
            ++line;
            lineStart = next + 1;
        }
        // Steps over the separator but stays on the terminating null, which ends the loop.
        at = *next != 0 ? next + 1 : next;
    }
    if (script_.empty()) return fail(at, "the script has no frame");
    scriptBytes_ = offset;
    scriptSetUp_ = true;
    *frames = static_cast<pvc_u16>(script_.size());
    *streamBytes = offset;
    return PVC_ERROR_NONE;
}

// The table must have room for every frame of the script, a number that pl_exp_setup_script has
// already reported.
pvc_i16 PvcamDevice::pl_exp_display_script(pvc_i16 hcam, pvc_u16* frames, PvcamScriptFrame* table) {
    if (CameraOf(hcam) == nullptr) return PVC_ERROR_BAD_HANDLE;
    if (!scriptSetUp_) return PVC_ERROR_NOT_SET_UP;
    if (frames == nullptr || table == nullptr) return PVC_ERROR_NULL_POINTER;
    for (size_t i = 0; i < script_.size(); ++i) {
        table[i] = PvcamScriptFrame{script_[i].width, script_[i].height, script_[i].offset};
    }
    *frames = static_cast<pvc_u16>(script_.size());
    return PVC_ERROR_NONE;
}

// Reports on the last script that was parsed, and needs no open camera. After a success the line
// and column are 0. Null outputs are skipped, so a caller can ask for the parts it wants.
pvc_i16 PvcamDevice::pl_exp_listerr_script(pvc_i16, pvc_u16* line, pvc_u16* column, char* text, pvc_u32 length) {
    if (line != nullptr) *line = errorLine_;
    if (column != nullptr) *column = errorColumn_;
    Copy(text, length, errorText_);
    return PVC_ERROR_NONE;
}

}  // namespace zyra::simulators::pvcam
