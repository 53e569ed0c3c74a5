#pragma once
// The texts a user reads for a status code, at camera, session and host level.
#include <cstddef>

#include "core/Status.h"

namespace zyra {

// What a camera supplies to explain codes 14 and 35 to 37.
class StatusExplainer {
public:
    // The device's last error text (code 14), into the caller's buffer.
    virtual void ExplainDeviceError(wchar_t* buffer, size_t capacity) = 0;
    // The detail message of the object that explains codes 35 to 37.
    virtual void ExplainDriverMessage(wchar_t* buffer, size_t capacity) = 0;

protected:
    ~StatusExplainer() = default;
};

// Camera-level text. detail is the camera's 256-character detail message; it
// is folded into the text where the code has a "%s" and is emptied on return.
void CameraStatusText(Status code, wchar_t* buffer, size_t capacity, wchar_t* detail, StatusExplainer& explainer);

// Session-level text; sessionDetail is shown only by codes 10 and 12.
void SessionStatusText(Status code, wchar_t* buffer, size_t capacity, const wchar_t* sessionDetail);

// Operation-layer text of codes 1000 to 1006, or none for other codes.
const wchar_t* HostStatusText(Status code);

}  // namespace zyra
