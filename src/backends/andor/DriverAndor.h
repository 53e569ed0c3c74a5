#pragma once
// The Andor SDK wrapper. Open loads the SDK from the folder the registry
// names, resolves its 68 entry points and checks that the SDK can initialise
// a camera (shutting it down again: the camera initialises it itself). Each
// vendor operation is named after its entry point, returns the SDK's code
// unchanged and turns a failing code into the status text.
#include <cstddef>
#include <cstdint>

#include "backends/andor/AndorApi.h"
#include "drivers/Driver.h"
#include "platform/DynamicLibrary.h"

namespace zyra {

class DriverAndor : public Driver {
public:
    static constexpr const wchar_t* kFamilyKey = L"AndorTechnology";
    // Where CameraOpen initialises the SDK when the registry names no folder.
    static constexpr const char* kDefaultDirectory = "c:\\program files\\iXon\\Drivers";

    explicit DriverAndor(const ModuleResources* owner) : Driver(owner) {}
    ~DriverAndor() override;

    // Loads and probes the SDK; an open wrapper is closed first. False with
    // the status text; the current directory is what it was before.
    bool Open() override;
    bool Close() override;
    bool IsDriverAndor() const override;
    int CameraCountGet() override;
    // The family key for every index; empties the status text.
    bool CameraNameGet(int index, wchar_t* buffer, int length) override;
    // "Return code <name> from driver call <entry point>" and its kin.
    void ErrorMessageSet(int code, const wchar_t* entryPoint) override;

    // The SDK's folder as the registry names it ("Andor_Driver_Path"), or
    // kDefaultDirectory when there is none. False when the driver key's name
    // cannot be loaded.
    static bool DirectoryRead(char* directory, size_t capacity);

