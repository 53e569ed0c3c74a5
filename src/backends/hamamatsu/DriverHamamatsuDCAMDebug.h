#pragma once
// The DCAM wrapper that also sends one trace record per DCAM call (source 8)
// while a capture tool listens; the rows of HamamatsuApi.h give each record.
// Open and Close initialise and uninitialise DCAM-API untraced.
#include "backends/hamamatsu/DriverHamamatsuDCAM.h"
#include "backends/hamamatsu/TraceCallsHamamatsuDCAM.h"
#include "drivers/DriverDebug.h"

namespace zyra {

class DriverHamamatsuDCAMDebug : public DriverDebug<DriverHamamatsuDCAM, kTraceCallsHamamatsuDCAM> {
public:
    using DriverDebug::DriverDebug;
    ~DriverHamamatsuDCAMDebug() override;

    ZYRA_ENTRY_POINTS_TRACED(ZYRA_HAMAMATSU_ENTRY_POINTS)
};

}  // namespace zyra
