/*
 * Simulates one Andor camera behind the calls of its library, on a clock that moves only through
 * Advance. Setters check their values against the camera model and keep them in settings_.
 * StartAcquisition freezes these into run_ as geometry, timing, pixel rows and buffer size, and
 * the data calls then read the run, not the settings. Advance moves the sensor temperature and
 * recounts the finished images. Until Initialize has succeeded the other library calls are
 * refused, and many setters are also refused while a run is active. Pixels are computed from the
 * image number when asked for.
 */
#include "AndorDevice.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

namespace zyra::simulators::andor {
namespace {

constexpr andor_code kAccepted = 0;  // no refusal: carry on
// The longest exposure or cycle time a setter takes, in seconds.
constexpr double kMaximumSeconds = 65535.0;
constexpr int32_t kPhotonThresholdMaximum = 65355;
// 64 MiB of simulated image memory; BufferImages divides it by the frame size to get the number of
// images held.
constexpr int64_t kBufferBytes = 64LL << 20;
constexpr int32_t kBufferMostImages = 16384;
// Ten seconds at the setpoint before the temperature counts as stabilised.
constexpr int64_t kStableAfterUs = 10'000'000;
// Degrees per second with the cooler on; the next constant is the rate with it off.
constexpr double kCoolingPerSecond = 1.0;
constexpr double kWarmingPerSecond = 0.5;
// Indexed from 0 for parameter 1, so entry i names parameter i + 1.
constexpr andor_code kParameter[] = {DRV_P1INVALID, DRV_P2INVALID, DRV_P3INVALID, DRV_P4INVALID,
                                     DRV_P5INVALID, DRV_P6INVALID, DRV_P7INVALID};

bool InRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}
template <typename Container>
bool Indexes(const Container& values, int32_t index) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    return index >= 0 && static_cast<size_t>(index) < values.size();
}
bool Flag(int32_t value) {
    return value == 0 || value == 1;
}
// False for NaN as well.
bool Seconds(float value) {
    return value >= 0.0f && value <= kMaximumSeconds;
}
// Saturates far beyond any series a test or a user waits for.
int64_t Microseconds(double seconds) {
    // The cap keeps llround within 64 bits and leaves room to add the current time. 0.02 s gives
    // 20000.
    return std::llround(std::min(seconds * 1e6, 1e18));
}

// The first null output among the parameters at these positions (1-based).
template <typename... Outputs>
andor_code NullOutput(Outputs... outputs) {
    // Position in the argument list is taken as position in the call, so this fits only calls
    // whose outputs are their leading parameters. Others test their pointers themselves.
    const void* pointers[] = {outputs...};
    for (size_t i = 0; i < sizeof...(outputs); ++i)
        if (pointers[i] == nullptr) return kParameter[i];
    return kAccepted;
}

// Translates a read mode number into its capability bits. An unknown mode gives 0, which shares no
// bit with any capability word and so reads as not offered. Image mode gives two bits because both
// the full and the sub-image belong to it.
uint32_t ReadModeBit(int32_t mode) {
    switch (mode) {
        case ANDOR_READ_FULL_VERTICAL_BINNING:
            return ANDOR_READMODE_FVB;
        case ANDOR_READ_MULTI_TRACK:
            return ANDOR_READMODE_MULTITRACK;
        case ANDOR_READ_RANDOM_TRACK:
            return ANDOR_READMODE_RANDOMTRACK;
        case ANDOR_READ_SINGLE_TRACK:
            return ANDOR_READMODE_SINGLETRACK;
        case ANDOR_READ_IMAGE:
            return ANDOR_READMODE_FULLIMAGE | ANDOR_READMODE_SUBIMAGE;
        default:
            return 0;
    }
}

// As ReadModeBit, for acquisition modes. Run till abort maps to the video bit; the other names
// match.
uint32_t AcquisitionModeBit(int32_t mode) {
    switch (mode) {
        case ANDOR_ACQUISITION_SINGLE_SCAN:
            return ANDOR_ACQMODE_SINGLE;
        case ANDOR_ACQUISITION_ACCUMULATE:
            return ANDOR_ACQMODE_ACCUMULATE;
        case ANDOR_ACQUISITION_KINETICS:
            return ANDOR_ACQMODE_KINETIC;
        case ANDOR_ACQUISITION_FAST_KINETICS:
            return ANDOR_ACQMODE_FASTKINETICS;
        case ANDOR_ACQUISITION_RUN_TILL_ABORT:
            return ANDOR_ACQMODE_VIDEO;
        default:
            return 0;
    }
}

uint32_t TriggerModeBit(int32_t mode) {
    switch (mode) {
        case ANDOR_TRIGGER_INTERNAL:
            return ANDOR_TRIGGERMODE_INTERNAL;
        case ANDOR_TRIGGER_EXTERNAL:
            return ANDOR_TRIGGERMODE_EXTERNAL;
        case ANDOR_TRIGGER_EXTERNAL_START:
            return ANDOR_TRIGGERMODE_EXTERNAL_START;
        case ANDOR_TRIGGER_EXTERNAL_EXPOSURE:
            return ANDOR_TRIGGERMODE_EXTERNAL_EXPOSURE;
        default:
            return 0;
    }
}

// Rows from `first` (0-based) in steps of `step`, `count` of them.
std::vector<int32_t> Steps(int32_t first, int32_t step, int32_t count) {
    // Steps(0, 2, 3) gives 0, 2, 4. The count must not be negative, which the ranges checked in
    // the setters ensure.
    std::vector<int32_t> values(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) values[static_cast<size_t>(i)] = first + i * step;
    return values;
}

}  // namespace

// A device has a model from the start, so the methods use model_ without a null test.
AndorDevice::AndorDevice() : model_(CameraModelFind(ANDOR_CAMERA_TYPE_IXON)) {}

// Replaces every member by its initial value, including the clock, the chosen camera and the
// buffer override, not just the settings.
void AndorDevice::Reset() {
    *this = AndorDevice();
}

// Refused while initialised, because the stored indexes and the geometry belong to the current
// model's tables and could point past the end of another's.
bool AndorDevice::CameraSet(uint32_t type, uint32_t count) {
    const CameraModel* model = CameraModelFind(type);
    if (model == nullptr || initialised_) return false;
    model_ = model;
    cameraCount_ = count;
    return true;
}

void AndorDevice::Advance(int64_t nowUs) {
    // Time never runs backwards; a late or repeated older time is ignored.
    if (nowUs < nowUs_) return;
    nowUs_ = nowUs;
    CoolTo(nowUs);
    if (!run_.active) return;
    // Counted afresh from the absolute time, so one long step and many short ones give the same
    // number of images.
    run_.produced = ImagesReadyAt(nowUs);
    // A finite run ends by itself with its last image. Series 0 is endless and stops only by an
    // abort, a fault, a shutdown or a reset.
    if (run_.series > 0 && run_.produced >= run_.series) run_.active = false;
}

// ---- cooling ----

void AndorDevice::CoolTo(int64_t nowUs) {
    // Moves sensor_ in a straight line from the last update to now. With the cooler on, 20 degrees
    // and a target of -20, the gap takes 40 s; after a single step of 60 s the sensor is on target
    // and reachedUs_ lies 20 s in the past, so it already counts as stabilised. A step of 10 s
    // would leave it at 10 degrees.
    int64_t fromUs = cooledUs_;
    cooledUs_ = nowUs;
    double target = CoolingTarget();
    double gap = target - sensor_;
    if (gap == 0.0) {
        // Already on target when a new wait begins, for example after the cooler was switched on
        // at the setpoint: the wait counts from the start of this step.
        if (cooler_ && reachedUs_ < 0) reachedUs_ = fromUs;
        return;
    }
    // The cooler switch picks the rate, whichever way the gap points.
    double rate = cooler_ ? kCoolingPerSecond : kWarmingPerSecond;
    double needed = std::fabs(gap) / rate;
    double elapsed = static_cast<double>(nowUs - fromUs) * 1e-6;
    if (needed <= elapsed) {
        // Set exactly and not added up, because TemperatureState compares the sensor with the
        // setpoint for equality.
        sensor_ = target;
        // The moment of arrival, not the moment of the update, so the stabilising time does not
        // depend on how often Advance is called.
        if (cooler_) reachedUs_ = fromUs + Microseconds(needed);
    } else {
        sensor_ += std::copysign(rate * elapsed, gap);
    }
}

