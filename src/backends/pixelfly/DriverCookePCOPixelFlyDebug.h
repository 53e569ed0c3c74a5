#pragma once
// The PixelFly wrapper that also sends one trace record per library call
// (source 12) while a capture tool listens. GETBOARDPAR's record is its own:
// the 40-byte part, then the parameter block as the call left it.
#include "backends/pixelfly/DriverCookePCOPixelFly.h"
#include "backends/pixelfly/TraceCallsPixelFly.h"
#include "drivers/DriverDebug.h"

#define ZYRA_PIXELFLY_TRACED(name, call, size, policy, parameters, arguments, fields) \
    ZYRA_PIXELFLY_TRACED_##policy(name, call, size, policy, parameters, arguments, fields)
#define ZYRA_PIXELFLY_TRACED_CHECKED(...) ZYRA_ENTRY_POINT_TRACED(__VA_ARGS__)
#define ZYRA_PIXELFLY_TRACED_RAW(...) ZYRA_ENTRY_POINT_TRACED(__VA_ARGS__)
#define ZYRA_PIXELFLY_TRACED_BLOCK(...)

namespace zyra {

class DriverCookePCOPixelFlyDebug : public DriverDebug<DriverCookePCOPixelFly, kTraceCallsPixelFly> {
public:
    using DriverDebug::DriverDebug;
    ~DriverCookePCOPixelFlyDebug() override;

    ZYRA_PIXELFLY_ENTRY_POINTS(ZYRA_PIXELFLY_TRACED)

    pixelfly_i32 GETBOARDPAR(pixelfly_handle handle, unsigned char* block, pixelfly_i32 length) override;
};

}  // namespace zyra
