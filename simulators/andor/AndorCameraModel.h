#pragma once
// The fixed description of one simulated camera type: sensor, capability
// record, readout chain and cooling. The device state lives in AndorDevice.
#include <cstdint>
#include <vector>

#include "backends/andor/AndorApi.h"

namespace zyra::simulators::andor {

struct HorizontalSpeed {
    float value;        // MHz, or microseconds per pixel when the model says so
    uint32_t gainMask;  // bit g: pre-amplifier gain g is available at this speed
};

struct Amplifier {
    std::vector<HorizontalSpeed> speeds;
};

struct Channel {
    int32_t bitDepth;
    std::vector<Amplifier> amplifiers;  // the same count on every channel
};

struct CameraModel {
    uint32_t type;
    const char* name;
    int32_t width;
    int32_t height;
    AndorCapabilities capabilities;
    bool speedsInMicroseconds;
    std::vector<Channel> channels;
    std::vector<float> preAmpGains;
    std::vector<float> verticalSpeeds;  // microseconds per row
    int32_t recommendedVerticalSpeed;
    int32_t verticalAmplitudes;            // 0: no clock voltage choice
    std::vector<float> fastKineticSpeeds;  // microseconds per row; empty: the vertical speed is used
    int32_t temperatureMinimum;
    int32_t temperatureMaximum;
    bool fixedTemperature;  // regulates on its own at the single value of its range
    bool photonCounting;
    uint32_t softwareVersion[6];
    uint32_t hardwareVersion[6];

    int32_t AmplifierCount() const { return static_cast<int32_t>(channels.front().amplifiers.size()); }
};

// The model of a camera type, or none for a type the simulator does not build.
const CameraModel* CameraModelFind(uint32_t type);

}  // namespace zyra::simulators::andor
