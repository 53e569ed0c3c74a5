#include "backends/qimaging/ReadoutQImaging.h"

#include <algorithm>
#include <cstring>

#include "core/GuardedBuffer.h"

namespace zyra {

ReadoutQImaging::ReadoutQImaging(DriverQImaging* driver, int rotation, int mirror, int width, int height,
                                 int imageBytes, int slots, qcam_handle handle)
    : Readout(rotation, mirror, width, height, imageBytes, slots), driver_(driver), handle_(handle) {}

ReadoutQImaging::~ReadoutQImaging() { ReadoutQImaging::Release(); }

Status ReadoutQImaging::Allocate() {
    const auto slots = static_cast<size_t>(std::max(Slots(), 0));
    if (slots == 0) return STATUS_INVALID_PARAMETER;
    records_ = GuardedBuffer::AllocateArray<QCamFrame>(slots);
    done_ = GuardedBuffer::AllocateArray<uint32_t>(slots);
    if (records_ == nullptr || done_ == nullptr) {
        Release();
        return STATUS_INSUFFICIENT_MEMORY;
    }
    const Status status = Readout::Allocate();
    if (status != STATUS_NO_ERROR) {
        Release();
        return status;
    }
    for (size_t i = 0; i < slots; ++i) {
        std::memset(&records_[i], 0, sizeof records_[i]);
        records_[i].buffer = InternalRing() + i * static_cast<size_t>(SourceFrameBytes());
        records_[i].bufferSize = static_cast<uint32_t>(SourceFrameBytes());
        done_[i] = 0;
    }
    if (driver_->QCam_SetStreaming(handle_, 1) != qerrSuccess) {
        Release();
        return STATUS_DEVICE_ERROR;
    }
    return STATUS_NO_ERROR;
}

void ReadoutQImaging::Release() {
    if (records_ != nullptr) GuardedBuffer::Release(records_);
    if (done_ != nullptr) GuardedBuffer::Release(done_);
    records_ = nullptr;
    done_ = nullptr;
}

Status ReadoutQImaging::Restart() {
    // Slots of the last run may still be queued and complete late.
    if (queued_) driver_->QCam_Abort(handle_);
    Readout::Restart();
    error_.store(false, std::memory_order_release);
    overrun_.store(false, std::memory_order_release);
    for (int i = 0; i < Slots(); ++i) std::atomic_ref<uint32_t>(done_[i]).store(0, std::memory_order_release);
    queued_ = true;
    for (int i = 0; i < Slots(); ++i) {
        if (driver_->QCam_QueueFrame(handle_, &records_[i], &Callback, QCAM_FRAME_DONE, this,
                                     static_cast<uint32_t>(i)) != qerrSuccess) {
            return STATUS_DEVICE_ERROR;
        }
    }
    return STATUS_NO_ERROR;
}

void ZYRA_QCAM_CALL ReadoutQImaging::Callback(void* user, uint32_t datum, qcam_code code, uint32_t flags) {
    if (user != nullptr) static_cast<ReadoutQImaging*>(user)->Report(datum, code, flags);
}

void ReadoutQImaging::Report(uint32_t slot, qcam_code code, uint32_t flags) {
    driver_->FrameCallbackReport(slot, code, flags);
    if ((flags & QCAM_FRAME_DONE) == 0) return;
    if (slot >= static_cast<uint32_t>(Slots()) ||
        std::atomic_ref<uint32_t>(done_[slot]).exchange(1, std::memory_order_acq_rel) != 0) {
        // A slot the library does not hold, or one it reported done already.
        overrun_.store(true, std::memory_order_release);
        return;
    }
    if (code == qerrSuccess || code == qerrBlackFill) {
        error_.store(false, std::memory_order_release);
        DriverCountAdd(1);
    } else {
        error_.store(true, std::memory_order_release);
    }
}

const uint16_t* ReadoutQImaging::SlotPixels(uint64_t frame) const {
    return reinterpret_cast<const uint16_t*>(InternalSlot(frame % static_cast<uint64_t>(Slots())));
}

Status ReadoutQImaging::Requeue(uint64_t frame) {
    const auto slot = static_cast<uint32_t>(frame % static_cast<uint64_t>(Slots()));
    std::atomic_ref<uint32_t>(done_[slot]).store(0, std::memory_order_release);
    return driver_->QCam_QueueFrame(handle_, &records_[slot], &Callback, QCAM_FRAME_DONE, this, slot) == qerrSuccess
               ? STATUS_NO_ERROR
               : STATUS_DEVICE_ERROR;
}

Status ReadoutQImaging::Pending(uint64_t* pending) {
    *pending = static_cast<uint32_t>(Produced()) - static_cast<uint32_t>(Delivered());
    return Overrun() || *pending > static_cast<uint64_t>(Slots()) ? STATUS_DEVICE_OVERRUN : STATUS_NO_ERROR;
}

Status ReadoutQImaging::Poll(uint64_t* produced) {
    *produced = 0;
    if (Failed()) return STATUS_DEVICE_ERROR;
    *produced = ProducedFromDriverCount();
    uint64_t pending = 0;
    return Pending(&pending);
}

Status ReadoutQImaging::Read(int frames, uint16_t* destination, int* copied) {
    *copied = 0;
    uint64_t pending = 0;
    const Status status = Pending(&pending);
    if (status != STATUS_NO_ERROR) return status;
    const uint64_t count = std::min<uint64_t>(static_cast<uint64_t>(std::max(frames, 0)), pending);
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t frame = Delivered();
        CopyFrame16(SlotPixels(frame), destination);
        DeliveredAdd(1);
        ++*copied;
        if (Requeue(frame) != STATUS_NO_ERROR) return STATUS_DEVICE_ERROR;
        destination += FrameBytes() / sizeof(uint16_t);
    }
    return STATUS_NO_ERROR;
}

Status ReadoutQImaging::ReadLatest(uint16_t* destination, int* copied) {
    *copied = 0;
    const uint64_t produced = Produced();
    if (produced == 0) return STATUS_NO_ERROR;
    // Past the ring the count no longer names the slots: none is queued twice.
    uint64_t pending = 0;
    const Status status = Pending(&pending);
    if (status != STATUS_NO_ERROR) return status;
    CopyFrame16(SlotPixels(produced - 1), destination);
    while (Delivered() < produced) {
        const uint64_t frame = Delivered();
        DeliveredAdd(1);
        if (Requeue(frame) != STATUS_NO_ERROR) return STATUS_DEVICE_ERROR;
    }
    *copied = 1;
    return STATUS_NO_ERROR;
}

}  // namespace zyra
