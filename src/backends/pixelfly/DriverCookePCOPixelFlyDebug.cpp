#include "backends/pixelfly/DriverCookePCOPixelFlyDebug.h"

#include <algorithm>
#include <cstring>

#include "drivers/TraceRecord.h"

namespace zyra {

DriverCookePCOPixelFlyDebug::~DriverCookePCOPixelFlyDebug() { Close(); }

pixelfly_i32 DriverCookePCOPixelFlyDebug::GETBOARDPAR(pixelfly_handle handle, unsigned char* block,
                                                     pixelfly_i32 length) {
    constexpr uint32_t kCall = CallNumber("GETBOARDPAR");
    // The block's bytes that fit one record after the fixed part.
    constexpr size_t kBlockMaximum = 1024;
    TraceWait();
    const uint64_t time = TraceTimeNow();
    const pixelfly_i32 result = DriverCookePCOPixelFly::GETBOARDPAR(handle, block, length);
    using Fixed = TraceRecord<pixelfly_handle, pixelfly_i32, TraceReservedBytes<4>>;
    static_assert(TraceCallSizeMatches(kTraceCallsPixelFly, kCall, Fixed::kSize), "the fixed part as the table says");
    const Fixed fixed(kTraceCallsPixelFly.source, kCall, time, result, handle, length, TraceReservedBytes<4>{});
    const size_t carried = block != nullptr && length > 0 ? std::min<size_t>(static_cast<size_t>(length), kBlockMaximum) : 0;
    unsigned char record[Fixed::kSize + kBlockMaximum];
    std::memcpy(record, fixed.Data(), Fixed::kSize);
    if (carried > 0) std::memcpy(record + Fixed::kSize, block, carried);
    const uint32_t size = static_cast<uint32_t>(Fixed::kSize + carried);
    std::memcpy(record, &size, sizeof size);
    TraceSend(record, size);
    return result;
}

}  // namespace zyra
