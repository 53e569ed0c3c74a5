#pragma once
// The SC2 library's calls as trace records number them (source 9), from the
// entry-point rows.
#include "backends/pcocamera/PcoCameraApi.h"
#include "drivers/EntryPoints.h"
#include "drivers/TraceCalls.h"
#include "drivers/TraceRecord.h"

namespace zyra {

inline constexpr uint32_t kTraceSourceCookePCOCamera = 9;
inline constexpr TraceCall kTraceCallRowsCookePCOCamera[] = {ZYRA_SC2_ENTRY_POINTS(ZYRA_ENTRY_POINT_TRACE_CALL)};
inline constexpr TraceCallTable kTraceCallsCookePCOCamera{kTraceSourceCookePCOCamera, "CookePCOCamera",
                                                          kTraceCallRowsCookePCOCamera};
static_assert(TraceCallsUnique(kTraceCallsCookePCOCamera), "each SC2 entry point and call number once");

}  // namespace zyra
