// The library's exported names: the vendor entry points and the test
// control, all answered by one Simulator.
#if defined(_WIN32)
#define ZYRA_ANDOR_API __declspec(dllexport)
#else
#define ZYRA_ANDOR_API __attribute__((visibility("default")))
#endif
#define ZYRA_SIM_ANDOR_API ZYRA_ANDOR_API

#include "AndorCallText.h"
#include "AndorDevice.h"
#include "AndorSimulatorControl.h"
#include "Simulator.h"
#include "backends/andor/AndorApi.h"

using zyra::simulators::CallText;
using zyra::simulators::andor::AndorDevice;
using zyra::simulators::andor::CapabilitiesAppend;
using zyra::simulators::andor::TracksAppend;

namespace {

constexpr const char* kEntryPoints[] = {
#define ZYRA_ANDOR_NAME(name, ...) #name,
    ZYRA_ANDOR_ENTRY_POINTS(ZYRA_ANDOR_NAME)
#undef ZYRA_ANDOR_NAME
};
static_assert(sizeof kEntryPoints / sizeof kEntryPoints[0] == ANDOR_ENTRY_POINT_COUNT);

using Simulator = zyra::simulators::Simulator<AndorDevice, andor_code, DRV_SUCCESS>;

Simulator& Sim() {
    static Simulator simulator(kEntryPoints);
    return simulator;
}

// Codes after which an entry point has still written its outputs.
bool TemperatureReport(andor_code code) {
    return code >= DRV_TEMPERATURE_OFF && code <= DRV_TEMPERATURE_DRIFT;
}
bool RangeReport(andor_code code) {
    return code == DRV_NO_NEW_DATA;
}

}  // namespace

// ---- entry points ----

andor_code ZYRA_ANDOR_CALL SetExposureTime(float seconds) {
    return Sim().Inputs("SetExposureTime", &AndorDevice::SetExposureTime, seconds);
}

andor_code ZYRA_ANDOR_CALL SetNumberAccumulations(andor_i32 count) {
    return Sim().Inputs("SetNumberAccumulations", &AndorDevice::SetNumberAccumulations, count);
}

andor_code ZYRA_ANDOR_CALL SetNumberKinetics(andor_i32 count) {
    return Sim().Inputs("SetNumberKinetics", &AndorDevice::SetNumberKinetics, count);
}

andor_code ZYRA_ANDOR_CALL SetKineticCycleTime(float seconds) {
    return Sim().Inputs("SetKineticCycleTime", &AndorDevice::SetKineticCycleTime, seconds);
}

andor_code ZYRA_ANDOR_CALL SetAcquisitionMode(andor_i32 mode) {
    return Sim().Inputs("SetAcquisitionMode", &AndorDevice::SetAcquisitionMode, mode);
}

andor_code ZYRA_ANDOR_CALL SetBaselineClamp(andor_i32 state) {
    return Sim().Inputs("SetBaselineClamp", &AndorDevice::SetBaselineClamp, state);
}

andor_code ZYRA_ANDOR_CALL SetReadMode(andor_i32 mode) {
    return Sim().Inputs("SetReadMode", &AndorDevice::SetReadMode, mode);
}

andor_code ZYRA_ANDOR_CALL GetAcquisitionTimings(float* exposure, float* accumulate, float* kinetic) {
    return Sim().Outputs("GetAcquisitionTimings", &AndorDevice::GetAcquisitionTimings, exposure, accumulate,
                         kinetic);
}

andor_code ZYRA_ANDOR_CALL StartAcquisition(void) {
    return Sim().Inputs("StartAcquisition", &AndorDevice::StartAcquisition);
}

andor_code ZYRA_ANDOR_CALL AbortAcquisition(void) {
    return Sim().Inputs("AbortAcquisition", &AndorDevice::AbortAcquisition);
}

andor_code ZYRA_ANDOR_CALL GetAcquiredData(andor_i32* pixels, andor_u32 size) {
    return Sim().Call(
        "GetAcquiredData", [&](AndorDevice& d) { return d.GetAcquiredData(pixels, size); },
        [&](CallText& t, bool) { t.Buffer(pixels).In(size); });
}

