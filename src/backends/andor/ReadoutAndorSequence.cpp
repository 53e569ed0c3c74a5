/*
 * Bridges an SDK that delivers a whole series at once and callers that poll and read frame by
 * frame. Poll fetches the series into the ring once acquisition has ended and raises the produced
 * count from nothing to the full length; Read then converts slots until the delivered count
 * catches up. Restart must come before another run, because the fetched flag otherwise keeps the
 * old series in place.
 */
#include "backends/andor/ReadoutAndorSequence.h"

#include "backends/andor/DriverAndor.h"

namespace zyra {

ReadoutAndorSequence::ReadoutAndorSequence(DriverAndor* driver, int rotation, int mirror, int width, int height,
                                           int sourceFrameBytes, int frames)
    : Readout(rotation, mirror, width, height, sourceFrameBytes, frames), driver_(driver) {}

Status ReadoutAndorSequence::Restart() {
    fetched_ = false;
    return Readout::Restart();
}

Status ReadoutAndorSequence::Poll(uint64_t* produced) {
    *produced = Produced();
    andor_i32 status = 0;
    if (driver_->GetStatus(&status) != DRV_SUCCESS || status == DRV_ACQ_DOWNFIFO_FULL) return STATUS_DEVICE_ERROR;
    if (status == DRV_ACQUIRING) return STATUS_NO_ERROR;
    // Fetching again would hand out the frames read so far a second time.
    if (!fetched_) {
        // GetAcquiredData takes its size in 32-bit pixels, not bytes: 10 frames of 1,048,576 bytes
        // give 262,144 × 10 = 2,621,440.
        const auto pixels = static_cast<andor_u32>(static_cast<uint64_t>(SourceFrameBytes()) / 4 *
                                                   static_cast<uint64_t>(InternalFrameCount()));
        if (driver_->GetAcquiredData(reinterpret_cast<andor_i32*>(InternalRing()), pixels) != DRV_SUCCESS) {
            return STATUS_DEVICE_ERROR;
        }
        // Set only after success, so a refused fetch is tried again at the next poll.
        fetched_ = true;
        ProducedStore(static_cast<uint64_t>(InternalFrameCount()));
    }
    *produced = Produced();
    return STATUS_NO_ERROR;
}

Status ReadoutAndorSequence::Read(int frames, uint16_t* destination, int* copied) {
    *copied = 0;
    const size_t framePixels = FrameBytes() / 2;
    while (*copied < frames && Delivered() < Produced()) {
        // The delivered count is also the slot index, so it may advance only after the copy.
        CopyFrame32(reinterpret_cast<const uint32_t*>(InternalSlot(Delivered())),
                    destination + static_cast<size_t>(*copied) * framePixels);
        DeliveredAdd(1);
        ++*copied;
    }
    return STATUS_NO_ERROR;
}

}  // namespace zyra
