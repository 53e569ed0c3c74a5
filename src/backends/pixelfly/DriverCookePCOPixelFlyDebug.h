#pragma once
// The PixelFly wrapper that also sends one trace record per library call
// (source 12) while a capture tool listens; the rows of PixelFlyApi.h give
// each record, GETBOARDPAR's with the parameter block after its 40 bytes.
#include "backends/pixelfly/DriverCookePCOPixelFly.h"
#include "backends/pixelfly/TraceCallsPixelFly.h"
#include "drivers/DriverDebug.h"

namespace zyra {

class DriverCookePCOPixelFlyDebug : public DriverDebug<DriverCookePCOPixelFly, kTraceCallsPixelFly> {
public:
    using DriverDebug::DriverDebug;
    ~DriverCookePCOPixelFlyDebug() override;

    ZYRA_ENTRY_POINTS_TRACED(ZYRA_PIXELFLY_ENTRY_POINTS)
};

}  // namespace zyra
