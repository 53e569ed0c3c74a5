#pragma once
// The counters between a readout and the caller. Two forms: AcquisitionDirect
// copies straight from the readout into the caller's memory,
// AcquisitionBuffered moves frames through a transient ring first.
//
// Counters are 64-bit and compared in full, so a continuous acquisition never
// wraps. The host thread runs every operation; nothing here is locked.
#include <cstdint>
#include <cstdio>

#include "core/ModuleObject.h"
#include "core/Status.h"

namespace zyra {

class Readout;

class Acquisition : public ModuleObject {
public:
    // The readout is not owned.
    explicit Acquisition(Readout* readout);
    Acquisition(const Acquisition&) = delete;
    Acquisition& operator=(const Acquisition&) = delete;
    // Closes the trace stream.
    virtual ~Acquisition();

    virtual Status Allocate() = 0;
    virtual void Release() = 0;
    // Frames that the readout has produced and not yet handed over.
    virtual Status Poll(int* frames);
    // Copies up to `frames` frames into destination.
    virtual Status Read(int frames, uint16_t* destination, int* copied);

    // The readout's Restart, then both counters back to 0.
    Status Restart();

    // Every poll and read then writes one line to stream, which the
    // acquisition owns from now on (none detaches and closes the old one).
    void TraceStreamSet(std::FILE* stream);

    uint64_t WriteCount() const { return writeCount_; }
    uint64_t ReadCount() const { return readCount_; }
    Readout* ReadoutGet() const { return readout_; }

    // Test seam: both counters, to exercise counts beyond 2^32 without
    // producing that many frames.
    void CountsSeed(uint64_t writeCount, uint64_t readCount) {
        writeCount_ = writeCount;
        readCount_ = readCount;
    }

protected:
    void ReadCountSet(uint64_t count) { readCount_ = count; }
    void WriteCountSet(uint64_t count) { writeCount_ = count; }

private:
    std::FILE* trace_ = nullptr;
    Readout* readout_;
    uint64_t writeCount_ = 0;
    uint64_t readCount_ = 0;
};

}  // namespace zyra
