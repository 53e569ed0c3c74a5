#pragma once
// The simulated QImaging cameras: what each model offers through the
// information keys, the choice lists and the ranges of the settings block.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "backends/qimaging/QCamApi.h"

namespace zyra::simulators::qimaging {

// The models a test may attach (ZyraSimQCam_CamerasSet).
enum QCamModelKind : uint32_t {
    kModelCooledMono = 1,  // cooled 16-bit monochrome: every list and range
    kModelRoleraMGi = 2,   // model 17, a list of normalized gains
    kModelEM = 3,          // two readout ports with different speeds
    kModelColour = 4,      // a colour sensor
    kModelMono8 = 5,       // the cooled monochrome camera with 8-bit images only
    kModelUncooled = 6,    // the monochrome camera without a cooler
};

struct QCamRange {
    int64_t minimum;
    int64_t maximum;
};

struct QCamCameraModel {
    uint32_t kind = kModelCooledMono;
    uint32_t cameraType = 10;  // information key 0
    uint32_t ccdType = 0;      // 0 monochrome
    uint32_t bitDepth = 16;
    uint32_t width = 1392;
    uint32_t height = 1040;
    // Information keys that read a value; a key missing answers qerrNotSupported.
    std::map<uint32_t, uint32_t> info;
    // 32-bit choice lists by parameter key; the speed list of the EM port
    // (port 1) apart.
    std::map<uint32_t, std::vector<uint32_t>> lists;
    std::vector<uint32_t> emPortSpeeds;
    // Ranges by family: 32-bit, signed 32-bit, 64-bit.
    std::map<uint32_t, QCamRange> ranges;
    std::map<uint32_t, QCamRange> rangesS32;
    std::map<uint32_t, QCamRange> ranges64;

    // The speed list the block's readout port gives.
    const std::vector<uint32_t>* SpeedList(uint32_t port) const;
    const std::vector<uint32_t>* List(uint32_t key, uint32_t port) const;
};

QCamCameraModel QCamModelMake(uint32_t kind);
bool QCamModelKnown(uint32_t kind);

}  // namespace zyra::simulators::qimaging
