#pragma once
// A PCO camera on the SC2 library. Each begin programs the camera and has
// the library allocate one image buffer; sequence and continuous runs then
// move each image from that buffer into the polling ring on the camera
// base's polling thread (ReadoutWaitFrame), focus runs poll the buffer's
// status from the host thread. No readout or acquisition object is used.
//
// Threads: the polling thread calls PCO_AddBufferEx and waits on the
// buffer's event; the host thread reads the polling counters and may stop,
// abort or end the run at any moment. The wait gives up within a short slice
// once a stop is requested, so none of them waits out the frame wait.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "backends/FamilyCamera.h"
#include "backends/pcocamera/DriverCookePCOCamera.h"
#include "backends/pcocamera/PcoCameraApi.h"

namespace zyra {

class ChoiceList;

class CameraCookePCOCamera : public FamilyCamera<DriverCookePCOCamera> {
public:
    static constexpr size_t kIdentifierCapacity = 260;
    // How long one slice of the frame wait is before the stop is looked at.
    static constexpr uint32_t kWaitSliceMs = 10;

    CameraCookePCOCamera(const ModuleResources* module, DriverCookePCOCamera* driver, const wchar_t* identifier);
    ~CameraCookePCOCamera() override;

    static int TagCount();
    static const wchar_t* TagName(int index);

    Status CameraOpen() override;
    void CameraClose() override;
    bool CameraMatches(int vendorIndex, const wchar_t* identifier) override;
    void CameraGetName(wchar_t* text, size_t capacity) override;
    Status DialogCamera(int* canceled) override;
    Status DeviceErrorText(wchar_t* text, size_t capacity) override;
    Status CameraServiceGet(wchar_t* text, size_t capacity) override;

    Status AttributeSet(int attribute, const wchar_t* value) override;
    Status SettingsGet(wchar_t** document) override;
    Status SettingsApplyDefaults() override;
    Status SettingSet(const wchar_t* tag, const wchar_t* value) override;
    Status SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) override;

    Status TemperaturePowerOnCooling() override;
    Status TemperaturePowerOffCooling() override;
    Status TemperatureGet(double* temperature, bool* locked, bool* hardware) override;
    Status TemperatureSetSetpoint(double setPoint) override;

    Status ROIClear() override;
    Status ROISet(int x1, int y1, int x2, int y2) override;
    Status ROICheck(int x1, int y1, int x2, int y2, bool* valid) override;
    Status BinningXAvailable(int binning, bool* valid) override;
    Status BinningYAvailable(int binning, bool* valid) override;
    Status ROIGetCount(int* count) override;
    Status SensorGetParameters(int* width, int* height, int* pixelDepth) override;

    Status ExposureTimeSet(double seconds) override;

    Status GainGet(int index, wchar_t* name, size_t capacity) override;
    Status GainSet(int index) override;
    Status GainGetCount(int* count) override;
    Status GainGetType(int* type) override;
    Status GainGroupSet(int index) override;
    Status GainGroupGet(int* index) override;
    Status GainGroupGetCount(int* count) override;
    Status GainGroupGetLabel(int index, wchar_t* text, size_t capacity) override;
    Status GainGroupGetValue(int index, double* value) override;

    bool TriggerModeAvailable(int mode) override;
    Status ShutterSet(int mode) override;
    Status ShutterGet(int* mode) override;
    bool ShutterModeAvailable(int mode) override;

    Status AcquisitionBeginSequence(int frames) override;
    Status AcquisitionBeginContinuous() override;
    Status AcquisitionBeginFocus() override;
    Status AcquisitionBeginScripting(const wchar_t* script) override;
    Status AcquisitionStart() override;
    Status AcquisitionStop() override;
    Status AcquisitionAbort() override;
    Status AcquisitionEnd() override;
    Status AcquisitionFramesAvailable(int* frames) override;
    Status AcquisitionPoll() override;
    Status AcquisitionGetFrames(int frames, int roi, uint16_t* destination, uint32_t* elapsed, int* copied) override;
    Status AcquisitionGetSize(int roi, int* bytes, int* x, int* y) override;
    Status BufferAllocateSequence(int frames) override;
    Status BufferAllocateContinuous() override;
    Status BufferAllocateFocus() override;
    Status BufferAllocateScripting() override;
    Status BufferFree() override;
    int BufferGetDefaultCount() override;
    int ReadoutWaitFrame() override;
    Status FrameRateGet(double* rate) override;