andor_code ZYRA_ANDOR_CALL GetStatus(andor_i32* status) {
    return Sim().Outputs("GetStatus", &AndorDevice::GetStatus, status);
}

andor_code ZYRA_ANDOR_CALL SetTriggerMode(andor_i32 mode) {
    return Sim().Inputs("SetTriggerMode", &AndorDevice::SetTriggerMode, mode);
}

andor_code ZYRA_ANDOR_CALL Initialize(const char* directory) {
    return Sim().Call(
        "Initialize", [&](AndorDevice& d) { return d.Initialize(directory); },
        [&](CallText& t, bool) { t.Text(directory); });
}

andor_code ZYRA_ANDOR_CALL ShutDown(void) {
    return Sim().Inputs("ShutDown", &AndorDevice::ShutDown);
}

andor_code ZYRA_ANDOR_CALL SetTemperature(andor_i32 degrees) {
    return Sim().Inputs("SetTemperature", &AndorDevice::SetTemperature, degrees);
}

andor_code ZYRA_ANDOR_CALL GetTemperature(andor_i32* degrees) {
    return Sim().Call(
        "GetTemperature", [&](AndorDevice& d) { return d.GetTemperature(degrees); },
        [&](CallText& t, bool w) { t.Out(degrees, w); }, TemperatureReport);
}

andor_code ZYRA_ANDOR_CALL GetTemperatureRange(andor_i32* minimum, andor_i32* maximum) {
    return Sim().Outputs("GetTemperatureRange", &AndorDevice::GetTemperatureRange, minimum, maximum);
}

andor_code ZYRA_ANDOR_CALL CoolerON(void) {
    return Sim().Inputs("CoolerON", &AndorDevice::CoolerON);
}

andor_code ZYRA_ANDOR_CALL CoolerOFF(void) {
    return Sim().Inputs("CoolerOFF", &AndorDevice::CoolerOFF);
}

andor_code ZYRA_ANDOR_CALL SetShutter(andor_i32 ttl, andor_i32 mode, andor_i32 closingMs,
                                      andor_i32 openingMs) {
    return Sim().Inputs("SetShutter", &AndorDevice::SetShutter, ttl, mode, closingMs, openingMs);
}

andor_code ZYRA_ANDOR_CALL GetDetector(andor_i32* width, andor_i32* height) {
    return Sim().Outputs("GetDetector", &AndorDevice::GetDetector, width, height);
}

andor_code ZYRA_ANDOR_CALL GetSoftwareVersion(andor_u32* eprom, andor_u32* cofFile, andor_u32* driverRevision,
                                              andor_u32* driverVersion, andor_u32* libraryRevision,
                                              andor_u32* libraryVersion) {
    return Sim().Outputs("GetSoftwareVersion", &AndorDevice::GetSoftwareVersion, eprom, cofFile,
                         driverRevision, driverVersion, libraryRevision, libraryVersion);
}

andor_code ZYRA_ANDOR_CALL GetHardwareVersion(andor_u32* board, andor_u32* decode, andor_u32* reserved1,
                                              andor_u32* reserved2, andor_u32* firmwareVersion,
                                              andor_u32* firmwareBuild) {
    return Sim().Outputs("GetHardwareVersion", &AndorDevice::GetHardwareVersion, board, decode, reserved1,
                         reserved2, firmwareVersion, firmwareBuild);
}

andor_code ZYRA_ANDOR_CALL SetImage(andor_i32 hbin, andor_i32 vbin, andor_i32 hstart, andor_i32 hend,
                                    andor_i32 vstart, andor_i32 vend) {
    return Sim().Inputs("SetImage", &AndorDevice::SetImage, hbin, vbin, hstart, hend, vstart, vend);
}

andor_code ZYRA_ANDOR_CALL SetGain(andor_i32 gain) {
    return Sim().Inputs("SetGain", &AndorDevice::SetGain, gain);
}

andor_code ZYRA_ANDOR_CALL GetAcquisitionProgress(andor_i32* accumulations, andor_i32* series) {
    return Sim().Outputs("GetAcquisitionProgress", &AndorDevice::GetAcquisitionProgress, accumulations,
                         series);
}

