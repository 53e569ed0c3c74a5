#include "platform/common/MessageBoxSystem.h"

#include <windows.h>

namespace zyra::platform {

// The system's message box; where no window can be shown (a service, a
// display-less session) the text still reaches standard error. The box
// answers 0 or, where it is a dialog that could not be made (Wine), -1.
void MessageBoxSystem(const wchar_t* text, const wchar_t* caption, uint32_t flags, void* context) {
    if (MessageBoxW(nullptr, text ? text : L"", caption ? caption : L"", flags | MB_SETFOREGROUND) > 0) return;
    MessageBoxToStandardError(text, caption, flags, context);
}

}  // namespace zyra::platform
