#pragma once
// The source side of an acquisition: learns how many frames the driver has
// produced in this run and copies them out as 16-bit pixels in the delivered
// orientation. One class per back-end and acquisition kind derives from it.
//
// Threads: the host thread runs every operation. A vendor thread may write the
// internal ring and then the driver count (DriverCountStore) or the produced
// count (ProducedStore); both publish with release ordering, so a frame is
// visible before the count that announces it.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "core/ModuleObject.h"
#include "core/Status.h"

namespace zyra {

class FrameCopyCrew;
class RingStore;

class Readout : public ModuleObject {
public:
    Readout(int rotation, int mirror, int width, int height, int sourceFrameBytes, int internalFrameCount);
    Readout(const Readout&) = delete;
    Readout& operator=(const Readout&) = delete;
    // Frees the internal ring.
    virtual ~Readout();

    // Allocates the internal ring when the internal frame count is not 0; 2
    // when that fails.
    virtual Status Allocate();
    // Where Allocate takes the internal ring from and the destructor gives it
    // back to (the camera's, kept across acquisitions); none: the system.
    void RingStoreSet(RingStore* store) { ringStore_ = store; }
    // Threads that share the copies of large frames (the camera's); none:
    // every copy runs on its caller.
    void CopyCrewSet(FrameCopyCrew* crew) { copyCrew_ = crew; }
    // Clears produced, delivered and both driver counts. Back-ends also arm
    // their driver here.
    virtual Status Restart();
    // Back-ends free extra memory here (their destructors call it too).
    virtual void Release();
    // Frames the driver has produced in this run.
    virtual Status Poll(uint64_t* produced) = 0;
    // Copies up to `frames` not yet delivered frames into consecutive
    // FrameBytes() slots of destination; delivered advances by one per frame.
    virtual Status Read(int frames, uint16_t* destination, int* copied) = 0;
    // Copies only the newest frame where a back-end can; the base copies none.
    virtual Status ReadLatest(uint16_t* destination, int* copied);

    // Bytes of one delivered frame: width × height 16-bit pixels.
    size_t FrameBytes() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_) * 2; }

    // Where a copy's source frame is: in memory (shared with the camera's
    // copy crew when large), or just written by this thread, still in this
    // core's caches, which the crew would pull across cores (measured: about
    // half the speed), so the copy stays on this thread.
    enum class SourceAt { Memory, JustWrittenHere };
    // The oriented copy of one frame into a FrameBytes() destination.
    void CopyFrame16(const uint16_t* source, uint16_t* destination, SourceAt at = SourceAt::Memory) const;
    // 32-bit source pixels, each shifted right by the pixel shift.
    void CopyFrame32(const uint32_t* source, uint16_t* destination, SourceAt at = SourceAt::Memory) const;

    // Takes the 32-bit driver count as the low half of produced; a count below
    // the previous low half (a driver that wrapped or restarted its numbering)
    // carries into the high half. Answers produced.
    uint64_t ProducedFromDriverCount();

    // Driver side (any thread): the latest frame count, published after the
    // frames it announces are in the ring.
    void DriverCountStore(uint32_t count) { driverCount_.store(count, std::memory_order_release); }
    void DriverCountAdd(uint32_t frames) { driverCount_.fetch_add(frames, std::memory_order_acq_rel); }
    uint32_t DriverCount() const { return driverCount_.load(std::memory_order_acquire); }

    uint64_t Produced() const { return produced_.load(std::memory_order_acquire); }
    void ProducedStore(uint64_t produced) { produced_.store(produced, std::memory_order_release); }
    uint64_t Delivered() const { return delivered_; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    int SourceFrameBytes() const { return sourceFrameBytes_; }
    int Rotation() const { return rotation_; }
    int Mirror() const { return mirror_; }
    int InternalFrameCount() const { return internalFrameCount_; }
    int PixelShift() const { return pixelShift_; }
    void PixelShiftSet(int shift) { pixelShift_ = shift; }

protected:
    // The internal ring slot that frame number `frame` occupies (none without a ring).
    unsigned char* InternalSlot(uint64_t frame) const;
    unsigned char* InternalRing() const { return internalRing_; }
    void DeliveredSet(uint64_t delivered) { delivered_ = delivered; }
    void DeliveredAdd(uint64_t frames) { delivered_ += frames; }

private:
    int width_;
    int height_;
    int sourceFrameBytes_;
    int rotation_;
    int mirror_;
    std::atomic<uint64_t> produced_{0};
    uint64_t delivered_ = 0;
    int internalFrameCount_;
    unsigned char* internalRing_ = nullptr;
    RingStore* ringStore_ = nullptr;
    FrameCopyCrew* copyCrew_ = nullptr;
    std::atomic<uint32_t> driverCount_{0};
    std::atomic<uint32_t> driverCountHigh_{0};
    int pixelShift_ = 0;
};

}  // namespace zyra
