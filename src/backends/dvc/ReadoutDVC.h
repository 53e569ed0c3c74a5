#pragma once
// The DVC readouts. The library hands each frame to FrameCallback on its own
// thread; the callback copies it, as delivered, into a slot the host has
// finished with and then announces it through the produced counter, so the
// host copies only announced frames and the library never writes a frame
// the host may still be reading. ReadoutDVC hands the frames out in order
// (continuous), ReadoutDVCLast only the newest (focus), ReadoutDVCSequence
// keeps the whole sequence (DVCReadoutSequence.h).
//
// A frame whose number is not the next one, or that finds no free slot,
// marks the run as having lost frames: every later Read answers 31.
//
// The library is given a callback slot of static memory as its context, not
// the readout: Release withdraws the callback and then empties the slot,
// waiting for a callback already inside it, so a callback that comes after
// the readout is gone finds an empty slot and touches nothing.
#include <atomic>
#include <cstdint>

#include "backends/dvc/DVCApi.h"
#include "camera/Readout.h"

namespace zyra {

class DriverDVC;
struct DvcCallbackSlot;

class ReadoutDVC : public Readout {
public:
    // Set by the constructor; a context without it is not ours.
    static constexpr uint32_t kMarker = 0x52435644;
    // Readouts the callback slots hold at once.
    static constexpr int kSlotCount = 64;

    ReadoutDVC(DriverDVC* driver, int rotation, int mirror, int width, int height, int sourceFrameBytes,
               int internalFrameCount, dvc_handle handle);
    ~ReadoutDVC() override;

    // The ring and a callback slot; 2 when either is short.
    Status Allocate() override;
    // Clears the counters and the lost flag, then registers the callback
    // (14 when the library refuses it).
    Status Restart() override;
    // Withdraws the callback and empties its slot; once it returns no
    // callback runs on this readout.
    void Release() override;
    Status Poll(uint64_t* produced) override;
    Status Read(int frames, uint16_t* destination, int* copied) override;
    Status ReadLatest(uint16_t* destination, int* copied) override;

    bool FramesLost() const { return lost_.load(std::memory_order_acquire); }
    uint32_t Marker() const { return marker_; }

    // The frame callback the library calls.
    static void ZYRA_DVC_CALL FrameCallback(const DvcFrameRecord* record);

protected:
    // Where frame `index` (0-based within the run) goes, or none when it has
    // no free place. Library thread.
    virtual unsigned char* FrameSlot(uint64_t index);
    // Whether frame `index` lies past what the run keeps (then it is dropped, not lost).
    virtual bool FrameBeyondRun(uint64_t) const { return false; }
    // Frames the host is done with: their slots may be written again.
    void ConsumedStore(uint64_t frames) { consumed_.store(frames, std::memory_order_release); }
    uint64_t Consumed() const { return consumed_.load(std::memory_order_acquire); }
    void LostSet() { lost_.store(true, std::memory_order_release); }

private:
    void FrameReceived(const DvcFrameRecord& record);

    DriverDVC* driver_;
    dvc_handle handle_;
    uint32_t marker_;
    std::atomic<bool> lost_{false};
    std::atomic<uint64_t> consumed_{0};
    DvcCallbackSlot* slot_ = nullptr;
    bool registered_ = false;
};

class ReadoutDVCLast : public ReadoutDVC {
public:
    using ReadoutDVC::ReadoutDVC;
    // The newest frame only.
    Status Read(int frames, uint16_t* destination, int* copied) override;
};

}  // namespace zyra
