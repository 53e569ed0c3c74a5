/*
 * Holds the state that back-end readouts share: an optional ring of source frames, the running
 * frame counts and the oriented copy to 16-bit pixels. Allocate gets the ring, Restart zeroes the
 * counts before a run, and derived classes then turn driver counts into frame numbers, find each
 * frame's slot and copy it out.
 */
#include "camera/Readout.h"

#include <cstdint>

#include "camera/FrameCopy.h"
#include "camera/FrameCopyCrew.h"
#include "camera/RingStore.h"
#include "core/GuardedBuffer.h"

namespace zyra {

Readout::Readout(int rotation, int mirror, int width, int height, int sourceFrameBytes, int internalFrameCount)
    : width_(width),
      height_(height),
      sourceFrameBytes_(sourceFrameBytes),
      rotation_(rotation),
      mirror_(mirror),
      internalFrameCount_(internalFrameCount) {}

Readout::~Readout() {
    if (internalRing_ == nullptr) return;
    // A ring taken from a store must go back to that store, so the store has to stay set and
    // outlive this object.
    if (ringStore_ != nullptr)
        ringStore_->Give(internalRing_);
    else
        GuardedBuffer::Release(internalRing_);
}

Status Readout::Allocate() {
    // Success without a ring: InternalSlot then answers null for every frame.
    if (internalFrameCount_ == 0) return STATUS_NO_ERROR;
    if (internalRing_ != nullptr) return STATUS_NO_ERROR;
    if (internalFrameCount_ < 0 || sourceFrameBytes_ <= 0) return STATUS_INVALID_PARAMETER;
    const size_t frames = static_cast<size_t>(internalFrameCount_);
    const size_t bytes = static_cast<size_t>(sourceFrameBytes_);
    // Dividing avoids the wrap that frames * bytes could suffer; bytes is above 0 here.
    if (frames > SIZE_MAX / bytes) return STATUS_INSUFFICIENT_MEMORY;
    // Take also answers null while its ring is still out, which is reported as short memory.
    internalRing_ = ringStore_ != nullptr ? ringStore_->Take(frames * bytes)
                                          : static_cast<unsigned char*>(GuardedBuffer::Allocate(frames * bytes));
    return internalRing_ != nullptr ? STATUS_NO_ERROR : STATUS_INSUFFICIENT_MEMORY;
}

Status Readout::Restart() {
    // Cleared together with the driver count: a count of 0 against an old produced of 10 would
    // carry and give 2^32.
    produced_.store(0, std::memory_order_relaxed);
    delivered_ = 0;
    driverCount_.store(0, std::memory_order_relaxed);
    driverCountHigh_.store(0, std::memory_order_relaxed);
    return STATUS_NO_ERROR;
}

void Readout::Release() {}

Status Readout::ReadLatest(uint16_t*, int* copied) {
    *copied = 0;
    return STATUS_NO_ERROR;
}

void Readout::CopyFrame16(const uint16_t* source, uint16_t* destination, SourceAt at) const {
    // The fallback needs its zyra:: prefix, since the member's name hides the free function.
    if (copyCrew_ != nullptr && at == SourceAt::Memory)
        copyCrew_->Copy16(source, destination, width_, height_, rotation_, mirror_);
    else
        zyra::CopyFrame16(source, destination, width_, height_, rotation_, mirror_);
}

void Readout::CopyFrame32(const uint32_t* source, uint16_t* destination, SourceAt at) const {
    if (copyCrew_ != nullptr && at == SourceAt::Memory)
        copyCrew_->Copy32(source, destination, width_, height_, rotation_, mirror_, pixelShift_);
    else
        zyra::CopyFrame32(source, destination, width_, height_, rotation_, mirror_, pixelShift_);
}

uint64_t Readout::ProducedFromDriverCount() {
    const uint32_t count = driverCount_.load(std::memory_order_acquire);
    const uint64_t produced = produced_.load(std::memory_order_relaxed);
    uint64_t high = produced >> 32;
    // Unsigned, so that a count running past 2^31 is not taken for a restart.
    if (count < static_cast<uint32_t>(produced)) ++high;
    // With produced at 0xFFFFFFFE and a count of 3, high goes from 0 to 1 and the result is
    // 0x100000003. An equal count carries nothing.
    const uint64_t updated = (high << 32) | count;
    produced_.store(updated, std::memory_order_relaxed);
    return updated;
}

unsigned char* Readout::InternalSlot(uint64_t frame) const {
    if (internalRing_ == nullptr || internalFrameCount_ <= 0) return nullptr;
    // With 4 slots, frame 6 lands in slot 2, overwriting frame 2.
    const uint64_t slot = frame % static_cast<uint64_t>(internalFrameCount_);
    return internalRing_ + slot * static_cast<uint64_t>(sourceFrameBytes_);
}

}  // namespace zyra
