#pragma once
// The EDT wrapper that also sends one trace record per grabber call
// (source 7) while a capture tool listens, and the camera configuration
// record the SciMeasure camera fills (call 50).
#include "backends/scimeasure/DriverEDTPCIDV.h"
#include "backends/scimeasure/TraceCallsEDTPCIDV.h"
#include "drivers/DriverDebug.h"

namespace zyra {

class DriverEDTPCIDVDebug : public DriverDebug<DriverEDTPCIDV, kTraceCallsEDTPCIDV> {
public:
    using DriverDebug::DriverDebug;
    ~DriverEDTPCIDVDebug() override;

    void TraceConfiguration(const EdtConfiguration* configuration) override;

    ZYRA_ENTRY_POINTS_TRACED(ZYRA_EDT_ENTRY_POINTS)
};

}  // namespace zyra
