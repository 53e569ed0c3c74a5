/*
 * Polls PVCAM for progress and copies finished frames to the caller. Poll asks the driver for the
 * readout status and brings the base class's produced count up to date; Read then works through
 * the gap between the delivered and produced counts, so it hands out the frames an earlier Poll
 * counted. The sources differ: one block of memory for a sequence, the oldest frame PVCAM holds
 * for a continuous run, the latest one for focus.
 */
#include "backends/pvcam/ReadoutRoperPVCAM.h"

#include "backends/pvcam/DriverRoperPVCAM.h"

namespace zyra {

ReadoutRoperPVCAMSequence::ReadoutRoperPVCAMSequence(DriverRoperPVCAM* driver, pvc_i16 hcam, const uint8_t* buffer,
                                                     int stride, int frames, int rotation, int mirror, int width,
                                                     int height)
    : Readout(rotation, mirror, width, height, stride, 0),
      driver_(driver),
      hcam_(hcam),
      buffer_(buffer),
      stride_(stride),
      frames_(frames) {}

Status ReadoutRoperPVCAMSequence::Poll(uint64_t* produced) {
    *produced = Produced();
    pvc_i16 status = READOUT_NOT_ACTIVE;
    pvc_u32 bytes = 0;
    if (!driver_->pl_exp_check_status(hcam_, &status, &bytes)) return STATUS_DEVICE_ERROR;
    if (status == READOUT_FAILED) return STATUS_READOUT_FAILED;
    // The frames are counted in one go at completion: with frames_ at 10 this sets the count to
    // 10, with no steps between.
    if (status == READOUT_COMPLETE) ProducedStore(static_cast<uint64_t>(frames_));
    *produced = Produced();
    return STATUS_NO_ERROR;
}

Status ReadoutRoperPVCAMSequence::Read(int frames, uint16_t* destination, int* copied) {
    *copied = 0;
    const size_t framePixels = FrameBytes() / 2;
    while (*copied < frames && Delivered() < Produced()) {
        // With 3 frames delivered and a stride of 4000 the next one starts at byte 12000. Both
        // factors are widened first, so a large buffer does not overflow int.
        const uint8_t* frame = buffer_ + static_cast<size_t>(Delivered()) * static_cast<size_t>(stride_);
        CopyFrame16(reinterpret_cast<const uint16_t*>(frame), destination + static_cast<size_t>(*copied) * framePixels);
        DeliveredAdd(1);
        ++*copied;
    }
    return STATUS_NO_ERROR;
}

ReadoutRoperPVCAMContinuous::ReadoutRoperPVCAMContinuous(DriverRoperPVCAM* driver, pvc_i16 hcam, int rotation,
                                                         int mirror, int width, int height, int sourceFrameBytes)
    : Readout(rotation, mirror, width, height, sourceFrameBytes, 0), driver_(driver), hcam_(hcam) {}

Status ReadoutRoperPVCAMContinuous::Poll(uint64_t* produced) {
    *produced = Produced();
    pvc_i16 status = READOUT_NOT_ACTIVE;
    pvc_u32 bytes = 0, buffers = 0;
    if (!driver_->pl_exp_check_cont_status(hcam_, &status, &bytes, &buffers)) return STATUS_DEVICE_ERROR;
    if (status == READOUT_FAILED) return STATUS_READOUT_FAILED;
    DriverCountStore(buffers);
    *produced = ProducedFromDriverCount();
    return STATUS_NO_ERROR;
}

Status ReadoutRoperPVCAMContinuous::Read(int frames, uint16_t* destination, int* copied) {
    *copied = 0;
    const size_t framePixels = FrameBytes() / 2;
    while (*copied < frames && Delivered() < Produced()) {
        void* frame = nullptr;
        if (!driver_->pl_exp_get_oldest_frame(hcam_, &frame) || frame == nullptr) return STATUS_DEVICE_ERROR;
        CopyFrame16(static_cast<const uint16_t*>(frame), destination + static_cast<size_t>(*copied) * framePixels);
        // The frame is given back after the copy because PVCAM may refill it from then on. The
        // delivered count moves last, so a frame whose unlock fails is not counted.
        if (!driver_->pl_exp_unlock_oldest_frame(hcam_)) return STATUS_DEVICE_ERROR;
        DeliveredAdd(1);
        ++*copied;
    }
    return STATUS_NO_ERROR;
}

Status ReadoutRoperPVCAMFocus::Read(int frames, uint16_t* destination, int* copied) {
    *copied = 0;
    if (frames <= 0 || Delivered() >= Produced()) return STATUS_NO_ERROR;
    void* frame = nullptr;
    if (!driver_->pl_exp_get_latest_frame(hcam_, &frame) || frame == nullptr) return STATUS_DEVICE_ERROR;
    CopyFrame16(static_cast<const uint16_t*>(frame), destination);
    // Older frames are skipped: with 3 delivered and 8 produced, one frame is copied and the count
    // goes straight to 8.
    DeliveredSet(Produced());
    *copied = 1;
    return STATUS_NO_ERROR;
}

}  // namespace zyra
