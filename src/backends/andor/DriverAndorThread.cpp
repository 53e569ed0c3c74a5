#include "backends/andor/DriverAndorThread.h"

namespace zyra {

// The threaded operations are made here, with the class's virtual table.
DriverAndorThread::~DriverAndorThread() = default;

}  // namespace zyra
