#include "backends/andor/DriverAndorDebug.h"

namespace zyra {

// The traced operations are made here, with the class's virtual table.
DriverAndorDebug::~DriverAndorDebug() { Close(); }

}  // namespace zyra
