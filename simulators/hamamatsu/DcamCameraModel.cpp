#include "DcamCameraModel.h"

#include "backends/hamamatsu/HamamatsuApi.h"

namespace zyra::simulators::hamamatsu {
namespace {

constexpr DcamFeatureRange kNone{false, 0.0f, 0.0f, 0.0f, 0.0f};
// An exposure of at most an hour, in steps of 10 µs.
constexpr DcamFeatureRange kExposure{true, 0.0001f, 3600.0f, 0.00001f, 0.01f};

constexpr DcamCameraModel kModels[kModelCount] = {
    {"Simulated DCAM cooled camera", 1024, 1024, 65535, 16,
     DCAM_CAPABILITY_BINNING_2 | DCAM_CAPABILITY_BINNING_4 | DCAM_CAPABILITY_BINNING_8 |
         DCAM_CAPABILITY_TRIGGER_EXTERNAL | DCAM_CAPABILITY_POLARITY | DCAM_CAPABILITY_SYNCHRONOUS_READOUT,
     2, 2, true, true, 0.100, 3,
     {true, 1.0f, 5.0f, 1.0f, 1.0f},
     kExposure,
     {true, -80.0f, 20.0f, 0.1f, -50.0f},
     {true, 0.0f, 2.0f, 1.0f, 0.0f},
     {true, 1.0f, 2.0f, 1.0f, 1.0f},
     {true, 0.0f, 255.0f, 1.0f, 100.0f},
     {true, 5.0f, 255.0f, 1.0f, 5.0f}},
    {"Simulated DCAM minimal camera", 640, 480, 4095, 12, 0, 1, 1, true, true, 0.020, 0,
     kNone, kExposure, kNone, kNone, kNone, kNone, kNone},
    {"Simulated DCAM camera with an edge trigger", 512, 512, 16383, 14, DCAM_CAPABILITY_TRIGGER_EDGE, 1, 1, true,
     true, 0.010, 0, kNone, kExposure, kNone, kNone, kNone, kNone, kNone},
    // Its gain inquiry answers a step of 0.
    {"Simulated DCAM 10-bit camera", 320, 240, 1023, 10, DCAM_CAPABILITY_BINNING_2, 1, 1, false, true, 0.005, 0,
     {true, 1.0f, 4.0f, 0.0f, 1.0f}, kExposure, kNone, kNone, kNone, kNone, kNone},
};

}  // namespace

const DcamCameraModel* DcamModelFind(int32_t id) { return id >= 0 && id < kModelCount ? &kModels[id] : nullptr; }

}  // namespace zyra::simulators::hamamatsu
