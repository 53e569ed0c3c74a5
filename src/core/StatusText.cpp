/*
 * Turns status codes into readable wide-character messages for three callers: cameras, sessions
 * and the host. The camera and session functions pick a fixed text or fill a format with a detail
 * message or the system's last error, and write the result into the caller's buffer, cut to its
 * capacity. The camera side can also ask a StatusExplainer for driver and device errors, and it
 * uses up the detail message it is given. The host side is a plain lookup that returns constant
 * strings.
 */
#include "core/StatusText.h"

#include <cstdint>

#include "platform/SystemError.h"
#include "platform/Text.h"

namespace zyra {
namespace {

using platform::CopyWide;
using platform::FormatWide;

constexpr size_t kSystemTextCapacity = 260;

const wchar_t kInsufficientMemory[] =
    L"ZYRA: insufficient memory. The system is running out memory. Existing some other application(s) may help.";
const wchar_t kInvalidParameter[] = L"ZYRA: The parameter(s) specified is invalid. %s";
const wchar_t kInvalidOperation[] = L"ZYRA: the requested operation is invalid. %s";
const wchar_t kDriverError[] = L"ZYRA: driver internal error! %s";

// Camera texts that are copied as they stand.
const wchar_t* CameraFixedText(Status code) {
    // Null means the code has no fixed text, and CameraStatusText goes on to its next source.
    // SessionFixedText borrows the texts of 24, 27, 29 and 33, so those entries must stay.
    switch (code) {
        case 0: return L"ZYRA error: No error!";
        case 2: return kInsufficientMemory;
        case 4: return L"ZYRA error: The camera is not open!";
        case 5: return L"ZYRA error: The camera is locked. The camera may be running or locked down ready for the acquisition.";
        case 6: return L"ZYRA error: The camera is not locked. Please call ZYRAAcquisitionBegin... to lock the camera before start acquisition.";
        case 7: return L"ZYRA error: The camera is running.";
        case 8: return L"ZYRA error: The camera is not running, but is ready for the acquisition. Please call ZYRAAcquistionStart to start the acquisition.";
        case 10: return L"ZYRA error: Could not open the camera!";
        case 11: return L"ZYRA error: The camera is already open!";
        case 12: return L"ZYRA error: Cannot access the low level driver!";
        case 15: return L"ZYRA: invalid format. The parameter(s) is in invalid format.";
        case 16: return L"ZYRA error: Insufficient memory allocated for images!";
        case 17: return L"ZYRA error: Readout failed!";
        case 24: return L"ZYRA: insufficient information. Additional parameter(s) has to be set. Some parameters have dependent parameters. For example, to use parameter A, it requires parameter B be set.";
        case 27: return L"ZYRA: no archive file open. Open/create an archive file before perform the operation.";
        case 29: return L"ZYRA: not support color camera.";
        case 30: return L"ZYRA: frame(s) dropped during the acquisition.";
        case 31: return L"ZYRA error: Device overrun!";
        case 33: return L"ZYRA: the camera is not supported.";
        case 34: return L"ZYRA error: Transient buffer is too small! Use ZYRABufferSetCount to increase the transient buffer size.";
        case 38: return kInsufficientMemory;
        default: return nullptr;
    }
}

// Camera texts with the detail message in place of "%s".
const wchar_t* CameraDetailFormat(Status code) {
    // Each text here must hold exactly one %s, because the detail is the only argument passed.
    // Code 3 with the detail "gain" reads "ZYRA: The parameter(s) specified is invalid. gain".
    switch (code) {
        case 3: case 36: return kInvalidParameter;
        case 13: case 35: return kInvalidOperation;
        case 23: case 37: return kDriverError;
        case 25: return L"ZYRA: The parameters (%s) cannot be set at the same time. Please check the document and correct the settings.";
        case 26: return L"ZYRA: not ready to process the operation. %s";
        case 28: return L"ZYRA: image(s) requested not available. %s";
        case 32: return L"ZYRA error: Internal error! %s";
        default: return nullptr;
    }
}

// Two versions of one message: withText takes the error number and then the system's text,
// numberOnly serves when the system has no text for the number.
struct SystemErrorForms {
    const wchar_t* withText;
    const wchar_t* numberOnly;
};

// %Id is Microsoft's format for a pointer-sized integer, so CameraStatusText passes the number as
// intptr_t. Change the format and the argument type together.
SystemErrorForms CameraSystemForms(Status code) {
    switch (code) {
        case 20: return {L"ZYRA: file writing failed (%Id) - %s.", L"ZYRA: file writing failed (%Id)."};
        case 22: return {L"ZYRA: a system error (%Id) occurred - %s. Please report to the vendor.",
                         L"ZYRA: a system error (%Id) occurred. Please report to the vendor."};
        default: return {L"ZYRA: file create/open failed (%Id) - %s.", L"ZYRA: file create/open failed (%Id)."};
    }
}

// These forms use %d and get an int, so they cannot be swapped with the camera forms on a 64-bit
// build. Code 20 with error 5 and no system text reads "ZYRA: file writing failed (5).".
SystemErrorForms SessionSystemForms(Status code) {
    switch (code) {
        case 19: return {L"ZYRA: file reading failed (%d) - %s.", L"ZYRA: file reading failed (%d)."};
        case 20: return {L"ZYRA: file writing failed (%d) - %s.", L"ZYRA: file writing failed (%d)."};
        case 21: return {L"ZYRA: file create/open failed (%d) - %s.", L"ZYRA: file create/open failed (%d)."};
        default: return {L"ZYRA: a system error (%d) occurred - %s. Please report to the vendor.",
                         L"ZYRA: a system error (%d) occurred. Please report to the vendor."};
    }
}

// Never returns null: a code without an entry reads as an internal error, so SessionStatusText can
// copy the result without a test.
const wchar_t* SessionFixedText(Status code) {
    switch (code) {
        case 0: return L"ZYRA: no error.";
        case 2: return L"ZYRA: insufficient memory. The system is running out memory. Exiting some other application(s) may help.";
        case 3: return L"ZYRA: invalid parameter(s). The parameter(s) specified to the function is invalid.";
        case 4: return L"ZYRA: the camera is not open.";
        case 11: return L"ZYRA: the camera is already open.";
        case 13: return L"ZYRA: invalid operation. The requested operation is invalid under the condition.";
        case 14: return L"ZYRA: device error.";
        case 15: return L"ZYRA: invalid format. The parameter(s) is in invalid format.";
        case 16: return L"ZYRA: insufficient memory for the image(s).";
        case 17: return L"ZYRA: readout failed.";
        case 18: return L"ZYRA: operation canceled.";
        case 23: return L"ZYRA: the driver returns invalid parameter value.";
        case 24: return CameraFixedText(24);
        case 25: return L"ZYRA: at least two parameters are set to values which cannot coexist.";
        case 26: return L"ZYRA: not ready to process the operation.";
        case 27: return CameraFixedText(27);
        case 29: return CameraFixedText(29);
        case 33: return CameraFixedText(33);
        default: return L"ZYRA: internal error.";
    }
}

}  // namespace

// Tries its sources in a fixed order, and the first that knows the code wins. A code added to one
// of the two lookups therefore hides any later branch for it. The detail must point to a writable
// array of kDetailCapacity characters, since it is read and cleared without a null test.
void CameraStatusText(Status code, wchar_t* buffer, size_t capacity, wchar_t* detail, StatusExplainer& explainer) {
    if (buffer == nullptr || capacity == 0) {
        // Even with nowhere to write the message, the detail counts as used up.
        detail[0] = 0;
        return;
    }
    // Has to come before the fixed texts, which know this code too and would drop the detail.
    if (code == STATUS_INSUFFICIENT_MEMORY && detail[0] != 0) {
        // A request too large for any buffer: no memory ran out, the detail tells why.
        FormatWide(buffer, capacity, L"ZYRA: insufficient memory. %s", detail);
    } else if (const wchar_t* text = CameraFixedText(code)) {
        CopyWide(buffer, capacity, text);
    } else if (const wchar_t* format = CameraDetailFormat(code)) {
        if (code >= STATUS_DRIVER_INVALID_OPERATION && code <= STATUS_DRIVER_INTERNAL_ERROR) {
            // For driver codes the explainer may rewrite the detail before it goes into the
            // message. The terminator is set by hand because the format reads up to the first
            // zero.
            explainer.ExplainDriverMessage(detail, kDetailCapacity);
            detail[kDetailCapacity - 1] = 0;
        }
        FormatWide(buffer, capacity, format, detail);
    } else if (code == STATUS_DEVICE_ERROR) {
        // The explainer writes the whole message into the buffer itself; no format is applied
        // here.
        explainer.ExplainDeviceError(buffer, capacity);
    } else if (code >= STATUS_FILE_READ_FAILED && code <= STATUS_SYSTEM_ERROR) {
        // The status does not carry the system's error number. It is fetched now, before any other
        // call here, so the message describes the latest error at the time the text is asked for.
        uint32_t error = platform::LastErrorGet();
        wchar_t scratch[kSystemTextCapacity];
        // Code 22 keeps the system's text as the camera's detail message.
        wchar_t* text = code == STATUS_SYSTEM_ERROR ? detail : scratch;
        size_t textCapacity = code == STATUS_SYSTEM_ERROR ? kDetailCapacity : kSystemTextCapacity;
        SystemErrorForms forms = CameraSystemForms(code);
        auto number = static_cast<intptr_t>(error);
        if (platform::SystemErrorText(error, text, textCapacity)) {
            FormatWide(buffer, capacity, forms.withText, number, text);
        } else {
            FormatWide(buffer, capacity, forms.numberOnly, number);
        }
    } else {
        // An unknown code keeps its number in the message, unlike in the session texts, where it
        // is lost.
        FormatWide(buffer, capacity, L"ZYRA error: Internal error! (Undefined error code: %Id)",
                   static_cast<intptr_t>(code));
    }
    // Capacity is at least 1 here, so the index is valid, and the message ends inside the buffer
    // whichever branch wrote it.
    buffer[capacity - 1] = 0;
    // Emptied so that the detail does not turn up in the message of a later, unrelated status.
    detail[0] = 0;
}

// Unlike the camera version it leaves the detail untouched, accepts null for it and shows it for
// two codes only: a failed open and a failed driver access.
void SessionStatusText(Status code, wchar_t* buffer, size_t capacity, const wchar_t* sessionDetail) {
    if (buffer == nullptr || capacity == 0) return;
    const wchar_t* detail = sessionDetail ? sessionDetail : L"";
    // These two codes join a title and the detail. Without a detail the message still ends in the
    // full stop and blank of the format.
    if (code == STATUS_OPEN_FAILED) {
        FormatWide(buffer, capacity, L"%s. %s", L"ZYRA: cannot open the camera", detail);
    } else if (code == STATUS_DRIVER_ACCESS_FAILED) {
        FormatWide(buffer, capacity, L"%s. %s", L"ZYRA: cannot access the low level driver", detail);
    } else if (code >= STATUS_FILE_READ_FAILED && code <= STATUS_SYSTEM_ERROR) {
        // Read before the text lookup, for the same reason as in CameraStatusText.
        uint32_t error = platform::LastErrorGet();
        wchar_t text[kSystemTextCapacity];
        SystemErrorForms forms = SessionSystemForms(code);
        // An int, to match the %d in the session forms.
        auto number = static_cast<int>(error);
        if (platform::SystemErrorText(error, text, kSystemTextCapacity)) {
            FormatWide(buffer, capacity, forms.withText, number, text);
        } else {
            FormatWide(buffer, capacity, forms.numberOnly, number);
        }
    } else {
        CopyWide(buffer, capacity, SessionFixedText(code));
    }
    buffer[capacity - 1] = 0;
}

// Covers just the host's own codes from 1000 to 1006. Null tells the caller that the code belongs
// elsewhere; the strings are constants and must not be freed.
const wchar_t* HostStatusText(Status code) {
    switch (code) {
        case 1000: return L"ZYRA XOP error: Invalid ZYRA handle!";
        case 1001: return L"ZYRA XOP error: Invalid camera handle!";
        case 1002: return L"ZYRA XOP error: Invalid parameter(s)!";
        // Only a full handle table reports it.
        case 1003: return L"ZYRA XOP error: Insufficient memory! The handle table is full.";
        case 1004: return L"ZYRA XOP error: File reading failed!";
        case 1005: return L"ZYRA XOP error: a pointer to a discarded object is used!";
        case 1006: return L"ZYRA XOP error: Operation canceled!";
        default: return nullptr;
    }
}

}  // namespace zyra
