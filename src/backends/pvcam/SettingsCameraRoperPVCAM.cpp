/*
 * Builds the settings table for a chip: the sensor size, the exposure range and the binning
 * factors. BinningsOfChip picks factors by pieces of the chip name, and Initialize drops those
 * above the sensor height before it hands the same list to the base class for both axes.
 */
#include "backends/pvcam/SettingsCameraRoperPVCAM.h"

#include <cstring>
#include <initializer_list>

namespace zyra {

int SettingsCameraRoperPVCAM::BinningsOfChip(const char* chipName, int (&factors)[8]) {
    // A null name becomes an empty one, which holds none of the pieces and so gets the factors 1
    // to 8.
    const char* name = chipName != nullptr ? chipName : "";
    const auto has = [name](const char* piece) { return std::strstr(name, piece) != nullptr; };
    int count = 0;
    if (has("061") || has("085") || has("285") || has("205")) {
        for (int f : {1, 2, 3, 4, 8}) factors[count++] = f;
    } else if (has("253")) {
        factors[count++] = 1;
    } else if (has("87F") || has("87B") || has("97B")) {
        for (int f = 1; f <= 6; ++f) factors[count++] = f;
    } else if (has("60B")) {
        for (int f = 1; f <= 4; ++f) factors[count++] = f;
    } else {
        for (int f = 1; f <= 8; ++f) factors[count++] = f;
    }
    return count;
}

Status SettingsCameraRoperPVCAM::Initialize(int width, int height, const char* chipName) {
    SetSensorSize(width, height);
    SetExposureRange(kExposureDefault, 0.0, 0.0, kExposureMaximum, kExposureResolution);
    int factors[8];
    const int all = BinningsOfChip(chipName, factors);
    int count = 0;
    for (int i = 0; i < all; ++i) {
        if (factors[i] <= height) factors[count++] = factors[i];
    }
    // A height below 1 drops every factor; 1 keeps the list from being empty.
    if (count == 0) factors[count++] = 1;
    Status status = SetSymmetricBinning(count, factors);
    if (status == STATUS_NO_ERROR) status = SetBinningLists(count, factors, count, factors);
    return status;
}

}  // namespace zyra
