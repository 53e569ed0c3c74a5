#pragma once
// The system's own message box, behind the replaceable sink.
#include <cstdint>

namespace zyra::platform {

void MessageBoxSystem(const wchar_t* text, const wchar_t* caption, uint32_t flags, void* context);

}  // namespace zyra::platform
