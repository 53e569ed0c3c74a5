#pragma once
// The DVC calls as trace records number them (source 6), from the
// entry-point rows plus FrameNote, the readouts' note of each delivered
// frame; and the record fields the DVC records have beside the common
// ones: the camera handle and addresses as 64-bit values, the camera list,
// the first ROI rectangle, a 64-bit stamp and the first bytes of a frame.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "backends/dvc/DVCApi.h"
#include "drivers/EntryPoints.h"
#include "drivers/TraceCalls.h"
#include "drivers/TraceRecord.h"

namespace zyra {

inline constexpr uint32_t kTraceSourceDVC = 6;
inline constexpr uint32_t kTraceCallFrameNote = 56;
// Frame bytes a FrameNote record carries at most.
inline constexpr size_t kTraceFrameNoteData = 512;

inline constexpr TraceCall kTraceCallRowsDVC[] = {
    ZYRA_DVC_ENTRY_POINTS(ZYRA_ENTRY_POINT_TRACE_CALL){kTraceCallFrameNote, "FrameNote", 568}};
inline constexpr TraceCallTable kTraceCallsDVC{kTraceSourceDVC, "DVC", kTraceCallRowsDVC};
static_assert(TraceCallsUnique(kTraceCallsDVC), "each DVC entry point and call number once");

// The handle, sign-extended to 64 bits.
struct DvcTraceHandle {
    int32_t handle;
};
// An address as 64 bits.
struct DvcTraceAddress {
    const void* address;
};
// The high word of a handle answered, sign-extended: the record's 64-bit
// handle starts in the result word.
struct DvcTraceHigh {
    const int32_t* value;
};
struct DvcTraceCameraList {
    const DvcCameraList* list;
};
// The first rectangle as left, right, top, bottom.
struct DvcTraceRect {
    const DvcRect* rectangles;
};
struct DvcTraceStamp {
    uint64_t stamp;
};
// The first bytes of a frame, at most kTraceFrameNoteData.
struct DvcTraceData {
    const void* data;
    int32_t length;
};

template <>
struct TraceField<DvcTraceHandle> {
    static constexpr size_t kSize = 8, kAlign = 8;
    static void Write(unsigned char* at, DvcTraceHandle value) {
        const int64_t wide = value.handle;
        std::memcpy(at, &wide, 8);
    }
};
template <>
struct TraceField<DvcTraceAddress> {
    static constexpr size_t kSize = 8, kAlign = 8;
    static void Write(unsigned char* at, DvcTraceAddress value) {
        const uint64_t wide = reinterpret_cast<uintptr_t>(value.address);
        std::memcpy(at, &wide, 8);
    }
};
template <>
struct TraceField<DvcTraceHigh> {
    static constexpr size_t kSize = 4, kAlign = 4;
    static void Write(unsigned char* at, DvcTraceHigh value) {
        const int32_t high = value.value != nullptr && *value.value < 0 ? -1 : 0;
        std::memcpy(at, &high, 4);
    }
};
template <>
struct TraceField<DvcTraceCameraList> {
    static constexpr size_t kSize = sizeof(DvcCameraList), kAlign = 4;
    static void Write(unsigned char* at, DvcTraceCameraList value) {
        if (value.list == nullptr) return;
        std::memcpy(at, &value.list->count, 4);
        const int32_t records = std::clamp<int32_t>(value.list->count, 0, DVC_CAMERA_MAXIMUM);
        std::memcpy(at + 4, value.list->cameras, static_cast<size_t>(records) * sizeof(DvcCameraRecord));
    }
};
template <>
struct TraceField<DvcTraceRect> {
    static constexpr size_t kSize = 16, kAlign = 4;
    static void Write(unsigned char* at, DvcTraceRect value) {
        if (value.rectangles == nullptr) return;
        const DvcRect& r = value.rectangles[0];
        const int32_t words[4] = {r.left, r.right, r.top, r.bottom};
        std::memcpy(at, words, sizeof words);
    }
};
template <>
struct TraceField<DvcTraceStamp> {
    static constexpr size_t kSize = 8, kAlign = 8;
    static void Write(unsigned char* at, DvcTraceStamp value) { std::memcpy(at, &value.stamp, 8); }
};
template <>
struct TraceField<DvcTraceData> {
    static constexpr size_t kSize = kTraceFrameNoteData, kAlign = 4;
    static void Write(unsigned char* at, DvcTraceData value) {
        if (value.data == nullptr || value.length <= 0) return;
        std::memcpy(at, value.data, std::min<size_t>(static_cast<size_t>(value.length), kSize));
    }
};

}  // namespace zyra
