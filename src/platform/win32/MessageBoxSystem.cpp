#include "platform/common/MessageBoxSystem.h"

#include <windows.h>

#include <cstdio>

#include "platform/Text.h"

namespace zyra::platform {

// The system's message box; where no window can be shown (a service, a
// display-less session) the text still reaches standard error. The box
// answers 0 or, where it is a dialog that could not be made (Wine), -1.
void MessageBoxSystem(const wchar_t* text, const wchar_t* caption, uint32_t flags, void*) {
    if (MessageBoxW(nullptr, text ? text : L"", caption ? caption : L"", flags | MB_SETFOREGROUND) > 0) return;
    char narrowCaption[256];
    char narrowText[4096];
    WideToAnsi(narrowCaption, sizeof narrowCaption, caption ? caption : L"");
    WideToAnsi(narrowText, sizeof narrowText, text ? text : L"");
    std::fprintf(stderr, "%s: %s\n", narrowCaption, narrowText);
    std::fflush(stderr);
}

}  // namespace zyra::platform