void AndorDevice::StabilityLost() {
    // Must run before reachedUs_ is cleared, since TemperatureState reads it. The memory is kept
    // once set, so a second disturbance during recovery still reports drift.
    wasStable_ = wasStable_ || TemperatureState() == DRV_TEMPERATURE_STABILIZED;
    reachedUs_ = -1;
}

andor_code AndorDevice::TemperatureState() const {
    // The tests go from the least settled state up. After a disturbance of a stable sensor the
    // answers run from drift, through not stabilised once the setpoint is reached again, to
    // stabilised ten seconds later. A sensor that was never stable reports not reached instead of
    // drift.
    if (!cooler_) return DRV_TEMPERATURE_OFF;
    if (sensor_ != setpoint_ || reachedUs_ < 0)
        return wasStable_ ? DRV_TEMPERATURE_DRIFT : DRV_TEMPERATURE_NOT_REACHED;
    if (nowUs_ - reachedUs_ < kStableAfterUs) return DRV_TEMPERATURE_NOT_STABILIZED;
    return DRV_TEMPERATURE_STABILIZED;
}

// ---- helpers ----

andor_code AndorDevice::Refusal(bool needIdle) const {
    // Missing initialisation is reported ahead of a running acquisition. The answer 0 lets callers
    // write the test and the early return as one if statement.
    if (!initialised_) return DRV_NOT_INITIALIZED;
    if (needIdle && run_.active) return DRV_ACQUIRING;
    return kAccepted;
}

// The common path of the one-value setters: state first, then support, then validity, and the
// field is written only when all three pass. The caller works out valid and supported before this
// runs, so those expressions must also be computable on a device that is not initialised yet.
template <typename Value>
andor_code AndorDevice::StoreWhen(bool needIdle, Value& field, Value value, bool valid, bool supported) {
    if (andor_code refused = Refusal(needIdle)) return refused;
    if (!supported) return DRV_NOT_SUPPORTED;
    if (!valid) return DRV_P1INVALID;
    field = value;
    return DRV_SUCCESS;
}

// The counterpart for one-value getters. It works during an acquisition, and a value the camera
// lacks is reported before a null output is.
andor_code AndorDevice::Report(andor_i32* output, andor_i32 value, bool available) const {
    if (andor_code refused = Refusal(false)) return refused;
    if (!available) return DRV_NOT_AVAILABLE;
    if (output == nullptr) return DRV_P1INVALID;
    *output = value;
    return DRV_SUCCESS;
}

// All three indexes must fit the current model. SetADChannel and SetHSSpeed keep the speed index
// in range, and the amplifier index survives a channel change because every channel has the same
// number of amplifiers. Each amplifier remembers its own speed.
const HorizontalSpeed& AndorDevice::CurrentSpeed() const {
    const Amplifier& amplifier = model_->channels[static_cast<size_t>(settings_.channel)]
                                     .amplifiers[static_cast<size_t>(settings_.amplifier)];
    return amplifier.speeds[static_cast<size_t>(settings_.horizontalSpeed[settings_.amplifier])];
}

bool AndorDevice::FrameTransferActive() const {
    // Fast kinetics overrides the switch without clearing it, so frame transfer takes effect again
    // when the mode changes back.
    return settings_.frameTransfer == 1 && settings_.acquisitionMode != ANDOR_ACQUISITION_FAST_KINETICS;
}

// The limits of a nonzero gain in one EM gain mode. For real gain the setpoint decides, not the
// measured temperature: -50 gives up to 1000, -49 up to 300.
std::pair<int32_t, int32_t> AndorDevice::EmGainLimits(int32_t mode) const {
    switch (mode) {
        case ANDOR_EMGAIN_MODE_8BIT:
            return {0, 255};
        case ANDOR_EMGAIN_MODE_12BIT:
            return {0, 4095};
        case ANDOR_EMGAIN_MODE_LINEAR12:
            return {2, 300};
        // Real gain: the full range only on a deeply cooled sensor.
        default:
            return {1, setpoint_ <= -50 ? 1000 : 300};
    }
}

// Lists the first sensor column and row, counted from 0, of each binned pixel. An image of columns
// 1 to 512 with hbin 2 gives the 256 columns 0, 2, up to 510. The column steps must stay even,
// because RowsPrepare derives the whole row from the first two entries.
AndorDevice::Geometry AndorDevice::CurrentGeometry() const {
    const Settings& s = settings_;
    Geometry g;
    auto trackRows = [&g](const std::vector<Track>& tracks) {
        for (const Track& track : tracks) g.rows.push_back(track.first - 1);
    };
    if (s.acquisitionMode == ANDOR_ACQUISITION_FAST_KINETICS) {
        // Fast kinetics ignores the read mode and the sub-image. The division drops an incomplete
        // last bin: 512 columns with hbin 3 give 170 and leave two columns out.
        g.columns = Steps(0, s.fkHbin, model_->width / s.fkHbin);
        // fkOffset already counts from 0, unlike vstart and the track limits. Full vertical
        // binning leaves one row per image.
        g.rows = s.fkMode == ANDOR_READ_IMAGE ? Steps(s.fkOffset, s.fkVbin, s.fkRows / s.fkVbin)
                                              : std::vector<int32_t>{s.fkOffset};
    } else if (s.readMode == ANDOR_READ_IMAGE) {
        g.columns = Steps(s.hstart - 1, s.hbin, (s.hend - s.hstart + 1) / s.hbin);
        g.rows = Steps(s.vstart - 1, s.vbin, (s.vend - s.vstart + 1) / s.vbin);
    } else {
        g.columns = Steps(0, 1, model_->width);
        switch (s.readMode) {
            case ANDOR_READ_FULL_VERTICAL_BINNING:
                g.rows = {0};
                break;
            case ANDOR_READ_SINGLE_TRACK:
                g.rows = {s.singleTrack.first - 1};
                break;
            case ANDOR_READ_MULTI_TRACK:
                trackRows(s.multiTracks);
                break;
            default:
                trackRows(s.randomTracks);
                break;
        }
    }
    // Flips reverse the finished lists, so they act on every read mode, including fast kinetics;
    // the horizontal one makes the column step negative.
    if (s.flipHorizontal) std::reverse(g.columns.begin(), g.columns.end());
    if (s.flipVertical) std::reverse(g.rows.begin(), g.rows.end());
    return g;
}

// Works out in seconds what the settings really lead to. With 512 rows at 0.5 us and 262144 pixels
// at 0.1 us, the shift is 0.256 ms, digitising takes 26.2 ms and the readout about 26.5 ms.
AndorDevice::Timing AndorDevice::TimingCompute(const Geometry& geometry) const {
    const Settings& s = settings_;
    Timing t{};
    float speed = CurrentSpeed().value;
    // Both units become microseconds per pixel: 2.5 MHz turns into 0.4.
    double pixelUs = model_->speedsInMicroseconds ? speed : 1.0 / speed;
    double rowUs = model_->verticalSpeeds[static_cast<size_t>(s.verticalSpeed)];
    // The whole sensor is clocked through the register; the binned pixels are
    // digitised one by one.
    double shift = model_->height * rowUs * 1e-6;
    double digitise = static_cast<double>(geometry.Pixels()) * pixelUs * 1e-6;
    if (s.acquisitionMode == ANDOR_ACQUISITION_FAST_KINETICS) {
        double fkRowUs = model_->fastKineticSpeeds.empty()
                             ? rowUs
                             : model_->fastKineticSpeeds[static_cast<size_t>(s.fkSpeed)];
        t.accumulations = 1;
        t.exposure = s.fkExposure;
        // One exposure followed by the shift of the exposed rows: 1 ms with 64 rows at 0.5 us
        // makes a cycle of 1.032 ms. No shutter time enters.
        t.accumulate = t.kinetic = s.fkExposure + s.fkRows * fkRowUs * 1e-6;
        t.readout = shift + s.fkSeries * digitise;
        t.firstImage = s.fkSeries * t.kinetic + t.readout;  // the series is read out once, at its end
        return t;
    }
    bool ft = FrameTransferActive();
    // Shutter movement costs time only when it opens and closes for each scan, which is in
    // automatic mode without frame transfer.
    double shutter = !ft && s.shutterMode == ANDOR_SHUTTER_AUTO ? (s.openingMs + s.closingMs) * 1e-3 : 0.0;
    // A single scan ignores the stored accumulation count; the other modes reaching this line all
    // use it.
    t.accumulations = s.acquisitionMode == ANDOR_ACQUISITION_SINGLE_SCAN ? 1 : s.accumulations;
    t.exposure = s.exposure;
    t.readout = shift + digitise;
    // What follows the readout before an image is done: the shift into storage with frame
    // transfer, else the shutter times.
    t.scanOverhead = ft ? shift : shutter;
    // With frame transfer the next exposure runs while the last image is read.
    double minimum = ft ? std::max(t.exposure, t.readout) + shift : t.exposure + t.readout + shutter;
    // A requested cycle shorter than the hardware could manage is raised, not refused. With 0.1 s
    // exposure, the readout above and no shutter time, a requested 0 becomes about 0.1265 s, or
    // about 0.1003 s with frame transfer.
    t.accumulate = std::max<double>(s.accumulateCycle, minimum);
    // The kinetic cycle can never be shorter than all its accumulations together.
    t.kinetic = std::max<double>(s.kineticCycle, t.accumulations * t.accumulate);
    // The last scan needs no waiting for the next cycle. Three accumulations at 0.2 s with 0.1 s
    // exposure, 0.03 s readout and no overhead finish at 0.53 s, not at 0.6 s.
    t.firstImage = (t.accumulations - 1) * t.accumulate + t.exposure + t.readout + t.scanOverhead;
    return t;
}

