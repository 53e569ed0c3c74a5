// The library's exported names: the vendor entry points and the test
// control. Every call takes the one lock, brings the device up to the clock,
// answers an armed failure or asks the device, and is recorded.
#if defined(_WIN32)
#define ZYRA_ANDOR_API __declspec(dllexport)
#else
#define ZYRA_ANDOR_API __attribute__((visibility("default")))
#endif
#define ZYRA_SIM_ANDOR_API ZYRA_ANDOR_API

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>

#include "AndorDevice.h"
#include "AndorSimulatorControl.h"
#include "CallRecorder.h"
#include "CallText.h"
#include "SimulatedClock.h"
#include "backends/andor/AndorApi.h"
#include "platform/Clock.h"

using zyra::simulators::andor::AndorDevice;
using zyra::simulators::andor::CallRecorder;
using zyra::simulators::andor::CallText;
using zyra::simulators::andor::SimulatedClock;

namespace {

struct Simulator {
    std::mutex mutex;
    SimulatedClock clock;
    CallRecorder recorder;
    AndorDevice device;
};

Simulator& Sim() {
    static Simulator simulator;
    return simulator;
}

// Codes after which an entry point has still written its outputs.
bool OnlySuccess(andor_code) {
    return false;
}
bool TemperatureReport(andor_code code) {
    return code >= DRV_TEMPERATURE_OFF && code <= DRV_TEMPERATURE_DRIFT;
}
bool RangeReport(andor_code code) {
    return code == DRV_NO_NEW_DATA;
}

template <typename Body, typename Describe>
andor_code Call(const char* name, Body body, Describe describe, bool (*reports)(andor_code) = OnlySuccess) {
    Simulator& sim = Sim();
    std::lock_guard lock(sim.mutex);
    sim.clock.CallMade();
    int64_t now = sim.clock.NowMicroseconds();
    sim.device.Advance(now);
    std::optional<andor_code> injected = sim.recorder.TakeFailure(name);
    andor_code code = injected ? *injected : body(sim.device);
    bool written = !injected && (code == DRV_SUCCESS || reports(code));
    CallText text(name);
    describe(text, written);
    sim.recorder.Record(text.Finish(code, injected.has_value()), zyra::platform::CurrentThreadId(), now);
    return code;
}

// A call whose parameters are all inputs.
template <typename... Parameters, typename... Arguments>
andor_code Inputs(const char* name, andor_code (AndorDevice::*call)(Parameters...), Arguments... arguments) {
    return Call(
        name, [&](AndorDevice& d) { return (d.*call)(arguments...); },
        [&](CallText& text, bool) { (text.In(arguments), ...); });
}

// A call whose parameters are all outputs.
template <typename... Values>
andor_code Outputs(const char* name, andor_code (AndorDevice::*call)(Values*...), Values*... outputs) {
    return Call(
        name, [&](AndorDevice& d) { return (d.*call)(outputs...); },
        [&](CallText& text, bool written) { (text.Out(outputs, written), ...); });
}

// An index in, one value out.
template <typename Value>
andor_code Lookup(const char* name, andor_code (AndorDevice::*call)(andor_i32, Value*), andor_i32 index,
                  Value* value) {
    return Call(
        name, [&](AndorDevice& d) { return (d.*call)(index, value); },
        [&](CallText& t, bool w) { t.In(index).Out(value, w); });
}

template <typename Body>
void Control(Body body) {
    Simulator& sim = Sim();
    std::lock_guard lock(sim.mutex);
    sim.device.Advance(sim.clock.NowMicroseconds());
    body(sim);
}

constexpr const char* kEntryPoints[] = {
#define ZYRA_ANDOR_NAME(name, ...) #name,
    ZYRA_ANDOR_ENTRY_POINTS(ZYRA_ANDOR_NAME)
#undef ZYRA_ANDOR_NAME
};
static_assert(sizeof kEntryPoints / sizeof kEntryPoints[0] == ANDOR_ENTRY_POINT_COUNT);

bool KnownEntryPoint(const char* name) {
    return name != nullptr &&
           std::any_of(std::begin(kEntryPoints), std::end(kEntryPoints),
                       [name](const char* known) { return std::strcmp(known, name) == 0; });
}

size_t CopyText(const std::string& text, char* buffer, size_t capacity) {
    if (buffer != nullptr && capacity > 0) {
        size_t length = std::min(text.size(), capacity - 1);
        std::memcpy(buffer, text.data(), length);
        buffer[length] = 0;
    }
    return text.size();
}

}  // namespace

