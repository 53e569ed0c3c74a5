#pragma once
// The Andor wrapper that runs every SDK call on one dedicated driver thread,
// optionally pinned to processors; the command code of a call is its trace
// call number.
#include <cstdint>

#include "backends/andor/DriverAndor.h"
#include "drivers/DriverThread.h"

namespace zyra {

class DriverAndorThread : public DriverThread<DriverAndor> {
public:
    DriverAndorThread(uint32_t affinityMask, const ModuleResources* owner) : DriverThread(affinityMask, owner) {}

    andor_code SetExposureTime(float seconds) override;
    andor_code SetNumberAccumulations(andor_i32 count) override;
    andor_code SetNumberKinetics(andor_i32 count) override;
    andor_code SetKineticCycleTime(float seconds) override;
    andor_code SetAcquisitionMode(andor_i32 mode) override;
    andor_code SetBaselineClamp(andor_i32 state) override;
    andor_code SetReadMode(andor_i32 mode) override;
    andor_code GetAcquisitionTimings(float* exposure, float* accumulate, float* kinetic) override;
    andor_code StartAcquisition() override;
    andor_code AbortAcquisition() override;
    andor_code GetAcquiredData(andor_i32* pixels, andor_u32 size) override;
    andor_code GetStatus(andor_i32* status) override;
    andor_code SetTriggerMode(andor_i32 mode) override;
    andor_code Initialize(const char* directory) override;
    andor_code ShutDown() override;
    andor_code SetTemperature(andor_i32 degrees) override;
    andor_code GetTemperature(andor_i32* degrees) override;
    andor_code GetTemperatureRange(andor_i32* minimum, andor_i32* maximum) override;
    andor_code CoolerON() override;
    andor_code CoolerOFF() override;
    andor_code SetShutter(andor_i32 ttl, andor_i32 mode, andor_i32 closingMs, andor_i32 openingMs) override;
    andor_code GetDetector(andor_i32* width, andor_i32* height) override;
    andor_code GetSoftwareVersion(andor_u32* eprom, andor_u32* cofFile, andor_u32* driverRevision, andor_u32* driverVersion, andor_u32* libraryRevision, andor_u32* libraryVersion) override;
    andor_code GetHardwareVersion(andor_u32* board, andor_u32* decode, andor_u32* reserved1, andor_u32* reserved2, andor_u32* firmwareVersion, andor_u32* firmwareBuild) override;
    andor_code SetImage(andor_i32 hbin, andor_i32 vbin, andor_i32 hstart, andor_i32 hend, andor_i32 vstart, andor_i32 vend) override;
    andor_code SetGain(andor_i32 gain) override;
    andor_code GetAcquisitionProgress(andor_i32* accumulations, andor_i32* series) override;
    andor_code GetNumberADChannels(andor_i32* count) override;
    andor_code SetADChannel(andor_i32 channel) override;
    andor_code GetNumberHSSpeeds(andor_i32 channel, andor_i32 type, andor_i32* count) override;
    andor_code GetHSSpeed(andor_i32 channel, andor_i32 type, andor_i32 index, float* speed) override;
    andor_code SetHSSpeed(andor_i32 type, andor_i32 index) override;
    andor_code GetNumberVSSpeeds(andor_i32* count) override;
    andor_code GetVSSpeed(andor_i32 index, float* microseconds) override;
    andor_code SetVSSpeed(andor_i32 index) override;
    andor_code GetNumberPreAmpGains(andor_i32* count) override;
    andor_code GetPreAmpGain(andor_i32 index, float* gain) override;
    andor_code SetPreAmpGain(andor_i32 index) override;
    andor_code SetVSAmplitude(andor_i32 index) override;
    andor_code SetEMCCDGain(andor_i32 gain) override;
    andor_code GetCapabilities(AndorCapabilities* capabilities) override;
    andor_code SetFanMode(andor_i32 mode) override;
    andor_code GetMostRecentImage(andor_i32* pixels, andor_u32 size) override;
    andor_code GetNumberNewImages(andor_i32* first, andor_i32* last) override;
    andor_code GetImages(andor_i32 first, andor_i32 last, andor_i32* pixels, andor_u32 size, andor_i32* validFirst, andor_i32* validLast) override;
    andor_code GetBitDepth(andor_i32 channel, andor_i32* depth) override;
    andor_code SetOutputAmplifier(andor_i32 amplifier) override;
    andor_code GetNumberAmp(andor_i32* count) override;
    andor_code IsPreAmpGainAvailable(andor_i32 channel, andor_i32 amplifier, andor_i32 speedIndex, andor_i32 gainIndex, andor_i32* status) override;
    andor_code SetFrameTransferMode(andor_i32 mode) override;
    andor_code SetAccumulationCycleTime(float seconds) override;
    andor_code SetFastKineticsEx(andor_i32 exposedRows, andor_i32 seriesLength, float seconds, andor_i32 mode, andor_i32 hbin, andor_i32 vbin, andor_i32 offset) override;
    andor_code SetRandomTracks(andor_i32 count, const andor_i32* limits) override;
    andor_code SetMultiTrack(andor_i32 count, andor_i32 height, andor_i32 offset, andor_i32* bottom, andor_i32* gap) override;
    andor_code SetSingleTrack(andor_i32 centre, andor_i32 height) override;
    andor_code GetNumberVSAmplitudes(andor_i32* count) override;
    andor_code GetFastestRecommendedVSSpeed(andor_i32* index, float* microseconds) override;
    andor_code GetEMGainRange(andor_i32* low, andor_i32* high) override;
    andor_code SetEMGainMode(andor_i32 mode) override;
    andor_code GetNumberFKVShiftSpeeds(andor_i32* count) override;
    andor_code GetFKVShiftSpeedF(andor_i32 index, float* microseconds) override;
    andor_code SetFKVShiftSpeed(andor_i32 index) override;
    andor_code SetPhotonCounting(andor_i32 state) override;
    andor_code SetPhotonCountingThreshold(andor_i32 minimum, andor_i32 maximum) override;
    andor_code SetFastExtTrigger(andor_i32 mode) override;
    andor_code SetImageFlip(andor_i32 horizontal, andor_i32 vertical) override;
    andor_code GetSizeOfCircularBuffer(andor_i32* images) override;
    andor_code PrepareAcquisition() override;
};

}  // namespace zyra
