#include "backends/pcocamera/DriverCookePCOCameraDebug.h"

namespace zyra {

// The traced operations are made here, with the class's virtual table.
DriverCookePCOCameraDebug::~DriverCookePCOCameraDebug() { Close(); }

}  // namespace zyra
