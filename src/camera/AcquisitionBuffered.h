#pragma once
// Frames move from the readout into a transient ring of `capacity` delivered
// frames at every poll, and are handed to the caller from there. A poll whose
// new frames would not fit answers 34 and moves nothing, so the caller can
// read and poll again.
#include <cstddef>

#include "camera/Acquisition.h"

namespace zyra {

class RingStore;

class AcquisitionBuffered : public Acquisition {
public:
    // The ring comes from store (and goes back to it) when there is one.
    AcquisitionBuffered(Readout* readout, int capacity, RingStore* store = nullptr)
        : Acquisition(readout), capacity_(capacity), store_(store) {}
    // Frees the ring.
    ~AcquisitionBuffered() override;

    // The ring of capacity × FrameBytes; 2 when that fails, 3 for a capacity below 1.
    Status Allocate() override;
    void Release() override;
    Status Poll(int* frames) override;
    Status Read(int frames, uint16_t* destination, int* copied) override;

    int Capacity() const { return capacity_; }

private:
    unsigned char* Slot(uint64_t frame) const;

    int capacity_;
    size_t frameBytes_ = 0;
    unsigned char* ring_ = nullptr;
    RingStore* store_;
};

}  // namespace zyra