andor_code ZYRA_ANDOR_CALL GetNumberADChannels(andor_i32* count) {
    return Sim().Outputs("GetNumberADChannels", &AndorDevice::GetNumberADChannels, count);
}

andor_code ZYRA_ANDOR_CALL SetADChannel(andor_i32 channel) {
    return Sim().Inputs("SetADChannel", &AndorDevice::SetADChannel, channel);
}

andor_code ZYRA_ANDOR_CALL GetNumberHSSpeeds(andor_i32 channel, andor_i32 type, andor_i32* count) {
    return Sim().Call(
        "GetNumberHSSpeeds", [&](AndorDevice& d) { return d.GetNumberHSSpeeds(channel, type, count); },
        [&](CallText& t, bool w) { t.In(channel).In(type).Out(count, w); });
}

andor_code ZYRA_ANDOR_CALL GetHSSpeed(andor_i32 channel, andor_i32 type, andor_i32 index, float* speed) {
    return Sim().Call(
        "GetHSSpeed", [&](AndorDevice& d) { return d.GetHSSpeed(channel, type, index, speed); },
        [&](CallText& t, bool w) { t.In(channel).In(type).In(index).Out(speed, w); });
}

andor_code ZYRA_ANDOR_CALL SetHSSpeed(andor_i32 type, andor_i32 index) {
    return Sim().Inputs("SetHSSpeed", &AndorDevice::SetHSSpeed, type, index);
}

andor_code ZYRA_ANDOR_CALL GetNumberVSSpeeds(andor_i32* count) {
    return Sim().Outputs("GetNumberVSSpeeds", &AndorDevice::GetNumberVSSpeeds, count);
}

andor_code ZYRA_ANDOR_CALL GetVSSpeed(andor_i32 index, float* microseconds) {
    return Sim().Lookup("GetVSSpeed", &AndorDevice::GetVSSpeed, index, microseconds);
}

andor_code ZYRA_ANDOR_CALL SetVSSpeed(andor_i32 index) {
    return Sim().Inputs("SetVSSpeed", &AndorDevice::SetVSSpeed, index);
}

andor_code ZYRA_ANDOR_CALL GetNumberPreAmpGains(andor_i32* count) {
    return Sim().Outputs("GetNumberPreAmpGains", &AndorDevice::GetNumberPreAmpGains, count);
}

andor_code ZYRA_ANDOR_CALL GetPreAmpGain(andor_i32 index, float* gain) {
    return Sim().Lookup("GetPreAmpGain", &AndorDevice::GetPreAmpGain, index, gain);
}

andor_code ZYRA_ANDOR_CALL SetPreAmpGain(andor_i32 index) {
    return Sim().Inputs("SetPreAmpGain", &AndorDevice::SetPreAmpGain, index);
}

andor_code ZYRA_ANDOR_CALL SetVSAmplitude(andor_i32 index) {
    return Sim().Inputs("SetVSAmplitude", &AndorDevice::SetVSAmplitude, index);
}

andor_code ZYRA_ANDOR_CALL SetEMCCDGain(andor_i32 gain) {
    return Sim().Inputs("SetEMCCDGain", &AndorDevice::SetEMCCDGain, gain);
}

andor_code ZYRA_ANDOR_CALL GetCapabilities(AndorCapabilities* capabilities) {
    return Sim().Call(
        "GetCapabilities", [&](AndorDevice& d) { return d.GetCapabilities(capabilities); },
        [&](CallText& t, bool w) { CapabilitiesAppend(t, capabilities, w); });
}

andor_code ZYRA_ANDOR_CALL SetFanMode(andor_i32 mode) {
    return Sim().Inputs("SetFanMode", &AndorDevice::SetFanMode, mode);
}

andor_code ZYRA_ANDOR_CALL GetMostRecentImage(andor_i32* pixels, andor_u32 size) {
    return Sim().Call(
        "GetMostRecentImage", [&](AndorDevice& d) { return d.GetMostRecentImage(pixels, size); },
        [&](CallText& t, bool) { t.Buffer(pixels).In(size); });
}

andor_code ZYRA_ANDOR_CALL GetNumberNewImages(andor_i32* first, andor_i32* last) {
    return Sim().Outputs("GetNumberNewImages", &AndorDevice::GetNumberNewImages, first, last);
}

