#pragma once
// Focus frames from the QImaging library: only the newest frame is copied,
// and failed frames and overruns are not reported.
#include "backends/qimaging/ReadoutQImaging.h"

namespace zyra {

class ReadoutQImagingLast : public ReadoutQImaging {
public:
    using ReadoutQImaging::ReadoutQImaging;
    Status Poll(uint64_t* produced) override;
    // The count asked for is ignored.
    Status Read(int frames, uint16_t* destination, int* copied) override;
};

}  // namespace zyra
