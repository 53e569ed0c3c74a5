#pragma once
// The Andor wrapper that runs every SDK call on one dedicated driver thread,
// optionally pinned to processors; the command code of a call is its trace
// call number.
#include <cstdint>

#include "backends/andor/DriverAndor.h"
#include "drivers/DriverThread.h"

namespace zyra {

class DriverAndorThread : public DriverThread<DriverAndor> {
public:
    DriverAndorThread(uint32_t affinityMask, const ModuleResources* owner) : DriverThread(affinityMask, owner) {}

    // Every entry point, each handed to the driver thread under its number.
#define ZYRA_ANDOR_THREAD_OVERRIDE(name, call, parameters, arguments) andor_code name parameters override;
    ZYRA_ANDOR_ENTRY_POINTS(ZYRA_ANDOR_THREAD_OVERRIDE)
#undef ZYRA_ANDOR_THREAD_OVERRIDE
};

}  // namespace zyra
