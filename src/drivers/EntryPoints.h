#pragma once
// Vendor entry points as table rows. A family's API header lists each entry
// point once, in the order its wrapper resolves them:
//
//   X(name, call, size, policy, (parameters), (arguments), (fields))
//
//   name        the exported name, which the wrapper's operation takes too
//   call        its number in trace records and its driver-thread command
//   size        of its trace record, header and reserved tail included, or
//               kTraceNotTraced
//   policy      what the plain operation does with the result (below)
//   parameters  the prototype's parameter list; arguments: the same names as
//               a call passes them
//   fields      the trace record's payload as DriverDebug::Traced takes it:
//               inputs as they are, TraceOut(output), TraceAddress(buffer),
//               TraceWide(handle) for 64-bit fields, TraceBlock(block, size)
//               to end the record in a block, ... (drivers/TraceRecord.h)
//
// The API header declares the prototypes itself, with its own calling
// convention and result types. Everything else comes from the rows through
// the macros below; each operation takes its result type from its prototype.
//
//   class DriverFamily : public Driver {        // the plain wrapper
//   public:
//       ZYRA_ENTRY_POINT_OPERATIONS(ZYRA_FAMILY_ENTRY_POINTS)
//   private:
//       ZYRA_ENTRY_POINT_STORAGE(ZYRA_FAMILY_ENTRY_POINTS);
//   };
//   Open:   EntryPointsResolve(library_, missingText, kEntryPointNames, entryPoints_)
//   ...Debug (a DriverDebug):   ZYRA_ENTRY_POINTS_TRACED(ZYRA_FAMILY_ENTRY_POINTS)
//   ...Thread (a DriverThread): ZYRA_ENTRY_POINTS_ON_THREAD(ZYRA_FAMILY_ENTRY_POINTS)
//   trace rows: TraceCall rows[] = {ZYRA_FAMILY_ENTRY_POINTS(ZYRA_ENTRY_POINT_TRACE_CALL)};
//
// A row's policy token picks ZYRA_ENTRY_POINT_OPERATION_<token>:
//   CHECKED  answers Checked(result, L"name"), which the wrapper defines
//   RAW      answers the result unchanged
//   CUSTOM   is only declared: the wrapper defines it by hand
// A family with another rule defines its own ZYRA_ENTRY_POINT_OPERATION_<token>,
// as a rule ZYRA_ENTRY_POINT_OPERATION_WITH applies through a member of its
// wrapper.
#include <algorithm>
#include <cstddef>
#include <span>

#include "drivers/TraceCalls.h"
#include "platform/DynamicLibrary.h"

#define ZYRA_ENTRY_POINT_WIDE(text) L##text

// An operation's declarator: the prototype's parameters and result type.
#define ZYRA_ENTRY_POINT_SIGNATURE(name, parameters, arguments) auto name parameters -> decltype(::name arguments)

// The resolved entry point as its prototype's pointer type; inside a wrapper
// that has ZYRA_ENTRY_POINT_STORAGE.
#define ZYRA_ENTRY_POINT(name) \
    reinterpret_cast<decltype(&::name)>(entryPoints_[static_cast<size_t>(EntryPointIndex::name)])

// ---------------------------------------------------------------- the plain wrapper

