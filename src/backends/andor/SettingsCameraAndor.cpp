#include "backends/andor/SettingsCameraAndor.h"

namespace zyra {

Status SettingsCameraAndor::Initialize(int width, int height) {
    SetSensorSize(width, height);
    SetExposureRange(kExposureDefault, 0.0, 0.0, kExposureMaximum, kExposureResolution);
    int binnings[kBinningCount];
    for (int i = 0; i < kBinningCount; ++i) binnings[i] = i + 1;
    // Every factor on either axis, and any pair of them.
    Status status = SetSymmetricBinning(kBinningCount, binnings);
    if (status == STATUS_NO_ERROR) status = SetBinningLists(kBinningCount, binnings, kBinningCount, binnings);
    return status;
}

}  // namespace zyra
