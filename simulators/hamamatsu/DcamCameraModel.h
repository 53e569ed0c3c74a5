#pragma once
// The camera models the simulated DCAM library offers: what each reports and
// which optional features it has.
#include <cstdint>

namespace zyra::simulators::hamamatsu {

// A feature's limits; absent features answer "not supported".
struct DcamFeatureRange {
    bool present;
    float minimum;
    float maximum;
    float step;
    float initial;
};

struct DcamCameraModel {
    const char* name;
    int32_t width;
    int32_t height;
    int32_t dataRange;
    int32_t bits;
    uint32_t capability;
    // Sub-array units at binning 1; at binning b they are unit / b, at least
    // 1. A direction whose size unit is its maximum has no sub-array.
    int32_t positionUnit;
    int32_t sizeUnit;
    bool horizontalSubarray;
    bool verticalSubarray;
    // Seconds to read the full sensor at scan speed 1; speed s takes 1/s of it.
    double readoutSeconds;
    int32_t scanSpeedMaximum;  // 0: no scan speed
    DcamFeatureRange gain;
    DcamFeatureRange exposure;
    DcamFeatureRange temperature;  // the set point's limits and first value
    DcamFeatureRange shutter;
    DcamFeatureRange lightMode;
    DcamFeatureRange offset;
    DcamFeatureRange sensitivity;
};

enum DcamModelId : int32_t {
    // Every feature, both external triggers with polarity and synchronous readout, 16 bits.
    kModelFull = 0,
    // No optional feature, 12 bits.
    kModelMinimal = 1,
    // External trigger without polarity bits, 14 bits.
    kModelInconsistentTrigger = 2,
    // A data range of 10 bits, which the back-end does not know; no horizontal
    // sub-array; a gain inquiry whose step is 0.
    kModelTenBits = 3,
    kModelCount = 4,
};

// None outside the models.
const DcamCameraModel* DcamModelFind(int32_t id);

}  // namespace zyra::simulators::hamamatsu
