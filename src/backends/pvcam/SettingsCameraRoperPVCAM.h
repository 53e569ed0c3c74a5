#pragma once
// The PVCAM camera's settings table: the common record (sensor, exposure,
// ROI) with the binning factors the chip allows.
#include "camera/SettingsCamera.h"

namespace zyra {

class SettingsCameraRoperPVCAM : public SettingsCamera {
public:
    static constexpr double kExposureDefault = 0.01;
    static constexpr double kExposureMaximum = 65535.0;
    static constexpr double kExposureResolution = 0.000001;

    // The binning factors a chip of that name takes, those the sensor's
    // default height leaves room for; 2 when short of memory.
    Status Initialize(int width, int height, const char* chipName);
    // The factors by chip name, before the sensor limits them.
    static int BinningsOfChip(const char* chipName, int (&factors)[8]);
};

}  // namespace zyra
