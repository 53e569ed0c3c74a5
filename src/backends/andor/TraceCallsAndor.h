#pragma once
// The Andor calls as trace records number them (source 2), from the
// entry-point rows: the tracing wrapper checks its records against this table
// and the capture tool names records by it.
#include "backends/andor/AndorApi.h"
#include "drivers/EntryPoints.h"
#include "drivers/TraceCalls.h"

namespace zyra {

inline constexpr uint32_t kTraceSourceAndor = 2;
inline constexpr TraceCall kTraceCallRowsAndor[] = {ZYRA_ANDOR_ENTRY_POINTS(ZYRA_ENTRY_POINT_TRACE_CALL)};
inline constexpr TraceCallTable kTraceCallsAndor{kTraceSourceAndor, "Andor", kTraceCallRowsAndor};
static_assert(TraceCallsUnique(kTraceCallsAndor), "each Andor entry point and call number once");

}  // namespace zyra