#define ZYRA_ENTRY_POINT_OPERATION_WITH(rule, name, parameters, arguments)                \
    virtual ZYRA_ENTRY_POINT_SIGNATURE(name, parameters, arguments) {                     \
        return rule(ZYRA_ENTRY_POINT(name) arguments, ZYRA_ENTRY_POINT_WIDE(#name));       \
    }
#define ZYRA_ENTRY_POINT_OPERATION_CHECKED(name, parameters, arguments) \
    ZYRA_ENTRY_POINT_OPERATION_WITH(Checked, name, parameters, arguments)
#define ZYRA_ENTRY_POINT_OPERATION_RAW(name, parameters, arguments) \
    virtual ZYRA_ENTRY_POINT_SIGNATURE(name, parameters, arguments) { return ZYRA_ENTRY_POINT(name) arguments; }
#define ZYRA_ENTRY_POINT_OPERATION_CUSTOM(name, parameters, arguments) \
    virtual ZYRA_ENTRY_POINT_SIGNATURE(name, parameters, arguments);

#define ZYRA_ENTRY_POINT_OPERATION(name, call, size, policy, parameters, arguments, fields) \
    ZYRA_ENTRY_POINT_OPERATION_##policy(name, parameters, arguments)
// One virtual operation per row, named after its entry point.
#define ZYRA_ENTRY_POINT_OPERATIONS(TABLE) TABLE(ZYRA_ENTRY_POINT_OPERATION)

#define ZYRA_ENTRY_POINT_INDEX(name, ...) name,
#define ZYRA_ENTRY_POINT_NAME(name, ...) #name,
// The entry points as resolved, in row order, with their exported names.
#define ZYRA_ENTRY_POINT_STORAGE(TABLE)                                               \
    enum class EntryPointIndex : size_t { TABLE(ZYRA_ENTRY_POINT_INDEX) Count };      \
    static constexpr const char* kEntryPointNames[] = {TABLE(ZYRA_ENTRY_POINT_NAME)}; \
    ::zyra::platform::EntryPoint entryPoints_[static_cast<size_t>(EntryPointIndex::Count)] = {}

// ---------------------------------------------------------------- the variants

// A comma before the fields when there are any.
#define ZYRA_ENTRY_POINT_FIELDS(...) __VA_OPT__(, ) __VA_ARGS__

// Each row traced under its call number; a row not traced calls through.
#define ZYRA_ENTRY_POINT_TRACED(name, call, size, policy, parameters, arguments, fields)                \
    ZYRA_ENTRY_POINT_SIGNATURE(name, parameters, arguments) override {                                 \
        return Traced<call>([&] { return PlainDriver::name arguments; } ZYRA_ENTRY_POINT_FIELDS fields); \
    }
#define ZYRA_ENTRY_POINTS_TRACED(TABLE) TABLE(ZYRA_ENTRY_POINT_TRACED)

// Each row handed to the driver thread under its call number.
#define ZYRA_ENTRY_POINT_ON_THREAD(name, call, size, policy, parameters, arguments, fields) \
    ZYRA_ENTRY_POINT_SIGNATURE(name, parameters, arguments) override {                     \
        return OnThread(call, [&] { return PlainDriver::name arguments; });                 \
    }
#define ZYRA_ENTRY_POINTS_ON_THREAD(TABLE) TABLE(ZYRA_ENTRY_POINT_ON_THREAD)

// The row as its family's trace table has it.
#define ZYRA_ENTRY_POINT_TRACE_CALL(name, call, size, ...) ::zyra::TraceCall{call, #name, size},

// ---------------------------------------------------------------- return codes
// A family lists its codes as X(NAME, value) rows, in increasing value, and
// makes its enumeration and its names for ErrorMessageSet from them:
//   constexpr CodeName kCodeNames[] = {ZYRA_FAMILY_CODES(ZYRA_CODE_NAME)};

#define ZYRA_CODE_NAME(name, code) ::zyra::CodeName{code, ZYRA_ENTRY_POINT_WIDE(#name)},

namespace zyra {

struct CodeName {
    int code;
    const wchar_t* name;
};

constexpr bool CodeNamesSorted(std::span<const CodeName> names) {
    for (size_t i = 1; i < names.size(); ++i) {
        if (names[i - 1].code >= names[i].code) return false;
    }
    return true;
}

// None for a code the rows lack; the rows are sorted.
constexpr const wchar_t* CodeNameFind(std::span<const CodeName> names, int code) {
    const auto found = std::lower_bound(names.begin(), names.end(), code,
                                        [](const CodeName& entry, int c) { return entry.code < c; });
    return found != names.end() && found->code == code ? found->name : nullptr;
}

}  // namespace zyra
