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
#include <string_view>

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
bool OnlySuccess(andor_code) { return false; }
bool TemperatureReport(andor_code code) { return code >= DRV_TEMPERATURE_OFF && code <= DRV_TEMPERATURE_DRIFT; }
bool RangeReport(andor_code code) { return code == DRV_NO_NEW_DATA; }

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

// A call with inputs only.
template <typename Body, typename... Inputs>
andor_code Plain(const char* name, Body body, Inputs... inputs) {
    return Call(name, body, [&](CallText& text, bool) { (text.In(inputs), ...); });
}

template <typename Body>
void Control(Body body) {
    Simulator& sim = Sim();
    std::lock_guard lock(sim.mutex);
    sim.device.Advance(sim.clock.NowMicroseconds());
    body(sim);
}

constexpr const char* kEntryPoints[] = {
#define ZYRA_ANDOR_NAME(name, call, parameters) #name,
    ZYRA_ANDOR_ENTRY_POINTS(ZYRA_ANDOR_NAME)
#undef ZYRA_ANDOR_NAME
};
static_assert(sizeof kEntryPoints / sizeof kEntryPoints[0] == ANDOR_ENTRY_POINT_COUNT);

bool KnownEntryPoint(const char* name) {
    return name != nullptr && std::any_of(std::begin(kEntryPoints), std::end(kEntryPoints),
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
    return Plain("SetExposureTime", [&](AndorDevice& d) { return d.SetExposureTime(seconds); }, double{seconds});
}

andor_code ZYRA_ANDOR_CALL SetNumberAccumulations(andor_i32 count) {
    return Plain("SetNumberAccumulations", [&](AndorDevice& d) { return d.SetNumberAccumulations(count); },
                 int64_t{count});
}

andor_code ZYRA_ANDOR_CALL SetNumberKinetics(andor_i32 count) {
    return Plain("SetNumberKinetics", [&](AndorDevice& d) { return d.SetNumberKinetics(count); }, int64_t{count});
}

andor_code ZYRA_ANDOR_CALL SetKineticCycleTime(float seconds) {
    return Plain("SetKineticCycleTime", [&](AndorDevice& d) { return d.SetKineticCycleTime(seconds); },
                 double{seconds});
}

andor_code ZYRA_ANDOR_CALL SetAcquisitionMode(andor_i32 mode) {
    return Plain("SetAcquisitionMode", [&](AndorDevice& d) { return d.SetAcquisitionMode(mode); }, int64_t{mode});
}

andor_code ZYRA_ANDOR_CALL SetBaselineClamp(andor_i32 state) {
    return Plain("SetBaselineClamp", [&](AndorDevice& d) { return d.SetBaselineClamp(state); }, int64_t{state});
}

andor_code ZYRA_ANDOR_CALL SetReadMode(andor_i32 mode) {
    return Plain("SetReadMode", [&](AndorDevice& d) { return d.SetReadMode(mode); }, int64_t{mode});
}

andor_code ZYRA_ANDOR_CALL GetAcquisitionTimings(float* exposure, float* accumulate, float* kinetic) {
    return Call(
        "GetAcquisitionTimings", [&](AndorDevice& d) { return d.GetAcquisitionTimings(exposure, accumulate, kinetic); },
        [&](CallText& t, bool w) { t.Out(exposure, w).Out(accumulate, w).Out(kinetic, w); });
}

andor_code ZYRA_ANDOR_CALL StartAcquisition(void) {
    return Plain("StartAcquisition", [&](AndorDevice& d) { return d.StartAcquisition(); });
}

andor_code ZYRA_ANDOR_CALL AbortAcquisition(void) {
    return Plain("AbortAcquisition", [&](AndorDevice& d) { return d.AbortAcquisition(); });
}

andor_code ZYRA_ANDOR_CALL GetAcquiredData(andor_i32* pixels, andor_u32 size) {
    return Call(
        "GetAcquiredData", [&](AndorDevice& d) { return d.GetAcquiredData(pixels, size); },
        [&](CallText& t, bool) { t.Buffer(pixels).In(int64_t{size}); });
}

andor_code ZYRA_ANDOR_CALL GetStatus(andor_i32* status) {
    return Call(
        "GetStatus", [&](AndorDevice& d) { return d.GetStatus(status); },
        [&](CallText& t, bool w) { t.Out(status, w); });
}

andor_code ZYRA_ANDOR_CALL SetTriggerMode(andor_i32 mode) {
    return Plain("SetTriggerMode", [&](AndorDevice& d) { return d.SetTriggerMode(mode); }, int64_t{mode});
}

andor_code ZYRA_ANDOR_CALL Initialize(const char* directory) {
    return Call(
        "Initialize", [&](AndorDevice& d) { return d.Initialize(directory); },
        [&](CallText& t, bool) { t.Text(directory); });
}

andor_code ZYRA_ANDOR_CALL ShutDown(void) {
    return Plain("ShutDown", [&](AndorDevice& d) { return d.ShutDown(); });
}

andor_code ZYRA_ANDOR_CALL SetTemperature(andor_i32 degrees) {
    return Plain("SetTemperature", [&](AndorDevice& d) { return d.SetTemperature(degrees); }, int64_t{degrees});
}

andor_code ZYRA_ANDOR_CALL GetTemperature(andor_i32* degrees) {
    return Call(
        "GetTemperature", [&](AndorDevice& d) { return d.GetTemperature(degrees); },
        [&](CallText& t, bool w) { t.Out(degrees, w); }, TemperatureReport);
}

andor_code ZYRA_ANDOR_CALL GetTemperatureRange(andor_i32* minimum, andor_i32* maximum) {
    return Call(
        "GetTemperatureRange", [&](AndorDevice& d) { return d.GetTemperatureRange(minimum, maximum); },
        [&](CallText& t, bool w) { t.Out(minimum, w).Out(maximum, w); });
}

andor_code ZYRA_ANDOR_CALL CoolerON(void) {
    return Plain("CoolerON", [&](AndorDevice& d) { return d.CoolerON(); });
}

andor_code ZYRA_ANDOR_CALL CoolerOFF(void) {
    return Plain("CoolerOFF", [&](AndorDevice& d) { return d.CoolerOFF(); });
}

andor_code ZYRA_ANDOR_CALL SetShutter(andor_i32 ttl, andor_i32 mode, andor_i32 closingMs, andor_i32 openingMs) {
    return Plain(
        "SetShutter", [&](AndorDevice& d) { return d.SetShutter(ttl, mode, closingMs, openingMs); }, int64_t{ttl},
        int64_t{mode}, int64_t{closingMs}, int64_t{openingMs});
}

andor_code ZYRA_ANDOR_CALL GetDetector(andor_i32* width, andor_i32* height) {
    return Call(
        "GetDetector", [&](AndorDevice& d) { return d.GetDetector(width, height); },
        [&](CallText& t, bool w) { t.Out(width, w).Out(height, w); });
}

namespace {

andor_code Version(const char* name, andor_code (AndorDevice::*get)(andor_u32* [6]), andor_u32* words[6]) {
    return Call(
        name, [&](AndorDevice& d) { return (d.*get)(words); },
        [&](CallText& t, bool w) {
            for (int i = 0; i < 6; ++i) t.Out(words[i], w);
        });
}

}  // namespace

andor_code ZYRA_ANDOR_CALL GetSoftwareVersion(andor_u32* eprom, andor_u32* cofFile, andor_u32* driverRevision,
                                              andor_u32* driverVersion, andor_u32* libraryRevision,
                                              andor_u32* libraryVersion) {
    andor_u32* words[6] = {eprom, cofFile, driverRevision, driverVersion, libraryRevision, libraryVersion};
    return Version("GetSoftwareVersion", &AndorDevice::GetSoftwareVersion, words);
}

andor_code ZYRA_ANDOR_CALL GetHardwareVersion(andor_u32* board, andor_u32* decode, andor_u32* reserved1,
                                              andor_u32* reserved2, andor_u32* firmwareVersion,
                                              andor_u32* firmwareBuild) {
    andor_u32* words[6] = {board, decode, reserved1, reserved2, firmwareVersion, firmwareBuild};
    return Version("GetHardwareVersion", &AndorDevice::GetHardwareVersion, words);
}

andor_code ZYRA_ANDOR_CALL SetImage(andor_i32 hbin, andor_i32 vbin, andor_i32 hstart, andor_i32 hend,
                                    andor_i32 vstart, andor_i32 vend) {
    return Plain(
        "SetImage", [&](AndorDevice& d) { return d.SetImage(hbin, vbin, hstart, hend, vstart, vend); },
        int64_t{hbin}, int64_t{vbin}, int64_t{hstart}, int64_t{hend}, int64_t{vstart}, int64_t{vend});
}

andor_code ZYRA_ANDOR_CALL SetGain(andor_i32 gain) {
    return Plain("SetGain", [&](AndorDevice& d) { return d.SetGain(gain); }, int64_t{gain});
}

andor_code ZYRA_ANDOR_CALL GetAcquisitionProgress(andor_i32* accumulations, andor_i32* series) {
    return Call(
        "GetAcquisitionProgress", [&](AndorDevice& d) { return d.GetAcquisitionProgress(accumulations, series); },
        [&](CallText& t, bool w) { t.Out(accumulations, w).Out(series, w); });
}

andor_code ZYRA_ANDOR_CALL GetNumberADChannels(andor_i32* count) {
    return Call(
        "GetNumberADChannels", [&](AndorDevice& d) { return d.GetNumberADChannels(count); },
        [&](CallText& t, bool w) { t.Out(count, w); });
}

andor_code ZYRA_ANDOR_CALL SetADChannel(andor_i32 channel) {
    return Plain("SetADChannel", [&](AndorDevice& d) { return d.SetADChannel(channel); }, int64_t{channel});
}

andor_code ZYRA_ANDOR_CALL GetNumberHSSpeeds(andor_i32 channel, andor_i32 type, andor_i32* count) {
    return Call(
        "GetNumberHSSpeeds", [&](AndorDevice& d) { return d.GetNumberHSSpeeds(channel, type, count); },
        [&](CallText& t, bool w) { t.In(int64_t{channel}).In(int64_t{type}).Out(count, w); });
}

andor_code ZYRA_ANDOR_CALL GetHSSpeed(andor_i32 channel, andor_i32 type, andor_i32 index, float* speed) {
    return Call(
        "GetHSSpeed", [&](AndorDevice& d) { return d.GetHSSpeed(channel, type, index, speed); },
        [&](CallText& t, bool w) { t.In(int64_t{channel}).In(int64_t{type}).In(int64_t{index}).Out(speed, w); });
}

andor_code ZYRA_ANDOR_CALL SetHSSpeed(andor_i32 type, andor_i32 index) {
    return Plain(
        "SetHSSpeed", [&](AndorDevice& d) { return d.SetHSSpeed(type, index); }, int64_t{type}, int64_t{index});
}

andor_code ZYRA_ANDOR_CALL GetNumberVSSpeeds(andor_i32* count) {
    return Call(
        "GetNumberVSSpeeds", [&](AndorDevice& d) { return d.GetNumberVSSpeeds(count); },
        [&](CallText& t, bool w) { t.Out(count, w); });
}

andor_code ZYRA_ANDOR_CALL GetVSSpeed(andor_i32 index, float* microseconds) {
    return Call(
        "GetVSSpeed", [&](AndorDevice& d) { return d.GetVSSpeed(index, microseconds); },
        [&](CallText& t, bool w) { t.In(int64_t{index}).Out(microseconds, w); });
}

andor_code ZYRA_ANDOR_CALL SetVSSpeed(andor_i32 index) {
    return Plain("SetVSSpeed", [&](AndorDevice& d) { return d.SetVSSpeed(index); }, int64_t{index});
}

andor_code ZYRA_ANDOR_CALL GetNumberPreAmpGains(andor_i32* count) {
    return Call(
        "GetNumberPreAmpGains", [&](AndorDevice& d) { return d.GetNumberPreAmpGains(count); },
        [&](CallText& t, bool w) { t.Out(count, w); });
}

andor_code ZYRA_ANDOR_CALL GetPreAmpGain(andor_i32 index, float* gain) {
    return Call(
        "GetPreAmpGain", [&](AndorDevice& d) { return d.GetPreAmpGain(index, gain); },
        [&](CallText& t, bool w) { t.In(int64_t{index}).Out(gain, w); });
}

andor_code ZYRA_ANDOR_CALL SetPreAmpGain(andor_i32 index) {
    return Plain("SetPreAmpGain", [&](AndorDevice& d) { return d.SetPreAmpGain(index); }, int64_t{index});
}

andor_code ZYRA_ANDOR_CALL SetVSAmplitude(andor_i32 index) {
    return Plain("SetVSAmplitude", [&](AndorDevice& d) { return d.SetVSAmplitude(index); }, int64_t{index});
}

andor_code ZYRA_ANDOR_CALL SetEMCCDGain(andor_i32 gain) {
    return Plain("SetEMCCDGain", [&](AndorDevice& d) { return d.SetEMCCDGain(gain); }, int64_t{gain});
}

andor_code ZYRA_ANDOR_CALL GetCapabilities(AndorCapabilities* capabilities) {
    return Call(
        "GetCapabilities", [&](AndorDevice& d) { return d.GetCapabilities(capabilities); },
        [&](CallText& t, bool w) { t.Capabilities(capabilities, w); });
}

andor_code ZYRA_ANDOR_CALL SetFanMode(andor_i32 mode) {
    return Plain("SetFanMode", [&](AndorDevice& d) { return d.SetFanMode(mode); }, int64_t{mode});
}

andor_code ZYRA_ANDOR_CALL GetMostRecentImage(andor_i32* pixels, andor_u32 size) {
    return Call(
        "GetMostRecentImage", [&](AndorDevice& d) { return d.GetMostRecentImage(pixels, size); },
        [&](CallText& t, bool) { t.Buffer(pixels).In(int64_t{size}); });
}

andor_code ZYRA_ANDOR_CALL GetNumberNewImages(andor_i32* first, andor_i32* last) {
    return Call(
        "GetNumberNewImages", [&](AndorDevice& d) { return d.GetNumberNewImages(first, last); },
        [&](CallText& t, bool w) { t.Out(first, w).Out(last, w); });
}

andor_code ZYRA_ANDOR_CALL GetImages(andor_i32 first, andor_i32 last, andor_i32* pixels, andor_u32 size,
                                     andor_i32* validFirst, andor_i32* validLast) {
    return Call(
        "GetImages", [&](AndorDevice& d) { return d.GetImages(first, last, pixels, size, validFirst, validLast); },
        [&](CallText& t, bool w) {
            t.In(int64_t{first}).In(int64_t{last}).Buffer(pixels).In(int64_t{size}).Out(validFirst, w).Out(validLast, w);
        },
        RangeReport);
}

andor_code ZYRA_ANDOR_CALL GetBitDepth(andor_i32 channel, andor_i32* depth) {
    return Call(
        "GetBitDepth", [&](AndorDevice& d) { return d.GetBitDepth(channel, depth); },
        [&](CallText& t, bool w) { t.In(int64_t{channel}).Out(depth, w); });
}

andor_code ZYRA_ANDOR_CALL SetOutputAmplifier(andor_i32 amplifier) {
    return Plain("SetOutputAmplifier", [&](AndorDevice& d) { return d.SetOutputAmplifier(amplifier); },
                 int64_t{amplifier});
}

andor_code ZYRA_ANDOR_CALL GetNumberAmp(andor_i32* count) {
    return Call(
        "GetNumberAmp", [&](AndorDevice& d) { return d.GetNumberAmp(count); },
        [&](CallText& t, bool w) { t.Out(count, w); });
}

andor_code ZYRA_ANDOR_CALL IsPreAmpGainAvailable(andor_i32 channel, andor_i32 amplifier, andor_i32 speedIndex,
                                                 andor_i32 gainIndex, andor_i32* status) {
    return Call(
        "IsPreAmpGainAvailable",
        [&](AndorDevice& d) { return d.IsPreAmpGainAvailable(channel, amplifier, speedIndex, gainIndex, status); },
        [&](CallText& t, bool w) {
            t.In(int64_t{channel}).In(int64_t{amplifier}).In(int64_t{speedIndex}).In(int64_t{gainIndex}).Out(status, w);
        });
}

andor_code ZYRA_ANDOR_CALL SetFrameTransferMode(andor_i32 mode) {
    return Plain("SetFrameTransferMode", [&](AndorDevice& d) { return d.SetFrameTransferMode(mode); },
                 int64_t{mode});
}

andor_code ZYRA_ANDOR_CALL SetAccumulationCycleTime(float seconds) {
    return Plain("SetAccumulationCycleTime", [&](AndorDevice& d) { return d.SetAccumulationCycleTime(seconds); },
                 double{seconds});
}

andor_code ZYRA_ANDOR_CALL SetFastKineticsEx(andor_i32 exposedRows, andor_i32 seriesLength, float seconds,
                                             andor_i32 mode, andor_i32 hbin, andor_i32 vbin, andor_i32 offset) {
    return Call(
        "SetFastKineticsEx",
        [&](AndorDevice& d) {
            return d.SetFastKineticsEx(exposedRows, seriesLength, seconds, mode, hbin, vbin, offset);
        },
        [&](CallText& t, bool) {
            t.In(int64_t{exposedRows}).In(int64_t{seriesLength}).In(double{seconds}).In(int64_t{mode});
            t.In(int64_t{hbin}).In(int64_t{vbin}).In(int64_t{offset});
        });
}

andor_code ZYRA_ANDOR_CALL SetRandomTracks(andor_i32 count, const andor_i32* limits) {
    return Call(
        "SetRandomTracks", [&](AndorDevice& d) { return d.SetRandomTracks(count, limits); },
        [&](CallText& t, bool w) { t.In(int64_t{count}).Tracks(count, limits, w); });
}

andor_code ZYRA_ANDOR_CALL SetMultiTrack(andor_i32 count, andor_i32 height, andor_i32 offset, andor_i32* bottom,
                                         andor_i32* gap) {
    return Call(
        "SetMultiTrack", [&](AndorDevice& d) { return d.SetMultiTrack(count, height, offset, bottom, gap); },
        [&](CallText& t, bool w) {
            t.In(int64_t{count}).In(int64_t{height}).In(int64_t{offset}).Out(bottom, w).Out(gap, w);
        });
}

andor_code ZYRA_ANDOR_CALL SetSingleTrack(andor_i32 centre, andor_i32 height) {
    return Plain(
        "SetSingleTrack", [&](AndorDevice& d) { return d.SetSingleTrack(centre, height); }, int64_t{centre},
        int64_t{height});
}

andor_code ZYRA_ANDOR_CALL GetNumberVSAmplitudes(andor_i32* count) {
    return Call(
        "GetNumberVSAmplitudes", [&](AndorDevice& d) { return d.GetNumberVSAmplitudes(count); },
        [&](CallText& t, bool w) { t.Out(count, w); });
}

andor_code ZYRA_ANDOR_CALL GetFastestRecommendedVSSpeed(andor_i32* index, float* microseconds) {
    return Call(
        "GetFastestRecommendedVSSpeed",
        [&](AndorDevice& d) { return d.GetFastestRecommendedVSSpeed(index, microseconds); },
        [&](CallText& t, bool w) { t.Out(index, w).Out(microseconds, w); });
}

andor_code ZYRA_ANDOR_CALL GetEMGainRange(andor_i32* low, andor_i32* high) {
    return Call(
        "GetEMGainRange", [&](AndorDevice& d) { return d.GetEMGainRange(low, high); },
        [&](CallText& t, bool w) { t.Out(low, w).Out(high, w); });
}

andor_code ZYRA_ANDOR_CALL SetEMGainMode(andor_i32 mode) {
    return Plain("SetEMGainMode", [&](AndorDevice& d) { return d.SetEMGainMode(mode); }, int64_t{mode});
}

andor_code ZYRA_ANDOR_CALL GetNumberFKVShiftSpeeds(andor_i32* count) {
    return Call(
        "GetNumberFKVShiftSpeeds", [&](AndorDevice& d) { return d.GetNumberFKVShiftSpeeds(count); },
        [&](CallText& t, bool w) { t.Out(count, w); });
}

andor_code ZYRA_ANDOR_CALL GetFKVShiftSpeedF(andor_i32 index, float* microseconds) {
    return Call(
        "GetFKVShiftSpeedF", [&](AndorDevice& d) { return d.GetFKVShiftSpeedF(index, microseconds); },
        [&](CallText& t, bool w) { t.In(int64_t{index}).Out(microseconds, w); });
}

andor_code ZYRA_ANDOR_CALL SetFKVShiftSpeed(andor_i32 index) {
    return Plain("SetFKVShiftSpeed", [&](AndorDevice& d) { return d.SetFKVShiftSpeed(index); }, int64_t{index});
}

andor_code ZYRA_ANDOR_CALL SetPhotonCounting(andor_i32 state) {
    return Plain("SetPhotonCounting", [&](AndorDevice& d) { return d.SetPhotonCounting(state); }, int64_t{state});
}

andor_code ZYRA_ANDOR_CALL SetPhotonCountingThreshold(andor_i32 minimum, andor_i32 maximum) {
    return Plain(
        "SetPhotonCountingThreshold", [&](AndorDevice& d) { return d.SetPhotonCountingThreshold(minimum, maximum); },
        int64_t{minimum}, int64_t{maximum});
}

andor_code ZYRA_ANDOR_CALL SetFastExtTrigger(andor_i32 mode) {
    return Plain("SetFastExtTrigger", [&](AndorDevice& d) { return d.SetFastExtTrigger(mode); }, int64_t{mode});
}

andor_code ZYRA_ANDOR_CALL SetImageFlip(andor_i32 horizontal, andor_i32 vertical) {
    return Plain(
        "SetImageFlip", [&](AndorDevice& d) { return d.SetImageFlip(horizontal, vertical); }, int64_t{horizontal},
        int64_t{vertical});
}

andor_code ZYRA_ANDOR_CALL GetSizeOfCircularBuffer(andor_i32* images) {
    return Call(
        "GetSizeOfCircularBuffer", [&](AndorDevice& d) { return d.GetSizeOfCircularBuffer(images); },
        [&](CallText& t, bool w) { t.Out(images, w); });
}

// The older build lacks this, the last name the wrapper resolves.
#ifndef ZYRA_SIM_ANDOR_WITHOUT_PREPARE_ACQUISITION
andor_code ZYRA_ANDOR_CALL PrepareAcquisition(void) {
    return Plain("PrepareAcquisition", [&](AndorDevice& d) { return d.PrepareAcquisition(); });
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