// ---- entry points ----

andor_code ZYRA_ANDOR_CALL SetExposureTime(float seconds) {
    return Inputs("SetExposureTime", &AndorDevice::SetExposureTime, seconds);
}

andor_code ZYRA_ANDOR_CALL SetNumberAccumulations(andor_i32 count) {
    return Inputs("SetNumberAccumulations", &AndorDevice::SetNumberAccumulations, count);
}

andor_code ZYRA_ANDOR_CALL SetNumberKinetics(andor_i32 count) {
    return Inputs("SetNumberKinetics", &AndorDevice::SetNumberKinetics, count);
}

andor_code ZYRA_ANDOR_CALL SetKineticCycleTime(float seconds) {
    return Inputs("SetKineticCycleTime", &AndorDevice::SetKineticCycleTime, seconds);
}

andor_code ZYRA_ANDOR_CALL SetAcquisitionMode(andor_i32 mode) {
    return Inputs("SetAcquisitionMode", &AndorDevice::SetAcquisitionMode, mode);
}

andor_code ZYRA_ANDOR_CALL SetBaselineClamp(andor_i32 state) {
    return Inputs("SetBaselineClamp", &AndorDevice::SetBaselineClamp, state);
}

andor_code ZYRA_ANDOR_CALL SetReadMode(andor_i32 mode) {
    return Inputs("SetReadMode", &AndorDevice::SetReadMode, mode);
}

andor_code ZYRA_ANDOR_CALL GetAcquisitionTimings(float* exposure, float* accumulate, float* kinetic) {
    return Outputs("GetAcquisitionTimings", &AndorDevice::GetAcquisitionTimings, exposure, accumulate,
                   kinetic);
}

andor_code ZYRA_ANDOR_CALL StartAcquisition(void) {
    return Inputs("StartAcquisition", &AndorDevice::StartAcquisition);
}

andor_code ZYRA_ANDOR_CALL AbortAcquisition(void) {
    return Inputs("AbortAcquisition", &AndorDevice::AbortAcquisition);
}

andor_code ZYRA_ANDOR_CALL GetAcquiredData(andor_i32* pixels, andor_u32 size) {
    return Call(
        "GetAcquiredData", [&](AndorDevice& d) { return d.GetAcquiredData(pixels, size); },
        [&](CallText& t, bool) { t.Buffer(pixels).In(size); });
}

andor_code ZYRA_ANDOR_CALL GetStatus(andor_i32* status) {
    return Outputs("GetStatus", &AndorDevice::GetStatus, status);
}

andor_code ZYRA_ANDOR_CALL SetTriggerMode(andor_i32 mode) {
    return Inputs("SetTriggerMode", &AndorDevice::SetTriggerMode, mode);
}

andor_code ZYRA_ANDOR_CALL Initialize(const char* directory) {
    return Call(
        "Initialize", [&](AndorDevice& d) { return d.Initialize(directory); },
        [&](CallText& t, bool) { t.Text(directory); });
}

andor_code ZYRA_ANDOR_CALL ShutDown(void) {
    return Inputs("ShutDown", &AndorDevice::ShutDown);
}

andor_code ZYRA_ANDOR_CALL SetTemperature(andor_i32 degrees) {
    return Inputs("SetTemperature", &AndorDevice::SetTemperature, degrees);
}

andor_code ZYRA_ANDOR_CALL GetTemperature(andor_i32* degrees) {
    return Call(
        "GetTemperature", [&](AndorDevice& d) { return d.GetTemperature(degrees); },
        [&](CallText& t, bool w) { t.Out(degrees, w); }, TemperatureReport);
}

andor_code ZYRA_ANDOR_CALL GetTemperatureRange(andor_i32* minimum, andor_i32* maximum) {
    return Outputs("GetTemperatureRange", &AndorDevice::GetTemperatureRange, minimum, maximum);
}

andor_code ZYRA_ANDOR_CALL CoolerON(void) {
    return Inputs("CoolerON", &AndorDevice::CoolerON);
}

andor_code ZYRA_ANDOR_CALL CoolerOFF(void) {
    return Inputs("CoolerOFF", &AndorDevice::CoolerOFF);
}

