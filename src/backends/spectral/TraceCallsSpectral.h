#pragma once
// The Spectral Instruments calls as trace records number them (source 4):
// the entry-point rows and the three notes the cameras send about the blocks
// and the readout, which are no library calls.
#include "backends/spectral/SpecInstApi.h"
#include "drivers/EntryPoints.h"
#include "drivers/TraceCalls.h"

namespace zyra {

inline constexpr uint32_t kTraceSourceSpectralPDCI = 4;
inline constexpr TraceCall kTraceCallRowsSpectralPDCI[] = {
    ZYRA_SPECINST_ENTRY_POINTS(ZYRA_ENTRY_POINT_TRACE_CALL){17, "ConfigurationNote", 156},
    {18, "FormatNote", 156},
    {20, "ReadoutNote", 40},
};
inline constexpr TraceCallTable kTraceCallsSpectralPDCI{kTraceSourceSpectralPDCI, "SpectralPDCI",
                                                        kTraceCallRowsSpectralPDCI};
static_assert(TraceCallsUnique(kTraceCallsSpectralPDCI), "each Spectral Instruments call and number once");

}  // namespace zyra
