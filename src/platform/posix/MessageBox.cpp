/*
 * Hands a message box to a replaceable sink, by default one that writes to standard error. Sink
 * and context are set and read together under one mutex, so a call never pairs the sink of one
 * setting with the context of another.
 */
#include "platform/MessageBox.h"

#include <cstdio>
#include <mutex>

#include "platform/Text.h"

namespace zyra::platform {
namespace {

std::mutex g_sinkMutex;
MessageBoxSink g_sink = nullptr;
void* g_context = nullptr;

void DefaultSink(const wchar_t* text, const wchar_t* caption, uint32_t, void*) {
    char narrowCaption[256];
    char narrowText[4096];
    WideToAnsi(narrowCaption, sizeof narrowCaption, caption ? caption : L"");
    WideToAnsi(narrowText, sizeof narrowText, text ? text : L"");
    std::fprintf(stderr, "%s: %s\n", narrowCaption, narrowText);
    std::fflush(stderr);
}

}  // namespace

void MessageBoxShow(const wchar_t* text, const wchar_t* caption, uint32_t flags) {
    MessageBoxSink sink;
    void* context;
    {
        std::lock_guard<std::mutex> lock(g_sinkMutex);
        sink = g_sink ? g_sink : DefaultSink;
        context = g_context;
    }
    // Called after the lock is released: a sink that shows a box itself or sets another sink would
    // otherwise deadlock.
    sink(text, caption, flags, context);
}

void MessageBoxSinkSet(MessageBoxSink sink, void* context) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    g_sink = sink;
    g_context = context;
}

MessageBoxSink MessageBoxSinkGet(void** context) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    if (context != nullptr) *context = g_context;
    return g_sink;
}

}  // namespace zyra::platform