andor_code ZYRA_ANDOR_CALL SetShutter(andor_i32 ttl, andor_i32 mode, andor_i32 closingMs,
                                      andor_i32 openingMs) {
    return Inputs("SetShutter", &AndorDevice::SetShutter, ttl, mode, closingMs, openingMs);
}

andor_code ZYRA_ANDOR_CALL GetDetector(andor_i32* width, andor_i32* height) {
    return Outputs("GetDetector", &AndorDevice::GetDetector, width, height);
}

andor_code ZYRA_ANDOR_CALL GetSoftwareVersion(andor_u32* eprom, andor_u32* cofFile, andor_u32* driverRevision,
                                              andor_u32* driverVersion, andor_u32* libraryRevision,
                                              andor_u32* libraryVersion) {
    return Outputs("GetSoftwareVersion", &AndorDevice::GetSoftwareVersion, eprom, cofFile, driverRevision,
                   driverVersion, libraryRevision, libraryVersion);
}

andor_code ZYRA_ANDOR_CALL GetHardwareVersion(andor_u32* board, andor_u32* decode, andor_u32* reserved1,
                                              andor_u32* reserved2, andor_u32* firmwareVersion,
                                              andor_u32* firmwareBuild) {
    return Outputs("GetHardwareVersion", &AndorDevice::GetHardwareVersion, board, decode, reserved1,
                   reserved2, firmwareVersion, firmwareBuild);
}

andor_code ZYRA_ANDOR_CALL SetImage(andor_i32 hbin, andor_i32 vbin, andor_i32 hstart, andor_i32 hend,
                                    andor_i32 vstart, andor_i32 vend) {
    return Inputs("SetImage", &AndorDevice::SetImage, hbin, vbin, hstart, hend, vstart, vend);
}

andor_code ZYRA_ANDOR_CALL SetGain(andor_i32 gain) {
    return Inputs("SetGain", &AndorDevice::SetGain, gain);
}

andor_code ZYRA_ANDOR_CALL GetAcquisitionProgress(andor_i32* accumulations, andor_i32* series) {
    return Outputs("GetAcquisitionProgress", &AndorDevice::GetAcquisitionProgress, accumulations, series);
}

andor_code ZYRA_ANDOR_CALL GetNumberADChannels(andor_i32* count) {
    return Outputs("GetNumberADChannels", &AndorDevice::GetNumberADChannels, count);
}

andor_code ZYRA_ANDOR_CALL SetADChannel(andor_i32 channel) {
    return Inputs("SetADChannel", &AndorDevice::SetADChannel, channel);
}

andor_code ZYRA_ANDOR_CALL GetNumberHSSpeeds(andor_i32 channel, andor_i32 type, andor_i32* count) {
    return Call(
        "GetNumberHSSpeeds", [&](AndorDevice& d) { return d.GetNumberHSSpeeds(channel, type, count); },
        [&](CallText& t, bool w) { t.In(channel).In(type).Out(count, w); });
}

andor_code ZYRA_ANDOR_CALL GetHSSpeed(andor_i32 channel, andor_i32 type, andor_i32 index, float* speed) {
    return Call(
        "GetHSSpeed", [&](AndorDevice& d) { return d.GetHSSpeed(channel, type, index, speed); },
        [&](CallText& t, bool w) { t.In(channel).In(type).In(index).Out(speed, w); });
}

andor_code ZYRA_ANDOR_CALL SetHSSpeed(andor_i32 type, andor_i32 index) {
    return Inputs("SetHSSpeed", &AndorDevice::SetHSSpeed, type, index);
}

andor_code ZYRA_ANDOR_CALL GetNumberVSSpeeds(andor_i32* count) {
    return Outputs("GetNumberVSSpeeds", &AndorDevice::GetNumberVSSpeeds, count);
}

andor_code ZYRA_ANDOR_CALL GetVSSpeed(andor_i32 index, float* microseconds) {
    return Lookup("GetVSSpeed", &AndorDevice::GetVSSpeed, index, microseconds);
}

andor_code ZYRA_ANDOR_CALL SetVSSpeed(andor_i32 index) {
    return Inputs("SetVSSpeed", &AndorDevice::SetVSSpeed, index);
}

andor_code ZYRA_ANDOR_CALL GetNumberPreAmpGains(andor_i32* count) {
    return Outputs("GetNumberPreAmpGains", &AndorDevice::GetNumberPreAmpGains, count);
}