    // The setters behind the tags, the document and the dialog.
    Status AdcOperationSet(int choice);
    Status DoubleImageSet(int on);
    Status IRSensitivitySet(int on);
    Status OffsetSet(int on);
    Status NoiseFilterSet(int choice);
    Status PixelRateSet(int index);
    Status SensorFormatSet(int format);
    Status ExposureDelaySet(double seconds);

    // For the dialog: what the camera has and its current choices.
    int AdcCount() const { return adcCount_; }
    int AdcChoice() const { return adcOperation_ == 2 ? 1 : 0; }
    int PixelRateCount() const;
    int PixelRateIndex() const;
    int SensorFormat() const { return sensorFormat_; }
    int NoiseFilterIndex() const;
    double ExposureDelay() const { return exposureDelay_; }
    bool HasDoubleImage() const { return sensor_.strDescription.wDoubleImage != 0; }
    bool HasIRSensitivity() const { return sensor_.strDescription.wIRSensitivity != 0; }
    bool HasOffsetRegulation() const { return sensor_.strDescription.wOffsetRegulation != 0; }
    bool DoubleImage() const { return doubleImage_; }
    bool IRSensitivity() const { return irSensitivity_; }
    bool Offset() const { return offset_; }
    // The choice names of the tags, i = ChoiceList::kListIndex the whole list.
    Status AdcOperationName(int index, wchar_t* value, size_t capacity);
    Status NoiseFilterName(int index, wchar_t* value, size_t capacity);
    Status PixelRateName(int index, wchar_t* value, size_t capacity);
    Status SensorFormatName(int index, wchar_t* value, size_t capacity);

private:
    enum Programming { kProgramSequence = 1, kProgramFocus = 2, kProgramContinuous = 3 };

    // A library result: 0 stays 0, a failure becomes the device error and 14.
    Status Library(sc2_code code);
    Status Program(int kind);
    Status ImageBufferAllocate();
    Status Begin(int programming, int kind, int frames);
    sc2_code QueueImage();
    // On the polling thread: the run is being stopped, aborted or ended.
    bool EndAsked() { return ending_.load(std::memory_order_acquire) || PollingStopRequested(); }
    // Cancel the queued images and stop recording; the first failure is the
    // device error and 14.
    Status RecordingEnd();

    // Tags.
    Status TagInteger(const wchar_t* text, int* value);
    Status TagReal(const wchar_t* text, double* value);
    Status TagGet(int row, const wchar_t* input, wchar_t* value, size_t capacity);
    Status TagSet(int row, const wchar_t* text);
    Status Choice(int index, int count, const wchar_t* const* names, wchar_t* value, size_t capacity);
    // A switch of a feature the camera may lack: 13 without it.
    Status SwitchSet(bool available, bool* flag, int on);
    Status SwitchGet(bool available, bool flag, int* value);
    Status DoubleImageGet(int* value);
    Status IRSensitivityGet(int* value);
    Status OffsetGet(int* value);
    Status ExposureDelayGet(const wchar_t* input, wchar_t* value, size_t capacity);
    bool AttributeWritten(int row, double* value);

    wchar_t identifier_[kIdentifierCapacity] = {};
    sc2_handle handle_ = nullptr;
    Sc2General general_{};
    Sc2CameraType cameraType_{};
    Sc2Sensor sensor_{};
    Sc2Description description_{};
    Sc2Timing timing_{};
    Sc2Recording recording_{};
    int width_ = 0;
    int height_ = 0;
    double exposureDelay_ = 0.0;
    int sensorFormat_ = 0;
    int adcOperation_ = 1;
    int adcCount_ = 0;
    bool doubleImage_ = false;
    bool irSensitivity_ = false;
    bool offset_ = false;
    int noiseFilter_ = 0;
    sc2_dword pixelRate_ = 0;
    sc2_word imageWidth_ = 0;
    sc2_word imageHeight_ = 0;
    sc2_short bufferNumber_ = -1;
    sc2_event bufferEvent_ = nullptr;
    sc2_word* bufferAddress_ = nullptr;
    uint32_t frameWait_ = 5010;
    // 0 after a begin, -1 after a start, +1 for each image a focus poll finds.
    int64_t focusFrames_ = 0;
    // Set by a stop before the recording ends, so the polling thread takes
    // the failures that follow for the end they are, not for faults.
    std::atomic<bool> ending_{false};
    const wchar_t* currentTag_ = L"";
};

}  // namespace zyra
