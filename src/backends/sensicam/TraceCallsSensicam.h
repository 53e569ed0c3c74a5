#pragma once
// The Sensicam calls as trace records number them (source 3), from the
// entry-point rows.
#include "backends/sensicam/SensicamApi.h"
#include "drivers/EntryPoints.h"
#include "drivers/TraceCalls.h"

namespace zyra {

inline constexpr uint32_t kTraceSourceSensicam = 3;
inline constexpr TraceCall kTraceCallRowsSensicam[] = {ZYRA_SENSICAM_ENTRY_POINTS(ZYRA_ENTRY_POINT_TRACE_CALL)};
inline constexpr TraceCallTable kTraceCallsSensicam{kTraceSourceSensicam, "CookePCOSensicam", kTraceCallRowsSensicam};
static_assert(TraceCallsUnique(kTraceCallsSensicam), "each Sensicam entry point and call number once");

}  // namespace zyra
