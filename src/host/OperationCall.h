#pragma once
// One call of an operation: its block, and the endings every handler shares.
// A failure the user caused ends in the status variable with a "SetStatus"
// trace line; success stores the results, writes the exit trace and then
// status 0. Whatever the host refuses to store is answered to the host.
//
// The location of a "SetStatus" line is the operation's number in the table
// times ten plus the step that failed, so 421 is a handle that did not
// translate in the 42nd operation.
#include <cstddef>
#include <cstdint>

#include "core/Status.h"
#include "core/StatusText.h"
#include "host/Operation.h"
#include "host/OperationResults.h"
#include "host/ParameterBlock.h"
#include "platform/Text.h"

namespace zyra {

class OperationCall {
public:
    enum Step : int {
        kStepTranslate = 1,
        kStepCheck = 2,
        kStepCall = 3,
        kStepArgument = 4,  // the operation's own argument check
        kStepNoCamera = 5,  // an open that ended without a camera
        kStepRegister = 6,  // the handle table refused the new object
        kStepCopy = 7,      // the frames into the wave
    };
    // Room for a text argument, terminator excluded.
    static constexpr size_t kTextArgumentBytes = 260;
    static constexpr size_t kStatusTextCapacity = 520;

    OperationCall(const Operation& operation, int number, const void* block);
    OperationCall(const OperationCall&) = delete;
    OperationCall& operator=(const OperationCall&) = delete;

    const ParameterBlock& Parameters() const { return parameters_; }
    int32_t Integer(size_t parameter) const { return parameters_.Integer(parameter); }

    int32_t Fail(Status status, Step step);
    int32_t Succeed();
    // Stores the results in the varName parameters before the status, then Succeed.
    int32_t Finish(const OperationResults& results);

    int32_t StoreNumber(size_t parameter, double value);
    int32_t StoreText(size_t parameter, const wchar_t* text);
    // A string parameter into wide[kTextArgumentBytes + 1]; 0 or the host error.
    int32_t TextArgument(size_t parameter, wchar_t* wide);

    // What both status-text operations store: the operation layer's text for
    // its own codes; the text of the handle's kind (invalidHandle) for that
    // code or when translate finds no object; otherwise the object's text.
    template <class Translate>
    int32_t StoreStatusText(size_t parameter, Status code, Status invalidHandle, Translate translate) {
        wchar_t text[kStatusTextCapacity] = {};
        if (code != invalidHandle && HostStatusText(code) != nullptr) {
            platform::CopyWide(text, kStatusTextCapacity, HostStatusText(code));
        } else if (auto* object = code == invalidHandle ? nullptr : translate(); object == nullptr) {
            platform::CopyWide(text, kStatusTextCapacity, HostStatusText(invalidHandle));
        } else {
            object->GetStatusText(code, text, kStatusTextCapacity);
        }
        return StoreText(parameter, text);
    }

    // The exit trace with name, without touching the status.
    void Trace(const char* name) const;

private:
    int32_t StoreStatus(Status status);

    const Operation& operation_;
    int number_;
    ParameterBlock parameters_;
    char name_[xop::kNameCapacity] = {};
};

}  // namespace zyra