    // --- One operation per entry point, in resolve order -------------------
    // ShutDown sets no status text; GetTemperature takes its temperature
    // states as answers; GetStatus and GetNumberNewImages explain suspicious
    // outputs of a successful call.
    virtual andor_code SetExposureTime(float seconds);
    virtual andor_code SetNumberAccumulations(andor_i32 count);
    virtual andor_code SetNumberKinetics(andor_i32 count);
    virtual andor_code SetKineticCycleTime(float seconds);
    virtual andor_code SetAcquisitionMode(andor_i32 mode);
    virtual andor_code SetBaselineClamp(andor_i32 state);
    virtual andor_code SetReadMode(andor_i32 mode);
    virtual andor_code GetAcquisitionTimings(float* exposure, float* accumulate, float* kinetic);
    virtual andor_code StartAcquisition();
    virtual andor_code AbortAcquisition();
    virtual andor_code GetAcquiredData(andor_i32* pixels, andor_u32 size);
    virtual andor_code GetStatus(andor_i32* status);
    virtual andor_code SetTriggerMode(andor_i32 mode);
    virtual andor_code Initialize(const char* directory);
    virtual andor_code ShutDown();
    virtual andor_code SetTemperature(andor_i32 degrees);
    virtual andor_code GetTemperature(andor_i32* degrees);
    virtual andor_code GetTemperatureRange(andor_i32* minimum, andor_i32* maximum);
    virtual andor_code CoolerON();
    virtual andor_code CoolerOFF();
    virtual andor_code SetShutter(andor_i32 ttl, andor_i32 mode, andor_i32 closingMs, andor_i32 openingMs);
    virtual andor_code GetDetector(andor_i32* width, andor_i32* height);
    virtual andor_code GetSoftwareVersion(andor_u32* eprom, andor_u32* cofFile, andor_u32* driverRevision, andor_u32* driverVersion, andor_u32* libraryRevision, andor_u32* libraryVersion);
    virtual andor_code GetHardwareVersion(andor_u32* board, andor_u32* decode, andor_u32* reserved1, andor_u32* reserved2, andor_u32* firmwareVersion, andor_u32* firmwareBuild);
    virtual andor_code SetImage(andor_i32 hbin, andor_i32 vbin, andor_i32 hstart, andor_i32 hend, andor_i32 vstart, andor_i32 vend);
    virtual andor_code SetGain(andor_i32 gain);
    virtual andor_code GetAcquisitionProgress(andor_i32* accumulations, andor_i32* series);
    virtual andor_code GetNumberADChannels(andor_i32* count);
    virtual andor_code SetADChannel(andor_i32 channel);
    virtual andor_code GetNumberHSSpeeds(andor_i32 channel, andor_i32 type, andor_i32* count);
    virtual andor_code GetHSSpeed(andor_i32 channel, andor_i32 type, andor_i32 index, float* speed);
    virtual andor_code SetHSSpeed(andor_i32 type, andor_i32 index);
    virtual andor_code GetNumberVSSpeeds(andor_i32* count);
    virtual andor_code GetVSSpeed(andor_i32 index, float* microseconds);
    virtual andor_code SetVSSpeed(andor_i32 index);
    virtual andor_code GetNumberPreAmpGains(andor_i32* count);
    virtual andor_code GetPreAmpGain(andor_i32 index, float* gain);
    virtual andor_code SetPreAmpGain(andor_i32 index);
    virtual andor_code SetVSAmplitude(andor_i32 index);
    virtual andor_code SetEMCCDGain(andor_i32 gain);
    virtual andor_code GetCapabilities(AndorCapabilities* capabilities);
    virtual andor_code SetFanMode(andor_i32 mode);
    virtual andor_code GetMostRecentImage(andor_i32* pixels, andor_u32 size);
    virtual andor_code GetNumberNewImages(andor_i32* first, andor_i32* last);
    virtual andor_code GetImages(andor_i32 first, andor_i32 last, andor_i32* pixels, andor_u32 size, andor_i32* validFirst, andor_i32* validLast);
    virtual andor_code GetBitDepth(andor_i32 channel, andor_i32* depth);
    virtual andor_code SetOutputAmplifier(andor_i32 amplifier);
    virtual andor_code GetNumberAmp(andor_i32* count);
    virtual andor_code IsPreAmpGainAvailable(andor_i32 channel, andor_i32 amplifier, andor_i32 speedIndex, andor_i32 gainIndex, andor_i32* status);
    virtual andor_code SetFrameTransferMode(andor_i32 mode);
    virtual andor_code SetAccumulationCycleTime(float seconds);
    virtual andor_code SetFastKineticsEx(andor_i32 exposedRows, andor_i32 seriesLength, float seconds, andor_i32 mode, andor_i32 hbin, andor_i32 vbin, andor_i32 offset);
    virtual andor_code SetRandomTracks(andor_i32 count, const andor_i32* limits);
    virtual andor_code SetMultiTrack(andor_i32 count, andor_i32 height, andor_i32 offset, andor_i32* bottom, andor_i32* gap);
    virtual andor_code SetSingleTrack(andor_i32 centre, andor_i32 height);
    virtual andor_code GetNumberVSAmplitudes(andor_i32* count);
    virtual andor_code GetFastestRecommendedVSSpeed(andor_i32* index, float* microseconds);
    virtual andor_code GetEMGainRange(andor_i32* low, andor_i32* high);
    virtual andor_code SetEMGainMode(andor_i32 mode);
    virtual andor_code GetNumberFKVShiftSpeeds(andor_i32* count);
    virtual andor_code GetFKVShiftSpeedF(andor_i32 index, float* microseconds);
    virtual andor_code SetFKVShiftSpeed(andor_i32 index);
    virtual andor_code SetPhotonCounting(andor_i32 state);
    virtual andor_code SetPhotonCountingThreshold(andor_i32 minimum, andor_i32 maximum);
    virtual andor_code SetFastExtTrigger(andor_i32 mode);
    virtual andor_code SetImageFlip(andor_i32 horizontal, andor_i32 vertical);
    virtual andor_code GetSizeOfCircularBuffer(andor_i32* images);
    virtual andor_code PrepareAcquisition();

private:
    // code, after a failing one has become the status text.
    andor_code Checked(andor_code code, const wchar_t* entryPoint);

