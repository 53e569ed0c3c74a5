/*
 * Keeps frames in a ring between the readout and the caller. Poll fills it at the write count and
 * Read empties it at the read count, and a count modulo the capacity gives the slot. The
 * difference of the counts is the unread frames, which Poll holds to the capacity so that none is
 * overwritten. Allocate must come first, as it fixes the frame size that the slot offsets use.
 */
#include "camera/AcquisitionBuffered.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "camera/Readout.h"
#include "camera/RingStore.h"
#include "core/GuardedBuffer.h"

namespace zyra {

AcquisitionBuffered::~AcquisitionBuffered() { Release(); }

Status AcquisitionBuffered::Allocate() {
    // A second call keeps the ring and its frame size; a changed frame size takes effect only
    // after Release.
    if (ring_ != nullptr) return STATUS_NO_ERROR;
    if (capacity_ < 1) return STATUS_INVALID_PARAMETER;
    frameBytes_ = ReadoutGet()->FrameBytes();
    const size_t frames = static_cast<size_t>(capacity_);
    if (frameBytes_ == 0) return STATUS_INVALID_PARAMETER;
    // Dividing avoids the overflow that multiplying first could hide; the zero check above keeps
    // the divisor valid.
    if (frames > SIZE_MAX / frameBytes_) return STATUS_INSUFFICIENT_MEMORY;
    ring_ = store_ != nullptr ? store_->Take(frames * frameBytes_)
                              : static_cast<unsigned char*>(GuardedBuffer::Allocate(frames * frameBytes_));
    return ring_ != nullptr ? STATUS_NO_ERROR : STATUS_INSUFFICIENT_MEMORY;
}

void AcquisitionBuffered::Release() {
    if (ring_ == nullptr) return;
    if (store_ != nullptr)
        store_->Give(ring_);
    else
        GuardedBuffer::Release(ring_);
    ring_ = nullptr;
}

unsigned char* AcquisitionBuffered::Slot(uint64_t frame) const {
    // With capacity 4 and 100-byte frames, frame 10 lies in slot 2, at offset 200.
    return ring_ + (frame % static_cast<uint64_t>(capacity_)) * frameBytes_;
}

Status AcquisitionBuffered::Poll(int* frames) {
    *frames = 0;
    int fresh = 0;
    const Status status = Acquisition::Poll(&fresh);
    if (status != STATUS_NO_ERROR) return status;
    if (fresh <= 0) return STATUS_NO_ERROR;
    if (ring_ == nullptr) return STATUS_INSUFFICIENT_MEMORY;
    const uint64_t pending = WriteCount() > ReadCount() ? WriteCount() - ReadCount() : 0;
    // With capacity 8 and 3 unread, 6 new frames make 9 and are refused before any is moved.
    if (static_cast<uint64_t>(fresh) + pending > static_cast<uint64_t>(capacity_)) return STATUS_BUFFER_TOO_SMALL;
    while (fresh > 0) {
        const uint64_t position = WriteCount() % static_cast<uint64_t>(capacity_);
        // A chunk stops at the ring's end, since one read needs contiguous memory. With capacity 8
        // and write count 6, 5 frames go as 2 into slots 6 and 7, then 3 from slot 0.
        const int chunk = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(fresh), capacity_ - position));
        int got = 0;
        // The base read advances the write count, which moves the next pass to the following slot.
        const Status read = Acquisition::Read(chunk, reinterpret_cast<uint16_t*>(Slot(WriteCount())), &got);
        if (read != STATUS_NO_ERROR) return read;
        // A readout that delivers nothing (or more than asked) must not spin
        // here or run past the ring.
        if (got <= 0 || got > chunk) break;
        fresh -= got;
        *frames += got;
    }
    return STATUS_NO_ERROR;
}

Status AcquisitionBuffered::Read(int frames, uint16_t* destination, int* copied) {
    *copied = 0;
    const uint64_t pending = WriteCount() > ReadCount() ? WriteCount() - ReadCount() : 0;
    if (pending == 0 || frames <= 0 || ring_ == nullptr) return STATUS_NO_ERROR;
    uint64_t remaining = std::min<uint64_t>(static_cast<uint64_t>(frames), pending);
    auto* target = reinterpret_cast<unsigned char*>(destination);
    while (remaining > 0) {
        const uint64_t position = ReadCount() % static_cast<uint64_t>(capacity_);
        const uint64_t chunk = std::min<uint64_t>(remaining, capacity_ - position);
        std::memcpy(target, Slot(ReadCount()), chunk * frameBytes_);
        // Advancing the count frees these slots for later polls, so it follows the copy.
        ReadCountSet(ReadCount() + chunk);
        *copied += static_cast<int>(chunk);
        remaining -= chunk;
        target += chunk * frameBytes_;
    }
    return STATUS_NO_ERROR;
}

}  // namespace zyra