andor_code ZYRA_ANDOR_CALL GetPreAmpGain(andor_i32 index, float* gain) {
    return Lookup("GetPreAmpGain", &AndorDevice::GetPreAmpGain, index, gain);
}

andor_code ZYRA_ANDOR_CALL SetPreAmpGain(andor_i32 index) {
    return Inputs("SetPreAmpGain", &AndorDevice::SetPreAmpGain, index);
}

andor_code ZYRA_ANDOR_CALL SetVSAmplitude(andor_i32 index) {
    return Inputs("SetVSAmplitude", &AndorDevice::SetVSAmplitude, index);
}

andor_code ZYRA_ANDOR_CALL SetEMCCDGain(andor_i32 gain) {
    return Inputs("SetEMCCDGain", &AndorDevice::SetEMCCDGain, gain);
}

andor_code ZYRA_ANDOR_CALL GetCapabilities(AndorCapabilities* capabilities) {
    return Call(
        "GetCapabilities", [&](AndorDevice& d) { return d.GetCapabilities(capabilities); },
        [&](CallText& t, bool w) { t.Capabilities(capabilities, w); });
}

andor_code ZYRA_ANDOR_CALL SetFanMode(andor_i32 mode) {
    return Inputs("SetFanMode", &AndorDevice::SetFanMode, mode);
}

andor_code ZYRA_ANDOR_CALL GetMostRecentImage(andor_i32* pixels, andor_u32 size) {
    return Call(
        "GetMostRecentImage", [&](AndorDevice& d) { return d.GetMostRecentImage(pixels, size); },
        [&](CallText& t, bool) { t.Buffer(pixels).In(size); });
}

andor_code ZYRA_ANDOR_CALL GetNumberNewImages(andor_i32* first, andor_i32* last) {
    return Outputs("GetNumberNewImages", &AndorDevice::GetNumberNewImages, first, last);
}

andor_code ZYRA_ANDOR_CALL GetImages(andor_i32 first, andor_i32 last, andor_i32* pixels, andor_u32 size,
                                     andor_i32* validFirst, andor_i32* validLast) {
    return Call(
        "GetImages",
        [&](AndorDevice& d) { return d.GetImages(first, last, pixels, size, validFirst, validLast); },
        [&](CallText& t, bool w) {
            t.In(first).In(last).Buffer(pixels).In(size).Out(validFirst, w).Out(validLast, w);
        },
        RangeReport);
}

andor_code ZYRA_ANDOR_CALL GetBitDepth(andor_i32 channel, andor_i32* depth) {
    return Lookup("GetBitDepth", &AndorDevice::GetBitDepth, channel, depth);
}

andor_code ZYRA_ANDOR_CALL SetOutputAmplifier(andor_i32 amplifier) {
    return Inputs("SetOutputAmplifier", &AndorDevice::SetOutputAmplifier, amplifier);
}

andor_code ZYRA_ANDOR_CALL GetNumberAmp(andor_i32* count) {
    return Outputs("GetNumberAmp", &AndorDevice::GetNumberAmp, count);
}

andor_code ZYRA_ANDOR_CALL IsPreAmpGainAvailable(andor_i32 channel, andor_i32 amplifier, andor_i32 speedIndex,
                                                 andor_i32 gainIndex, andor_i32* status) {
    return Call(
        "IsPreAmpGainAvailable",
        [&](AndorDevice& d) {
            return d.IsPreAmpGainAvailable(channel, amplifier, speedIndex, gainIndex, status);
        },
        [&](CallText& t, bool w) {
            t.In(channel).In(amplifier).In(speedIndex).In(gainIndex).Out(status, w);
        });
}

andor_code ZYRA_ANDOR_CALL SetFrameTransferMode(andor_i32 mode) {
    return Inputs("SetFrameTransferMode", &AndorDevice::SetFrameTransferMode, mode);
}

andor_code ZYRA_ANDOR_CALL SetAccumulationCycleTime(float seconds) {
    return Inputs("SetAccumulationCycleTime", &AndorDevice::SetAccumulationCycleTime, seconds);
}

