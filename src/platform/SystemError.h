#pragma once
// The calling thread's last system error (GetLastError on Windows, errno here)
// and the system's sentence for an error number.
#include <cstddef>
#include <cstdint>

namespace zyra::platform {

uint32_t LastErrorGet();
void LastErrorSet(uint32_t code);

// Writes the system's text for code (truncated, terminated). Returns false and
// writes an empty text when the system has no text for it.
bool SystemErrorText(uint32_t code, wchar_t* buffer, size_t capacity);

}  // namespace zyra::platform
