#pragma once
// The DVC sequence readout: the callback writes frame k of the run straight
// into place k of a store of n frames, so however rarely the host polls
// nothing is overwritten; Poll reports no frame until all n are in, then all
// n at once, and Read hands them out in order from the store.
#include "backends/dvc/ReadoutDVC.h"

namespace zyra {

class ReadoutDVCSequence : public ReadoutDVC {
public:
    ReadoutDVCSequence(DriverDVC* driver, int rotation, int mirror, int width, int height, int sourceFrameBytes,
                       dvc_handle handle, int frames);
    ~ReadoutDVCSequence() override;

    // The store of n frames (2 when short, or when n frames do not fit a
    // buffer), then a callback slot.
    Status Allocate() override;
    Status Poll(uint64_t* produced) override;
    Status Read(int frames, uint16_t* destination, int* copied) override;

protected:
    unsigned char* FrameSlot(uint64_t index) override;
    bool FrameBeyondRun(uint64_t index) const override { return index >= static_cast<uint64_t>(requested_); }

private:
    void StoreFree();

    int requested_;
    unsigned char* store_ = nullptr;
};

}  // namespace zyra
