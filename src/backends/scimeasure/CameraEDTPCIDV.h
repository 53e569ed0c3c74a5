#pragma once
// The camera base of grabber-borne cameras: acquisitions run on the EDT
// grabber's ring of buffers, several frames packed to a buffer when frames
// come fast, and each frame is copied straight from its buffer into the
// caller's memory by the subclass's copy. No thread: the grabber fills its
// buffers by itself and the camera reads the library's completed-buffer
// count.
#include <cstdint>

#include "backends/FamilyCamera.h"
#include "backends/scimeasure/DriverSciMeasure.h"
#include "backends/scimeasure/EdtApi.h"

namespace zyra {

class CameraEDTPCIDV : public FamilyCamera<DriverSciMeasure> {
public:
    // Device error codes: the failing step.
    enum DeviceError : int {
        kErrorNone = 0,
        kErrorDoTimeout = 1,
        kErrorDoneCount = 2,
        kErrorAllocDependent = 3,
        kErrorInitCam = 5,
        kErrorMultibuf = 6,
        kErrorOpen = 7,
        kErrorSerialCommand = 9,
        kErrorSerialRead = 10,
        kErrorStartImages = 18,
        kErrorBufferAddresses = 23,
    };

    CameraEDTPCIDV(const ModuleResources* module, DriverSciMeasure* driver, const wchar_t* identifier);

    Status BufferAllocateContinuous() override;
    Status BufferAllocateFocus() override;
    Status BufferAllocateSequence(int frames) override;
    Status BufferAllocateScripting() override { return STATUS_INVALID_OPERATION; }
    Status BufferFree() override;
    Status AcquisitionStart() override;
    Status AcquisitionStop() override;
    Status AcquisitionAbort() override;
    Status AcquisitionEnd() override;
    Status AcquisitionFramesAvailable(int* frames) override;
    Status AcquisitionGetFrames(int frames, int roi, uint16_t* destination, uint32_t* elapsed, int* copied) override;
    Status AcquisitionGetSize(int roi, int* bytes, int* x, int* y) override;
    Status AcquisitionPoll() override { return STATUS_INVALID_OPERATION; }
    bool TriggerModeAvailable(int mode) override { return mode == 0 || mode == 2 || mode == 4; }
    bool ShutterModeAvailable(int mode) override { return mode == 0; }
    Status ShutterSet(int mode) override;
    Status DeviceErrorText(wchar_t* text, size_t capacity) override;

    int PackingShift() const { return packingShift_; }
    int RingCount() const { return ringCount_; }
    int SequenceBuffers() const { return sequenceBuffers_; }

protected:
    // One frame from a grabber buffer into the caller's memory: samples of
    // 16 bits, or of 8 bits or less, each becoming one 16-bit pixel.
    virtual void CopyGrabberFrame16(const unsigned char* source, uint16_t* destination, int roiWidth, int roiHeight);
    virtual void CopyGrabberFrame8(const unsigned char* source, uint16_t* destination, int roiWidth, int roiHeight);

    DriverEDTPCIDV* Grabber() const { return driver_->GrabberDriverGet(); }
    // Stores the failing step and answers 14.
    Status DeviceFail(int code) {
        DeviceErrorCodeSet(code);
        return STATUS_DEVICE_ERROR;
    }
    int FramesPerBuffer() const { return 1 << packingShift_; }

    EdtDevice* pdv_ = nullptr;
    double minimumFrameInterval_ = 0.005;
    int64_t maximumBufferBytes_ = 60'000'000;
    int packingShift_ = 0;
    int invert_ = 0;
    wchar_t identifier_[260] = {};

private:
    Status BuffersMake(int count);
    // The run's kind is none the grabber knows: an internal fault, named with its line.
    Status AcquisitionKindUnknown(int line);
    // Copies frames of this run from the delivered position on while fewer
    // than `limit` have been delivered; the buffer of frame f is
    // addresses[(f >> shift) % ring].
    int FramesCopy(int frames, int64_t limit, uint16_t* destination);

    uint32_t delivered_ = 0;
    int sequenceFrames_ = 0;
    int sequenceBuffers_ = 0;
    int ringCount_ = 0;
    unsigned char** addresses_ = nullptr;
    int grabFrameBytes_ = 0;
    int depth_ = 0;
    uint32_t bufferIndex_ = 0;
};

}  // namespace zyra