andor_code ZYRA_ANDOR_CALL SetFastKineticsEx(andor_i32 exposedRows, andor_i32 seriesLength, float seconds,
                                             andor_i32 mode, andor_i32 hbin, andor_i32 vbin,
                                             andor_i32 offset) {
    return Inputs("SetFastKineticsEx", &AndorDevice::SetFastKineticsEx, exposedRows, seriesLength, seconds,
                  mode, hbin, vbin, offset);
}

andor_code ZYRA_ANDOR_CALL SetRandomTracks(andor_i32 count, const andor_i32* limits) {
    return Call(
        "SetRandomTracks", [&](AndorDevice& d) { return d.SetRandomTracks(count, limits); },
        [&](CallText& t, bool w) { t.In(count).Tracks(count, limits, w); });
}

andor_code ZYRA_ANDOR_CALL SetMultiTrack(andor_i32 count, andor_i32 height, andor_i32 offset,
                                         andor_i32* bottom, andor_i32* gap) {
    return Call(
        "SetMultiTrack", [&](AndorDevice& d) { return d.SetMultiTrack(count, height, offset, bottom, gap); },
        [&](CallText& t, bool w) { t.In(count).In(height).In(offset).Out(bottom, w).Out(gap, w); });
}

andor_code ZYRA_ANDOR_CALL SetSingleTrack(andor_i32 centre, andor_i32 height) {
    return Inputs("SetSingleTrack", &AndorDevice::SetSingleTrack, centre, height);
}

andor_code ZYRA_ANDOR_CALL GetNumberVSAmplitudes(andor_i32* count) {
    return Outputs("GetNumberVSAmplitudes", &AndorDevice::GetNumberVSAmplitudes, count);
}

andor_code ZYRA_ANDOR_CALL GetFastestRecommendedVSSpeed(andor_i32* index, float* microseconds) {
    return Outputs("GetFastestRecommendedVSSpeed", &AndorDevice::GetFastestRecommendedVSSpeed, index,
                   microseconds);
}

andor_code ZYRA_ANDOR_CALL GetEMGainRange(andor_i32* low, andor_i32* high) {
    return Outputs("GetEMGainRange", &AndorDevice::GetEMGainRange, low, high);
}

andor_code ZYRA_ANDOR_CALL SetEMGainMode(andor_i32 mode) {
    return Inputs("SetEMGainMode", &AndorDevice::SetEMGainMode, mode);
}

andor_code ZYRA_ANDOR_CALL GetNumberFKVShiftSpeeds(andor_i32* count) {
    return Outputs("GetNumberFKVShiftSpeeds", &AndorDevice::GetNumberFKVShiftSpeeds, count);
}

andor_code ZYRA_ANDOR_CALL GetFKVShiftSpeedF(andor_i32 index, float* microseconds) {
    return Lookup("GetFKVShiftSpeedF", &AndorDevice::GetFKVShiftSpeedF, index, microseconds);
}

andor_code ZYRA_ANDOR_CALL SetFKVShiftSpeed(andor_i32 index) {
    return Inputs("SetFKVShiftSpeed", &AndorDevice::SetFKVShiftSpeed, index);
}

andor_code ZYRA_ANDOR_CALL SetPhotonCounting(andor_i32 state) {
    return Inputs("SetPhotonCounting", &AndorDevice::SetPhotonCounting, state);
}

andor_code ZYRA_ANDOR_CALL SetPhotonCountingThreshold(andor_i32 minimum, andor_i32 maximum) {
    return Inputs("SetPhotonCountingThreshold", &AndorDevice::SetPhotonCountingThreshold, minimum, maximum);
}

andor_code ZYRA_ANDOR_CALL SetFastExtTrigger(andor_i32 mode) {
    return Inputs("SetFastExtTrigger", &AndorDevice::SetFastExtTrigger, mode);
}

andor_code ZYRA_ANDOR_CALL SetImageFlip(andor_i32 horizontal, andor_i32 vertical) {
    return Inputs("SetImageFlip", &AndorDevice::SetImageFlip, horizontal, vertical);
}

andor_code ZYRA_ANDOR_CALL GetSizeOfCircularBuffer(andor_i32* images) {
    return Outputs("GetSizeOfCircularBuffer", &AndorDevice::GetSizeOfCircularBuffer, images);
}

// The older build lacks this, the last name the wrapper resolves.
#ifndef ZYRA_SIM_ANDOR_WITHOUT_PREPARE_ACQUISITION
andor_code ZYRA_ANDOR_CALL PrepareAcquisition(void) {
    return Inputs("PrepareAcquisition", &AndorDevice::PrepareAcquisition);
}
#endif

