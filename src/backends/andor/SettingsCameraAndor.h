#pragma once
// The Andor camera's settings table: the common record (sensor, exposure,
// binning 1 to 16, ROI) and what the Andor settings dialog reads besides it.
#include "camera/SettingsCamera.h"

namespace zyra {

class SettingsCameraAndor : public SettingsCamera {
public:
    static constexpr int kBinningCount = 16;
    static constexpr double kExposureDefault = 0.03;
    static constexpr double kExposureMaximum = 65535.0;
    static constexpr double kExposureResolution = 0.001;

    // The sensor, the exposure range and binning 1 to 16; 38 when short of memory.
    Status Initialize(int width, int height);

    // The output amplifier chosen (0 electron multiplying, 1 conventional).
    int Amplifier() const { return amplifier_; }
    void AmplifierSet(int amplifier) { amplifier_ = amplifier; }
    // Whether the SDK flips the image instead of the frame copy.
    bool ImageOrientationDriver() const { return imageOrientationDriver_; }
    void ImageOrientationDriverSet(bool byDriver) { imageOrientationDriver_ = byDriver; }

private:
    int amplifier_ = -1;
    bool imageOrientationDriver_ = false;
};

}  // namespace zyra
