/*
 * Maps a host error number to a fixed English phrase through a single switch. The phrases are
 * string literals, so the returned pointer stays valid for the whole run and must not be freed. A
 * phrase carries no name or number of its own: the interpreter puts the variable or operation name
 * in front, and for a failed operation call it adds the number and the details.
 */
#include "HostErrorText.h"

#include "host/HostInterface.h"

namespace zyra::zyrash {

const char* HostErrorText(int32_t error) {
    switch (error) {
        case xop::kErrorNoMemory:
            return "out of memory";
        case xop::kErrorMissingParameter:
            return "a needed parameter is absent";
        case xop::kErrorNotInThisVersion:
            return "not possible for this host version";
        case xop::kErrorNoStringHandle:
            return "a string handle is missing";
        case xop::kErrorStringTooLong:
            return "a string is longer than its buffer";
        case xop::kErrorHandleLocked:
            return "a locked memory block cannot move or change size";
        case xop::kErrorNotAHandle:
            return "not a memory handle of this host";
        case xop::kErrorBadTemplate:
            return "malformed operation template";
        case xop::kErrorBlockSizeMismatch:
            return "the parameter block size does not match the template";
        case xop::kErrorDuplicateOperation:
            return "an operation of that name is already registered";
        case xop::kErrorBadName:
            return "not a valid name";
        case xop::kErrorNotNumericVariable:
            return "the name belongs to a string variable";
        case xop::kErrorNotStringVariable:
            return "the name belongs to a numeric variable";
        case xop::kErrorNotAWave:
            return "not a wave";
        case xop::kErrorWaveExists:
            return "a wave of that name exists";
        case xop::kErrorBadNumberType:
            return "not a wave number type";
        case xop::kErrorBadDimensions:
            return "impossible wave dimensions";
        case xop::kErrorUnknownMessage:
            return "message unknown to this host";
        case xop::kErrorBadMessageItems:
            return "the message's items do not fit it";
        case xop::kErrorNotADataFolder:
            return "not a data folder of this host";
        // A result of the operation's handler can arrive here too, because CallOperation passes on
        // whatever Host::Call answered. For null it leaves the phrase out and shows the number
        // without one.
        default:
            return nullptr;
    }
}

}  // namespace zyra::zyrash
