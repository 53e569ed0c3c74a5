/*
 * Drives a SciMeasure Little Joe through the common EDT camera interface, with tag-based settings
 * on top. Text commands go through the serial methods, while images arrive by way of the frame
 * copy overrides. The selected entry of the program table ties the two together: geometry, rate
 * and depth belong to a program, so changing them means selecting another one. Direct setters for
 * region, binning and exposure therefore refuse. The table, the channel offsets and the delays are
 * raw arrays that start out null and are filled at run time.
 */
#pragma once
// The SciMeasure Little Joe on its EDT grabber. Settings travel as short text
// commands over the grabber's serial line; the camera's readout programs
// (geometry, rate, depth, channel arrangement) come from its firmware or,
// for older heads, from built-in sets chosen by its type; each program's
// interleaved channel samples are reordered into an image by its layout.
#include <cstddef>
#include <cstdint>

#include "backends/scimeasure/CameraEDTPCIDV.h"

namespace zyra {

// A forward declaration is enough here because ListDone takes the list by reference; code that
// uses its members needs the full type.
class ChoiceList;

// One readout program. Size, rate, depth, binning and channel arrangement are kept together
// because they change as a unit when a program is selected.
struct ProgramEntry {
    int height;
    int width;
    float frameRate;
    int depth;
    int binningX;
    int binningY;
    int stripes;
    int layers;
    int layout;
};

class CameraSciMeasureLittleJoe : public CameraEDTPCIDV {
public:
    // The three counts fit together numerically: 8 modes times 4 gain groups is 32 programs.
    static constexpr int kProgramCount = 32;
    static constexpr int kModeCount = 8;
    static constexpr int kGainGroupCount = 4;
    // One more than a 16-bit unsigned value can hold (65535), so counts up to this limit need the
    // int used by AccumulationCountSet and accumulationCount_.
    static constexpr int kAccumulationMaximum = 65536;
    // The largest ten-bit value, 2^10 - 1.
    static constexpr int kOffsetMaximum = 1023;
    static constexpr size_t kResponseCapacity = 260;
    static constexpr int kSerialWaitMilliseconds = 500;
    // Indexed by gain group, from highest gain to lowest, so group 0 is "24 dB" and group 2 is
    // "3.5 dB". Reordering the names changes what an index means. A fifth name without a larger
    // kGainGroupCount does not compile, and a missing one leaves a null pointer at the end.
    static constexpr const wchar_t* kGainNames[kGainGroupCount] = {L"24 dB", L"13 dB", L"3.5 dB", L"-7.7 dB"};

    CameraSciMeasureLittleJoe(const ModuleResources* module, DriverSciMeasure* driver, const wchar_t* identifier);
    ~CameraSciMeasureLittleJoe() override;

    // The tag helpers are static, so the tag table can be walked and its order checked without a
    // camera object.
    static int TagCount();
    static const wchar_t* TagName(int index);
    static bool TagsSorted();

    Status CameraOpen() override;
    void CameraClose() override;
    bool CameraMatches(int vendorIndex, const wchar_t* identifier) override;
    void CameraGetName(wchar_t* text, size_t capacity) override;
    Status DialogCamera(int* canceled) override;

    Status AttributeSet(int attribute, const wchar_t* value) override;
    Status SettingsGet(wchar_t** document) override;
    Status SettingsApplyDefaults() override;
    Status SettingSet(const wchar_t* tag, const wchar_t* value) override;
    Status SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) override;

    // Cooling cannot be controlled from here: power and setpoint calls return
    // STATUS_INVALID_OPERATION, and TemperatureGet is the one temperature call with a body of its
    // own.
    Status TemperaturePowerOnCooling() override { return STATUS_INVALID_OPERATION; }
    Status TemperaturePowerOffCooling() override { return STATUS_INVALID_OPERATION; }
    Status TemperatureGet(double* temperature, bool* locked, bool* hardware) override;
    Status TemperatureSetSetpoint(double) override { return STATUS_INVALID_OPERATION; }
    Status TemperatureGetSetpoint(double*, double*, double*, bool*) override { return STATUS_INVALID_OPERATION; }

    // The region and the binning come with the program, so the setters refuse and ROIIsSettable
    // and BinningIsSettable report false. Callers can test those two first instead of relying on
    // the error status.
    Status ROIClear() override { return STATUS_INVALID_OPERATION; }
    Status ROISet(int, int, int, int) override { return STATUS_INVALID_OPERATION; }
    Status ROICheck(int x1, int y1, int x2, int y2, bool* valid) override;
    Status BinningXAvailable(int, bool* valid) override;
    Status BinningYAvailable(int, bool* valid) override;
    Status BinningSet(int, int) override { return STATUS_INVALID_OPERATION; }
    bool BinningAvailable(int, int) override { return true; }
    bool ROIIsSettable() override { return false; }
    bool BinningIsSettable() override { return false; }
    Status ROIGetCount(int* count) override;
    Status SensorGetParameters(int* width, int* height, int* pixelDepth) override;

    Status ExposureTimeGet(double* seconds) override;
    // Exposure can be read, along with its range, but not set directly.
    Status ExposureTimeSet(double) override { return STATUS_INVALID_OPERATION; }
    Status ExposureTimeGetRange(double* minimum, double* maximum, double* resolution) override;

    // Gain and gain group are the same thing for this camera. GainGet, GainSet and GainGetCount
    // forward to the group methods, so a change to the group logic reaches both interfaces.
    Status GainGet(int index, wchar_t* name, size_t capacity) override { return GainGroupGetLabel(index, name, capacity); }
    Status GainSet(int index) override { return GainGroupSet(index); }
    Status GainGetCount(int* count) override { return GainGroupGetCount(count); }
    Status GainGetType(int* type) override;
    Status GainGroupSet(int index) override;
    Status GainGroupGet(int* index) override;
    Status GainGroupGetCount(int* count) override;
    Status GainGroupGetLabel(int index, wchar_t* text, size_t capacity) override;
    Status GainGroupGetValue(int index, double* value) override;

