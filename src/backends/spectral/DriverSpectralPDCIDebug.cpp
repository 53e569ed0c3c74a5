/*
 * Turns the three notes into trace records: each passes Traced a callable that does nothing and
 * returns 0, where a library call would otherwise stand.
 */
#include "backends/spectral/DriverSpectralPDCIDebug.h"

namespace zyra {

// Closes while this class's overrides still apply; from the base destructor, virtual calls no
// longer reach them.
DriverSpectralPDCIDebug::~DriverSpectralPDCIDebug() { Close(); }

void DriverSpectralPDCIDebug::ConfigurationNote(const uint32_t (&block)[kBlockWords]) {
    Traced<CallNumber("ConfigurationNote")>([] { return 0; }, TraceWords<kBlockWords>(block));
}

void DriverSpectralPDCIDebug::FormatNote(const uint32_t (&block)[kBlockWords]) {
    Traced<CallNumber("FormatNote")>([] { return 0; }, TraceWords<kBlockWords>(block));
}

void DriverSpectralPDCIDebug::ReadoutNote(int32_t status, const Camera* camera, int32_t bytes) {
    Traced<CallNumber("ReadoutNote")>([] { return 0; }, status, TraceAddress(camera), bytes);
}

}  // namespace zyra
