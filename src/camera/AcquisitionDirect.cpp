/*
 * Reads through the base class straight into the caller's memory, then sets the read count level
 * with the write count.
 */
#include "camera/AcquisitionDirect.h"

namespace zyra {

Status AcquisitionDirect::Allocate() { return STATUS_NO_ERROR; }

void AcquisitionDirect::Release() {}

Status AcquisitionDirect::Read(int frames, uint16_t* destination, int* copied) {
    const Status status = Acquisition::Read(frames, destination, copied);
    if (status == STATUS_NO_ERROR) ReadCountSet(WriteCount());
    return status;
}

}  // namespace zyra
