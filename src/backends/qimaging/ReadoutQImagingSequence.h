#pragma once
// A fixed number of QImaging frames: the ring holds at least the whole
// sequence, so slots are never given back; each poll moves the frames the
// count announced into the sequence store, and reads copy from the store.
#include "backends/qimaging/ReadoutQImaging.h"

namespace zyra {

class ReadoutQImagingSequence : public ReadoutQImaging {
public:
    ReadoutQImagingSequence(DriverQImaging* driver, int rotation, int mirror, int width, int height, int imageBytes,
                            int slots, qcam_handle handle, int frames);
    ~ReadoutQImagingSequence() override;

    Status Allocate() override;
    Status Restart() override;
    void Release() override;
    // 0 until every frame is stored, then the frames requested.
    Status Poll(uint64_t* produced) override;
    Status Read(int frames, uint16_t* destination, int* copied) override;

private:
    int requested_;
    unsigned char* store_ = nullptr;  // guarded buffer
    uint64_t stored_ = 0;
};

}  // namespace zyra