    Status AcquisitionBeginSequence(int frames) override;
    Status AcquisitionBeginContinuous() override;
    Status AcquisitionBeginFocus() override;
    Status AcquisitionBeginScripting(const wchar_t*) override { return STATUS_INVALID_OPERATION; }
    Status AcquisitionStart() override;
    Status AcquisitionStop() override;
    Status AcquisitionAbort() override;
    int BufferGetDefaultCount() override;
    Status FrameRateGet(double* rate) override;
    Status CameraServiceGet(wchar_t* text, size_t capacity) override;
    Status DeviceErrorText(wchar_t* text, size_t capacity) override;

    // --- the protocol and the program table ---
    Status SerialTransaction(const char* command, int waitCharacter, char* response, size_t capacity);
    Status SerialQuery(const char* command, char* response, size_t capacity);
    // Takes no response buffer, so the caller learns the outcome from the Status alone; use
    // SerialQuery when the reply text matters.
    Status SerialSend(const char* command);
    Status ProgramSelect(int index);
    Status GrabberConfigure(int width, int height, int depth, int channels, double frameRate);

    // Plain reads for the dialog and tests.
    int ProgramIndex() const { return programIndex_; }
    const ProgramEntry* Program(int index) const;
    int ChannelCount() const { return channelCount_; }
    int ChannelOffset(int channel) const;
    Status ChannelOffsetSet(int channel, int offset);
    int AccumulationCount() const { return accumulationCount_; }
    Status AccumulationCountSet(int count);
    int ModuleCount() const { return moduleCount_; }
    bool Inverted() const { return invert_ != 0; }
    // Stores the flag and nothing more; no command goes to the camera from here.
    void InvertedSet(bool on) { invert_ = on ? 1 : 0; }
    bool OldFirmware() const { return oldFirmware_; }
    int UnitNumber() const { return unit_; }
    // "%dx%d %.1f fps" of a program.
    void ModeDescription(int program, wchar_t* text, size_t capacity) const;

protected:
    // Both copy methods write 16-bit pixels; they differ in the width of the source samples, so
    // 8-bit data is widened on the way.
    void CopyGrabberFrame16(const unsigned char* source, uint16_t* destination, int roiWidth, int roiHeight) override;
    void CopyGrabberFrame8(const unsigned char* source, uint16_t* destination, int roiWidth, int roiHeight) override;

private:
    // Line feed and acknowledge as ASCII codes, written as numbers.
    static constexpr char kLineFeed = 10;
    static constexpr char kAcknowledge = 6;

    void Release();
    // Gives back the grabber handle, its configuration and the unit claim.
    void GrabberRelease();
    void ConfigurationRelease();
    Status SensorCheck();
    Status ProgramsFromFirmware();
    Status ProgramsByType();
    Status OffsetsRead();
    void AccumulationRead();
    Status ModulesRead();
    // The array pointer is passed by reference so that the method can replace the caller's pointer
    // itself, which lets one body fill either clampDelays_ or sampleDelays_.
    void DelaysRead(const char* command, const char* tag, int*& delays);
    Status AcquisitionSetup();
    // Carries both the kind of acquisition and a frame count, though of the public begin calls
    // only AcquisitionBeginSequence receives a count from its caller.
    Status BeginWith(int kind, int frames);
    // A program the layouts can read within its frame, at a rate that packs.
    bool ProgramReadable(const ProgramEntry& entry) const;

    // Tags and attributes (CameraSciMeasureLittleJoeTags.cpp, ...Document.cpp).
    Status TagGet(int number, wchar_t* value, size_t capacity);
    Status TagSet(int number, const wchar_t* tag, const wchar_t* value);
    // module -1: every module.
    Status DelayValueSet(bool clamp, int module, int value);
    Status ChannelOffsetGet(const wchar_t* input, wchar_t* value, size_t capacity);
    Status ListDone(const ChoiceList& list);
    Status SerialTag(const char* command, bool query, wchar_t* value, size_t capacity);
    Status TypeTextGet(wchar_t* value, size_t capacity);
    bool AttributeWritten(int row, double* value);
    Status OffsetRestore(int channel, int value);
    // The flag picks the kind of delay: true for clamp, false for sample.
    int DelayValue(bool clamp, int module) const;

    int moduleCount_ = 0;
    // Null until the delays have been read, so check before indexing. As raw pointers, these
    // arrays are not freed by the members' own destruction.
    int* clampDelays_ = nullptr;
    int* sampleDelays_ = nullptr;
    // Holds at most 259 characters plus the terminating zero.
    wchar_t configurationFile_[260] = {};
    EdtConfiguration* configuration_ = nullptr;
    EdtBoardInformation board_{};
    int unit_ = 0;
    int sensorWidth_ = 0;
    int sensorHeight_ = 0;
    // The pointer and channelCount_ describe one array and must change together; they start as
    // null and 0, which is a consistent empty state.
    int* channelOffsets_ = nullptr;
    int channelCount_ = 0;
    // Zero is also a valid table index, so this value alone does not show that a program was
    // selected; programs_ is still null at that point.
    int programIndex_ = 0;
    ProgramEntry* programs_ = nullptr;
    // Starts at 1, a single frame with no summing, rather than 0.
    int accumulationCount_ = 1;
    int sensorType_ = 10;
    int rawWidth_ = 0;
    int rawHeight_ = 0;
    bool oldFirmware_ = false;
};

}  // namespace zyra
