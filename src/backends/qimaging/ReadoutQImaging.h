#pragma once
// Continuous frames from the QImaging library: every ring slot is queued
// with a completion callback, the library fills slots in order and calls
// back on a thread of its own, and the callback only counts the frame. The
// host thread polls the count, copies the frames out and gives each slot
// back as soon as it is copied.
//
// Threads: the callback writes the driver count, the error and overrun
// flags and each slot's completion mark, all atomic; the host thread copies
// only slots the count has announced, and marks a slot open again before it
// queues it. A slot reported done twice is an overrun, never a frame.
#include <atomic>
#include <cstdint>

#include "backends/qimaging/DriverQImaging.h"
#include "camera/Readout.h"

namespace zyra {

class ReadoutQImaging : public Readout {
public:
    ReadoutQImaging(DriverQImaging* driver, int rotation, int mirror, int width, int height, int imageBytes, int slots,
                    qcam_handle handle);
    ~ReadoutQImaging() override;

    // Frame records, the ring, streaming on.
    Status Allocate() override;
    // Counters cleared and every slot queued; a run after an earlier one
    // first takes back what the library still holds of it.
    Status Restart() override;
    void Release() override;
    Status Poll(uint64_t* produced) override;
    Status Read(int frames, uint16_t* destination, int* copied) override;
    Status ReadLatest(uint16_t* destination, int* copied) override;

    // The library's callback (its thread): user is the readout, datum the slot.
    static void ZYRA_QCAM_CALL Callback(void* user, uint32_t datum, qcam_code code, uint32_t flags);

protected:
    int Slots() const { return InternalFrameCount(); }
    const uint16_t* SlotPixels(uint64_t frame) const;
    // Gives a copied slot back to the library; 14 when it refuses.
    Status Requeue(uint64_t frame);
    // Frames announced and not yet delivered; 31 past the ring.
    Status Pending(uint64_t* pending);
    bool Overrun() const { return overrun_.load(std::memory_order_acquire); }
    bool Failed() const { return error_.load(std::memory_order_acquire); }

private:
    void Report(uint32_t slot, qcam_code code, uint32_t flags);

    DriverQImaging* driver_;
    qcam_handle handle_;
    QCamFrame* records_ = nullptr;  // guarded buffer, one per slot
    uint32_t* done_ = nullptr;      // guarded buffer, one mark per slot
    bool queued_ = false;
    std::atomic<bool> error_{false};
    std::atomic<bool> overrun_{false};
};

}  // namespace zyra