int32_t AndorDevice::BufferImages(const Geometry& geometry) const {
    // An override is used as it is, outside the limits below, so a small buffer can be forced.
    if (bufferOverride_ > 0) return bufferOverride_;
    // A 512 by 512 frame at four bytes a pixel is 1 MiB, which gives 64 images. A row of 512
    // pixels would give 32768 and is held to 16384. The lower bound of 1 keeps an empty geometry
    // from dividing by zero.
    int64_t images = kBufferBytes / std::max<int64_t>(1, geometry.Pixels() * 4);
    return static_cast<int32_t>(std::clamp<int64_t>(images, 2, kBufferMostImages));
}

andor_code AndorDevice::Validate() const {
    // Frame transfer and read mode can be set in either order, so their combination is checked
    // only when an acquisition is prepared or started.
    if (FrameTransferActive() && (ReadModeBit(settings_.readMode) & Caps().ftReadModes) == 0)
        return DRV_INVALID_MODE;
    return kAccepted;
}

// The number of images complete at a given time, worked out from the run alone and without
// changing it.
int32_t AndorDevice::ImagesReadyAt(int64_t nowUs) const {
    int64_t images;
    if (!run_.clocked) {
        // Runs driven by single edges: readyUs is in rising order because TriggerPulse refuses an
        // edge while a scan is busy. An image ready exactly now counts.
        images = std::upper_bound(run_.readyUs.begin(), run_.readyUs.end(), nowUs) - run_.readyUs.begin();
    } else if (nowUs < run_.firstImageUs) {
        images = 0;
    } else if (run_.mode == ANDOR_ACQUISITION_FAST_KINETICS) {
        // The series is read out in one go, so it goes from none to all.
        images = run_.series;
    } else {
        // The first image counts at its own time. With the first at 1000 us and a cycle of 500 us,
        // 2100 us gives 1100 / 500 + 1 = 3.
        images = (nowUs - run_.firstImageUs) / run_.cycleUs + 1;
    }
    if (run_.series > 0) images = std::min<int64_t>(images, run_.series);
    // Only an endless run can get this far; the cap keeps the cast in range.
    return static_cast<int32_t>(std::min<int64_t>(images, std::numeric_limits<int32_t>::max()));
}

// A pixel's value hangs on the sum 7n + x + 3y only modulo 4096, and the
// columns step evenly (first + step·k, as CurrentGeometry makes them; a
// flip makes the step negative). With lanes = gcd(step, 4096), a power of
// two, and period = 4096 / lanes, lane r holds the values of the sums
// r + step·j for j below period + width: the row whose first sum is a is
// the window of lane a mod lanes from j = (a / lanes) · (step / lanes)⁻¹
// mod period.
AndorDevice::Run::Rows AndorDevice::RowsPrepare(const Geometry& g, int32_t accumulations) {
    Run::Rows rows;
    rows.width = g.columns.size();
    // An empty geometry leaves rowBase empty, and Fill then writes nothing.
    if (rows.width == 0 || g.rows.empty()) return rows;
    const int32_t first = g.columns[0];
    // A negative step wraps to its value modulo 4096: -1 becomes 4095 and -2 becomes 4094. A
    // single column has no step, and 1 stands in for it.
    const uint32_t step = static_cast<uint32_t>(rows.width > 1 ? g.columns[1] - g.columns[0] : 1) & 4095;
    // A step that is a multiple of 4096 becomes 0, where countr_zero would give 32 and the shifts
    // below would be wrong. Twelve bits give one lane per value instead.
    rows.laneBits = step == 0 ? 12 : std::countr_zero(step);
    const uint32_t lanes = 1u << rows.laneBits;
    // One full period plus a row's width, so a row starting anywhere in the period runs on without
    // wrapping.
    const size_t length = (4096u >> rows.laneBits) + rows.width;
    // An odd number is its own inverse modulo 8; each Newton step doubles the bits.
    const uint32_t odd = step >> rows.laneBits;
    // Three correct bits to begin with; the four steps make them 6, 12, 24 and then all 32, where
    // 12 are needed.
    uint32_t inverse = odd;
    for (int i = 0; i < 4; ++i) inverse *= 2 - odd * inverse;
    rows.inverse = static_cast<int32_t>(inverse & 4095);
    rows.values.resize(lanes * length);
    int32_t* out = rows.values.data();
    // 64 bits wide, because 4095 times a large accumulation count overflows 32; the product is
    // then capped at the largest pixel value.
    const int64_t scale = accumulations;
    for (uint32_t lane = 0; lane < lanes; ++lane)
        for (size_t j = 0; j < length; ++j)
            *out++ = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>((lane + step * j) & 4095) * scale,
                                                            std::numeric_limits<int32_t>::max()));
    rows.rowBase.reserve(g.rows.size());
    // The part of the sum that does not depend on the image number; Fill adds 7n to it.
    for (int32_t row : g.rows) rows.rowBase.push_back(static_cast<int32_t>((3LL * row + first) % 4096));
    return rows;
}

// Finds a row without computing any pixel. With step 6 there are two lanes, a period of 2048 and
// the inverse 2731. Sum 7 lies in lane 1 with 7 >> 1 = 3, and 3 * 2731 modulo 2048 is 1; entry 1
// of that lane is 1 + 6 * 1 = 7, the sum asked for.
const int32_t* AndorDevice::Run::Rows::Window(int32_t sum) const {
    const auto a = static_cast<uint32_t>(sum) & 4095;
    const uint32_t lane = a & ((1u << laneBits) - 1);
    const uint32_t period = 4096u >> laneBits;
    const uint32_t start = ((a >> laneBits) * static_cast<uint32_t>(inverse)) & (period - 1);
    // The start is below the period, so the width values from here stay within the lane.
    return values.data() + lane * (period + width) + start;
}

// Writes one whole frame, so pixels needs room for every row of the run. Image numbers count from
// 1. As the rows were prepared at the start of the run, later changes to the settings do not alter
// its images.
void AndorDevice::Fill(int32_t image, andor_i32* pixels) const {
    const Run::Rows& rows = run_.rows;
    const auto shift = static_cast<int32_t>((7LL * image) % 4096);
    andor_i32* out = pixels;
    for (int32_t base : rows.rowBase) {
        // Both terms are below 4096, so their sum may exceed the modulus; Window reduces it.
        std::memcpy(out, rows.Window(shift + base), rows.width * sizeof(andor_i32));
        out += rows.width;
    }
    // The first pixel carries the low 16 bits of the image number in place of its pattern value,
    // which tells frames apart. Without a row there is no pixel to write.
    if (out != pixels) pixels[0] = image & 0xFFFF;
}

// ---- control ----

