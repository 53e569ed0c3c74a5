#pragma once
// The DCAM calls as trace records number them (source 8), from the
// entry-point rows: the tracing wrapper checks its records against this table
// and the capture tool names records by it.
#include "backends/hamamatsu/HamamatsuApi.h"
#include "drivers/EntryPoints.h"
#include "drivers/TraceCalls.h"

namespace zyra {

inline constexpr uint32_t kTraceSourceHamamatsuDCAM = 8;
inline constexpr TraceCall kTraceCallRowsHamamatsuDCAM[] = {
    ZYRA_HAMAMATSU_ENTRY_POINTS(ZYRA_ENTRY_POINT_TRACE_CALL)};
inline constexpr TraceCallTable kTraceCallsHamamatsuDCAM{kTraceSourceHamamatsuDCAM, "HamamatsuDCAM",
                                                         kTraceCallRowsHamamatsuDCAM};
static_assert(TraceCallsUnique(kTraceCallsHamamatsuDCAM), "each DCAM entry point and call number once");

}  // namespace zyra
