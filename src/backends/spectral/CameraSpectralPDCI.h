#pragma once
// The Spectral Instruments camera whose controller is configured from three
// files: the firmware (bin) file downloaded at every open, the set file
// listing the readout speeds and the str file saying which optional
// controller features exist. The open reads both blocks; every lock rewrites
// them from the camera's values.
#include <cstdint>

#include "backends/spectral/CameraSpectralCommon.h"

namespace zyra {

extern const AttributeTable kSpectralPDCIAttributes;

class CameraSpectralPDCI : public CameraSpectralCommon {
public:
    static constexpr int kFileCapacity = 260;
    static constexpr int kGainCount = 4;

    struct Speed {
        int hertz;
        int sampleTime;  // DSI sample time
        int attenuation;
    };

    CameraSpectralPDCI(const ModuleResources* module, DriverSpectralPDCI* driver, const wchar_t* binFile,
                       const wchar_t* setFile, const wchar_t* strFile, int baudRate);
    ~CameraSpectralPDCI() override;

    static int TagCount();
    static const wchar_t* TagName(int index);

    Status CameraOpen() override;
    void CameraClose() override;
    // The bin file's name as the open string gave it.
    bool CameraMatches(int vendorIndex, const wchar_t* identifier) override;
    Status DialogCamera(int* canceled) override;
    Status DeviceErrorText(wchar_t* text, size_t capacity) override;

    Status AttributeSet(int attribute, const wchar_t* value) override;
    Status SettingsGet(wchar_t** document) override;
    Status SettingsApplyDefaults() override;
    Status SettingSet(const wchar_t* tag, const wchar_t* value) override;
    Status SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) override;

    // Four discrete gains labelled 1 to 4, stored only.
    Status GainGet(int index, wchar_t* name, size_t capacity) override;
    Status GainSet(int index) override;
    Status GainGetCount(int* count) override;
    Status GainGroupGetCount(int* count) override;
    Status GainGroupGet(int* index) override;
    Status GainGroupSet(int index) override;
    Status GainGroupGetLabel(int index, wchar_t* text, size_t capacity) override;
    Status GainGroupGetValue(int index, double* value) override;

    // Modes 0 (free running) and 2 (on the trigger).
    bool TriggerModeAvailable(int mode) override;

    // What the vendor dialog reads and sets.
    Status SpeedModeSet(int index);
    int SpeedCount() const { return speedCount_; }
    int SpeedChosen() const { return speedChosen_; }
    // "%d kHz, %d" of speed `index`.
    Status SpeedText(int index, wchar_t* text, size_t capacity) const;
    bool MPP() const { return mpp_; }
    bool ContinuousClear() const { return continuousClear_; }
    void MPPSet(bool on) { mpp_ = on; }
    void ContinuousClearSet(bool on) { continuousClear_ = on; }
    bool AutomaticDigitalOffset() const { return automaticDigitalOffset_; }
    void AutomaticDigitalOffsetSet(bool on) { automaticDigitalOffset_ = on; }
    bool AutomaticDelay() const { return automaticDelay_; }
    void AutomaticDelaySet(bool on) { automaticDelay_ = on; }
    int DigitalOffset(int port) const { return port >= 1 && port <= 4 ? digitalOffsets_[port - 1] : 0; }
    int ADCOffset(int port) const { return port >= 1 && port <= 4 ? adcOffsets_[port - 1] : 0; }
    Status DigitalOffsetSet(int port, int value);
    Status ADCOffsetSet(int port, int value);
    int ShutterCloseDelay() const { return shutterCloseDelay_; }
    Status ShutterCloseDelaySet(int milliseconds);
    int ShutterControlOutput() const { return shutterControlOutput_; }
    int TriggerType() const { return triggerType_; }
    int TriggerPole() const { return triggerPole_; }
    Status ShutterControlOutputSet(int value) { return OptionSet(&shutterControlOutput_, value); }
    Status TriggerTypeSet(int value) { return OptionSet(&triggerType_, value); }
    Status TriggerPoleSet(int value) { return OptionSet(&triggerPole_, value); }
    bool WindowHeater() const { return windowHeater_ != 0; }
    void WindowHeaterSet(bool on) { windowHeater_ = on ? 1 : 0; }
    // Register geometry: sizes, splits and ports recompute a full-frame region.
    enum class Geometry { SerialSize, SerialPhasing, SerialSplit, ParallelSize, ParallelPhasing, ParallelSplit,
                          ShiftDelay, Ports, PortSelected };
    int GeometryGet(Geometry which) const;
    Status GeometrySet(Geometry which, int value);

protected:
    void ConfigurationBuild(Block& block) const override;
    void FormatBuild(Block& block) const override;
    char StartLetter() const override;
    int Ports() const override { return numberOfPorts_; }
    bool SerialSplit() const override { return serialSplit_ != 0; }
    bool ParallelSplit() const override { return parallelSplit_ != 0; }

private:
    // The file's full name: the driver's folder joined to a bare name; kind
    // when it does not exist.
    Status FileLocate(wchar_t (&file)[kFileCapacity], uint16_t missingKind);
    Status StrFileRead();
    Status SetFileRead();
    Status OpenController();
    Status OptionSet(int* option, int value);
    Status TagInteger(const wchar_t* text, int* value);
    Status TagSetRow(int row, const wchar_t* text);
    Status TagGetRow(int row, const wchar_t* tag, wchar_t* value, size_t capacity);

    wchar_t binFile_[kFileCapacity] = {};
    wchar_t setFile_[kFileCapacity] = {};
    wchar_t strFile_[kFileCapacity] = {};
    // The bin file as the open string named it, which CameraMatches compares.
    wchar_t binFileGiven_[kFileCapacity] = {};
    char directory_[kFileCapacity] = {};

    int parallelShiftDelay_ = 60;
    int registerSerialSize_ = 2048, registerParallelSize_ = 2048;
    int serialPhasing_ = 0, serialSplit_ = 0, parallelPhasing_ = 0, parallelSplit_ = 0;
    int numberOfPorts_ = 1;
    int portSelected_ = 0;
    bool mpp_ = true;
    bool continuousClear_ = true;
    int triggerType_ = 2, triggerPole_ = 2, shutterControlOutput_ = 2;
    int windowHeater_ = 1;
    int readoutSpeed_ = 1;
    Speed* speeds_ = nullptr;
    int speedCount_ = 0;
    int speedChosen_ = 0;
    int attenuation_ = 0;
    int digitalPortCount_ = 4;
    int digitalOffsets_[4] = {};
    int adcOffsets_[4] = {};
    int adcPortCount_ = 4;
    bool automaticDigitalOffset_ = true;
    bool multiplePorts_ = false;
    bool windowHeaterPresent_ = false;
    int shutterCloseDelay_ = 1;
    bool automaticDelay_ = true;
    int readoutSpares_[11] = {};        // format words 17 to 27
    int configurationSpares_[10] = {};  // configuration words 22 to 31
};

}  // namespace zyra
