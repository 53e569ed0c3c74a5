#pragma once
// A kinetic series or fast-kinetics sequence: the SDK keeps every frame until
// the series ends, then one GetAcquiredData fetches them all into the
// internal ring, from which reads hand them out in order.
#include <cstdint>

#include "camera/Readout.h"

namespace zyra {

class DriverAndor;

class ReadoutAndorSequence : public Readout {
public:
    // sourceFrameBytes: width × height × 4; frames: the length of the series.
    ReadoutAndorSequence(DriverAndor* driver, int rotation, int mirror, int width, int height, int sourceFrameBytes,
                         int frames);

    // A new run fetches anew.
    Status Restart() override;
    // 0 frames while the SDK acquires; once it has finished, the whole series
    // (fetched the first time only). 14 when the SDK refuses or its FIFO overflowed.
    Status Poll(uint64_t* produced) override;
    // Frames not yet delivered, oldest first.
    Status Read(int frames, uint16_t* destination, int* copied) override;

private:
    DriverAndor* driver_;
    bool fetched_ = false;
};

}  // namespace zyra
