#include "backends/scimeasure/DriverEDTPCIDVDebug.h"

namespace zyra {

// The traced operations are made here, with the class's virtual table.
DriverEDTPCIDVDebug::~DriverEDTPCIDVDebug() { Close(); }

void DriverEDTPCIDVDebug::TraceConfiguration(const EdtConfiguration* configuration) {
    Traced<kTraceCallEDTConfiguration>([] { return 0; },
                                       TraceWords<kTraceConfigurationWords>(configuration != nullptr
                                                                                ? configuration->bytes
                                                                                : nullptr));
}

}  // namespace zyra