bool AndorDevice::TriggerPulse(int64_t widthUs) {
    // Gives whether the edge had an effect. A run on the internal trigger takes none.
    if (!run_.active || run_.trigger == ANDOR_TRIGGER_INTERNAL) return false;
    const Timing& t = run_.timing;
    if (run_.trigger == ANDOR_TRIGGER_EXTERNAL_START || run_.mode == ANDOR_ACQUISITION_FAST_KINETICS) {
        // One edge starts the clock for the whole series, and later edges are ignored.
        if (run_.clocked) return false;
        run_.clocked = true;
        // Replaces the time StartAcquisition worked out from its own moment, since the series
        // begins only now.
        run_.firstImageUs = nowUs_ + Microseconds(t.firstImage);
        return true;
    }
    // One edge, one scan; a scan's image is complete after `accumulations` scans.
    if (nowUs_ < run_.busyUntilUs) return false;
    // Images already triggered but not finished count too, so surplus edges cannot lengthen the
    // series.
    if (run_.series > 0 && static_cast<int32_t>(run_.readyUs.size()) >= run_.series) return false;
    // With external exposure the pulse width is the exposure time: 20000 us exposes for 0.02 s,
    // whatever was set.
    double exposure = run_.trigger == ANDOR_TRIGGER_EXTERNAL_EXPOSURE ? widthUs * 1e-6 : t.exposure;
    int64_t doneUs = nowUs_ + Microseconds(exposure + t.readout + t.scanOverhead);
    run_.busyUntilUs = doneUs;
    // With three accumulations the third accepted edge completes the image, and its end is the
    // time the image becomes ready.
    if (++run_.scansInImage == t.accumulations) {
        run_.scansInImage = 0;
        run_.readyUs.push_back(doneUs);
    }
    return true;
}

void AndorDevice::TemperatureDisturb(double celsius) {
    // Before the sensor is moved, while TemperatureState can still tell whether it was stable. The
    // later calls of Advance bring the temperature back to its target.
    StabilityLost();
    sensor_ += celsius;
}

bool AndorDevice::AcquisitionFault(int32_t status) {
    if (!run_.active) return false;
    // The images finished so far remain readable. The code shows up in GetStatus until the next
    // acquisition is prepared or started, or the device is initialised or shut down.
    run_.active = false;
    run_.fault = status;
    return true;
}

// ---- acquisition ----

andor_code AndorDevice::SetExposureTime(float seconds) {
    // Only the wish is stored; TimingCompute turns it into the real timing.
    return Store(settings_.exposure, seconds, Seconds(seconds));
}

andor_code AndorDevice::SetNumberAccumulations(andor_i32 count) {
    return Store(settings_.accumulations, count, count >= 1);
}

andor_code AndorDevice::SetNumberKinetics(andor_i32 count) {
    return Store(settings_.kinetics, count, count >= 1);
}

andor_code AndorDevice::SetKineticCycleTime(float seconds) {
    return Store(settings_.kineticCycle, seconds, Seconds(seconds));
}

// This makes the order of calls matter: the acquisition mode has to be set before the cycle time.
andor_code AndorDevice::SetAccumulationCycleTime(float seconds) {
    // A single scan has no accumulation cycle to set.
    return Store(settings_.accumulateCycle, seconds,
                 Seconds(seconds) && settings_.acquisitionMode != ANDOR_ACQUISITION_SINGLE_SCAN);
}

// Asks only whether the camera has the mode. What the mode needs besides, such as kinetics length
// or fast-kinetics rows, keeps its last value.
andor_code AndorDevice::SetAcquisitionMode(andor_i32 mode) {
    return Store(settings_.acquisitionMode, mode, Capable(Caps().acquisitionModes, AcquisitionModeBit(mode)));
}

// Whether the mode goes together with frame transfer is left to Validate.
andor_code AndorDevice::SetReadMode(andor_i32 mode) {
    return Store(settings_.readMode, mode, Capable(Caps().readModes, ReadModeBit(mode)));
}

andor_code AndorDevice::SetTriggerMode(andor_i32 mode) {
    return Store(settings_.triggerMode, mode, Capable(Caps().triggerModes, TriggerModeBit(mode)));
}

andor_code AndorDevice::SetFrameTransferMode(andor_i32 mode) {
    // Off is accepted on every camera.
    return Store(settings_.frameTransfer, mode,
                 mode == 0 || (mode == 1 && Capable(Caps().acquisitionModes, ANDOR_ACQMODE_FRAMETRANSFER)));
}

andor_code AndorDevice::GetAcquisitionTimings(float* exposure, float* accumulate, float* kinetic) {
    if (andor_code refused = Refusal(false)) return refused;
    if (andor_code missing = NullOutput(exposure, accumulate, kinetic)) return missing;
    // A running acquisition reports the timing it was started with; otherwise the current settings
    // are evaluated, so the effect of a setter can be read before starting.
    Timing t = run_.active ? run_.timing : TimingCompute(CurrentGeometry());
    *exposure = static_cast<float>(t.exposure);
    *accumulate = static_cast<float>(t.accumulate);
    *kinetic = static_cast<float>(t.kinetic);
    return DRV_SUCCESS;
}

andor_code AndorDevice::PrepareAcquisition() {
    if (andor_code refused = Refusal(true)) return refused;
    if (andor_code invalid = Validate()) return invalid;
    // Clears a fault but keeps the last run and its images. Calling this is optional, as
    // StartAcquisition makes the same checks and replaces the run.
    run_.fault = 0;
    return DRV_SUCCESS;
}

andor_code AndorDevice::StartAcquisition() {
    if (andor_code refused = Refusal(true)) return refused;
    if (andor_code invalid = Validate()) return invalid;
    const Settings& s = settings_;
    // Built aside and moved in at the end. From then on the images, the fault and the retrieval
    // mark of the previous run are gone.
    Run run;
    run.started = run.active = true;
    run.mode = s.acquisitionMode;
    run.trigger = s.triggerMode;
    switch (s.acquisitionMode) {
        case ANDOR_ACQUISITION_KINETICS:
            run.series = s.kinetics;
            break;
        case ANDOR_ACQUISITION_FAST_KINETICS:
            run.series = s.fkSeries;
            break;
        case ANDOR_ACQUISITION_RUN_TILL_ABORT:
            // 0 stands for endless wherever series is read.
            run.series = 0;
            break;
        default:
            // Single scan and accumulate both end in one image.
            run.series = 1;
            break;
    }
    // The order is fixed: timing needs the pixel count of the geometry, the rows need the
    // accumulations of the timing, and the buffer needs the frame size.
    run.geometry = CurrentGeometry();
    run.timing = TimingCompute(run.geometry);
    run.rows = RowsPrepare(run.geometry, run.timing.accumulations);
    run.buffer = BufferImages(run.geometry);
    run.firstImageUs = nowUs_ + Microseconds(run.timing.firstImage);
    // At least 1 us, since ImagesReadyAt divides by it.
    run.cycleUs = std::max<int64_t>(1, Microseconds(run.timing.kinetic));
    // On the internal trigger time alone brings the images. Otherwise the run waits for
    // TriggerPulse, which either sets this flag or records each image.
    run.clocked = run.trigger == ANDOR_TRIGGER_INTERNAL;
    run_ = std::move(run);
    return DRV_SUCCESS;
}

andor_code AndorDevice::AbortAcquisition() {
    if (andor_code refused = Refusal(false)) return refused;
    // Nothing to abort is answered with the idle code, not with success.
    if (!run_.active) return DRV_IDLE;
    // Only the flag changes, so images taken before the abort can still be fetched.
    run_.active = false;
    return DRV_SUCCESS;
}

andor_code AndorDevice::GetStatus(andor_i32* status) {
    if (andor_code refused = Refusal(false)) return refused;
    if (status == nullptr) return DRV_P1INVALID;
    *status = run_.fault != 0 ? run_.fault : run_.active ? DRV_ACQUIRING : DRV_IDLE;
    return DRV_SUCCESS;
}

andor_code AndorDevice::GetAcquisitionProgress(andor_i32* accumulations, andor_i32* series) {
    if (andor_code refused = Refusal(false)) return refused;
    if (andor_code missing = NullOutput(accumulations, series)) return missing;
    // Finished images count with all their scans: two images of three accumulations make 6, and
    // one more triggered scan makes 7. On a clocked run the count moves by whole images.
    int64_t scans = static_cast<int64_t>(run_.produced) * run_.timing.accumulations;
    if (run_.active && !run_.clocked) scans += run_.scansInImage;
    *accumulations = static_cast<andor_i32>(std::min<int64_t>(scans, std::numeric_limits<int32_t>::max()));
    *series = run_.produced;
    return DRV_SUCCESS;
}

