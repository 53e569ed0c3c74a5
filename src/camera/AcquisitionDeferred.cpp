#include "camera/AcquisitionDeferred.h"

#include <algorithm>
#include <cstdint>

namespace zyra {

Status AcquisitionDeferred::Allocate() { return STATUS_NO_ERROR; }

void AcquisitionDeferred::Release() {}

Status AcquisitionDeferred::Poll(int* frames) {
    const Status status = Acquisition::Poll(frames);
    if (status != STATUS_NO_ERROR || *frames <= 0) return status;
    const uint64_t pending = WriteCount() > ReadCount() ? WriteCount() - ReadCount() : 0;
    if (capacity_ > 0 && static_cast<uint64_t>(*frames) + pending > static_cast<uint64_t>(capacity_)) {
        *frames = 0;
        return STATUS_BUFFER_TOO_SMALL;
    }
    // Found frames count as written, as if they had been moved into a ring.
    WriteCountSet(WriteCount() + static_cast<uint64_t>(*frames));
    return status;
}

Status AcquisitionDeferred::Read(int frames, uint16_t* destination, int* copied) {
    *copied = 0;
    const uint64_t pending = WriteCount() > ReadCount() ? WriteCount() - ReadCount() : 0;
    if (pending == 0 || frames <= 0) return STATUS_NO_ERROR;
    const int wanted = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(frames), pending));
    // The base read counts what the readout delivered as written; here the
    // polls count that.
    const uint64_t written = WriteCount();
    const Status status = Acquisition::Read(wanted, destination, copied);
    WriteCountSet(written);
    if (status == STATUS_NO_ERROR) ReadCountSet(ReadCount() + static_cast<uint64_t>(std::clamp(*copied, 0, wanted)));
    return status;
}

}  // namespace zyra
