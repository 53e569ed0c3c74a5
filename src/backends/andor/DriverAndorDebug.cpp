#include "backends/andor/DriverAndorDebug.h"

namespace zyra {

andor_code DriverAndorDebug::SetExposureTime(float seconds) {
    return Traced<CallNumber("SetExposureTime")>([&] { return DriverAndor::SetExposureTime(seconds); }, seconds);
}

andor_code DriverAndorDebug::SetNumberAccumulations(andor_i32 count) {
    return Traced<CallNumber("SetNumberAccumulations")>([&] { return DriverAndor::SetNumberAccumulations(count); }, count);
}

andor_code DriverAndorDebug::SetNumberKinetics(andor_i32 count) {
    return Traced<CallNumber("SetNumberKinetics")>([&] { return DriverAndor::SetNumberKinetics(count); }, count);
}

andor_code DriverAndorDebug::SetKineticCycleTime(float seconds) {
    return Traced<CallNumber("SetKineticCycleTime")>([&] { return DriverAndor::SetKineticCycleTime(seconds); }, seconds);
}

andor_code DriverAndorDebug::SetAcquisitionMode(andor_i32 mode) {
    return Traced<CallNumber("SetAcquisitionMode")>([&] { return DriverAndor::SetAcquisitionMode(mode); }, mode);
}

andor_code DriverAndorDebug::SetBaselineClamp(andor_i32 state) {
    return Traced<CallNumber("SetBaselineClamp")>([&] { return DriverAndor::SetBaselineClamp(state); }, state);
}

andor_code DriverAndorDebug::SetReadMode(andor_i32 mode) {
    return Traced<CallNumber("SetReadMode")>([&] { return DriverAndor::SetReadMode(mode); }, mode);
}

andor_code DriverAndorDebug::GetAcquisitionTimings(float* exposure, float* accumulate, float* kinetic) {
    return Traced<CallNumber("GetAcquisitionTimings")>([&] { return DriverAndor::GetAcquisitionTimings(exposure, accumulate, kinetic); }, TraceOut(exposure), TraceOut(accumulate), TraceOut(kinetic));
}

andor_code DriverAndorDebug::StartAcquisition() {
    return Traced<CallNumber("StartAcquisition")>([&] { return DriverAndor::StartAcquisition(); });
}

andor_code DriverAndorDebug::AbortAcquisition() {
    return Traced<CallNumber("AbortAcquisition")>([&] { return DriverAndor::AbortAcquisition(); });
}

andor_code DriverAndorDebug::GetAcquiredData(andor_i32* pixels, andor_u32 size) {
    return Traced<CallNumber("GetAcquiredData")>([&] { return DriverAndor::GetAcquiredData(pixels, size); }, TraceAddress(pixels), size);
}

andor_code DriverAndorDebug::GetStatus(andor_i32* status) {
    return Traced<CallNumber("GetStatus")>([&] { return DriverAndor::GetStatus(status); }, TraceOut(status));
}

andor_code DriverAndorDebug::SetTriggerMode(andor_i32 mode) {
    return Traced<CallNumber("SetTriggerMode")>([&] { return DriverAndor::SetTriggerMode(mode); }, mode);
}

andor_code DriverAndorDebug::Initialize(const char* directory) {
    return Traced<CallNumber("Initialize")>([&] { return DriverAndor::Initialize(directory); }, directory);
}

andor_code DriverAndorDebug::ShutDown() {
    return Traced<CallNumber("ShutDown")>([&] { return DriverAndor::ShutDown(); });
}

andor_code DriverAndorDebug::SetTemperature(andor_i32 degrees) {
    return Traced<CallNumber("SetTemperature")>([&] { return DriverAndor::SetTemperature(degrees); }, degrees);
}

andor_code DriverAndorDebug::GetTemperature(andor_i32* degrees) {
    return Traced<CallNumber("GetTemperature")>([&] { return DriverAndor::GetTemperature(degrees); }, TraceOut(degrees));
}

andor_code DriverAndorDebug::GetTemperatureRange(andor_i32* minimum, andor_i32* maximum) {
    return Traced<CallNumber("GetTemperatureRange")>([&] { return DriverAndor::GetTemperatureRange(minimum, maximum); }, TraceOut(minimum), TraceOut(maximum));
}

andor_code DriverAndorDebug::CoolerON() {
    return Traced<CallNumber("CoolerON")>([&] { return DriverAndor::CoolerON(); });
}

andor_code DriverAndorDebug::CoolerOFF() {
    return Traced<CallNumber("CoolerOFF")>([&] { return DriverAndor::CoolerOFF(); });
}

andor_code DriverAndorDebug::SetShutter(andor_i32 ttl, andor_i32 mode, andor_i32 closingMs, andor_i32 openingMs) {
    return Traced<CallNumber("SetShutter")>([&] { return DriverAndor::SetShutter(ttl, mode, closingMs, openingMs); }, ttl, mode, closingMs, openingMs);
}

andor_code DriverAndorDebug::GetDetector(andor_i32* width, andor_i32* height) {
    return Traced<CallNumber("GetDetector")>([&] { return DriverAndor::GetDetector(width, height); }, TraceOut(width), TraceOut(height));
}

andor_code DriverAndorDebug::GetSoftwareVersion(andor_u32* eprom, andor_u32* cofFile, andor_u32* driverRevision, andor_u32* driverVersion, andor_u32* libraryRevision, andor_u32* libraryVersion) {
    return Traced<CallNumber("GetSoftwareVersion")>([&] { return DriverAndor::GetSoftwareVersion(eprom, cofFile, driverRevision, driverVersion, libraryRevision, libraryVersion); }, TraceOut(eprom), TraceOut(cofFile), TraceOut(driverRevision), TraceOut(driverVersion), TraceOut(libraryRevision), TraceOut(libraryVersion));
}

andor_code DriverAndorDebug::GetHardwareVersion(andor_u32* board, andor_u32* decode, andor_u32* reserved1, andor_u32* reserved2, andor_u32* firmwareVersion, andor_u32* firmwareBuild) {
    return Traced<CallNumber("GetHardwareVersion")>([&] { return DriverAndor::GetHardwareVersion(board, decode, reserved1, reserved2, firmwareVersion, firmwareBuild); }, TraceOut(board), TraceOut(decode), TraceOut(reserved1), TraceOut(reserved2), TraceOut(firmwareVersion), TraceOut(firmwareBuild));
}

andor_code DriverAndorDebug::SetImage(andor_i32 hbin, andor_i32 vbin, andor_i32 hstart, andor_i32 hend, andor_i32 vstart, andor_i32 vend) {
    return Traced<CallNumber("SetImage")>([&] { return DriverAndor::SetImage(hbin, vbin, hstart, hend, vstart, vend); }, hbin, vbin, hstart, hend, vstart, vend);
}

andor_code DriverAndorDebug::SetGain(andor_i32 gain) {
    return Traced<CallNumber("SetGain")>([&] { return DriverAndor::SetGain(gain); }, gain);
}

andor_code DriverAndorDebug::GetAcquisitionProgress(andor_i32* accumulations, andor_i32* series) {
    return Traced<CallNumber("GetAcquisitionProgress")>([&] { return DriverAndor::GetAcquisitionProgress(accumulations, series); }, TraceOut(accumulations), TraceOut(series));
}

andor_code DriverAndorDebug::GetNumberADChannels(andor_i32* count) {
    return Traced<CallNumber("GetNumberADChannels")>([&] { return DriverAndor::GetNumberADChannels(count); }, TraceOut(count));
}

andor_code DriverAndorDebug::SetADChannel(andor_i32 channel) {
    return Traced<CallNumber("SetADChannel")>([&] { return DriverAndor::SetADChannel(channel); }, channel);
}

andor_code DriverAndorDebug::GetNumberHSSpeeds(andor_i32 channel, andor_i32 type, andor_i32* count) {
    return Traced<CallNumber("GetNumberHSSpeeds")>([&] { return DriverAndor::GetNumberHSSpeeds(channel, type, count); }, channel, type, TraceOut(count));
}

andor_code DriverAndorDebug::GetHSSpeed(andor_i32 channel, andor_i32 type, andor_i32 index, float* speed) {
    return Traced<CallNumber("GetHSSpeed")>([&] { return DriverAndor::GetHSSpeed(channel, type, index, speed); }, channel, type, index, TraceOut(speed));
}

andor_code DriverAndorDebug::SetHSSpeed(andor_i32 type, andor_i32 index) {
    return Traced<CallNumber("SetHSSpeed")>([&] { return DriverAndor::SetHSSpeed(type, index); }, type, index);
}

andor_code DriverAndorDebug::GetVSSpeed(andor_i32 index, float* microseconds) {
    return Traced<CallNumber("GetVSSpeed")>([&] { return DriverAndor::GetVSSpeed(index, microseconds); }, index, TraceOut(microseconds));
}

andor_code DriverAndorDebug::SetVSSpeed(andor_i32 index) {
    return Traced<CallNumber("SetVSSpeed")>([&] { return DriverAndor::SetVSSpeed(index); }, index);
}

andor_code DriverAndorDebug::GetNumberPreAmpGains(andor_i32* count) {
    return Traced<CallNumber("GetNumberPreAmpGains")>([&] { return DriverAndor::GetNumberPreAmpGains(count); }, TraceOut(count));
}

andor_code DriverAndorDebug::GetPreAmpGain(andor_i32 index, float* gain) {
    return Traced<CallNumber("GetPreAmpGain")>([&] { return DriverAndor::GetPreAmpGain(index, gain); }, index, TraceOut(gain));
}

andor_code DriverAndorDebug::SetPreAmpGain(andor_i32 index) {
    return Traced<CallNumber("SetPreAmpGain")>([&] { return DriverAndor::SetPreAmpGain(index); }, index);
}

andor_code DriverAndorDebug::SetVSAmplitude(andor_i32 index) {
    return Traced<CallNumber("SetVSAmplitude")>([&] { return DriverAndor::SetVSAmplitude(index); }, index);
}

andor_code DriverAndorDebug::SetEMCCDGain(andor_i32 gain) {
    return Traced<CallNumber("SetEMCCDGain")>([&] { return DriverAndor::SetEMCCDGain(gain); }, gain);
}

andor_code DriverAndorDebug::GetCapabilities(AndorCapabilities* capabilities) {
    return Traced<CallNumber("GetCapabilities")>([&] { return DriverAndor::GetCapabilities(capabilities); }, TraceWords<11>(capabilities), TraceReserved<8>);
}

andor_code DriverAndorDebug::SetFanMode(andor_i32 mode) {
    return Traced<CallNumber("SetFanMode")>([&] { return DriverAndor::SetFanMode(mode); }, mode);
}

andor_code DriverAndorDebug::GetMostRecentImage(andor_i32* pixels, andor_u32 size) {
    return Traced<CallNumber("GetMostRecentImage")>([&] { return DriverAndor::GetMostRecentImage(pixels, size); }, TraceAddress(pixels), size);
}

andor_code DriverAndorDebug::GetNumberNewImages(andor_i32* first, andor_i32* last) {
    return Traced<CallNumber("GetNumberNewImages")>([&] { return DriverAndor::GetNumberNewImages(first, last); }, TraceOut(first), TraceOut(last));
}

andor_code DriverAndorDebug::GetImages(andor_i32 first, andor_i32 last, andor_i32* pixels, andor_u32 size, andor_i32* validFirst, andor_i32* validLast) {
    return Traced<CallNumber("GetImages")>([&] { return DriverAndor::GetImages(first, last, pixels, size, validFirst, validLast); }, first, last, TraceAddress(pixels), size, TraceOut(validFirst), TraceOut(validLast));
}

andor_code DriverAndorDebug::GetBitDepth(andor_i32 channel, andor_i32* depth) {
    return Traced<CallNumber("GetBitDepth")>([&] { return DriverAndor::GetBitDepth(channel, depth); }, channel, TraceOut(depth));
}

andor_code DriverAndorDebug::SetOutputAmplifier(andor_i32 amplifier) {
    return Traced<CallNumber("SetOutputAmplifier")>([&] { return DriverAndor::SetOutputAmplifier(amplifier); }, amplifier);
}

andor_code DriverAndorDebug::GetNumberAmp(andor_i32* count) {
    return Traced<CallNumber("GetNumberAmp")>([&] { return DriverAndor::GetNumberAmp(count); }, TraceOut(count));
}

andor_code DriverAndorDebug::IsPreAmpGainAvailable(andor_i32 channel, andor_i32 amplifier, andor_i32 speedIndex, andor_i32 gainIndex, andor_i32* status) {
    return Traced<CallNumber("IsPreAmpGainAvailable")>([&] { return DriverAndor::IsPreAmpGainAvailable(channel, amplifier, speedIndex, gainIndex, status); }, channel, amplifier, speedIndex, gainIndex, TraceOut(status));
}

andor_code DriverAndorDebug::SetFrameTransferMode(andor_i32 mode) {
    return Traced<CallNumber("SetFrameTransferMode")>([&] { return DriverAndor::SetFrameTransferMode(mode); }, mode);
}

andor_code DriverAndorDebug::SetAccumulationCycleTime(float seconds) {
    return Traced<CallNumber("SetAccumulationCycleTime")>([&] { return DriverAndor::SetAccumulationCycleTime(seconds); }, seconds);
}

andor_code DriverAndorDebug::SetFastKineticsEx(andor_i32 exposedRows, andor_i32 seriesLength, float seconds, andor_i32 mode, andor_i32 hbin, andor_i32 vbin, andor_i32 offset) {
    return Traced<CallNumber("SetFastKineticsEx")>([&] { return DriverAndor::SetFastKineticsEx(exposedRows, seriesLength, seconds, mode, hbin, vbin, offset); }, exposedRows, seriesLength, seconds, mode, hbin, vbin, offset);
}

andor_code DriverAndorDebug::SetRandomTracks(andor_i32 count, const andor_i32* limits) {
    return Traced<CallNumber("SetRandomTracks")>([&] { return DriverAndor::SetRandomTracks(count, limits); }, count, TraceAddress(limits));
}

andor_code DriverAndorDebug::SetMultiTrack(andor_i32 count, andor_i32 height, andor_i32 offset, andor_i32* bottom, andor_i32* gap) {
    return Traced<CallNumber("SetMultiTrack")>([&] { return DriverAndor::SetMultiTrack(count, height, offset, bottom, gap); }, count, height, offset, TraceOut(bottom), TraceOut(gap));
}

andor_code DriverAndorDebug::SetSingleTrack(andor_i32 centre, andor_i32 height) {
    return Traced<CallNumber("SetSingleTrack")>([&] { return DriverAndor::SetSingleTrack(centre, height); }, centre, height);
}

andor_code DriverAndorDebug::GetNumberVSAmplitudes(andor_i32* count) {
    return Traced<CallNumber("GetNumberVSAmplitudes")>([&] { return DriverAndor::GetNumberVSAmplitudes(count); }, TraceOut(count));
}

andor_code DriverAndorDebug::GetFastestRecommendedVSSpeed(andor_i32* index, float* microseconds) {
    return Traced<CallNumber("GetFastestRecommendedVSSpeed")>([&] { return DriverAndor::GetFastestRecommendedVSSpeed(index, microseconds); }, TraceOut(index), TraceOut(microseconds));
}

andor_code DriverAndorDebug::GetEMGainRange(andor_i32* low, andor_i32* high) {
    return Traced<CallNumber("GetEMGainRange")>([&] { return DriverAndor::GetEMGainRange(low, high); }, TraceOut(low), TraceOut(high), TraceReserved<4>);
}

andor_code DriverAndorDebug::SetEMGainMode(andor_i32 mode) {
    return Traced<CallNumber("SetEMGainMode")>([&] { return DriverAndor::SetEMGainMode(mode); }, mode);
}

andor_code DriverAndorDebug::GetNumberFKVShiftSpeeds(andor_i32* count) {
    return Traced<CallNumber("GetNumberFKVShiftSpeeds")>([&] { return DriverAndor::GetNumberFKVShiftSpeeds(count); }, TraceOut(count));
}

andor_code DriverAndorDebug::GetFKVShiftSpeedF(andor_i32 index, float* microseconds) {
    return Traced<CallNumber("GetFKVShiftSpeedF")>([&] { return DriverAndor::GetFKVShiftSpeedF(index, microseconds); }, index, TraceOut(microseconds));
}

andor_code DriverAndorDebug::SetFKVShiftSpeed(andor_i32 index) {
    return Traced<CallNumber("SetFKVShiftSpeed")>([&] { return DriverAndor::SetFKVShiftSpeed(index); }, index);
}

andor_code DriverAndorDebug::SetPhotonCounting(andor_i32 state) {
    return Traced<CallNumber("SetPhotonCounting")>([&] { return DriverAndor::SetPhotonCounting(state); }, state);
}

andor_code DriverAndorDebug::SetPhotonCountingThreshold(andor_i32 minimum, andor_i32 maximum) {
    return Traced<CallNumber("SetPhotonCountingThreshold")>([&] { return DriverAndor::SetPhotonCountingThreshold(minimum, maximum); }, minimum, maximum, TraceReserved<4>);
}

andor_code DriverAndorDebug::SetFastExtTrigger(andor_i32 mode) {
    return Traced<CallNumber("SetFastExtTrigger")>([&] { return DriverAndor::SetFastExtTrigger(mode); }, mode);
}

andor_code DriverAndorDebug::SetImageFlip(andor_i32 horizontal, andor_i32 vertical) {
    return Traced<CallNumber("SetImageFlip")>([&] { return DriverAndor::SetImageFlip(horizontal, vertical); }, horizontal, vertical, TraceReserved<4>);
}

andor_code DriverAndorDebug::GetSizeOfCircularBuffer(andor_i32* images) {
    return Traced<CallNumber("GetSizeOfCircularBuffer")>([&] { return DriverAndor::GetSizeOfCircularBuffer(images); }, TraceOut(images));
}

andor_code DriverAndorDebug::PrepareAcquisition() {
    return Traced<CallNumber("PrepareAcquisition")>([&] { return DriverAndor::PrepareAcquisition(); }, TraceReserved<4>);
}

}  // namespace zyra