andor_code AndorDevice::GetSizeOfCircularBuffer(andor_i32* images) {
    // A running acquisition keeps the buffer size it started with.
    return Report(images, run_.active ? run_.buffer : BufferImages(CurrentGeometry()));
}

// ---- data ----

andor_code AndorDevice::GetAcquiredData(andor_i32* pixels, andor_u32 size) {
    // The whole set is handed over only once the run has ended; the other image calls also work
    // during it.
    if (andor_code refused = Refusal(true)) return refused;
    if (!run_.started) return DRV_NO_NEW_DATA;
    if (pixels == nullptr) return DRV_P1INVALID;
    // A series comes whole, its images not taken before an abort as zeros;
    // run till abort has no series and hands over its newest image.
    bool endless = run_.series == 0;
    // Aborting does not shorten a series: the caller still passes room for all the images asked
    // for.
    int32_t images = endless ? 1 : run_.series;
    int64_t framePixels = run_.geometry.Pixels();
    // The size is in pixels and must match exactly; five frames of 512 by 512 need 1310720.
    if (static_cast<int64_t>(size) != framePixels * images) return DRV_P2INVALID;
    if (endless) {
        if (run_.produced == 0) return DRV_NO_NEW_DATA;
        Fill(run_.produced, pixels);
        return DRV_SUCCESS;
    }
    for (int32_t image = 1; image <= images; ++image) {
        // Images are numbered from 1 while frames in the array start at 0.
        andor_i32* frame = pixels + (image - 1) * framePixels;
        if (image <= run_.produced)
            Fill(image, frame);
        else
            std::memset(frame, 0, static_cast<size_t>(framePixels) * sizeof(andor_i32));
    }
    return DRV_SUCCESS;
}

andor_code AndorDevice::GetMostRecentImage(andor_i32* pixels, andor_u32 size) {
    if (andor_code refused = Refusal(false)) return refused;
    if (pixels == nullptr) return DRV_P1INVALID;
    // Before the first run there is no frame size to compare with, and the next test answers that
    // there is no data.
    if (run_.started && static_cast<int64_t>(size) != run_.geometry.Pixels()) return DRV_P2INVALID;
    if (run_.produced == 0) return DRV_NO_NEW_DATA;
    Fill(run_.produced, pixels);
    // Everything up to this image counts as handed out, including older ones that were skipped.
    run_.retrieved = run_.produced;
    return DRV_SUCCESS;
}

andor_code AndorDevice::GetNumberNewImages(andor_i32* first, andor_i32* last) {
    if (andor_code refused = Refusal(false)) return refused;
    if (andor_code missing = NullOutput(first, last)) return missing;
    // The run is judged by its newest finished image. With 10 produced, 4 handed out and nothing
    // overwritten, the range written below is 5 to 10.
    if (run_.produced == 0 || run_.retrieved >= run_.produced) return DRV_NO_NEW_DATA;
    // New: not yet handed out and still in the buffer.
    *first = std::max(run_.retrieved + 1, run_.Oldest());
    *last = run_.produced;
    return DRV_SUCCESS;
}

// Copies an inclusive range of images, all or none.
andor_code AndorDevice::GetImages(andor_i32 first, andor_i32 last, andor_i32* pixels, andor_u32 size,
                                  andor_i32* validFirst, andor_i32* validLast) {
    if (andor_code refused = Refusal(false)) return refused;
    if (first < 1) return DRV_P1INVALID;
    if (last < first) return DRV_P2INVALID;
    if (pixels == nullptr) return DRV_P3INVALID;
    if (validFirst == nullptr) return DRV_P5INVALID;
    if (validLast == nullptr) return DRV_P6INVALID;
    int64_t framePixels = run_.geometry.Pixels();
    // Widened before subtracting, so a very large range cannot overflow. Skipped before the first
    // run, where the range test below refuses anyway.
    if (run_.started && static_cast<int64_t>(size) != framePixels * (static_cast<int64_t>(last) - first + 1))
        return DRV_P4INVALID;
    // The valid range is the part of the request the buffer holds; empty
    // (last below first) when the request was overwritten or lies ahead.
    int32_t oldest = run_.Oldest();
    *validFirst = std::max(first, oldest);
    *validLast = std::min(last, run_.produced);
    // The limits above are written even when the request is refused, so the caller can ask again
    // for what is left. A request for 1 to 10 with 5 to 8 held returns 5 and 8 and copies nothing.
    if (first < oldest || last > run_.produced) return DRV_NO_NEW_DATA;
    for (int32_t image = first; image <= last; ++image) Fill(image, pixels + (image - first) * framePixels);
    // Reading older images again does not move the mark back.
    run_.retrieved = std::max(run_.retrieved, last);
    return DRV_SUCCESS;
}

// ---- system ----

andor_code AndorDevice::Initialize(const char* directory) {
    if (directory == nullptr) return DRV_P1INVALID;
    // One camera a process: while it is initialised it is taken, and a
    // second Initialize finds none left rather than resetting it.
    if (cameraCount_ == 0 || initialised_) return DRV_ERROR_NOCAMERA;
    // Starts from fresh defaults, so nothing set before a shutdown survives; the fields below
    // depend on the model and start as the whole sensor.
    Settings s;
    s.hend = model_->width;
    s.vend = model_->height;
    s.verticalSpeed = model_->recommendedVerticalSpeed;
    // Takes the lowest EM gain mode the camera offers. Without any it stops at 3, which does no
    // harm because the gain calls are refused on such a camera.
    s.emGainMode = 0;
    while (s.emGainMode < 3 && !Capable(Caps().emGainCapability, 1u << s.emGainMode)) ++s.emGainMode;
    s.fkRows = model_->height;
    // The middle row alone: on 512 rows, row 256.
    s.singleTrack = {model_->height / 2, model_->height / 2};
    s.multiTracks = s.randomTracks = {{1, model_->height}};
    settings_ = std::move(s);
    run_ = Run();
    initialised_ = true;
    // A camera that regulates by itself starts with its cooler on, since CoolerON and CoolerOFF
    // refuse it. On the others it has to be switched on.
    cooler_ = FixedTemperature();
    // The default of -20 is pulled into the model's range, which gives 20 on the uncooled camera.
    // sensor_ is left alone, so a sensor still cold from an earlier session stays cold.
    setpoint_ = std::clamp(-20, model_->temperatureMinimum, model_->temperatureMaximum);
    reachedUs_ = -1;
    wasStable_ = false;
    return DRV_SUCCESS;
}

andor_code AndorDevice::ShutDown() {
    if (andor_code refused = Refusal(false)) return refused;
    // Drops the images as well, so they have to be fetched before the shutdown.
    run_ = Run();
    initialised_ = false;
    // Off even on a camera that regulates by itself; Initialize switches it on again there.
    cooler_ = false;
    reachedUs_ = -1;
    wasStable_ = false;
    return DRV_SUCCESS;
}

andor_code AndorDevice::GetDetector(andor_i32* width, andor_i32* height) {
    if (andor_code refused = Refusal(false)) return refused;
    if (andor_code missing = NullOutput(width, height)) return missing;
    *width = model_->width;
    *height = model_->height;
    return DRV_SUCCESS;
}

andor_code AndorDevice::GetCapabilities(AndorCapabilities* capabilities) {
    if (andor_code refused = Refusal(false)) return refused;
    // The caller fills in the size before the call, which shows that both sides mean the same
    // record; only then is the whole record overwritten.
    if (capabilities == nullptr || capabilities->size != ANDOR_CAPABILITIES_SIZE) return DRV_P1INVALID;
    *capabilities = Caps();
    return DRV_SUCCESS;
}

andor_code AndorDevice::Version(const uint32_t (&values)[6], const std::array<andor_u32*, 6>& words) const {
    if (andor_code refused = Refusal(false)) return refused;
    // All six pointers are tested before anything is written, so a refused call leaves every
    // output as it was.
    for (size_t i = 0; i < words.size(); ++i)
        if (words[i] == nullptr) return kParameter[i];
    for (size_t i = 0; i < words.size(); ++i) *words[i] = values[i];
    return DRV_SUCCESS;
}

