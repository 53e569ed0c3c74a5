/*
 * Moves frames from the library's callback thread to the host through a ring of slots and three
 * counters. The callback advances Produced, the host's reads advance Delivered and Consumed, and a
 * frame is written only while its index is less than one ring length past Consumed. Allocate must
 * claim a callback slot before Restart can register the callback, and Release undoes both. A lost
 * frame sets a flag that stays until Restart clears it.
 */
#include "backends/dvc/ReadoutDVC.h"

#include <cstring>
#include <thread>

#include "backends/dvc/DriverDVC.h"

namespace zyra {

// What the library gets as its context: never freed, so a late callback can
// always look inside. A callback counts itself in before it reads the
// readout, and Release empties the readout before it waits for the count,
// so either the callback sees no readout or Release waits for it.
struct DvcCallbackSlot {
    uint32_t marker = ReadoutDVC::kMarker;
    std::atomic<ReadoutDVC*> readout{nullptr};
    std::atomic<uint32_t> inside{0};
};

namespace {

DvcCallbackSlot g_slots[ReadoutDVC::kSlotCount];

// Compares addresses only, so a context that is not one of the static slots is turned away without
// being read.
DvcCallbackSlot* SlotOf(void* context) {
    for (DvcCallbackSlot& slot : g_slots) {
        if (&slot == context) return &slot;
    }
    return nullptr;
}

}  // namespace

ReadoutDVC::ReadoutDVC(DriverDVC* driver, int rotation, int mirror, int width, int height, int sourceFrameBytes,
                       int internalFrameCount, dvc_handle handle)
    : Readout(rotation, mirror, width, height, sourceFrameBytes, internalFrameCount),
      driver_(driver),
      handle_(handle),
      marker_(kMarker) {}

ReadoutDVC::~ReadoutDVC() { ReadoutDVC::Release(); }

Status ReadoutDVC::Allocate() {
    const Status status = Readout::Allocate();
    if (status != STATUS_NO_ERROR) return status;
    if (slot_ != nullptr) return STATUS_NO_ERROR;
    for (DvcCallbackSlot& slot : g_slots) {
        ReadoutDVC* empty = nullptr;
        // The exchange claims a slot only if it is still empty, so two readouts allocating at once
        // cannot share one.
        if (slot.readout.compare_exchange_strong(empty, this)) {
            slot_ = &slot;
            return STATUS_NO_ERROR;
        }
    }
    return STATUS_INSUFFICIENT_MEMORY;
}

Status ReadoutDVC::Restart() {
    Readout::Restart();
    // Cleared before the callback is registered, since frames may arrive as soon as the library
    // has it.
    lost_.store(false, std::memory_order_relaxed);
    consumed_.store(0, std::memory_order_relaxed);
    if (slot_ == nullptr) return STATUS_INSUFFICIENT_MEMORY;
    if (driver_->dvcSetCallback(handle_, &ReadoutDVC::FrameCallback, slot_) == 0) return STATUS_DEVICE_ERROR;
    registered_ = true;
    return STATUS_NO_ERROR;
}

void ReadoutDVC::Release() {
    if (registered_) {
        driver_->dvcSetCallback(handle_, nullptr, nullptr);
        registered_ = false;
    }
    if (slot_ == nullptr) return;
    // This store and the callback's count-in are sequentially consistent: with weaker ordering
    // each thread could miss the other's write, and the readout could go while a callback uses it.
    slot_->readout.store(nullptr, std::memory_order_seq_cst);
    while (slot_->inside.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
    slot_ = nullptr;
}

void ZYRA_DVC_CALL ReadoutDVC::FrameCallback(const DvcFrameRecord* record) {
    if (record == nullptr) return;
    DvcCallbackSlot* slot = SlotOf(record->context);
    if (slot == nullptr || slot->marker != kMarker) return;
    slot->inside.fetch_add(1, std::memory_order_seq_cst);
    ReadoutDVC* readout = slot->readout.load(std::memory_order_seq_cst);
    if (readout != nullptr && readout->marker_ == kMarker) readout->FrameReceived(*record);
    slot->inside.fetch_sub(1, std::memory_order_seq_cst);
}

unsigned char* ReadoutDVC::FrameSlot(uint64_t index) {
    const auto count = static_cast<uint64_t>(InternalFrameCount());
    // With 4 slots and Consumed at 2, frames 2 to 5 find a place and frame 6 does not.
    if (count == 0 || index - Consumed() >= count) return nullptr;
    return InternalSlot(index);
}

void ReadoutDVC::FrameReceived(const DvcFrameRecord& record) {
    // A frame of another size is noted with length 0, so the note does not read past a smaller
    // buffer.
    const bool sized = record.xDim == Width() && record.yDim == Height();
    driver_->FrameNote(record.stamp, record.xDim, record.yDim, record.frameNumber, 0, record.pixels,
                       sized ? SourceFrameBytes() : 0);
    if (!sized || record.pixels == nullptr) return;
    const uint64_t produced = Produced();
    // The library's frame numbers start at 1: with 5 frames produced, the next must be number 6.
    if (static_cast<int64_t>(record.frameNumber) != static_cast<int64_t>(produced + 1)) LostSet();
    unsigned char* slot = FrameSlot(produced);
    if (slot == nullptr) {
        // Writing on would overwrite a frame the host has not taken.
        if (!FrameBeyondRun(produced)) LostSet();
        return;
    }
    std::memcpy(slot, record.pixels, static_cast<size_t>(SourceFrameBytes()));
    // Announced only after the copy is complete; the other order would offer the host a
    // half-written frame.
    ProducedStore(produced + 1);
}

Status ReadoutDVC::Poll(uint64_t* produced) {
    *produced = Produced();
    return STATUS_NO_ERROR;
}

Status ReadoutDVC::Read(int frames, uint16_t* destination, int* copied) {
    *copied = 0;
    if (FramesLost()) return STATUS_DEVICE_OVERRUN;
    const uint64_t pending = Produced() - Delivered();
    if (pending > static_cast<uint64_t>(InternalFrameCount())) return STATUS_DEVICE_OVERRUN;
    const uint64_t k = frames > 0 ? std::min<uint64_t>(pending, static_cast<uint64_t>(frames)) : 0;
    const size_t framePixels = FrameBytes() / 2;
    for (uint64_t i = 0; i < k; ++i) {
        CopyFrame16(reinterpret_cast<const uint16_t*>(InternalSlot(Delivered())),
                    destination + static_cast<size_t>(i) * framePixels);
        DeliveredAdd(1);
        // Moved after the copy, because it frees the slot for the callback; any earlier and the
        // frame could be overwritten while it is read.
        ConsumedStore(Delivered());
        ++*copied;
    }
    return STATUS_NO_ERROR;
}

Status ReadoutDVC::ReadLatest(uint16_t* destination, int* copied) {
    *copied = 0;
    const uint64_t produced = Produced();
    if (produced == 0) return STATUS_NO_ERROR;
    // The slot of the newest frame stays the host's until a newer one is read:
    // the library writes only the others.
    CopyFrame16(reinterpret_cast<const uint16_t*>(InternalSlot(produced - 1)), destination);
    DeliveredSet(produced);
    // With 5 frames produced, Consumed becomes 4, so index 4, the newest, stays protected.
    ConsumedStore(produced - 1);
    *copied = 1;
    return STATUS_NO_ERROR;
}

Status ReadoutDVCLast::Read(int, uint16_t* destination, int* copied) { return ReadLatest(destination, copied); }

}  // namespace zyra