// ---- test control ----

void ZyraSimAndor_Reset(void) {
    Simulator& sim = Sim();
    std::lock_guard lock(sim.mutex);
    sim.clock.Reset();
    sim.recorder.FailNone();
    sim.recorder.Clear();
    sim.device.Reset();
}

int32_t ZyraSimAndor_CameraSet(uint32_t cameraType, uint32_t cameraCount) {
    bool done = false;
    Control([&](Simulator& sim) { done = sim.device.CameraSet(cameraType, cameraCount); });
    return done ? 0 : -1;
}

int32_t ZyraSimAndor_FailNext(const char* entryPoint, uint32_t code, uint32_t count) {
    if (!KnownEntryPoint(entryPoint)) return -1;
    Control([&](Simulator& sim) { sim.recorder.FailNext(entryPoint, code, count); });
    return 0;
}

void ZyraSimAndor_FailNone(void) {
    Control([](Simulator& sim) { sim.recorder.FailNone(); });
}

size_t ZyraSimAndor_CallCount(void) {
    size_t count = 0;
    Control([&](Simulator& sim) { count = sim.recorder.Count(); });
    return count;
}

size_t ZyraSimAndor_CallCountNamed(const char* entryPoint) {
    size_t count = 0;
    if (entryPoint != nullptr) Control([&](Simulator& sim) { count = sim.recorder.CountNamed(entryPoint); });
    return count;
}

int32_t ZyraSimAndor_CallGet(size_t index, char* text, size_t capacity, uint32_t* threadId,
                             uint64_t* timeMicroseconds) {
    int32_t length = -1;
    Control([&](Simulator& sim) {
        const auto* record = sim.recorder.At(index);
        if (record == nullptr) return;
        length = static_cast<int32_t>(CopyText(record->text, text, capacity));
        if (threadId != nullptr) *threadId = record->threadId;
        if (timeMicroseconds != nullptr) *timeMicroseconds = static_cast<uint64_t>(record->timeMicroseconds);
    });
    return length;
}

size_t ZyraSimAndor_CallLogText(char* buffer, size_t capacity) {
    std::string all;
    Control([&](Simulator& sim) {
        for (size_t i = 0; i < sim.recorder.Count(); ++i) (all += sim.recorder.At(i)->text) += '\n';
    });
    return CopyText(all, buffer, capacity);
}

void ZyraSimAndor_CallLogClear(void) {
    Control([](Simulator& sim) { sim.recorder.Clear(); });
}

void ZyraSimAndor_ClockAdvance(uint32_t milliseconds) {
    Control([&](Simulator& sim) {
        sim.clock.Advance(int64_t{milliseconds} * 1000);
        sim.device.Advance(sim.clock.NowMicroseconds());
    });
}

uint64_t ZyraSimAndor_ClockMilliseconds(void) {
    uint64_t now = 0;
    Control([&](Simulator& sim) { now = static_cast<uint64_t>(sim.clock.NowMicroseconds() / 1000); });
    return now;
}

void ZyraSimAndor_ClockRealTime(int32_t on) {
    Control([&](Simulator& sim) { sim.clock.RealTimeSet(on != 0); });
}

void ZyraSimAndor_ClockStepPerCall(uint32_t milliseconds) {
    Control([&](Simulator& sim) { sim.clock.StepPerCallSet(int64_t{milliseconds} * 1000); });
}

int32_t ZyraSimAndor_TriggerPulse(uint32_t widthMicroseconds) {
    bool taken = false;
    Control([&](Simulator& sim) { taken = sim.device.TriggerPulse(widthMicroseconds); });
    return taken ? 1 : 0;
}

int32_t ZyraSimAndor_AcquisitionFault(int32_t status) {
    bool ended = false;
    Control([&](Simulator& sim) { ended = sim.device.AcquisitionFault(status); });
    return ended ? 1 : 0;
}

void ZyraSimAndor_TemperatureDisturb(double celsius) {
    Control([&](Simulator& sim) { sim.device.TemperatureDisturb(celsius); });
}

void ZyraSimAndor_CircularBufferSet(int32_t images) {
    Control([&](Simulator& sim) { sim.device.CircularBufferSet(images); });
}
