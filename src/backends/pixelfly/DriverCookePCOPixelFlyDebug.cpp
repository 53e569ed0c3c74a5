#include "backends/pixelfly/DriverCookePCOPixelFlyDebug.h"

namespace zyra {

// The traced operations are made here, with the class's virtual table.
DriverCookePCOPixelFlyDebug::~DriverCookePCOPixelFlyDebug() { Close(); }

}  // namespace zyra
