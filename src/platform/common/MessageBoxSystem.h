#pragma once
// The system's own message box, behind the replaceable sink.
#include <cstdint>

namespace zyra::platform {

void MessageBoxSystem(const wchar_t* text, const wchar_t* caption, uint32_t flags, void* context);

// The text on standard error, as "caption: text" in the host's code page.
void MessageBoxToStandardError(const wchar_t* text, const wchar_t* caption, uint32_t flags, void* context);

}  // namespace zyra::platform
