/*
 * Narrows the caption and text into fixed buffers, taking null as empty, and writes them to
 * standard error, flushed at once. Flags and context are ignored.
 */
#include "platform/common/MessageBoxSystem.h"

#include <cstdio>

#include "platform/Text.h"

namespace zyra::platform {

void MessageBoxToStandardError(const wchar_t* text, const wchar_t* caption, uint32_t, void*) {
    char narrowCaption[256];
    char narrowText[4096];
    WideToAnsi(narrowCaption, sizeof narrowCaption, caption ? caption : L"");
    WideToAnsi(narrowText, sizeof narrowText, text ? text : L"");
    std::fprintf(stderr, "%s: %s\n", narrowCaption, narrowText);
    std::fflush(stderr);
}

}  // namespace zyra::platform
