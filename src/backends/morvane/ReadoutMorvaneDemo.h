#pragma once
// The demonstration frame source: one prepared frame of 32-bit pixels, a
// horizontal ramp computed once at Allocate, and one more frame produced at
// every poll whatever the clock says.
#include <cstdint>

#include "camera/Readout.h"

namespace zyra {

class ReadoutMorvaneDemo : public Readout {
public:
    static constexpr int kBytesPerPixel = 4;

    // sourceFrameBytes: width × height × kBytesPerPixel. firstColumn and
    // columnStep place the ramp on the sensor: pixel c of a row stands for
    // sensor column columnStep × (firstColumn + c).
    ReadoutMorvaneDemo(int rotation, int mirror, int width, int height, int sourceFrameBytes, int firstColumn,
                       int columnStep, int gain, int modulus);

    // The prepared frame (2 when memory is short), then the ramp in it.
    Status Allocate() override;
    // One more frame than last time, up to the production limit.
    Status Poll(uint64_t* produced) override;
    // A sequence of n frames ends after its n-th frame, as a camera's does;
    // 0 produces without end.
    void ProductionLimitSet(uint64_t frames) { productionLimit_ = frames; }
    // `frames` oriented copies of the prepared frame, produced or not;
    // copied = frames (none for a count below 1).
    Status Read(int frames, uint16_t* destination, int* copied) override;

    int FirstColumn() const { return firstColumn_; }
    int ColumnStep() const { return columnStep_; }
    int Gain() const { return gain_; }
    int Modulus() const { return modulus_; }

private:
    int gain_;
    int modulus_;
    int firstColumn_;
    int columnStep_;
    uint64_t productionLimit_ = 0;
};

}  // namespace zyra
