/*
 * Runs acquisitions on the grabber's buffer ring and tracks how far the caller has read it. A run
 * allocates the ring for its kind, starts the grabber, then compares the library's
 * completed-buffer count with the delivered position to report, copy or refuse frames. The ring
 * count and the address table are set and cleared together, and starting or copying needs both.
 * The packing shift links frames to buffers throughout, so it must not change while a ring is in
 * use.
 */
#include "backends/scimeasure/CameraEDTPCIDV.h"

#include <algorithm>
#include <cstring>

#include "backends/scimeasure/FamilySciMeasure.h"
#include "platform/Clock.h"
#include "platform/Text.h"

namespace zyra {
namespace {

// Indexed by DeviceError, so the order is fixed by the enum's numbers: code 18 must find the
// pdv_start_images text. Steps without an enumerator still hold their place.
constexpr const wchar_t* kDeviceErrorTexts[] = {
    L"No error.",
    L"edt_do_timeout failed.",
    L"edt_done_count failed.",
    L"pdv_alloc_dependent failed.",
    L"pdv_enable_roi failed.",
    L"pdv_initcam failed.",
    L"pdv_multibuf failed.",
    L"pdv_open failed.",
    L"pdv_readcfg failed.",
    L"pdv_serial_command failed.",
    L"pdv_serial_read failed.",
    L"pdv_set_binning failed.",
    L"pdv_set_buffers failed.",
    L"pdv_set_exposure failed.",
    L"pdv_set_gain failed.",
    L"pdv_set_offset failed.",
    L"pdv_set_roi failed.",
    L"pdv_start_image failed.",
    L"pdv_start_images failed.",
    L"pdv_wait_images failed.",
    L"edt_configure_ring_buffers failed.",
    L"temperature request failed.",
    L"pdv_invert failed.",
    L"pdv_buffer_addresses failed.",
};

}  // namespace

CameraEDTPCIDV::CameraEDTPCIDV(const ModuleResources* module, DriverSciMeasure* driver, const wchar_t* identifier)
    : FamilyCamera(module, 0, kFamilySciMeasure, driver) {
    platform::CopyWide(identifier_, 260, identifier != nullptr ? identifier : L"");
}

Status CameraEDTPCIDV::AcquisitionKindUnknown(int line) {
    return Fail(STATUS_INTERNAL_ERROR, L"Acquisition mode: %Id. File: %Id, line: %Id.",
                static_cast<intptr_t>(AcquisitionKindGet()), static_cast<intptr_t>(0), static_cast<intptr_t>(line));
}

// The ring count is set last, so a nonzero count means the address table was obtained. A failure
// at either step leaves both cleared, and AcquisitionStart then refuses to run.
Status CameraEDTPCIDV::BuffersMake(int count) {
    BufferFree();
    if (Grabber()->pdv_multibuf(pdv_, count) != 0) {
        BufferFree();
        return DeviceFail(kErrorMultibuf);
    }
    addresses_ = Grabber()->pdv_buffer_addresses(pdv_);
    if (addresses_ == nullptr) {
        BufferFree();
        return DeviceFail(kErrorBufferAddresses);
    }
    ringCount_ = count;
    return STATUS_NO_ERROR;
}

Status CameraEDTPCIDV::BufferAllocateContinuous() { return BuffersMake(BufferGetDefaultCount()); }

Status CameraEDTPCIDV::BufferAllocateFocus() { return BufferAllocateContinuous(); }

Status CameraEDTPCIDV::BufferAllocateSequence(int frames) {
    if (frames <= 0) return STATUS_INVALID_PARAMETER;
    const int perBuffer = FramesPerBuffer();
    sequenceFrames_ = frames;
    // Rounds up to whole buffers: 10 frames at 4 per buffer give (10 + 3) / 4 = 3 buffers, the
    // last partly used. The 64-bit sum cannot overflow for a large frame count.
    sequenceBuffers_ = static_cast<int>((int64_t{frames} + perBuffer - 1) / perBuffer);
    return BuffersMake(sequenceBuffers_);
}

// Forgets the ring without a library call; the address table is never freed here.
Status CameraEDTPCIDV::BufferFree() {
    ringCount_ = 0;
    addresses_ = nullptr;
    return STATUS_NO_ERROR;
}

Status CameraEDTPCIDV::AcquisitionStart() {
    if (ringCount_ == 0 || addresses_ == nullptr) return STATUS_IMAGE_MEMORY;
    depth_ = Grabber()->pdv_get_depth(pdv_);
    // The library's image size covers a whole packed buffer, so the shift divides it down to one
    // frame: 102400 bytes at shift 3 are 12800 a frame.
    grabFrameBytes_ = std::max(0, Grabber()->pdv_get_imagesize(pdv_)) >> packingShift_;
    int count = 0;
    switch (AcquisitionKindGet()) {
        case ACQUISITION_SEQUENCE:
            // Exactly the sequence's buffers: one more would lap the ring and overwrite its first frames.
            count = sequenceBuffers_;
            break;
        case ACQUISITION_CONTINUOUS:
        case ACQUISITION_FOCUS:
            // A count of 0 makes the grabber run on until it is told otherwise.
            count = 0;
            break;
        default:
            return AcquisitionKindUnknown(__LINE__);
    }
    if (Grabber()->pdv_start_images(pdv_, count) != 0) return DeviceFail(kErrorStartImages);
    delivered_ = 0;
    bufferIndex_ = 0;
    AcquisitionMarkRunning();
    return STATUS_NO_ERROR;
}

Status CameraEDTPCIDV::AcquisitionStop() {
    // The state changes before the library is called, so the camera counts as stopped even when
    // the call fails.
    StateSet(CAMERA_STOPPED);
    switch (AcquisitionKindGet()) {
        case ACQUISITION_SEQUENCE:
            return Grabber()->edt_do_timeout(pdv_) != 0 ? DeviceFail(kErrorDoTimeout) : STATUS_NO_ERROR;
        case ACQUISITION_CONTINUOUS:
        case ACQUISITION_FOCUS:
            // Asking for one more image is how the library's endless run is brought to an end.
            return Grabber()->pdv_start_images(pdv_, 1) != 0 ? DeviceFail(kErrorStartImages) : STATUS_NO_ERROR;
        default:
            return AcquisitionKindUnknown(__LINE__);
    }
}

Status CameraEDTPCIDV::AcquisitionAbort() { return CameraEDTPCIDV::AcquisitionStop(); }

Status CameraEDTPCIDV::AcquisitionEnd() {
    BufferFree();
    Grabber()->pdv_flush_fifo(pdv_);
    StateSet(CAMERA_OPEN);
    return STATUS_NO_ERROR;
}

Status CameraEDTPCIDV::AcquisitionFramesAvailable(int* frames) {
    *frames = 0;
    const int64_t perBuffer = FramesPerBuffer();
    switch (AcquisitionKindGet()) {
        case ACQUISITION_SEQUENCE:
            // A sequence is announced as a whole once its last buffer is complete; until then the
            // answer stays 0.
            if (Grabber()->edt_check_for_buffers(pdv_, sequenceBuffers_) != 0) *frames = sequenceFrames_;
            return STATUS_NO_ERROR;
        case ACQUISITION_CONTINUOUS: {
            const int done = Grabber()->edt_done_count(pdv_);
            if (done < 0) return DeviceFail(kErrorDoneCount);
            if (bufferIndex_ >= static_cast<uint32_t>(done)) return STATUS_NO_ERROR;
            // A ring's worth behind: the grabber is refilling the oldest buffer not yet read.
            if (static_cast<uint32_t>(done) - bufferIndex_ >= static_cast<uint32_t>(ringCount_)) {
                return STATUS_DEVICE_OVERRUN;
            }
            // Frames of complete buffers not yet delivered, a partly read buffer counted by what is left of it.
            *frames = static_cast<int>(std::min<int64_t>(done * perBuffer - delivered_, INT32_MAX));
            return STATUS_NO_ERROR;
        }
        case ACQUISITION_FOCUS: {
            const int done = Grabber()->edt_done_count(pdv_);
            if (done < 0) return DeviceFail(kErrorDoneCount);
            // Focus jumps to the last frame of the newest complete buffer. With 4 frames a buffer,
            // 5 buffers done and index 2, the index becomes 4 and the delivered position 5 * 4 - 1
            // = 19, so the following copy takes one frame, number 19, and skips the older ones.
            if (int64_t{bufferIndex_} < int64_t{done} - 1) {
                *frames = 1;
                bufferIndex_ = static_cast<uint32_t>(done - 1);
                delivered_ = static_cast<uint32_t>(done * perBuffer - 1);
            }
            return STATUS_NO_ERROR;
        }
        default:
            return AcquisitionKindUnknown(__LINE__);
    }
}

// The delivered position selects both buffer and frame: at 4 frames a buffer and a ring of 3,
// position 21 is buffer 5, held in slot 2, and frame 1 inside it. Stops at the limit even when
// more frames were asked for, and returns the number copied.
int CameraEDTPCIDV::FramesCopy(int frames, int64_t limit, uint16_t* destination) {
    const int perBuffer = FramesPerBuffer();
    const size_t frameBytes = static_cast<size_t>(grabFrameBytes_) & ~size_t{1};
    const bool narrow = depth_ <= 8;
    const int roiWidth = roiX2_ - roiX1_ + 1;
    const int roiHeight = roiY2_ - roiY1_ + 1;
    int copied = 0;
    while (copied < frames && int64_t{delivered_} < limit) {
        const unsigned char* buffer = addresses_[bufferIndex_ % static_cast<uint32_t>(ringCount_)];
        const unsigned char* source = buffer + frameBytes * (delivered_ % static_cast<uint32_t>(perBuffer));
        if (narrow) {
            CopyGrabberFrame8(source, destination, roiWidth, roiHeight);
            // Each narrow sample becomes one 16-bit pixel, so the destination moves one pixel for
            // each source byte; the wide branch moves one for every two bytes.
            destination += static_cast<size_t>(grabFrameBytes_);
        } else {
            CopyGrabberFrame16(source, destination, roiWidth, roiHeight);
            destination += frameBytes / 2;
        }
        ++delivered_;
        // The index follows from the frame position, so it moves on only after the last packed
        // frame of a buffer has been read.
        bufferIndex_ = delivered_ >> packingShift_;
        ++copied;
    }
    return copied;
}

Status CameraEDTPCIDV::AcquisitionGetFrames(int frames, int, uint16_t* destination, uint32_t* elapsed, int* copied) {
    *copied = 0;
    *elapsed = platform::TickCount() - StartTime();
    if (frames <= 0) return STATUS_NO_ERROR;
    if (ringCount_ == 0 || addresses_ == nullptr) return STATUS_IMAGE_MEMORY;
    const int64_t perBuffer = FramesPerBuffer();
    switch (AcquisitionKindGet()) {
        case ACQUISITION_SEQUENCE: {
            // Frames of the run, and only those of buffers the grabber completed.
            const int done = Grabber()->edt_done_count(pdv_);
            if (done < 0) return DeviceFail(kErrorDoneCount);
            // With 10 frames in 3 buffers of 4, two finished buffers allow 8 frames; three would
            // allow 12, which the sequence length cuts to 10.
            const int64_t limit = std::min<int64_t>(sequenceFrames_, std::min(done, sequenceBuffers_) * perBuffer);
            *copied = FramesCopy(frames, limit, destination);
            return STATUS_NO_ERROR;
        }
        case ACQUISITION_CONTINUOUS: {
            const int done = Grabber()->edt_done_count(pdv_);
            if (done < 0) return DeviceFail(kErrorDoneCount);
            if (bufferIndex_ >= static_cast<uint32_t>(done)) return STATUS_NO_ERROR;
            // Tested again here because the grabber keeps filling between the availability check
            // and the copy.
            if (static_cast<uint32_t>(done) - bufferIndex_ >= static_cast<uint32_t>(ringCount_)) {
                return STATUS_DEVICE_OVERRUN;
            }
            *copied = FramesCopy(frames, done * perBuffer, destination);
            return STATUS_NO_ERROR;
        }
        case ACQUISITION_FOCUS: {
            const int done = Grabber()->edt_done_count(pdv_);
            if (done < 0) return DeviceFail(kErrorDoneCount);
            *copied = FramesCopy(1, done * perBuffer, destination);
            return STATUS_NO_ERROR;
        }
        default:
            return AcquisitionKindUnknown(__LINE__);
    }
}

Status CameraEDTPCIDV::AcquisitionGetSize(int, int* bytes, int* x, int* y) {
    int size = std::max(0, Grabber()->pdv_get_imagesize(pdv_)) >> packingShift_;
    // The size is what the caller must provide, and narrow samples widen to 16 bits: 6400 bytes in
    // the grabber need 12800.
    if (Grabber()->pdv_get_depth(pdv_) <= 8) size *= 2;
    *bytes = size;
    *x = Grabber()->pdv_get_width(pdv_);
    *y = Grabber()->pdv_get_height(pdv_) >> packingShift_;
    return STATUS_NO_ERROR;
}

Status CameraEDTPCIDV::ShutterSet(int mode) {
    if (mode != 0) return STATUS_INVALID_PARAMETER;
    shutterMode_ = 1;
    return STATUS_NO_ERROR;
}

Status CameraEDTPCIDV::DeviceErrorText(wchar_t* text, size_t capacity) {
    if (text == nullptr || capacity == 0) return STATUS_INVALID_PARAMETER;
    const int code = DeviceErrorCode();
    // The library is asked for its error number only when a grabber driver exists; otherwise 0 is
    // shown.
    const int library = Grabber() != nullptr ? Grabber()->edt_errno() : 0;
    const wchar_t* step = code >= 0 && static_cast<size_t>(code) < std::size(kDeviceErrorTexts)
                              ? kDeviceErrorTexts[code]
                              : L"";
    platform::FormatWide(text, capacity, L"Driver error code: %Id. %s", static_cast<intptr_t>(library), step);
    return STATUS_NO_ERROR;
}

// The base copies write nothing, yet FramesCopy still counts the frame as delivered, so a subclass
// must override the one its sample depth uses.
void CameraEDTPCIDV::CopyGrabberFrame16(const unsigned char*, uint16_t*, int, int) {}
void CameraEDTPCIDV::CopyGrabberFrame8(const unsigned char*, uint16_t*, int, int) {}

}  // namespace zyra
