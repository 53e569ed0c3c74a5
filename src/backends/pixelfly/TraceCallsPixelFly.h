#pragma once
// The PixelFly calls as trace records number them (source 12), from the
// entry-point rows.
#include "backends/pixelfly/PixelFlyApi.h"
#include "drivers/EntryPoints.h"
#include "drivers/TraceCalls.h"

namespace zyra {

inline constexpr uint32_t kTraceSourcePixelFly = 12;
inline constexpr TraceCall kTraceCallRowsPixelFly[] = {ZYRA_PIXELFLY_ENTRY_POINTS(ZYRA_ENTRY_POINT_TRACE_CALL)};
inline constexpr TraceCallTable kTraceCallsPixelFly{kTraceSourcePixelFly, "CookePCOPixelFly", kTraceCallRowsPixelFly};
static_assert(TraceCallsUnique(kTraceCallsPixelFly), "each PixelFly entry point and call number once");

}  // namespace zyra
