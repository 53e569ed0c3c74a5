#include "session/FamilyCatalogue.h"

namespace zyra {

// Generated from the rows the back-end folders declare, in position order.
extern const CameraFamily* const kCameraFamilyRows[kCameraFamilyCount];

const CameraFamily* CameraFamilyAt(int position) {
    if (position < 0 || position >= kCameraFamilyCount) return nullptr;
    return kCameraFamilyRows[position];
}

}  // namespace zyra
