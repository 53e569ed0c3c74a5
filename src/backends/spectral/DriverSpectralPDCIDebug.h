#pragma once
// The Spectral Instruments wrapper that also sends one trace record per
// library call (source 4) while a capture tool listens, and the three notes
// as records of their own. The polled calls run untraced.
#include "backends/spectral/DriverSpectralPDCI.h"
#include "backends/spectral/TraceCallsSpectral.h"
#include "drivers/DriverDebug.h"

namespace zyra {

class DriverSpectralPDCIDebug : public DriverDebug<DriverSpectralPDCI, kTraceCallsSpectralPDCI> {
public:
    using DriverDebug::DriverDebug;
    ~DriverSpectralPDCIDebug() override;

    ZYRA_ENTRY_POINTS_TRACED(ZYRA_SPECINST_ENTRY_POINTS)

    void ConfigurationNote(const uint32_t (&block)[kBlockWords]) override;
    void FormatNote(const uint32_t (&block)[kBlockWords]) override;
    // The camera as the low 32 bits of its address.
    void ReadoutNote(int32_t status, const Camera* camera, int32_t bytes) override;
};

}  // namespace zyra
