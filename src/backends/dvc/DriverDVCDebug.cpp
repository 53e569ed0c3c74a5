/*
 * Sends a trace record for a delivered frame, with its size, numbers, stamp and leading pixel
 * bytes.
 */
#include "backends/dvc/DriverDVCDebug.h"

#include <algorithm>

namespace zyra {

DriverDVCDebug::~DriverDVCDebug() { Close(); }

void DriverDVCDebug::FrameNote(uint64_t stamp, int32_t width, int32_t height, int32_t frame, int32_t reserved,
                               const void* data, int32_t length) {
    // A negative length becomes 0, and a longer one is cut to kTraceFrameNoteData.
    const int32_t noted = std::clamp<int32_t>(length, 0, static_cast<int32_t>(kTraceFrameNoteData));
    Traced<kTraceCallFrameNote>([] { return int32_t{1}; }, width, height, noted, frame, reserved,
                                DvcTraceStamp{stamp}, DvcTraceData{data, noted});
}

}  // namespace zyra
