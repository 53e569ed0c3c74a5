#pragma once
// Frames go straight from the readout into the caller's memory.
#include "camera/Acquisition.h"

namespace zyra {

class AcquisitionDirect : public Acquisition {
public:
    explicit AcquisitionDirect(Readout* readout) : Acquisition(readout) {}

    Status Allocate() override;
    void Release() override;
    // The base read; on success everything taken out is handed over.
    Status Read(int frames, uint16_t* destination, int* copied) override;
};

}  // namespace zyra
