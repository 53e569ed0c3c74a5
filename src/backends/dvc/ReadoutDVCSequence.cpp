/*
 * Keeps a whole run in one store, where each frame index has its own place and no slot is reused.
 * The callback asks FrameSlot for that place, Poll holds the count back until the run is complete,
 * and Read copies frames in order with Delivered as its position.
 */
#include "backends/dvc/ReadoutDVCSequence.h"

#include <algorithm>
#include <cstdint>

#include "core/GuardedBuffer.h"

namespace zyra {

// No ring: the store takes every frame of the run.
ReadoutDVCSequence::ReadoutDVCSequence(DriverDVC* driver, int rotation, int mirror, int width, int height,
                                       int sourceFrameBytes, dvc_handle handle, int frames)
    : ReadoutDVC(driver, rotation, mirror, width, height, sourceFrameBytes, 0, handle), requested_(frames) {}

ReadoutDVCSequence::~ReadoutDVCSequence() {
    // The callback goes before the store it writes.
    ReadoutDVC::Release();
    StoreFree();
}

void ReadoutDVCSequence::StoreFree() {
    if (store_ != nullptr) GuardedBuffer::Release(store_);
    store_ = nullptr;
}

Status ReadoutDVCSequence::Allocate() {
    StoreFree();
    if (requested_ < 1 || SourceFrameBytes() <= 0) return STATUS_INVALID_PARAMETER;
    const auto frames = static_cast<size_t>(requested_);
    const auto bytes = static_cast<size_t>(SourceFrameBytes());
    // Dividing tests the product without overflowing it; a wrapped size would give a store too
    // small for the frames.
    if (frames > SIZE_MAX / bytes) return STATUS_INSUFFICIENT_MEMORY;
    store_ = static_cast<unsigned char*>(GuardedBuffer::Allocate(frames * bytes));
    if (store_ == nullptr) return STATUS_INSUFFICIENT_MEMORY;
    const Status status = ReadoutDVC::Allocate();
    // Without a callback slot no frame can arrive, so the store is not kept.
    if (status != STATUS_NO_ERROR) StoreFree();
    return status;
}

unsigned char* ReadoutDVCSequence::FrameSlot(uint64_t index) {
    // An index past the run gets no place, and FrameBeyondRun then tells the surplus frame from a
    // lost one.
    if (store_ == nullptr || index >= static_cast<uint64_t>(requested_)) return nullptr;
    return store_ + index * static_cast<uint64_t>(SourceFrameBytes());
}

Status ReadoutDVCSequence::Poll(uint64_t* produced) {
    *produced = 0;
    if (FramesLost()) return STATUS_DEVICE_OVERRUN;
    // Of 10 requested frames, 9 produced still report 0, and the tenth makes it 10.
    if (Produced() >= static_cast<uint64_t>(requested_)) *produced = static_cast<uint64_t>(requested_);
    return STATUS_NO_ERROR;
}

Status ReadoutDVCSequence::Read(int frames, uint16_t* destination, int* copied) {
    *copied = 0;
    if (FramesLost()) return STATUS_DEVICE_OVERRUN;
    const uint64_t available = std::min<uint64_t>(Produced(), static_cast<uint64_t>(requested_));
    // The inner min keeps the unsigned subtraction from wrapping if Delivered is ahead of what is
    // available.
    const uint64_t pending = available - std::min(available, Delivered());
    const uint64_t k = frames > 0 ? std::min<uint64_t>(pending, static_cast<uint64_t>(frames)) : 0;
    const size_t framePixels = FrameBytes() / 2;
    for (uint64_t i = 0; i < k; ++i) {
        const unsigned char* frame = store_ + Delivered() * static_cast<uint64_t>(SourceFrameBytes());
        CopyFrame16(reinterpret_cast<const uint16_t*>(frame), destination + static_cast<size_t>(i) * framePixels);
        DeliveredAdd(1);
        ++*copied;
    }
    return STATUS_NO_ERROR;
}

}  // namespace zyra
