#pragma once
// For readouts that hold every frame of the run until it is read (a sequence
// whose frames stay in the driver's memory, a source whose frames are all
// alike): a poll only counts the new frames, and a read converts them
// straight into the caller's memory, one pass per frame. Counts are those of
// AcquisitionBuffered with a ring of `capacity` frames (none: one that never
// fills): a poll answers the frames it found, or 34 and takes none when they
// would not fit beside those unread; a read hands over at most what polls
// found and nobody has read.
#include "camera/Acquisition.h"

namespace zyra {

class AcquisitionDeferred : public Acquisition {
public:
    explicit AcquisitionDeferred(Readout* readout, int capacity = 0) : Acquisition(readout), capacity_(capacity) {}

    Status Allocate() override;
    void Release() override;
    Status Poll(int* frames) override;
    Status Read(int frames, uint16_t* destination, int* copied) override;

private:
    int capacity_;  // 0: no bound
};

}  // namespace zyra
