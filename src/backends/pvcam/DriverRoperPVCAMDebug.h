#pragma once
// The PVCAM wrapper that also sends one trace record per PVCAM call (source
// 5) while a capture tool listens; the rows of PvcamApi.h give each record.
#include "backends/pvcam/DriverRoperPVCAM.h"
#include "backends/pvcam/PvcamTraceFields.h"
#include "backends/pvcam/TraceCallsRoperPVCAM.h"
#include "drivers/DriverDebug.h"

namespace zyra {

class DriverRoperPVCAMDebug : public DriverDebug<DriverRoperPVCAM, kTraceCallsRoperPVCAM> {
public:
    using DriverDebug::DriverDebug;
    ~DriverRoperPVCAMDebug() override;

    ZYRA_ENTRY_POINTS_TRACED(ZYRA_PVCAM_ENTRY_POINTS)
    ZYRA_ENTRY_POINTS_TRACED(ZYRA_PVCAM_SCRIPT_ENTRY_POINTS)
};

}  // namespace zyra
