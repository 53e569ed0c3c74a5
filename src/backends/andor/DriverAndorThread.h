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
    ~DriverAndorThread() override;

    ZYRA_ENTRY_POINTS_ON_THREAD(ZYRA_ANDOR_ENTRY_POINTS)
};

}  // namespace zyra
