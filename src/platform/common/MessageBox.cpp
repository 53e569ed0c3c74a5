/*
 * Hands message boxes to a replaceable sink, or to MessageBoxSystem while none is set. The mutex
 * keeps the sink and its context a matching pair.
 */
#include "platform/MessageBox.h"

#include <mutex>

#include "platform/common/MessageBoxSystem.h"

namespace zyra::platform {
namespace {

std::mutex g_sinkMutex;
MessageBoxSink g_sink = nullptr;
void* g_context = nullptr;

}  // namespace

void MessageBoxShow(const wchar_t* text, const wchar_t* caption, uint32_t flags) {
    MessageBoxSink sink;
    void* context;
    {
        std::lock_guard<std::mutex> lock(g_sinkMutex);
        sink = g_sink ? g_sink : MessageBoxSystem;
        context = g_context;
    }
    // Called with the lock released, so a sink may itself call these functions without deadlock.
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