andor_code AndorDevice::GetSoftwareVersion(andor_u32* eprom, andor_u32* cofFile, andor_u32* driverRevision,
                                           andor_u32* driverVersion, andor_u32* libraryRevision,
                                           andor_u32* libraryVersion) {
    return Version(model_->softwareVersion,
                   {eprom, cofFile, driverRevision, driverVersion, libraryRevision, libraryVersion});
}

andor_code AndorDevice::GetHardwareVersion(andor_u32* board, andor_u32* decode, andor_u32* reserved1,
                                           andor_u32* reserved2, andor_u32* firmwareVersion,
                                           andor_u32* firmwareBuild) {
    return Version(model_->hardwareVersion,
                   {board, decode, reserved1, reserved2, firmwareVersion, firmwareBuild});
}

// ---- geometry ----

andor_code AndorDevice::SetImage(andor_i32 hbin, andor_i32 vbin, andor_i32 hstart, andor_i32 hend,
                                 andor_i32 vstart, andor_i32 vend) {
    // The tests build on each other: an end is compared with a start already known to lie on the
    // sensor. Everything is stored together at the end, so a refused call leaves the old image
    // intact.
    if (andor_code refused = Refusal(true)) return refused;
    int32_t w = model_->width, h = model_->height;
    if (!InRange(hbin, 1, w)) return DRV_P1INVALID;
    if (!InRange(vbin, 1, h)) return DRV_P2INVALID;
    if (!InRange(hstart, 1, w)) return DRV_P3INVALID;
    if (!InRange(hend, hstart, w)) return DRV_P4INVALID;
    if (!InRange(vstart, 1, h)) return DRV_P5INVALID;
    if (!InRange(vend, vstart, h)) return DRV_P6INVALID;
    // The sub-image must hold whole super-pixels.
    if ((hend - hstart + 1) % hbin != 0) return DRV_P1INVALID;
    // 256 rows with vbin 3 leave a remainder of 1 and are refused. CurrentGeometry can therefore
    // divide without losing rows.
    if ((vend - vstart + 1) % vbin != 0) return DRV_P2INVALID;
    Settings& s = settings_;
    s.hbin = hbin, s.vbin = vbin, s.hstart = hstart, s.hend = hend, s.vstart = vstart, s.vend = vend;
    return DRV_SUCCESS;
}

andor_code AndorDevice::SetImageFlip(andor_i32 horizontal, andor_i32 vertical) {
    if (andor_code refused = Refusal(true)) return refused;
    if (!Flag(horizontal)) return DRV_P1INVALID;
    if (!Flag(vertical)) return DRV_P2INVALID;
    // Takes effect when the next geometry is computed; a running acquisition cannot be reached
    // from here.
    settings_.flipHorizontal = horizontal;
    settings_.flipVertical = vertical;
    return DRV_SUCCESS;
}

andor_code AndorDevice::SetFastKineticsEx(andor_i32 exposedRows, andor_i32 seriesLength, float seconds,
                                          andor_i32 mode, andor_i32 hbin, andor_i32 vbin, andor_i32 offset) {
    if (andor_code refused = Refusal(true)) return refused;
    if (!Capable(Caps().acquisitionModes, ANDOR_ACQMODE_FASTKINETICS)) return DRV_NOT_SUPPORTED;
    int32_t h = model_->height;
    if (!InRange(exposedRows, 1, h)) return DRV_P1INVALID;
    // The series is stored binned: it must fit the sensor in binned rows.
    const int64_t binnedRows = exposedRows / std::max(vbin, 1);
    if (seriesLength < 1 || seriesLength * binnedRows > h) return DRV_P2INVALID;
    if (!Seconds(seconds)) return DRV_P3INVALID;
    if (mode != ANDOR_READ_IMAGE && mode != ANDOR_READ_FULL_VERTICAL_BINNING) return DRV_P4INVALID;
    if (!InRange(hbin, 1, model_->width)) return DRV_P5INVALID;
    // Binning may not exceed the exposed rows, which leaves at least one binned row per image.
    if (!InRange(vbin, 1, exposedRows)) return DRV_P6INVALID;
    if (offset < 0 || offset + exposedRows > h) return DRV_P7INVALID;
    Settings& s = settings_;
    s.fkRows = exposedRows, s.fkSeries = seriesLength, s.fkExposure = seconds, s.fkMode = mode;
    s.fkHbin = hbin, s.fkVbin = vbin, s.fkOffset = offset;
    return DRV_SUCCESS;
}

andor_code AndorDevice::SetRandomTracks(andor_i32 count, const andor_i32* limits) {
    if (andor_code refused = Refusal(true)) return refused;
    if (!Capable(Caps().readModes, ANDOR_READMODE_RANDOMTRACK)) return DRV_NOT_SUPPORTED;
    if (!InRange(count, 1, model_->height)) return DRV_P1INVALID;
    if (limits == nullptr) return DRV_P2INVALID;
    // Tracks lie on the sensor in increasing order and do not overlap.
    std::vector<Track> tracks;
    // The lowest row still unused. Tracks may touch, as 1 to 10 and 11 to 20 do, but a second
    // track starting at row 10 is refused.
    int32_t free = 1;
    for (int32_t i = 0; i < count; ++i) {
        // The limits come in pairs, so the caller's array must hold twice count values.
        Track track{limits[2 * i], limits[2 * i + 1]};
        if (track.first < free || track.second < track.first || track.second > model_->height)
            return DRV_P2INVALID;
        tracks.push_back(track);
        free = track.second + 1;
    }
    // Replaced only when every track has passed; a refusal keeps the earlier list.
    settings_.randomTracks = std::move(tracks);
    return DRV_SUCCESS;
}

andor_code AndorDevice::SetMultiTrack(andor_i32 count, andor_i32 height, andor_i32 offset, andor_i32* bottom,
                                      andor_i32* gap) {
    if (andor_code refused = Refusal(true)) return refused;
    if (!Capable(Caps().readModes, ANDOR_READMODE_MULTITRACK)) return DRV_NOT_SUPPORTED;
    int32_t h = model_->height;
    if (count < 1) return DRV_P1INVALID;
    if (!InRange(height, 1, h)) return DRV_P2INVALID;
    if (!InRange(offset, 0, h - height)) return DRV_P3INVALID;
    // In 64 bits because count has no upper limit before this point. The height fits by itself, so
    // it is the count that is refused.
    if (static_cast<int64_t>(count) * height > h - offset) return DRV_P1INVALID;
    if (bottom == nullptr) return DRV_P4INVALID;
    if (gap == nullptr) return DRV_P5INVALID;
    // The tracks start above `offset` rows and spread evenly over the rest.
    int32_t spacing = count > 1 ? (h - offset - count * height) / (count - 1) : 0;
    std::vector<Track> tracks;
    for (int32_t i = 0; i < count; ++i) {
        // On 512 rows, three tracks of height 100 above offset 12 leave 200 rows for two gaps of
        // 100: the tracks are 13 to 112, 213 to 312 and 413 to 512. If the gaps do not divide
        // evenly, the remainder stays free above the last track.
        int32_t first = offset + 1 + i * (height + spacing);
        tracks.push_back({first, first + height - 1});
    }
    settings_.multiTracks = std::move(tracks);
    *bottom = offset + 1;
    *gap = spacing;
    return DRV_SUCCESS;
}

andor_code AndorDevice::SetSingleTrack(andor_i32 centre, andor_i32 height) {
    if (andor_code refused = Refusal(true)) return refused;
    if (!Capable(Caps().readModes, ANDOR_READMODE_SINGLETRACK)) return DRV_NOT_SUPPORTED;
    // The height comes first because the position of the first row depends on it.
    if (!InRange(height, 1, model_->height)) return DRV_P2INVALID;
    // Centre 20 and height 10 give rows 15 to 24; with an even height the centre row lies just
    // above the middle.
    int32_t first = centre - height / 2;
    if (first < 1 || first + height - 1 > model_->height) return DRV_P1INVALID;
    settings_.singleTrack = {first, first + height - 1};
    return DRV_SUCCESS;
}

// ---- readout chain ----

andor_code AndorDevice::GetNumberADChannels(andor_i32* count) {
    return Report(count, static_cast<andor_i32>(model_->channels.size()));
}

