#include "backends/andor/DriverAndorThread.h"

namespace zyra {

#define ZYRA_ANDOR_THREAD_CALL(name, call, parameters, arguments)              \
    andor_code DriverAndorThread::name parameters {                            \
        return OnThread(call, [&] { return DriverAndor::name arguments; });     \
    }
ZYRA_ANDOR_ENTRY_POINTS(ZYRA_ANDOR_THREAD_CALL)
#undef ZYRA_ANDOR_THREAD_CALL

}  // namespace zyra