andor_code ZYRA_ANDOR_CALL GetImages(andor_i32 first, andor_i32 last, andor_i32* pixels, andor_u32 size,
                                     andor_i32* validFirst, andor_i32* validLast) {
    return Sim().Call(
        "GetImages",
        [&](AndorDevice& d) { return d.GetImages(first, last, pixels, size, validFirst, validLast); },
        [&](CallText& t, bool w) {
            t.In(first).In(last).Buffer(pixels).In(size).Out(validFirst, w).Out(validLast, w);
        },
        RangeReport);
}

andor_code ZYRA_ANDOR_CALL GetBitDepth(andor_i32 channel, andor_i32* depth) {
    return Sim().Lookup("GetBitDepth", &AndorDevice::GetBitDepth, channel, depth);
}

andor_code ZYRA_ANDOR_CALL SetOutputAmplifier(andor_i32 amplifier) {
    return Sim().Inputs("SetOutputAmplifier", &AndorDevice::SetOutputAmplifier, amplifier);
}

andor_code ZYRA_ANDOR_CALL GetNumberAmp(andor_i32* count) {
    return Sim().Outputs("GetNumberAmp", &AndorDevice::GetNumberAmp, count);
}

andor_code ZYRA_ANDOR_CALL IsPreAmpGainAvailable(andor_i32 channel, andor_i32 amplifier, andor_i32 speedIndex,
                                                 andor_i32 gainIndex, andor_i32* status) {
    return Sim().Call(
        "IsPreAmpGainAvailable",
        [&](AndorDevice& d) {
            return d.IsPreAmpGainAvailable(channel, amplifier, speedIndex, gainIndex, status);
        },
        [&](CallText& t, bool w) {
            t.In(channel).In(amplifier).In(speedIndex).In(gainIndex).Out(status, w);
        });
}

andor_code ZYRA_ANDOR_CALL SetFrameTransferMode(andor_i32 mode) {
    return Sim().Inputs("SetFrameTransferMode", &AndorDevice::SetFrameTransferMode, mode);
}

andor_code ZYRA_ANDOR_CALL SetAccumulationCycleTime(float seconds) {
    return Sim().Inputs("SetAccumulationCycleTime", &AndorDevice::SetAccumulationCycleTime, seconds);
}

andor_code ZYRA_ANDOR_CALL SetFastKineticsEx(andor_i32 exposedRows, andor_i32 seriesLength, float seconds,
                                             andor_i32 mode, andor_i32 hbin, andor_i32 vbin,
                                             andor_i32 offset) {
    return Sim().Inputs("SetFastKineticsEx", &AndorDevice::SetFastKineticsEx, exposedRows, seriesLength,
                        seconds, mode, hbin, vbin, offset);
}

andor_code ZYRA_ANDOR_CALL SetRandomTracks(andor_i32 count, const andor_i32* limits) {
    return Sim().Call(
        "SetRandomTracks", [&](AndorDevice& d) { return d.SetRandomTracks(count, limits); },
        [&](CallText& t, bool w) { TracksAppend(t.In(count), count, limits, w); });
}

andor_code ZYRA_ANDOR_CALL SetMultiTrack(andor_i32 count, andor_i32 height, andor_i32 offset,
                                         andor_i32* bottom, andor_i32* gap) {
    return Sim().Call(
        "SetMultiTrack", [&](AndorDevice& d) { return d.SetMultiTrack(count, height, offset, bottom, gap); },
        [&](CallText& t, bool w) { t.In(count).In(height).In(offset).Out(bottom, w).Out(gap, w); });
}

andor_code ZYRA_ANDOR_CALL SetSingleTrack(andor_i32 centre, andor_i32 height) {
    return Sim().Inputs("SetSingleTrack", &AndorDevice::SetSingleTrack, centre, height);
}

andor_code ZYRA_ANDOR_CALL GetNumberVSAmplitudes(andor_i32* count) {
    return Sim().Outputs("GetNumberVSAmplitudes", &AndorDevice::GetNumberVSAmplitudes, count);
}

