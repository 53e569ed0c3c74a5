#pragma once
// The Sensicam wrapper that also sends one trace record per library call
// (source 3) while a capture tool listens. SET_COC's record: the eight
// arguments, 520 bytes of room, the table's length and the table text.
#include "backends/sensicam/DriverCookePCOSensicam.h"
#include "backends/sensicam/TraceCallsSensicam.h"
#include "drivers/DriverDebug.h"

// Every row but SET_COC's through the common generator.
#define ZYRA_SENSICAM_TRACED(name, call, size, policy, parameters, arguments, fields) \
    ZYRA_SENSICAM_TRACED_##policy(name, call, size, policy, parameters, arguments, fields)
#define ZYRA_SENSICAM_TRACED_RAW(...) ZYRA_ENTRY_POINT_TRACED(__VA_ARGS__)
#define ZYRA_SENSICAM_TRACED_TABLE(...)

namespace zyra {

class DriverCookePCOSensicamDebug : public DriverDebug<DriverCookePCOSensicam, kTraceCallsSensicam> {
public:
    using DriverDebug::DriverDebug;
    ~DriverCookePCOSensicamDebug() override;

    ZYRA_SENSICAM_ENTRY_POINTS(ZYRA_SENSICAM_TRACED)

    // A table longer than SENSICAM_TABLE_LIMIT is refused with
    // SENSICAM_BUFFER_ERROR before the library sees it.
    sensicam_i32 SET_COC(sensicam_i32 mode, sensicam_i32 trigger, sensicam_i32 x1, sensicam_i32 x2, sensicam_i32 y1,
                         sensicam_i32 y2, sensicam_i32 binX, sensicam_i32 binY, const char* table) override;
};

}  // namespace zyra
