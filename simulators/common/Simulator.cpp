/*
 * Hands text out through bounded buffers.
 */
#include "Simulator.h"

namespace zyra::simulators {

size_t TextCopy(std::string_view text, char* buffer, size_t capacity) {
    if (buffer != nullptr && capacity > 0) {
        // One byte stays free for the terminator: "abcdef" into capacity 4 gives "abc" and returns
        // 6.
        size_t length = std::min(text.size(), capacity - 1);
        std::memcpy(buffer, text.data(), length);
        buffer[length] = 0;
    }
    return text.size();
}

}  // namespace zyra::simulators
