/*
 * Carries one operation call from its parameter block to its ending. Handlers read arguments
 * through it and close with Fail, Succeed or Finish, which write the status variable last. What
 * these return is the host's answer to the storing, so a failed operation whose status was stored
 * still returns 0.
 */
#include "host/OperationCall.h"

#include "core/Assert.h"
#include "core/HandleRegistry.h"
#include "host/HostLink.h"

namespace zyra {

// Keeps a reference to the row, which must outlive the call.
OperationCall::OperationCall(const Operation& operation, int number, const void* block)
    : operation_(operation), number_(number), parameters_(block, operation.map) {
    const std::string_view name = operation.map.name;
    // copy adds no terminator; the zeros name_ starts with provide it.
    name.copy(name_, xop::kMaxNameLength);
}

int32_t OperationCall::Fail(Status status, Step step) {
    HandleRegistry::Instance().TraceExitError("SetStatus", status, number_ * 10 + step);
    return StoreStatus(status);
}

int32_t OperationCall::Succeed() {
    const char* name = operation_.traceName != nullptr ? operation_.traceName : name_;
    if (*name != 0) Trace(name);
    return StoreStatus(STATUS_NO_ERROR);
}

// Pairs the n-th result with the n-th varName parameter. With a handle, two varNames and a status,
// parameters 1 and 2 take results 0 and 1.
int32_t OperationCall::Finish(const OperationResults& results) {
    const BlockMap& map = operation_.map;
    size_t stored = 0;
    // The last parameter is the status.
    for (size_t i = 0; i + 1 < map.count; ++i) {
        if (map.kinds[i] != xop::ParameterKind::VarName) continue;
        ZYRA_ASSERT(stored < results.Count(), "host/OperationCall");
        const int32_t error = results.IsText(stored) ? StoreText(i, results.TextValue())
                                                     : StoreNumber(i, results.NumberAt(stored));
        // Earlier results stay stored, while the status and the exit trace are skipped.
        if (error != xop::kErrorNone) return error;
        ++stored;
    }
    ZYRA_ASSERT(stored == results.Count(), "host/OperationCall");
    return Succeed();
}

int32_t OperationCall::StoreNumber(size_t parameter, double value) {
    return HostLink::StoreNumber(parameters_.Name(parameter), value);
}

int32_t OperationCall::StoreText(size_t parameter, const wchar_t* text) {
    return HostLink::StoreText(parameters_.Name(parameter), text);
}

int32_t OperationCall::TextArgument(size_t parameter, wchar_t* wide) {
    return HostLink::StringToWide(parameters_.String(parameter), kTextArgumentBytes, wide);
}

void OperationCall::Trace(const char* name) const { HandleRegistry::Instance().TraceExit(name); }

int32_t OperationCall::StoreStatus(Status status) {
    return StoreNumber(operation_.map.count - 1, static_cast<double>(status));
}

}  // namespace zyra
