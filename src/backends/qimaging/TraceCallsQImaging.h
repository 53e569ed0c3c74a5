#pragma once
// The QImaging calls as trace records number them (source 11), from the
// entry-point rows, and the record fields the family's records have beyond
// the framework's: handles and pointers 64 bits wide, the settings block and
// the frame record as their words, two 16-bit values in one word.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "backends/qimaging/QCamApi.h"
#include "drivers/EntryPoints.h"
#include "drivers/TraceCalls.h"
#include "drivers/TraceRecord.h"

namespace zyra {

// A handle, a pointer or a 64-bit value, in 8 bytes on a 4-byte boundary.
struct QCamTraceWideValue {
    uint64_t value;
};
template <class T>
QCamTraceWideValue QCamTraceWide(T value) {
    if constexpr (std::is_pointer_v<T>) {
        return {static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value))};
    } else {
        return {static_cast<uint64_t>(value)};
    }
}
// An output of that kind, read after the call.
template <class T>
struct QCamTraceWideOutValue {
    const T* value;
};
template <class T>
QCamTraceWideOutValue<T> QCamTraceWideOut(const T* value) {
    return {value};
}

template <>
struct TraceField<QCamTraceWideValue> {
    static constexpr size_t kSize = 8, kAlign = 4;
    static void Write(unsigned char* at, QCamTraceWideValue wide) { std::memcpy(at, &wide.value, 8); }
};
template <class T>
struct TraceField<QCamTraceWideOutValue<T>> {
    static constexpr size_t kSize = 8, kAlign = 4;
    static void Write(unsigned char* at, QCamTraceWideOutValue<T> out) {
        if (out.value != nullptr) TraceField<QCamTraceWideValue>::Write(at, QCamTraceWide(*out.value));
    }
};

// The settings block: its size field and its 256 bytes.
inline TraceWordsValue<65> QCamTraceSettings(const QCamSettings* settings) { return TraceWords<65>(settings); }
// The frame record's 18 words.
inline TraceWordsValue<18> QCamTraceFrame(const QCamFrame* frame) { return TraceWords<18>(frame); }
// A text buffer filled by the call, as a text field.
inline const char* QCamTraceText(const char* text) { return text; }
// Two 16-bit values as one word, the first in the low half.
inline uint32_t QCamTracePair(uint16_t low, uint16_t high) { return low | (static_cast<uint32_t>(high) << 16); }

// Call 49 is no entry point: the wrapper's report of a frame callback.
inline constexpr uint32_t kTraceCallQImagingCallback = 49;
inline constexpr uint32_t kTraceSizeQImagingCallback = 56;

inline constexpr uint32_t kTraceSourceQImaging = 11;
inline constexpr TraceCall kTraceCallRowsQImaging[] = {
    ZYRA_QCAM_ENTRY_POINTS(ZYRA_ENTRY_POINT_TRACE_CALL){kTraceCallQImagingCallback, "FrameCallbackReport",
                                                        kTraceSizeQImagingCallback},
};
inline constexpr TraceCallTable kTraceCallsQImaging{kTraceSourceQImaging, "QImaging", kTraceCallRowsQImaging};
static_assert(TraceCallsUnique(kTraceCallsQImaging), "each QImaging entry point and call number once");

}  // namespace zyra
