#include "backends/andor/DriverAndorThread.h"

namespace zyra {

andor_code DriverAndorThread::SetExposureTime(float seconds) {
    return OnThread(3, [&] { return DriverAndor::SetExposureTime(seconds); });
}

andor_code DriverAndorThread::SetNumberAccumulations(andor_i32 count) {
    return OnThread(4, [&] { return DriverAndor::SetNumberAccumulations(count); });
}

andor_code DriverAndorThread::SetNumberKinetics(andor_i32 count) {
    return OnThread(5, [&] { return DriverAndor::SetNumberKinetics(count); });
}

andor_code DriverAndorThread::SetKineticCycleTime(float seconds) {
    return OnThread(6, [&] { return DriverAndor::SetKineticCycleTime(seconds); });
}

andor_code DriverAndorThread::SetAcquisitionMode(andor_i32 mode) {
    return OnThread(7, [&] { return DriverAndor::SetAcquisitionMode(mode); });
}

andor_code DriverAndorThread::SetBaselineClamp(andor_i32 state) {
    return OnThread(65, [&] { return DriverAndor::SetBaselineClamp(state); });
}

andor_code DriverAndorThread::SetReadMode(andor_i32 mode) {
    return OnThread(8, [&] { return DriverAndor::SetReadMode(mode); });
}

andor_code DriverAndorThread::GetAcquisitionTimings(float* exposure, float* accumulate, float* kinetic) {
    return OnThread(9, [&] { return DriverAndor::GetAcquisitionTimings(exposure, accumulate, kinetic); });
}

andor_code DriverAndorThread::StartAcquisition() {
    return OnThread(10, [&] { return DriverAndor::StartAcquisition(); });
}

andor_code DriverAndorThread::AbortAcquisition() {
    return OnThread(11, [&] { return DriverAndor::AbortAcquisition(); });
}

andor_code DriverAndorThread::GetAcquiredData(andor_i32* pixels, andor_u32 size) {
    return OnThread(12, [&] { return DriverAndor::GetAcquiredData(pixels, size); });
}

andor_code DriverAndorThread::GetStatus(andor_i32* status) {
    return OnThread(13, [&] { return DriverAndor::GetStatus(status); });
}

andor_code DriverAndorThread::SetTriggerMode(andor_i32 mode) {
    return OnThread(14, [&] { return DriverAndor::SetTriggerMode(mode); });
}

andor_code DriverAndorThread::Initialize(const char* directory) {
    return OnThread(1, [&] { return DriverAndor::Initialize(directory); });
}

andor_code DriverAndorThread::ShutDown() {
    return OnThread(15, [&] { return DriverAndor::ShutDown(); });
}

andor_code DriverAndorThread::SetTemperature(andor_i32 degrees) {
    return OnThread(16, [&] { return DriverAndor::SetTemperature(degrees); });
}

andor_code DriverAndorThread::GetTemperature(andor_i32* degrees) {
    return OnThread(17, [&] { return DriverAndor::GetTemperature(degrees); });
}

andor_code DriverAndorThread::GetTemperatureRange(andor_i32* minimum, andor_i32* maximum) {
    return OnThread(18, [&] { return DriverAndor::GetTemperatureRange(minimum, maximum); });
}

andor_code DriverAndorThread::CoolerON() {
    return OnThread(19, [&] { return DriverAndor::CoolerON(); });
}

andor_code DriverAndorThread::CoolerOFF() {
    return OnThread(20, [&] { return DriverAndor::CoolerOFF(); });
}

andor_code DriverAndorThread::SetShutter(andor_i32 ttl, andor_i32 mode, andor_i32 closingMs, andor_i32 openingMs) {
    return OnThread(21, [&] { return DriverAndor::SetShutter(ttl, mode, closingMs, openingMs); });
}

andor_code DriverAndorThread::GetDetector(andor_i32* width, andor_i32* height) {
    return OnThread(2, [&] { return DriverAndor::GetDetector(width, height); });
}

andor_code DriverAndorThread::GetSoftwareVersion(andor_u32* eprom, andor_u32* cofFile, andor_u32* driverRevision, andor_u32* driverVersion, andor_u32* libraryRevision, andor_u32* libraryVersion) {
    return OnThread(22, [&] { return DriverAndor::GetSoftwareVersion(eprom, cofFile, driverRevision, driverVersion, libraryRevision, libraryVersion); });
}

andor_code DriverAndorThread::GetHardwareVersion(andor_u32* board, andor_u32* decode, andor_u32* reserved1, andor_u32* reserved2, andor_u32* firmwareVersion, andor_u32* firmwareBuild) {
    return OnThread(23, [&] { return DriverAndor::GetHardwareVersion(board, decode, reserved1, reserved2, firmwareVersion, firmwareBuild); });
}

andor_code DriverAndorThread::SetImage(andor_i32 hbin, andor_i32 vbin, andor_i32 hstart, andor_i32 hend, andor_i32 vstart, andor_i32 vend) {
    return OnThread(24, [&] { return DriverAndor::SetImage(hbin, vbin, hstart, hend, vstart, vend); });
}

andor_code DriverAndorThread::SetGain(andor_i32 gain) {
    return OnThread(25, [&] { return DriverAndor::SetGain(gain); });
}

andor_code DriverAndorThread::GetAcquisitionProgress(andor_i32* accumulations, andor_i32* series) {
    return OnThread(26, [&] { return DriverAndor::GetAcquisitionProgress(accumulations, series); });
}

andor_code DriverAndorThread::GetNumberADChannels(andor_i32* count) {
    return OnThread(27, [&] { return DriverAndor::GetNumberADChannels(count); });
}

andor_code DriverAndorThread::SetADChannel(andor_i32 channel) {
    return OnThread(28, [&] { return DriverAndor::SetADChannel(channel); });
}

andor_code DriverAndorThread::GetNumberHSSpeeds(andor_i32 channel, andor_i32 type, andor_i32* count) {
    return OnThread(29, [&] { return DriverAndor::GetNumberHSSpeeds(channel, type, count); });
}

andor_code DriverAndorThread::GetHSSpeed(andor_i32 channel, andor_i32 type, andor_i32 index, float* speed) {
    return OnThread(30, [&] { return DriverAndor::GetHSSpeed(channel, type, index, speed); });
}

andor_code DriverAndorThread::SetHSSpeed(andor_i32 type, andor_i32 index) {
    return OnThread(31, [&] { return DriverAndor::SetHSSpeed(type, index); });
}

andor_code DriverAndorThread::GetNumberVSSpeeds(andor_i32* count) {
    return OnThread(32, [&] { return DriverAndor::GetNumberVSSpeeds(count); });
}

andor_code DriverAndorThread::GetVSSpeed(andor_i32 index, float* microseconds) {
    return OnThread(33, [&] { return DriverAndor::GetVSSpeed(index, microseconds); });
}

andor_code DriverAndorThread::SetVSSpeed(andor_i32 index) {
    return OnThread(34, [&] { return DriverAndor::SetVSSpeed(index); });
}

andor_code DriverAndorThread::GetNumberPreAmpGains(andor_i32* count) {
    return OnThread(35, [&] { return DriverAndor::GetNumberPreAmpGains(count); });
}

andor_code DriverAndorThread::GetPreAmpGain(andor_i32 index, float* gain) {
    return OnThread(36, [&] { return DriverAndor::GetPreAmpGain(index, gain); });
}

andor_code DriverAndorThread::SetPreAmpGain(andor_i32 index) {
    return OnThread(37, [&] { return DriverAndor::SetPreAmpGain(index); });
}

andor_code DriverAndorThread::SetVSAmplitude(andor_i32 index) {
    return OnThread(40, [&] { return DriverAndor::SetVSAmplitude(index); });
}

andor_code DriverAndorThread::SetEMCCDGain(andor_i32 gain) {
    return OnThread(41, [&] { return DriverAndor::SetEMCCDGain(gain); });
}

andor_code DriverAndorThread::GetCapabilities(AndorCapabilities* capabilities) {
    return OnThread(38, [&] { return DriverAndor::GetCapabilities(capabilities); });
}

andor_code DriverAndorThread::SetFanMode(andor_i32 mode) {
    return OnThread(39, [&] { return DriverAndor::SetFanMode(mode); });
}

andor_code DriverAndorThread::GetMostRecentImage(andor_i32* pixels, andor_u32 size) {
    return OnThread(42, [&] { return DriverAndor::GetMostRecentImage(pixels, size); });
}

andor_code DriverAndorThread::GetNumberNewImages(andor_i32* first, andor_i32* last) {
    return OnThread(43, [&] { return DriverAndor::GetNumberNewImages(first, last); });
}

andor_code DriverAndorThread::GetImages(andor_i32 first, andor_i32 last, andor_i32* pixels, andor_u32 size, andor_i32* validFirst, andor_i32* validLast) {
    return OnThread(44, [&] { return DriverAndor::GetImages(first, last, pixels, size, validFirst, validLast); });
}

andor_code DriverAndorThread::GetBitDepth(andor_i32 channel, andor_i32* depth) {
    return OnThread(45, [&] { return DriverAndor::GetBitDepth(channel, depth); });
}

andor_code DriverAndorThread::SetOutputAmplifier(andor_i32 amplifier) {
    return OnThread(46, [&] { return DriverAndor::SetOutputAmplifier(amplifier); });
}

andor_code DriverAndorThread::GetNumberAmp(andor_i32* count) {
    return OnThread(47, [&] { return DriverAndor::GetNumberAmp(count); });
}

andor_code DriverAndorThread::IsPreAmpGainAvailable(andor_i32 channel, andor_i32 amplifier, andor_i32 speedIndex, andor_i32 gainIndex, andor_i32* status) {
    return OnThread(48, [&] { return DriverAndor::IsPreAmpGainAvailable(channel, amplifier, speedIndex, gainIndex, status); });
}

andor_code DriverAndorThread::SetFrameTransferMode(andor_i32 mode) {
    return OnThread(49, [&] { return DriverAndor::SetFrameTransferMode(mode); });
}

andor_code DriverAndorThread::SetAccumulationCycleTime(float seconds) {
    return OnThread(50, [&] { return DriverAndor::SetAccumulationCycleTime(seconds); });
}

andor_code DriverAndorThread::SetFastKineticsEx(andor_i32 exposedRows, andor_i32 seriesLength, float seconds, andor_i32 mode, andor_i32 hbin, andor_i32 vbin, andor_i32 offset) {
    return OnThread(51, [&] { return DriverAndor::SetFastKineticsEx(exposedRows, seriesLength, seconds, mode, hbin, vbin, offset); });
}

andor_code DriverAndorThread::SetRandomTracks(andor_i32 count, const andor_i32* limits) {
    return OnThread(52, [&] { return DriverAndor::SetRandomTracks(count, limits); });
}

andor_code DriverAndorThread::SetMultiTrack(andor_i32 count, andor_i32 height, andor_i32 offset, andor_i32* bottom, andor_i32* gap) {
    return OnThread(53, [&] { return DriverAndor::SetMultiTrack(count, height, offset, bottom, gap); });
}

andor_code DriverAndorThread::SetSingleTrack(andor_i32 centre, andor_i32 height) {
    return OnThread(54, [&] { return DriverAndor::SetSingleTrack(centre, height); });
}

andor_code DriverAndorThread::GetNumberVSAmplitudes(andor_i32* count) {
    return OnThread(55, [&] { return DriverAndor::GetNumberVSAmplitudes(count); });
}

andor_code DriverAndorThread::GetFastestRecommendedVSSpeed(andor_i32* index, float* microseconds) {
    return OnThread(56, [&] { return DriverAndor::GetFastestRecommendedVSSpeed(index, microseconds); });
}

andor_code DriverAndorThread::GetEMGainRange(andor_i32* low, andor_i32* high) {
    return OnThread(57, [&] { return DriverAndor::GetEMGainRange(low, high); });
}

andor_code DriverAndorThread::SetEMGainMode(andor_i32 mode) {
    return OnThread(58, [&] { return DriverAndor::SetEMGainMode(mode); });
}

andor_code DriverAndorThread::GetNumberFKVShiftSpeeds(andor_i32* count) {
    return OnThread(59, [&] { return DriverAndor::GetNumberFKVShiftSpeeds(count); });
}

andor_code DriverAndorThread::GetFKVShiftSpeedF(andor_i32 index, float* microseconds) {
    return OnThread(60, [&] { return DriverAndor::GetFKVShiftSpeedF(index, microseconds); });
}

andor_code DriverAndorThread::SetFKVShiftSpeed(andor_i32 index) {
    return OnThread(61, [&] { return DriverAndor::SetFKVShiftSpeed(index); });
}

andor_code DriverAndorThread::SetPhotonCounting(andor_i32 state) {
    return OnThread(62, [&] { return DriverAndor::SetPhotonCounting(state); });
}

andor_code DriverAndorThread::SetPhotonCountingThreshold(andor_i32 minimum, andor_i32 maximum) {
    return OnThread(63, [&] { return DriverAndor::SetPhotonCountingThreshold(minimum, maximum); });
}

andor_code DriverAndorThread::SetFastExtTrigger(andor_i32 mode) {
    return OnThread(64, [&] { return DriverAndor::SetFastExtTrigger(mode); });
}

andor_code DriverAndorThread::SetImageFlip(andor_i32 horizontal, andor_i32 vertical) {
    return OnThread(66, [&] { return DriverAndor::SetImageFlip(horizontal, vertical); });
}

andor_code DriverAndorThread::GetSizeOfCircularBuffer(andor_i32* images) {
    return OnThread(67, [&] { return DriverAndor::GetSizeOfCircularBuffer(images); });
}

andor_code DriverAndorThread::PrepareAcquisition() {
    return OnThread(68, [&] { return DriverAndor::PrepareAcquisition(); });
}

}  // namespace zyra