andor_code AndorDevice::SetADChannel(andor_i32 channel) {
    if (andor_code refused = Refusal(true)) return refused;
    if (!Indexes(model_->channels, channel)) return DRV_P1INVALID;
    settings_.channel = channel;
    // A speed the new channel lacks falls back to its first.
    const Channel& chosen = model_->channels[static_cast<size_t>(channel)];
    // All amplifiers are checked, not just the selected one, since SetOutputAmplifier does not
    // look at speeds. On the iXon, index 2 of amplifier 0 on channel 0 becomes 0 on channel 1,
    // which has one speed there.
    for (size_t a = 0; a < chosen.amplifiers.size(); ++a)
        if (settings_.horizontalSpeed[a] >= static_cast<int32_t>(chosen.amplifiers[a].speeds.size()))
            settings_.horizontalSpeed[a] = 0;
    return DRV_SUCCESS;
}

andor_code AndorDevice::GetBitDepth(andor_i32 channel, andor_i32* depth) {
    if (andor_code refused = Refusal(false)) return refused;
    if (!Indexes(model_->channels, channel)) return DRV_P1INVALID;
    if (depth == nullptr) return DRV_P2INVALID;
    *depth = model_->channels[static_cast<size_t>(channel)].bitDepth;
    return DRV_SUCCESS;
}

andor_code AndorDevice::GetNumberAmp(andor_i32* count) {
    return Report(count, model_->AmplifierCount());
}

// The speed chosen for each amplifier is kept, so switching back restores it.
andor_code AndorDevice::SetOutputAmplifier(andor_i32 amplifier) {
    return Store(settings_.amplifier, amplifier, InRange(amplifier, 0, model_->AmplifierCount() - 1));
}

andor_code AndorDevice::GetNumberHSSpeeds(andor_i32 channel, andor_i32 type, andor_i32* count) {
    if (andor_code refused = Refusal(false)) return refused;
    if (!Indexes(model_->channels, channel)) return DRV_P1INVALID;
    if (!InRange(type, 0, model_->AmplifierCount() - 1)) return DRV_P2INVALID;
    if (count == nullptr) return DRV_P3INVALID;
    *count = static_cast<andor_i32>(
        model_->channels[static_cast<size_t>(channel)].amplifiers[static_cast<size_t>(type)].speeds.size());
    return DRV_SUCCESS;
}

andor_code AndorDevice::GetHSSpeed(andor_i32 channel, andor_i32 type, andor_i32 index, float* speed) {
    andor_i32 count = 0;
    // The count call also checks the channel and the amplifier. It is a public call that answers
    // DRV_SUCCESS and not 0, so the result has to be compared explicitly.
    if (andor_code refused = GetNumberHSSpeeds(channel, type, &count); refused != DRV_SUCCESS) return refused;
    if (!InRange(index, 0, count - 1)) return DRV_P3INVALID;
    if (speed == nullptr) return DRV_P4INVALID;
    *speed = model_->channels[static_cast<size_t>(channel)]
                 .amplifiers[static_cast<size_t>(type)]
                 .speeds[static_cast<size_t>(index)]
                 .value;
    return DRV_SUCCESS;
}

andor_code AndorDevice::SetHSSpeed(andor_i32 type, andor_i32 index) {
    if (andor_code refused = Refusal(true)) return refused;
    if (!InRange(type, 0, model_->AmplifierCount() - 1)) return DRV_P1INVALID;
    // Checked against the selected channel, so choosing the channel first decides which speeds are
    // valid. The amplifier may be one that is not in use at the moment.
    const Amplifier& amplifier =
        model_->channels[static_cast<size_t>(settings_.channel)].amplifiers[static_cast<size_t>(type)];
    if (!Indexes(amplifier.speeds, index)) return DRV_P2INVALID;
    settings_.horizontalSpeed[type] = index;
    return DRV_SUCCESS;
}

andor_code AndorDevice::GetNumberVSSpeeds(andor_i32* count) {
    return Report(count, static_cast<andor_i32>(model_->verticalSpeeds.size()));
}

andor_code AndorDevice::GetVSSpeed(andor_i32 index, float* microseconds) {
    if (andor_code refused = Refusal(false)) return refused;
    if (!Indexes(model_->verticalSpeeds, index)) return DRV_P1INVALID;
    if (microseconds == nullptr) return DRV_P2INVALID;
    *microseconds = model_->verticalSpeeds[static_cast<size_t>(index)];
    return DRV_SUCCESS;
}

andor_code AndorDevice::SetVSSpeed(andor_i32 index) {
    return Store(settings_.verticalSpeed, index, Indexes(model_->verticalSpeeds, index),
                 Capable(Caps().setFunctions, ANDOR_SETFUNCTION_VREADOUT));
}

andor_code AndorDevice::GetFastestRecommendedVSSpeed(andor_i32* index, float* microseconds) {
    if (andor_code refused = Refusal(false)) return refused;
    if (andor_code missing = NullOutput(index, microseconds)) return missing;
    *index = model_->recommendedVerticalSpeed;
    *microseconds = model_->verticalSpeeds[static_cast<size_t>(model_->recommendedVerticalSpeed)];
    return DRV_SUCCESS;
}

andor_code AndorDevice::GetNumberVSAmplitudes(andor_i32* count) {
    // Without a choice of amplitude the count is reported as not available instead of as 0.
    return Report(count, model_->verticalAmplitudes, model_->verticalAmplitudes > 0);
}

andor_code AndorDevice::SetVSAmplitude(andor_i32 index) {
    return Store(settings_.verticalAmplitude, index, InRange(index, 0, model_->verticalAmplitudes - 1),
                 model_->verticalAmplitudes > 0);
}

andor_code AndorDevice::GetNumberPreAmpGains(andor_i32* count) {
    return Report(count, static_cast<andor_i32>(model_->preAmpGains.size()));
}

andor_code AndorDevice::GetPreAmpGain(andor_i32 index, float* gain) {
    if (andor_code refused = Refusal(false)) return refused;
    if (!Indexes(model_->preAmpGains, index)) return DRV_P1INVALID;
    if (gain == nullptr) return DRV_P2INVALID;
    *gain = model_->preAmpGains[static_cast<size_t>(index)];
    return DRV_SUCCESS;
}

andor_code AndorDevice::IsPreAmpGainAvailable(andor_i32 channel, andor_i32 amplifier, andor_i32 speedIndex,
                                              andor_i32 gainIndex, andor_i32* status) {
    andor_i32 speeds = 0;
    if (andor_code refused = GetNumberHSSpeeds(channel, amplifier, &speeds); refused != DRV_SUCCESS)
        return refused;
    if (!InRange(speedIndex, 0, speeds - 1)) return DRV_P3INVALID;
    // Also keeps the shift below within the mask: for mask 0x6, gain 0 gives 0 and gains 1 and 2
    // give 1.
    if (!Indexes(model_->preAmpGains, gainIndex)) return DRV_P4INVALID;
    if (status == nullptr) return DRV_P5INVALID;
    const HorizontalSpeed& speed = model_->channels[static_cast<size_t>(channel)]
                                       .amplifiers[static_cast<size_t>(amplifier)]
                                       .speeds[static_cast<size_t>(speedIndex)];
    *status = (speed.gainMask >> gainIndex) & 1u;
    return DRV_SUCCESS;
}

// The index is checked before it is used to shift the mask. Since the mask belongs to the current
// speed, the channel, amplifier and speed have to be chosen first.
andor_code AndorDevice::SetPreAmpGain(andor_i32 index) {
    // Only a gain the current channel, amplifier and speed offer.
    return Store(settings_.preAmpGain, index,
                 Indexes(model_->preAmpGains, index) && ((CurrentSpeed().gainMask >> index) & 1u) != 0);
}

andor_code AndorDevice::GetNumberFKVShiftSpeeds(andor_i32* count) {
    const std::vector<float>& speeds = model_->fastKineticSpeeds;
    return Report(count, static_cast<andor_i32>(speeds.size()), !speeds.empty());
}

