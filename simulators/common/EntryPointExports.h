#pragma once
// The exports of a family's plain entry points, generated from its rows
// X(name, call, size, policy, (parameters), (arguments), (fields)) as its API
// header lists them. A plain row's export has the row's name and prototype
// and hands its arguments to Simulator::Plain, which shows each by its type.
// A row with a rule of its own is flagged before the rows are expanded and
// written by hand, under the same name and prototype:
//
//   #define ZYRA_SIM_<F>_NOT_GENERATED_GetImages
//
//   #define ZYRA_SIM_<F>_EXPORT(name, call, size, policy, parameters, arguments, fields)
//       ZYRA_SIM_EXPORT(ZYRA_SIM_<F>_NOT_GENERATED_##name, ZYRA_<F>_CALL, Sim(), Device, name,
//                       parameters, arguments)
//   ZYRA_<F>_ENTRY_POINTS(ZYRA_SIM_<F>_EXPORT)
//
// `Device` has one member per entry point, of the entry point's name. A row
// that is neither plain nor flagged fails to compile at its export
// (CallText::Argument); one flagged in error is defined twice, generated and
// by hand; one flagged and written nowhere is missing from the library.

// `flag` expands to nothing for a flagged row and stays a name otherwise.
#define ZYRA_SIM_EXPORT(flag, ...) ZYRA_SIM_EXPORT_CHOOSE(flag)(__VA_ARGS__)
#define ZYRA_SIM_EXPORT_CHOOSE(...) \
    ZYRA_SIM_EXPORT_SECOND(__VA_OPT__(, ) ZYRA_SIM_EXPORT_PLAIN, ZYRA_SIM_EXPORT_NONE, ~)
#define ZYRA_SIM_EXPORT_SECOND(first, second, ...) second
#define ZYRA_SIM_EXPORT_NONE(...)

// clang-format off
#define ZYRA_SIM_EXPORT_PLAIN(convention, simulator, Device, name, parameters, arguments)   \
    auto convention name parameters -> decltype(::name arguments) {                         \
        return (simulator).Plain(#name, &Device::name ZYRA_SIM_EXPORT_ARGUMENTS arguments); \
    }
// clang-format on
// A comma before the arguments when there are any.
#define ZYRA_SIM_EXPORT_ARGUMENTS(...) __VA_OPT__(, ) __VA_ARGS__
