#pragma once
// Message boxes shown to the user. The default sink writes "caption: text" to
// standard error; tests and hosts install their own sink.
#include <cstdint>

namespace zyra::platform {

enum MessageBoxIcon : uint32_t { kMessageBoxOk = 0, kMessageBoxError = 0x10, kMessageBoxWarning = 0x30, kMessageBoxInformation = 0x40 };

using MessageBoxSink = void (*)(const wchar_t* text, const wchar_t* caption, uint32_t flags, void* context);

void MessageBoxShow(const wchar_t* text, const wchar_t* caption, uint32_t flags = kMessageBoxOk);
// Installs sink; none restores the default.
void MessageBoxSinkSet(MessageBoxSink sink, void* context);
// The sink installed (none for the default) and its context, so that a
// window system can show boxes itself for a while and then give them back.
MessageBoxSink MessageBoxSinkGet(void** context);

}  // namespace zyra::platform
