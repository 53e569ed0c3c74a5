#pragma once
// The readouts of PVCAM acquisitions: they copy frames out of the buffers
// the camera gave PVCAM. A sequence's frames lie one after the other (a
// frame's first region is what is delivered); continuous runs take the
// oldest frame of the circular buffer and give it back, focus runs the
// latest.
#include "backends/pvcam/PvcamApi.h"
#include "camera/Readout.h"

namespace zyra {

class DriverRoperPVCAM;

class ReadoutRoperPVCAMSequence : public Readout {
public:
    // buffer: frames × stride bytes, each frame's delivered pixels first.
    ReadoutRoperPVCAMSequence(DriverRoperPVCAM* driver, pvc_i16 hcam, const uint8_t* buffer, int stride, int frames,
                              int rotation, int mirror, int width, int height);
    Status Poll(uint64_t* produced) override;
    Status Read(int frames, uint16_t* destination, int* copied) override;

private:
    DriverRoperPVCAM* driver_;
    pvc_i16 hcam_;
    const uint8_t* buffer_;
    int stride_;
    int frames_;
};

class ReadoutRoperPVCAMContinuous : public Readout {
public:
    ReadoutRoperPVCAMContinuous(DriverRoperPVCAM* driver, pvc_i16 hcam, int rotation, int mirror, int width,
                                int height, int sourceFrameBytes);
    // Frames PVCAM has completed since the start; a failed readout
    // (an overrun of the circular buffer among them) answers 17.
    Status Poll(uint64_t* produced) override;
    // The oldest frames, each given back to PVCAM once copied.
    Status Read(int frames, uint16_t* destination, int* copied) override;

protected:
    DriverRoperPVCAM* driver_;
    pvc_i16 hcam_;
};

class ReadoutRoperPVCAMFocus : public ReadoutRoperPVCAMContinuous {
public:
    using ReadoutRoperPVCAMContinuous::ReadoutRoperPVCAMContinuous;
    // Only the latest frame, when one came since the last read.
    Status Read(int frames, uint16_t* destination, int* copied) override;
};

}  // namespace zyra