andor_code ZYRA_ANDOR_CALL GetFastestRecommendedVSSpeed(andor_i32* index, float* microseconds) {
    return Sim().Outputs("GetFastestRecommendedVSSpeed", &AndorDevice::GetFastestRecommendedVSSpeed, index,
                         microseconds);
}

andor_code ZYRA_ANDOR_CALL GetEMGainRange(andor_i32* low, andor_i32* high) {
    return Sim().Outputs("GetEMGainRange", &AndorDevice::GetEMGainRange, low, high);
}

andor_code ZYRA_ANDOR_CALL SetEMGainMode(andor_i32 mode) {
    return Sim().Inputs("SetEMGainMode", &AndorDevice::SetEMGainMode, mode);
}

andor_code ZYRA_ANDOR_CALL GetNumberFKVShiftSpeeds(andor_i32* count) {
    return Sim().Outputs("GetNumberFKVShiftSpeeds", &AndorDevice::GetNumberFKVShiftSpeeds, count);
}

andor_code ZYRA_ANDOR_CALL GetFKVShiftSpeedF(andor_i32 index, float* microseconds) {
    return Sim().Lookup("GetFKVShiftSpeedF", &AndorDevice::GetFKVShiftSpeedF, index, microseconds);
}

andor_code ZYRA_ANDOR_CALL SetFKVShiftSpeed(andor_i32 index) {
    return Sim().Inputs("SetFKVShiftSpeed", &AndorDevice::SetFKVShiftSpeed, index);
}

andor_code ZYRA_ANDOR_CALL SetPhotonCounting(andor_i32 state) {
    return Sim().Inputs("SetPhotonCounting", &AndorDevice::SetPhotonCounting, state);
}

andor_code ZYRA_ANDOR_CALL SetPhotonCountingThreshold(andor_i32 minimum, andor_i32 maximum) {
    return Sim().Inputs("SetPhotonCountingThreshold", &AndorDevice::SetPhotonCountingThreshold, minimum,
                        maximum);
}

andor_code ZYRA_ANDOR_CALL SetFastExtTrigger(andor_i32 mode) {
    return Sim().Inputs("SetFastExtTrigger", &AndorDevice::SetFastExtTrigger, mode);
}

andor_code ZYRA_ANDOR_CALL SetImageFlip(andor_i32 horizontal, andor_i32 vertical) {
    return Sim().Inputs("SetImageFlip", &AndorDevice::SetImageFlip, horizontal, vertical);
}

andor_code ZYRA_ANDOR_CALL GetSizeOfCircularBuffer(andor_i32* images) {
    return Sim().Outputs("GetSizeOfCircularBuffer", &AndorDevice::GetSizeOfCircularBuffer, images);
}

// The older build lacks this, the last name the wrapper resolves.
#ifndef ZYRA_SIM_ANDOR_WITHOUT_PREPARE_ACQUISITION
andor_code ZYRA_ANDOR_CALL PrepareAcquisition(void) {
    return Sim().Inputs("PrepareAcquisition", &AndorDevice::PrepareAcquisition);
}
#endif
// ---- test control ----

ZYRA_SIM_CONTROL_EXPORTS(ZyraSimAndor, uint32_t, Sim())

int32_t ZyraSimAndor_CameraSet(uint32_t cameraType, uint32_t cameraCount) {
    return Sim().Control([&](AndorDevice& d) { return d.CameraSet(cameraType, cameraCount); }) ? 0 : -1;
}

int32_t ZyraSimAndor_TriggerPulse(uint32_t widthMicroseconds) {
    return Sim().Control([&](AndorDevice& d) { return d.TriggerPulse(widthMicroseconds); }) ? 1 : 0;
}

int32_t ZyraSimAndor_AcquisitionFault(int32_t status) {
    return Sim().Control([&](AndorDevice& d) { return d.AcquisitionFault(status); }) ? 1 : 0;
}

void ZyraSimAndor_TemperatureDisturb(double celsius) {
    Sim().Control([&](AndorDevice& d) { d.TemperatureDisturb(celsius); });
}

void ZyraSimAndor_CircularBufferSet(int32_t images) {
    Sim().Control([&](AndorDevice& d) { d.CircularBufferSet(images); });
}
