#include "backends/sensicam/DriverCookePCOSensicamDebug.h"

#include <algorithm>
#include <cstring>

#include "drivers/TraceRecord.h"

namespace zyra {

DriverCookePCOSensicamDebug::~DriverCookePCOSensicamDebug() { Close(); }

sensicam_i32 DriverCookePCOSensicamDebug::SET_COC(sensicam_i32 mode, sensicam_i32 trigger, sensicam_i32 x1,
                                                  sensicam_i32 x2, sensicam_i32 y1, sensicam_i32 y2, sensicam_i32 binX,
                                                  sensicam_i32 binY, const char* table) {
    constexpr uint32_t kCall = CallNumber("SET_COC");
    const size_t length = table != nullptr ? std::strlen(table) : 0;
    TraceWait();
    const uint64_t time = TraceTimeNow();
    const sensicam_i32 result = length > SENSICAM_TABLE_LIMIT
                                    ? sensicam_i32{SENSICAM_BUFFER_ERROR}
                                    : DriverCookePCOSensicam::SET_COC(mode, trigger, x1, x2, y1, y2, binX, binY, table);
    using Fixed = TraceRecord<sensicam_i32, sensicam_i32, sensicam_i32, sensicam_i32, sensicam_i32, sensicam_i32,
                              sensicam_i32, sensicam_i32, uint32_t, TraceReservedBytes<SENSICAM_TABLE_LIMIT>>;
    static_assert(TraceCallSizeMatches(kTraceCallsSensicam, kCall, Fixed::kSize), "the fixed part as the table says");
    const Fixed fixed(kTraceCallsSensicam.source, kCall, time, result, mode, trigger, x1, x2, y1, y2, binX, binY,
                      static_cast<uint32_t>(length), TraceReservedBytes<SENSICAM_TABLE_LIMIT>{});
    // The table is at most 520 characters here or the call was refused; a
    // refused table's record keeps only what fits.
    const size_t carried = std::min<size_t>(length, SENSICAM_TABLE_LIMIT);
    unsigned char record[Fixed::kSize + SENSICAM_TABLE_LIMIT];
    std::memcpy(record, fixed.Data(), Fixed::kSize);
    if (carried > 0) std::memcpy(record + Fixed::kSize, table, carried);
    const uint32_t size = static_cast<uint32_t>(Fixed::kSize + carried);
    std::memcpy(record, &size, sizeof size);
    TraceSend(record, size);
    return result;
}

}  // namespace zyra
