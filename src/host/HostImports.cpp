// The host functions a Windows module calls, found by name in the program
// that loaded it. Each is looked up once; a host that lacks one gets the
// answer of a failed call (no memory, no handle), never a jump into nothing.
#include <atomic>

#include "host/HostInterface.h"
#include "platform/ProgramExports.h"

namespace {

template <typename Function>
Function Imported(std::atomic<Function>& slot, const char* name) {
    Function function = slot.load(std::memory_order_acquire);
    if (function == nullptr) {
        function = reinterpret_cast<Function>(zyra::platform::ProgramExportFind(name));
        slot.store(function, std::memory_order_release);
    }
    return function;
}

constexpr int32_t kNoMemory = 1;

}  // namespace

// Result, name, parameter list, argument list, answer when the host lacks it.
#define ZYRA_HOST_IMPORTS(X)                                                                                   \
    X(xop::HandleState, HGetState, (xop::Handle handle), (handle), 0)                                          \
    X(void, MoveHHi, (xop::Handle handle), (handle), )                                                         \
    X(void, HLock, (xop::Handle handle), (handle), )                                                           \
    X(void, HSetState, (xop::Handle handle, xop::HandleState state), (handle, state), )                        \
    X(xop::HostCount, GetHandleSize, (xop::Handle handle), (handle), 0)                                        \
    X(void, SetHandleSize, (xop::Handle handle, xop::HostCount size), (handle, size), )                        \
    X(int32_t, MemError, (void), (), kNoMemory)                                                                \
    X(xop::Ptr, NewPtr, (xop::HostCount size), (size), nullptr)                                                \
    X(void, DisposePtr, (void* pointer), (pointer), )                                                          \
    X(xop::ModuleHandle, GetXOPModule, (void), (), nullptr)                                                    \
    X(xop::ModuleHandle, GetIgorModule, (void), (), nullptr)                                                   \
    X(xop::WindowHandle, GetIgorClientHWND, (void), (), nullptr)

namespace zyra::xop {
extern "C" {

#define ZYRA_HOST_IMPORT(result, name, parameters, arguments, missing)          \
    result name parameters {                                                     \
        static std::atomic<result(*) parameters> slot{nullptr};                  \
        if (auto function = Imported(slot, #name)) return function arguments;    \
        return missing;                                                          \
    }
ZYRA_HOST_IMPORTS(ZYRA_HOST_IMPORT)
#undef ZYRA_HOST_IMPORT

}  // extern "C"
}  // namespace zyra::xop
