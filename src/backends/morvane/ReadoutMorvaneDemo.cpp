/*
 * Produces frames without a device: Allocate draws one ramp into the single ring slot, Poll merely
 * counts, and Read converts that same slot again for each frame asked for. Allocate must succeed
 * before the first Read, which otherwise finds no ring. Gain, columns and modulus are fixed at
 * construction, so the ramp needs no redrawing.
 */
#include "backends/morvane/ReadoutMorvaneDemo.h"

#include <cstddef>
#include <cstdint>

namespace zyra {

ReadoutMorvaneDemo::ReadoutMorvaneDemo(int rotation, int mirror, int width, int height, int sourceFrameBytes,
                                       int firstColumn, int columnStep, int gain, int modulus)
    : Readout(rotation, mirror, width, height, sourceFrameBytes, 1),
      gain_(gain),
      modulus_(modulus),
      firstColumn_(firstColumn),
      columnStep_(columnStep) {}

Status ReadoutMorvaneDemo::Allocate() {
    // The base class provides the ring that the ramp is written into, so it goes first.
    const Status status = Readout::Allocate();
    if (status != STATUS_NO_ERROR) return status;
    auto* frame = reinterpret_cast<int32_t*>(InternalRing());
    // A modulus of 0 would divide by zero in the loop below.
    if (frame == nullptr || modulus_ <= 0) return STATUS_INVALID_PARAMETER;
    const size_t width = static_cast<size_t>(Width());
    const size_t height = static_cast<size_t>(Height());
    // Every row is alike: compute the first, copy it down. 64-bit products
    // give the 32-bit results wherever those do not overflow.
    for (size_t c = 0; c < width; ++c) {
        // With step 2 and first column 50, pixel 3 stands for column 106; gain 1000 and modulus
        // 4095 then give 106000 % 4095 = 3625.
        const int64_t column = static_cast<int64_t>(columnStep_) * (firstColumn_ + static_cast<int64_t>(c));
        frame[c] = static_cast<int32_t>((gain_ * column) % modulus_);
    }
    for (size_t row = 1; row < height; ++row) {
        for (size_t c = 0; c < width; ++c) frame[row * width + c] = frame[c];
    }
    return STATUS_NO_ERROR;
}

Status ReadoutMorvaneDemo::Poll(uint64_t* produced) {
    // With a limit of 3, successive polls report 1, 2, 3, 3.
    const uint64_t count = productionLimit_ != 0 && Produced() >= productionLimit_ ? Produced() : Produced() + 1;
    ProducedStore(count);
    *produced = count;
    return STATUS_NO_ERROR;
}

Status ReadoutMorvaneDemo::Read(int frames, uint16_t* destination, int* copied) {
    *copied = 0;
    const auto* frame = reinterpret_cast<const uint32_t*>(InternalRing());
    if (frame == nullptr) return STATUS_INSUFFICIENT_MEMORY;
    // The destination advances in 16-bit output pixels, although the source pixels are 32 bits
    // wide.
    const size_t pixels = FrameBytes() / sizeof(uint16_t);
    for (int i = 0; i < frames; ++i) {
        CopyFrame32(frame, destination);
        destination += pixels;
        DeliveredAdd(1);
        ++*copied;
    }
    return STATUS_NO_ERROR;
}

}  // namespace zyra