andor_code AndorDevice::GetFKVShiftSpeedF(andor_i32 index, float* microseconds) {
    if (andor_code refused = Refusal(false)) return refused;
    // An empty table means that fast kinetics, where offered, shifts at the vertical speed, so
    // there is no index to ask for.
    if (model_->fastKineticSpeeds.empty()) return DRV_NOT_AVAILABLE;
    if (!Indexes(model_->fastKineticSpeeds, index)) return DRV_P1INVALID;
    if (microseconds == nullptr) return DRV_P2INVALID;
    *microseconds = model_->fastKineticSpeeds[static_cast<size_t>(index)];
    return DRV_SUCCESS;
}

andor_code AndorDevice::SetFKVShiftSpeed(andor_i32 index) {
    return Store(settings_.fkSpeed, index, Indexes(model_->fastKineticSpeeds, index),
                 !model_->fastKineticSpeeds.empty());
}

// ---- gains and switches ----

andor_code AndorDevice::SetEMCCDGain(andor_i32 gain) {
    // 0 switches the multiplication off in every mode.
    auto [low, high] = EmGainLimits(settings_.emGainMode);
    // The linear mode starts at 2, so there 0 is accepted and 1 is refused.
    return StoreWhileRunning(settings_.emGain, gain, gain == 0 || InRange(gain, low, high),
                             Capable(Caps().setFunctions, ANDOR_SETFUNCTION_EMCCDGAIN));
}

andor_code AndorDevice::GetEMGainRange(andor_i32* low, andor_i32* high) {
    if (andor_code refused = Refusal(false)) return refused;
    if (!Capable(Caps().setFunctions, ANDOR_SETFUNCTION_EMCCDGAIN)) return DRV_NOT_SUPPORTED;
    if (andor_code missing = NullOutput(low, high)) return missing;
    // The limits are those of a nonzero gain; 0 is accepted by SetEMCCDGain although it can lie
    // outside them.
    std::tie(*low, *high) = EmGainLimits(settings_.emGainMode);
    return DRV_SUCCESS;
}

andor_code AndorDevice::SetEMGainMode(andor_i32 mode) {
    if (andor_code refused = Refusal(true)) return refused;
    if (!Capable(Caps().setFunctions, ANDOR_SETFUNCTION_EMCCDGAIN)) return DRV_NOT_SUPPORTED;
    // The range test comes first so that the shift is never negative or too large.
    if (!InRange(mode, 0, 3) || !Capable(Caps().emGainCapability, 1u << mode)) return DRV_P1INVALID;
    settings_.emGainMode = mode;
    auto [low, high] = EmGainLimits(mode);
    // A gain from the old mode is pulled into the new limits: 4000 from the 12-bit mode becomes
    // 300 in the linear one. 0 means off and stays 0.
    if (settings_.emGain != 0) settings_.emGain = std::clamp(settings_.emGain, low, high);
    return DRV_SUCCESS;
}

andor_code AndorDevice::SetGain(andor_i32 gain) {
    return StoreWhileRunning(settings_.mcpGain, gain, InRange(gain, 0, 255),
                             Capable(Caps().setFunctions, ANDOR_SETFUNCTION_MCPGAIN));
}

andor_code AndorDevice::SetBaselineClamp(andor_i32 state) {
    return Store(settings_.baselineClamp, state, Flag(state),
                 Capable(Caps().setFunctions, ANDOR_SETFUNCTION_BASELINECLAMP));
}

andor_code AndorDevice::SetFanMode(andor_i32 mode) {
    // The low speed needs a feature bit of its own. On a camera whose fan is only full or off it
    // is an invalid value, while a camera without fan control does not support the call at all.
    bool valid = InRange(mode, ANDOR_FAN_FULL, ANDOR_FAN_OFF) &&
                 (mode != ANDOR_FAN_LOW || Capable(Caps().features, ANDOR_FEATURES_MIDFANCONTROL));
    return StoreWhileRunning(settings_.fan, mode, valid, Capable(Caps().features, ANDOR_FEATURES_FANCONTROL));
}

andor_code AndorDevice::SetShutter(andor_i32 ttl, andor_i32 mode, andor_i32 closingMs, andor_i32 openingMs) {
    if (andor_code refused = Refusal(true)) return refused;
    if (!Capable(Caps().features, ANDOR_FEATURES_SHUTTER)) return DRV_NOT_SUPPORTED;
    if (!Flag(ttl)) return DRV_P1INVALID;
    if (!InRange(mode, ANDOR_SHUTTER_AUTO, ANDOR_SHUTTER_OPEN_FOR_FVB_SERIES)) return DRV_P2INVALID;
    if (closingMs < 0) return DRV_P3INVALID;
    if (openingMs < 0) return DRV_P4INVALID;
    Settings& s = settings_;
    // The two times lengthen the cycle only in automatic mode without frame transfer, as
    // TimingCompute shows.
    s.shutterTtl = ttl, s.shutterMode = mode, s.closingMs = closingMs, s.openingMs = openingMs;
    return DRV_SUCCESS;
}

andor_code AndorDevice::SetPhotonCounting(andor_i32 state) {
    return Store(settings_.photonCounting, state, Flag(state), model_->photonCounting);
}

andor_code AndorDevice::SetPhotonCountingThreshold(andor_i32 minimum, andor_i32 maximum) {
    if (andor_code refused = Refusal(true)) return refused;
    if (!model_->photonCounting) return DRV_NOT_SUPPORTED;
    if (!InRange(minimum, 1, kPhotonThresholdMaximum)) return DRV_P1INVALID;
    // The maximum may equal the minimum but not lie below it.
    if (!InRange(maximum, minimum, kPhotonThresholdMaximum)) return DRV_P2INVALID;
    settings_.photonMinimum = minimum;
    settings_.photonMaximum = maximum;
    return DRV_SUCCESS;
}

andor_code AndorDevice::SetFastExtTrigger(andor_i32 mode) {
    return Store(settings_.fastExtTrigger, mode, Flag(mode));
}

// ---- temperature ----

andor_code AndorDevice::SetTemperature(andor_i32 degrees) {
    if (andor_code refused = Refusal(false)) return refused;
    if (FixedTemperature()) return DRV_NOT_SUPPORTED;
    if (!InRange(degrees, model_->temperatureMinimum, model_->temperatureMaximum)) return DRV_P1INVALID;
    // Setting the same temperature again keeps the progress already made. A new one starts the
    // wait over and forgets earlier stability, so the sensor reports not reached instead of drift
    // on its way.
    if (degrees != setpoint_) {
        setpoint_ = degrees;
        reachedUs_ = -1;
        wasStable_ = false;
    }
    return DRV_SUCCESS;
}

andor_code AndorDevice::GetTemperature(andor_i32* degrees) {
    if (andor_code refused = Refusal(false)) return refused;
    if (!Capable(Caps().getFunctions, ANDOR_GETFUNCTION_TEMPERATURE)) return DRV_TEMPERATURE_NOT_SUPPORTED;
    if (degrees == nullptr) return DRV_P1INVALID;
    *degrees = static_cast<andor_i32>(std::lround(sensor_));
    // The answer to a successful read is the state of the cooling, never DRV_SUCCESS, so callers
    // have to tell these codes from errors. The temperature is written in every one of those
    // states.
    return TemperatureState();
}

andor_code AndorDevice::GetTemperatureRange(andor_i32* minimum, andor_i32* maximum) {
    if (andor_code refused = Refusal(false)) return refused;
    if (andor_code missing = NullOutput(minimum, maximum)) return missing;
    *minimum = model_->temperatureMinimum;
    *maximum = model_->temperatureMaximum;
    return DRV_SUCCESS;
}

andor_code AndorDevice::CoolerON() {
    if (andor_code refused = Refusal(false)) return refused;
    if (FixedTemperature()) return DRV_NOT_SUPPORTED;
    // Switching on a cooler that already runs must not restart the stabilising time.
    if (!cooler_) {
        cooler_ = true;
        reachedUs_ = -1;
        wasStable_ = false;
    }
    return DRV_SUCCESS;
}

andor_code AndorDevice::CoolerOFF() {
    if (andor_code refused = Refusal(false)) return refused;
    if (FixedTemperature()) return DRV_NOT_SUPPORTED;
    // The setpoint is kept, so the next CoolerON heads for the same temperature. Until then the
    // sensor moves at the slower warming rate.
    cooler_ = false;
    reachedUs_ = -1;
    wasStable_ = false;
    return DRV_SUCCESS;
}

}  // namespace zyra::simulators::andor
