#pragma once
// A run-till-abort acquisition: the SDK keeps the newest images in its
// circular buffer, numbered from 1; each read fetches one image at a time
// with GetImages into a one-frame ring and converts it straight out. The
// produced count is the SDK's index of the newest image.
#include <cstdint>

#include "backends/andor/AndorApi.h"
#include "camera/Readout.h"

namespace zyra {

class DriverAndor;

class ReadoutAndorContinuous : public Readout {
public:
    ReadoutAndorContinuous(DriverAndor* driver, int rotation, int mirror, int width, int height,
                           int sourceFrameBytes);

    Status Restart() override;
    // 14 unless the SDK is acquiring; 31 for an index range the SDK got wrong.
    Status Poll(uint64_t* produced) override;
    // The images after the last one copied, in order. 31 when the SDK has
    // overwritten images that were not read.
    Status Read(int frames, uint16_t* destination, int* copied) override;
    // The newest image only, when it is newer than the last one copied.
    Status ReadLatest(uint16_t* destination, int* copied) override;

protected:
    // Fetches SDK image index into the ring: 0, 14 when refused, or
    // DRV_NO_NEW_DATA's outcome in *noData (31 or 0).
    Status Fetch(andor_i32 index, bool* noData, Status* noDataStatus);
    // The fetched image into destination: the ring was just written on this
    // thread. A sequence, read from memory, shares its copies with the crew.
    void Convert(uint16_t* destination) const;

    DriverAndor* driver_;
    andor_i32 first_ = 0;
    andor_i32 last_ = 0;
    // The SDK index of the last image copied out; 0 before any.
    andor_i32 lastCopied_ = 0;
};

}  // namespace zyra
