#include "backends/hamamatsu/DriverHamamatsuDCAMDebug.h"

namespace zyra {

// The traced operations are made here, with the class's virtual table.
DriverHamamatsuDCAMDebug::~DriverHamamatsuDCAMDebug() { Close(); }

}  // namespace zyra
