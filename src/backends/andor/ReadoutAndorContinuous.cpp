/*
 * Delivers images of a running acquisition by their SDK index. Poll stores the range of new images
 * in first_ and last_, and both reads work from that stored range without asking again, so Poll
 * must come first. lastCopied_ carries the position from one read to the next, until Restart
 * clears all three.
 */
#include "backends/andor/ReadoutAndorContinuous.h"

#include "backends/andor/DriverAndor.h"

namespace zyra {

ReadoutAndorContinuous::ReadoutAndorContinuous(DriverAndor* driver, int rotation, int mirror, int width, int height,
                                               int sourceFrameBytes)
    : Readout(rotation, mirror, width, height, sourceFrameBytes, 1), driver_(driver) {}

Status ReadoutAndorContinuous::Restart() {
    first_ = 0;
    last_ = 0;
    lastCopied_ = 0;
    return Readout::Restart();
}

Status ReadoutAndorContinuous::Poll(uint64_t* produced) {
    *produced = 0;
    andor_i32 status = 0;
    if (driver_->GetStatus(&status) != DRV_SUCCESS || status != DRV_ACQUIRING) return STATUS_DEVICE_ERROR;
    andor_i32 first = 0;
    andor_i32 last = 0;
    const andor_code code = driver_->GetNumberNewImages(&first, &last);
    // The range of the previous poll stays in place here, so a later Read can still deliver what
    // is left of it.
    if (code == DRV_NO_NEW_DATA) return STATUS_NO_ERROR;
    if (code != DRV_SUCCESS) return STATUS_DEVICE_ERROR;
    if (first < 0 || last < first) return STATUS_DEVICE_OVERRUN;
    first_ = first;
    last_ = last;
    ProducedStore(static_cast<uint64_t>(last));
    *produced = static_cast<uint64_t>(last);
    return STATUS_NO_ERROR;
}

Status ReadoutAndorContinuous::Fetch(andor_i32 index, bool* noData, Status* noDataStatus) {
    *noData = false;
    andor_i32 validFirst = 0;
    andor_i32 validLast = 0;
    // The SDK takes the buffer size in 32-bit pixels, not in bytes.
    const auto pixels = static_cast<andor_u32>(SourceFrameBytes() / 4);
    const andor_code code = driver_->GetImages(index, index, reinterpret_cast<andor_i32*>(InternalRing()), pixels,
                                               &validFirst, &validLast);
    // An empty valid range, with its last index below its first, is what separates an overrun from
    // simply having nothing yet.
    if (code == DRV_NO_NEW_DATA) {
        *noData = true;
        *noDataStatus = validLast < validFirst ? STATUS_DEVICE_OVERRUN : STATUS_NO_ERROR;
        return STATUS_NO_ERROR;
    }
    return code == DRV_SUCCESS ? STATUS_NO_ERROR : STATUS_DEVICE_ERROR;
}

void ReadoutAndorContinuous::Convert(uint16_t* destination) const {
    CopyFrame32(reinterpret_cast<const uint32_t*>(InternalRing()), destination, SourceAt::JustWrittenHere);
}

Status ReadoutAndorContinuous::Read(int frames, uint16_t* destination, int* copied) {
    *copied = 0;
    if (last_ < lastCopied_ || frames <= 0) return STATUS_NO_ERROR;
    // With lastCopied_ 5, a first_ of 6 continues without a gap, but 8 gives 7 > 5: images 6 and 7
    // are lost.
    if (first_ - 1 > lastCopied_) return STATUS_DEVICE_OVERRUN;
    const size_t framePixels = FrameBytes() / 2;
    // Images up to the last one copied are out already, whatever the SDK
    // still counts as new.
    andor_i32 index = first_ > lastCopied_ ? first_ : lastCopied_ + 1;
    for (; *copied < frames && index <= last_; ++index) {
        bool noData = false;
        Status noDataStatus = STATUS_NO_ERROR;
        const Status status = Fetch(index, &noData, &noDataStatus);
        if (status != STATUS_NO_ERROR) return status;
        if (noData) return noDataStatus;
        Convert(destination + static_cast<size_t>(*copied) * framePixels);
        // Advancing after each converted image means that an early return keeps the frames already
        // counted in *copied, and the next Read resumes at the index that failed.
        lastCopied_ = index;
        DeliveredAdd(1);
        ++*copied;
    }
    return STATUS_NO_ERROR;
}

Status ReadoutAndorContinuous::ReadLatest(uint16_t* destination, int* copied) {
    *copied = 0;
    if (last_ < lastCopied_ || last_ <= 0) return STATUS_NO_ERROR;
    bool noData = false;
    Status noDataStatus = STATUS_NO_ERROR;
    const Status status = Fetch(last_, &noData, &noDataStatus);
    if (status != STATUS_NO_ERROR) return status;
    if (noData) return noDataStatus;
    Convert(destination);
    lastCopied_ = last_;
    // Skipped images count as delivered too: going from image 4 straight to 9 sets the count to 9,
    // where adding 1 would leave it behind.
    DeliveredSet(static_cast<uint64_t>(last_));
    *copied = 1;
    return STATUS_NO_ERROR;
}

}  // namespace zyra
