#pragma once
// The test control every simulated vendor library exports beside the vendor's
// entry points, each name under the library's own prefix (ZyraSimAndor_Reset
// and so on). A driver wrapper never resolves these names; a test finds them
// by name in the library it loaded. Every function is safe from any thread;
// one lock guards the device.
//
// Time: the device has its own clock, in microseconds from the library's
// first call or the last reset. It runs in real time until a test takes
// control of it, so a library that nobody drives exposes, reads out, cools
// and times out like the device. The first call of Reset, ClockAdvance,
// ClockRealTime or ClockStepPerCall hands the clock to the test: it stops
// where it stands (Reset: at 0), and from then on it moves only when
// ClockAdvance moves it, by a step per call, with the real clock while
// ClockRealTime has it run, or by the time a blocking vendor call waits, so
// exposures and time-outs play out without a test ever sleeping. The other
// control functions, reading the clock or the call log and arming failures
// among them, leave the clock as it is, so a tool may look on while a user
// works in real time.
//
//   Reset()                 power cycle: the clock at 0 and stopped, no armed
//                           failures, the call log and the device as new
//   FailNext(entryPoint, code, count)
//                           the next `count` calls of the entry point answer
//                           `code` and do nothing else (outputs untouched);
//                           count 0 disarms it. 0, or -1 for an unknown name
//   FailNone()              disarms every name
//   CallCount()             records in the call log: one per entry-point call,
//                           oldest first, the newest 100000 kept. A record's
//                           text is "Name(arguments) = code", with
//                           " (injected)" after an armed failure; inputs as
//                           passed, outputs as "&value" once written ("&?"
//                           otherwise), "null" for a null pointer, data
//                           buffers as "buffer"
//   CallCountNamed(entryPoint)
//                           records of that entry point among those kept
//   CallGet(index, text, capacity, threadId, timeMicroseconds)
//                           record `index`: its text (cut to capacity,
//                           zero-terminated), the calling thread's id (the
//                           platform's thread id) and the device time. The
//                           text's full length, or -1 when there is no such
//                           record. Any output may be null
//   CallLogText(buffer, capacity)
//                           the whole log, one record a line, cut to capacity
//                           and zero-terminated; the length it needs without
//                           the terminator
//   CallLogClear()
//   ClockAdvance(milliseconds)
//   ClockMilliseconds()     the device time
//   ClockRealTime(on)       the clock runs with the system's steady clock, or
//                           stops where it stands
//   ClockStepPerCall(milliseconds)
//                           each entry-point call first moves the clock by
//                           this much (0: off), so a caller that polls sees
//                           time pass without a test driving it
#include <stddef.h>
#include <stdint.h>

// X(with, Prefix, name, result, parameters, arguments), one row a function;
// `with` is handed through to X. Code is the C type of the vendor's codes.
#define ZYRA_SIM_CONTROL_FUNCTIONS(X, with, Prefix, Code)                                          \
    X(with, Prefix, Reset, void, (void), ())                                                       \
    X(with, Prefix, FailNext, int32_t, (const char* entryPoint, Code code, uint32_t count),        \
      (entryPoint, code, count))                                                                   \
    X(with, Prefix, FailNone, void, (void), ())                                                    \
    X(with, Prefix, CallCount, size_t, (void), ())                                                 \
    X(with, Prefix, CallCountNamed, size_t, (const char* entryPoint), (entryPoint))                \
    X(with, Prefix, CallGet, int32_t,                                                              \
      (size_t index, char* text, size_t capacity, uint32_t* threadId, uint64_t* timeMicroseconds), \
      (index, text, capacity, threadId, timeMicroseconds))                                         \
    X(with, Prefix, CallLogText, size_t, (char* buffer, size_t capacity), (buffer, capacity))      \
    X(with, Prefix, CallLogClear, void, (void), ())                                                \
    X(with, Prefix, ClockAdvance, void, (uint32_t milliseconds), (milliseconds))                   \
    X(with, Prefix, ClockMilliseconds, uint64_t, (void), ())                                       \
    X(with, Prefix, ClockRealTime, void, (int32_t on), (on))                                       \
    X(with, Prefix, ClockStepPerCall, void, (uint32_t milliseconds), (milliseconds))

// One prototype and one pointer type (<Prefix>_<name>Proc) per function, for
// a family's control header inside its extern "C" block. API marks exports.
#define ZYRA_SIM_CONTROL_DECLARATION(API, Prefix, name, result, parameters, arguments) \
    API result Prefix##_##name parameters;                                             \
    typedef result(*Prefix##_##name##Proc) parameters;
#define ZYRA_SIM_CONTROL_DECLARE(Prefix, API, Code) \
    ZYRA_SIM_CONTROL_FUNCTIONS(ZYRA_SIM_CONTROL_DECLARATION, API, Prefix, Code)

// The definitions, in the family's exports file after its control header:
// each forwards to the member of the same name of `simulator` (Simulator.h).
#define ZYRA_SIM_CONTROL_DEFINITION(simulator, Prefix, name, result, parameters, arguments) \
    result Prefix##_##name parameters {                                                     \
        return (simulator).name arguments;                                                  \
    }
#define ZYRA_SIM_CONTROL_EXPORTS(Prefix, Code, simulator) \
    ZYRA_SIM_CONTROL_FUNCTIONS(ZYRA_SIM_CONTROL_DEFINITION, simulator, Prefix, Code)
