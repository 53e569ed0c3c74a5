/*
 * Measures the table text once and wraps the base class call in the tracing template, so a refused
 * table leaves a record too.
 */
#include "backends/sensicam/DriverCookePCOSensicamDebug.h"

#include <cstring>

#include "drivers/TraceRecord.h"

namespace zyra {

// Virtual calls made by Close from here still reach this class's overrides.
DriverCookePCOSensicamDebug::~DriverCookePCOSensicamDebug() { Close(); }

sensicam_i32 DriverCookePCOSensicamDebug::SET_COC(sensicam_i32 mode, sensicam_i32 trigger, sensicam_i32 x1,
                                                  sensicam_i32 x2, sensicam_i32 y1, sensicam_i32 y2, sensicam_i32 binX,
                                                  sensicam_i32 binY, const char* table) {
    // A null table counts as length 0, so it passes the limit check.
    const size_t length = table != nullptr ? std::strlen(table) : 0;
    // A refused table's record carries no text: it does not fit the block.
    return Traced<CallNumber("SET_COC")>(
        [&] {
            // The limit itself passes: 520 characters go on, 521 do not.
            return length > SENSICAM_TABLE_LIMIT
                       ? sensicam_i32{SENSICAM_BUFFER_ERROR}
                       : DriverCookePCOSensicam::SET_COC(mode, trigger, x1, x2, y1, y2, binX, binY, table);
        },
        mode, trigger, x1, x2, y1, y2, binX, binY, TraceReserved<SENSICAM_TABLE_LIMIT>,
        TraceBlock<SENSICAM_TABLE_LIMIT>(table, static_cast<long long>(length)));
}

}  // namespace zyra
