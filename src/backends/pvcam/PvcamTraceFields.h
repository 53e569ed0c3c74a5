#pragma once
// The PVCAM parameters a trace record shows in forms of their own: the first
// region's six fields widened, the first word of a parameter value, and a
// camera name in PVCAM's 32 bytes.
#include <cstring>

#include "backends/pvcam/PvcamApi.h"
#include "drivers/TraceRecord.h"

namespace zyra {

struct TraceRegionValue {
    const PvcamRegion* region;
};
inline TraceRegionValue TraceRegion(const PvcamRegion* region) { return {region}; }

struct TraceValueWord {
    const void* value;
};
inline TraceValueWord TraceValue(const void* value) { return {value}; }

struct TraceNameValue {
    const char* name;
};
inline TraceNameValue TraceName(const char* name) { return {name}; }

// A text output: the framework's text field, read after the call.
inline const char* TraceText(const char* text) { return text; }

template <>
struct TraceField<TraceRegionValue> {
    static constexpr size_t kSize = 24, kAlign = 4;
    static void Write(unsigned char* at, TraceRegionValue value) {
        if (value.region == nullptr) return;
        const PvcamRegion& r = *value.region;
        const uint32_t words[6] = {r.s1, r.s2, r.sbin, r.p1, r.p2, r.pbin};
        std::memcpy(at, words, sizeof words);
    }
};

template <>
struct TraceField<TraceValueWord> {
    static constexpr size_t kSize = 4, kAlign = 4;
    static void Write(unsigned char* at, TraceValueWord value) {
        if (value.value != nullptr) std::memcpy(at, value.value, 4);
    }
};

template <>
struct TraceField<TraceNameValue> {
    static constexpr size_t kSize = PVC_CAMERA_NAME_LENGTH, kAlign = 1;
    static void Write(unsigned char* at, TraceNameValue value) {
        if (value.name == nullptr) return;
        std::memcpy(at, value.name, strnlen(value.name, kSize - 1));
    }
};

}  // namespace zyra
