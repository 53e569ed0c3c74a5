#pragma once
// The calls a traced source numbers in its records, with their record sizes.
// Each traced family keeps its own table beside its entry points; the tracing
// wrappers take their call numbers from it and have their record layouts
// checked against it while compiling, and the capture tool names what it
// prints by it. Here: the generic types, the library record's table and the
// driver tests' vendor.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "drivers/TraceRecord.h"

namespace zyra {

// Record sizes that are not one fixed number.
inline constexpr uint32_t kTraceSizeAny = 0;  // any size that holds the payload
inline constexpr uint32_t kTraceNotTraced = 0xFFFFFFFF;
// Marks the size of a record that ends in a block of the call's own length:
// TraceSizeGrowing(fixed) is at least fixed bytes, the block after them.
inline constexpr uint32_t kTraceSizeGrows = 0x80000000;
constexpr uint32_t TraceSizeGrowing(uint32_t fixed) { return fixed | kTraceSizeGrows; }

struct TraceCall {
    uint32_t call;
    const char* name;  // the entry point
    uint32_t size;     // of the record, header and reserved tail included
};

// One source's calls, in any order, with the name the capture tool shows
// for the source. A family not yet built has its source and no calls.
struct TraceCallTable {
    uint32_t source;
    const char* name;
    std::span<const TraceCall> rows;
};

inline constexpr TraceCall kTraceCallRowsLibrary[] = {{1, "Library", sizeof(TraceLibraryRecord)}};
inline constexpr TraceCallTable kTraceCallsLibrary{kTraceSourceLibrary, "Library", kTraceCallRowsLibrary};

inline constexpr TraceCall kTraceCallRowsTest[] = {
    {1, "TestVendorInitialize", 32},
    {2, "TestVendorCameraCount", 28},
    {3, "TestVendorVersion", 28},
    {4, "TestVendorShutdown", 28},
};
inline constexpr TraceCallTable kTraceCallsTest{kTraceSourceTest, "Test", kTraceCallRowsTest};

// The table's index of a call; the table's length when it has none. Constant
// checks go by index: under the undefined-behaviour sanitizer GCC cannot
// compare a table's address with none while compiling.
constexpr size_t TraceCallIndex(const TraceCallTable& table, uint32_t call) {
    size_t index = 0;
    while (index < table.rows.size() && table.rows[index].call != call) ++index;
    return index;
}

constexpr bool TraceCallKnown(const TraceCallTable& table, uint32_t call) {
    return TraceCallIndex(table, call) < table.rows.size();
}

// None for a call the table lacks.
constexpr const TraceCall* TraceCallFind(const TraceCallTable& table, uint32_t call) {
    return TraceCallKnown(table, call) ? &table.rows[TraceCallIndex(table, call)] : nullptr;
}

// Whether every call number and every name comes once.
consteval bool TraceCallsUnique(const TraceCallTable& table) {
    for (size_t i = 0; i < table.rows.size(); ++i) {
        for (size_t j = i + 1; j < table.rows.size(); ++j) {
            if (table.rows[i].call == table.rows[j].call) return false;
            if (std::string_view(table.rows[i].name) == table.rows[j].name) return false;
        }
    }
    return true;
}
static_assert(TraceCallsUnique(kTraceCallsLibrary) && TraceCallsUnique(kTraceCallsTest));

// The call number of an entry point; a name the table lacks does not compile.
consteval uint32_t TraceCallNumber(const TraceCallTable& table, std::string_view name) {
    for (const TraceCall& entry : table.rows) {
        if (name == entry.name) return entry.call;
    }
    throw "the family's call table has no such entry point";
}

// constexpr, not consteval: clang 14 refuses the call in an if constexpr of a template.
constexpr bool TraceCallTraced(const TraceCallTable& table, uint32_t call) {
    return TraceCallKnown(table, call) && table.rows[TraceCallIndex(table, call)].size != kTraceNotTraced;
}

// Whether a record of size bytes (the fixed part of a growing record) is
// what the table gives for the call.
consteval bool TraceCallSizeMatches(const TraceCallTable& table, uint32_t call, uint32_t size) {
    if (!TraceCallKnown(table, call)) return false;
    const uint32_t expected = table.rows[TraceCallIndex(table, call)].size;
    return expected == kTraceSizeAny || expected == size ||
           (expected != kTraceNotTraced && (expected & kTraceSizeGrows) != 0 && (expected & ~kTraceSizeGrows) == size);
}

// Whether a record of size bytes as sent fits the row's size.
constexpr bool TraceCallSizeFits(const TraceCall& row, size_t size) {
    if (row.size == kTraceSizeAny || row.size == kTraceNotTraced) return true;
    if ((row.size & kTraceSizeGrows) != 0) return size >= (row.size & ~kTraceSizeGrows);
    return size == row.size;
}

}  // namespace zyra
