#pragma once
// The SC2 wrapper that also sends one trace record per library call (source
// 9) while a capture tool listens, from both the host and the polling thread.
#include "backends/pcocamera/DriverCookePCOCamera.h"
#include "backends/pcocamera/TraceCallsCookePCOCamera.h"
#include "drivers/DriverDebug.h"

namespace zyra {

class DriverCookePCOCameraDebug : public DriverDebug<DriverCookePCOCamera, kTraceCallsCookePCOCamera> {
public:
    using DriverDebug::DriverDebug;
    ~DriverCookePCOCameraDebug() override;

    ZYRA_ENTRY_POINTS_TRACED(ZYRA_SC2_ENTRY_POINTS)
};

}  // namespace zyra
