#include "backends/pvcam/DriverRoperPVCAMDebug.h"

namespace zyra {

// The traced operations are made here, with the class's virtual table.
DriverRoperPVCAMDebug::~DriverRoperPVCAMDebug() { Close(); }

}  // namespace zyra
