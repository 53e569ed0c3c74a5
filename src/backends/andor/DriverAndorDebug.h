#pragma once
// The Andor wrapper that also sends one trace record per SDK call (source 2)
// while a capture tool listens; the rows of AndorApi.h give each record.
#include "backends/andor/DriverAndor.h"
#include "backends/andor/TraceCallsAndor.h"
#include "drivers/DriverDebug.h"

namespace zyra {

class DriverAndorDebug : public DriverDebug<DriverAndor, kTraceCallsAndor> {
public:
    using DriverDebug::DriverDebug;
    ~DriverAndorDebug() override;

    ZYRA_ENTRY_POINTS_TRACED(ZYRA_ANDOR_ENTRY_POINTS)
};

}  // namespace zyra
