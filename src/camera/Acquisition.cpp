/*
 * Turns a readout's running totals into the number of frames waiting for the caller. Poll
 * subtracts what has been delivered from what has been produced, and Read moves the delivered mark
 * on, so a poll repeated without a read reports the same frames again. Both can log their counts
 * to a trace stream.
 */
#include "camera/Acquisition.h"

#include <cinttypes>
#include <climits>

#include "camera/Readout.h"

namespace zyra {

Acquisition::Acquisition(Readout* readout) : readout_(readout) {}

Acquisition::~Acquisition() { TraceStreamSet(nullptr); }

// Takes over the stream: the previous one is closed here, and the destructor passes null to close
// the last. Setting the same stream again leaves it open.
void Acquisition::TraceStreamSet(std::FILE* stream) {
    if (trace_ != nullptr && trace_ != stream) std::fclose(trace_);
    trace_ = stream;
}

Status Acquisition::Poll(int* frames) {
    *frames = 0;
    uint64_t produced = 0;
    const Status status = readout_->Poll(&produced);
    if (trace_ != nullptr) {
        std::fprintf(trace_,
                     "Readout polled:\tresult (%d)\twrite count (%" PRId64 ")\tread count (%" PRId64
                     ")\tdriver write count (%" PRId64 ")\n",
                     static_cast<int>(status), static_cast<int64_t>(writeCount_), static_cast<int64_t>(readCount_),
                     static_cast<int64_t>(produced));
        std::fflush(nullptr);
    }
    if (produced > writeCount_) {
        // With 7 produced and a write count of 4, 3 frames are reported; a difference beyond the
        // int range is capped.
        const uint64_t fresh = produced - writeCount_;
        *frames = fresh > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(fresh);
    }
    return status;
}

Status Acquisition::Read(int frames, uint16_t* destination, int* copied) {
    *copied = 0;
    const Status status = readout_->Read(frames, destination, copied);
    // Taken from the readout only on success; after a failed read the old mark stands.
    if (status == STATUS_NO_ERROR) writeCount_ = readout_->Delivered();
    if (trace_ != nullptr) {
        std::fprintf(trace_,
                     "Readout read:\tresult (%d)\twrite count (%" PRId64 ")\tread count (%" PRId64
                     ")\trequested count (%d)\timages read (%d)\n",
                     static_cast<int>(status), static_cast<int64_t>(writeCount_), static_cast<int64_t>(readCount_),
                     frames, *copied);
        std::fflush(nullptr);
    }
    return status;
}

Status Acquisition::Restart() {
    const Status status = readout_->Restart();
    // Both counts return to zero even when the readout refuses, and its status is still passed on.
    writeCount_ = 0;
    readCount_ = 0;
    return status;
}

}  // namespace zyra
