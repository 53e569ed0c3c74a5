/*
 * Collects a run of known length into one contiguous store. Polling copies newly announced ring
 * slots in frame order and advances the stored count; reading drains the same store from the
 * delivered position. The store must be allocated and the stored count cleared before a run is
 * polled, since both positions index it.
 */
#include "backends/qimaging/ReadoutQImagingSequence.h"

#include <algorithm>
#include <cstring>

#include "core/GuardedBuffer.h"

namespace zyra {

ReadoutQImagingSequence::ReadoutQImagingSequence(DriverQImaging* driver, int rotation, int mirror, int width,
                                                 int height, int imageBytes, int slots, qcam_handle handle, int frames)
    : ReadoutQImaging(driver, rotation, mirror, width, height, imageBytes, slots, handle), requested_(frames) {}

ReadoutQImagingSequence::~ReadoutQImagingSequence() { ReadoutQImagingSequence::Release(); }

Status ReadoutQImagingSequence::Allocate() {
    if (store_ != nullptr) GuardedBuffer::Release(store_);
    store_ = nullptr;
    const size_t frame = FrameBytes();
    const auto frames = static_cast<size_t>(std::max(requested_, 0));
    // Dividing first keeps frames * frame from wrapping size_t; a zero or negative request, or an
    // empty frame, also ends here.
    if (frames == 0 || frame == 0 || frames > SIZE_MAX / frame) return STATUS_INSUFFICIENT_MEMORY;
    store_ = static_cast<unsigned char*>(GuardedBuffer::Allocate(frames * frame));
    if (store_ == nullptr) return STATUS_INSUFFICIENT_MEMORY;
    const Status status = ReadoutQImaging::Allocate();
    if (status != STATUS_NO_ERROR) {
        GuardedBuffer::Release(store_);
        store_ = nullptr;
    }
    return status;
}

Status ReadoutQImagingSequence::Restart() {
    const Status status = ReadoutQImaging::Restart();
    stored_ = 0;
    return status;
}

void ReadoutQImagingSequence::Release() {
    if (store_ != nullptr) GuardedBuffer::Release(store_);
    store_ = nullptr;
    ReadoutQImaging::Release();
}

Status ReadoutQImagingSequence::Poll(uint64_t* produced) {
    *produced = 0;
    const auto requested = static_cast<uint64_t>(requested_);
    if (stored_ < requested) {
        // A failed frame is never counted; its slot is not given back, so the
        // sequence would wait for it forever.
        if (Failed()) return STATUS_DEVICE_ERROR;
        if (Overrun()) return STATUS_DEVICE_OVERRUN;
        // With 10 requested, 4 stored and a driver count of 7, three frames are copied. A count
        // below the stored one wraps to a huge value and ends as an overrun.
        uint64_t arrived = ProducedFromDriverCount() - stored_;
        if (arrived > static_cast<uint64_t>(Slots())) return STATUS_DEVICE_OVERRUN;
        arrived = std::min(arrived, requested - stored_);
        for (uint64_t i = 0; i < arrived; ++i) {
            CopyFrame16(SlotPixels(stored_), reinterpret_cast<uint16_t*>(store_ + stored_ * FrameBytes()));
            ++stored_;
        }
    }
    *produced = stored_ < requested ? 0 : stored_;
    return STATUS_NO_ERROR;
}

Status ReadoutQImagingSequence::Read(int frames, uint16_t* destination, int* copied) {
    *copied = 0;
    // The unsigned difference needs delivered never to pass stored, which this bound keeps: 6
    // stored and 4 delivered allow at most 2.
    const uint64_t count = std::min<uint64_t>(static_cast<uint64_t>(std::max(frames, 0)), stored_ - Delivered());
    for (uint64_t i = 0; i < count; ++i) {
        std::memcpy(destination, store_ + Delivered() * FrameBytes(), FrameBytes());
        DeliveredAdd(1);
        ++*copied;
        destination += FrameBytes() / sizeof(uint16_t);
    }
    return STATUS_NO_ERROR;
}

}  // namespace zyra