    platform::DynamicLibrary library_;
    AndorProcSetExposureTime setExposureTime_ = nullptr;
    AndorProcSetNumberAccumulations setNumberAccumulations_ = nullptr;
    AndorProcSetNumberKinetics setNumberKinetics_ = nullptr;
    AndorProcSetKineticCycleTime setKineticCycleTime_ = nullptr;
    AndorProcSetAcquisitionMode setAcquisitionMode_ = nullptr;
    AndorProcSetBaselineClamp setBaselineClamp_ = nullptr;
    AndorProcSetReadMode setReadMode_ = nullptr;
    AndorProcGetAcquisitionTimings getAcquisitionTimings_ = nullptr;
    AndorProcStartAcquisition startAcquisition_ = nullptr;
    AndorProcAbortAcquisition abortAcquisition_ = nullptr;
    AndorProcGetAcquiredData getAcquiredData_ = nullptr;
    AndorProcGetStatus getStatus_ = nullptr;
    AndorProcSetTriggerMode setTriggerMode_ = nullptr;
    AndorProcInitialize initialize_ = nullptr;
    AndorProcShutDown shutDown_ = nullptr;
    AndorProcSetTemperature setTemperature_ = nullptr;
    AndorProcGetTemperature getTemperature_ = nullptr;
    AndorProcGetTemperatureRange getTemperatureRange_ = nullptr;
    AndorProcCoolerON coolerON_ = nullptr;
    AndorProcCoolerOFF coolerOFF_ = nullptr;
    AndorProcSetShutter setShutter_ = nullptr;
    AndorProcGetDetector getDetector_ = nullptr;
    AndorProcGetSoftwareVersion getSoftwareVersion_ = nullptr;
    AndorProcGetHardwareVersion getHardwareVersion_ = nullptr;
    AndorProcSetImage setImage_ = nullptr;
    AndorProcSetGain setGain_ = nullptr;
    AndorProcGetAcquisitionProgress getAcquisitionProgress_ = nullptr;
    AndorProcGetNumberADChannels getNumberADChannels_ = nullptr;
    AndorProcSetADChannel setADChannel_ = nullptr;
    AndorProcGetNumberHSSpeeds getNumberHSSpeeds_ = nullptr;
    AndorProcGetHSSpeed getHSSpeed_ = nullptr;
    AndorProcSetHSSpeed setHSSpeed_ = nullptr;
    AndorProcGetNumberVSSpeeds getNumberVSSpeeds_ = nullptr;
    AndorProcGetVSSpeed getVSSpeed_ = nullptr;
    AndorProcSetVSSpeed setVSSpeed_ = nullptr;
    AndorProcGetNumberPreAmpGains getNumberPreAmpGains_ = nullptr;
    AndorProcGetPreAmpGain getPreAmpGain_ = nullptr;
    AndorProcSetPreAmpGain setPreAmpGain_ = nullptr;
    AndorProcSetVSAmplitude setVSAmplitude_ = nullptr;
    AndorProcSetEMCCDGain setEMCCDGain_ = nullptr;
    AndorProcGetCapabilities getCapabilities_ = nullptr;
    AndorProcSetFanMode setFanMode_ = nullptr;
    AndorProcGetMostRecentImage getMostRecentImage_ = nullptr;
    AndorProcGetNumberNewImages getNumberNewImages_ = nullptr;
    AndorProcGetImages getImages_ = nullptr;
    AndorProcGetBitDepth getBitDepth_ = nullptr;
    AndorProcSetOutputAmplifier setOutputAmplifier_ = nullptr;
    AndorProcGetNumberAmp getNumberAmp_ = nullptr;
    AndorProcIsPreAmpGainAvailable isPreAmpGainAvailable_ = nullptr;
    AndorProcSetFrameTransferMode setFrameTransferMode_ = nullptr;
    AndorProcSetAccumulationCycleTime setAccumulationCycleTime_ = nullptr;
    AndorProcSetFastKineticsEx setFastKineticsEx_ = nullptr;
    AndorProcSetRandomTracks setRandomTracks_ = nullptr;
    AndorProcSetMultiTrack setMultiTrack_ = nullptr;
    AndorProcSetSingleTrack setSingleTrack_ = nullptr;
    AndorProcGetNumberVSAmplitudes getNumberVSAmplitudes_ = nullptr;
    AndorProcGetFastestRecommendedVSSpeed getFastestRecommendedVSSpeed_ = nullptr;
    AndorProcGetEMGainRange getEMGainRange_ = nullptr;
    AndorProcSetEMGainMode setEMGainMode_ = nullptr;
    AndorProcGetNumberFKVShiftSpeeds getNumberFKVShiftSpeeds_ = nullptr;
    AndorProcGetFKVShiftSpeedF getFKVShiftSpeedF_ = nullptr;
    AndorProcSetFKVShiftSpeed setFKVShiftSpeed_ = nullptr;
    AndorProcSetPhotonCounting setPhotonCounting_ = nullptr;
    AndorProcSetPhotonCountingThreshold setPhotonCountingThreshold_ = nullptr;
    AndorProcSetFastExtTrigger setFastExtTrigger_ = nullptr;
    AndorProcSetImageFlip setImageFlip_ = nullptr;
    AndorProcGetSizeOfCircularBuffer getSizeOfCircularBuffer_ = nullptr;
    AndorProcPrepareAcquisition prepareAcquisition_ = nullptr;
};

}  // namespace zyra
