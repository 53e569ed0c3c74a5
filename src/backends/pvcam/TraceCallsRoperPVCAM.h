#pragma once
// The PVCAM calls as trace records number them (source 5), from the
// entry-point rows of both libraries.
#include "backends/pvcam/PvcamApi.h"
#include "drivers/EntryPoints.h"
#include "drivers/TraceCalls.h"

namespace zyra {

inline constexpr uint32_t kTraceSourceRoperPVCAM = 5;
inline constexpr TraceCall kTraceCallRowsRoperPVCAM[] = {
    ZYRA_PVCAM_ENTRY_POINTS(ZYRA_ENTRY_POINT_TRACE_CALL) ZYRA_PVCAM_SCRIPT_ENTRY_POINTS(ZYRA_ENTRY_POINT_TRACE_CALL)};
inline constexpr TraceCallTable kTraceCallsRoperPVCAM{kTraceSourceRoperPVCAM, "RoperPVCAM", kTraceCallRowsRoperPVCAM};
static_assert(TraceCallsUnique(kTraceCallsRoperPVCAM), "each PVCAM entry point and call number once");
static_assert(std::size(kTraceCallRowsRoperPVCAM) == 34, "the 34 PVCAM calls");

}  // namespace zyra
