#pragma once
// The EDT grabber calls as trace records number them (source 7), from the
// entry-point rows, and the camera configuration record the SciMeasure
// camera fills before each pdv_initcam (call 50).
#include "backends/scimeasure/EdtApi.h"
#include "drivers/EntryPoints.h"
#include "drivers/TraceCalls.h"

namespace zyra {

inline constexpr uint32_t kTraceSourceEDTPCIDV = 7;
inline constexpr uint32_t kTraceCallEDTConfiguration = 50;
// The configuration record's first words, as many as a record of 404 bytes holds.
inline constexpr size_t kTraceConfigurationWords = (404 - sizeof(TraceHeader)) / 4;
inline constexpr TraceCall kTraceCallRowsEDTPCIDV[] = {
    ZYRA_EDT_ENTRY_POINTS(ZYRA_ENTRY_POINT_TRACE_CALL){kTraceCallEDTConfiguration, "CameraConfiguration", 404}};
inline constexpr TraceCallTable kTraceCallsEDTPCIDV{kTraceSourceEDTPCIDV, "EDTPCIDV", kTraceCallRowsEDTPCIDV};
static_assert(TraceCallsUnique(kTraceCallsEDTPCIDV), "each EDT entry point and call number once");

}  // namespace zyra
