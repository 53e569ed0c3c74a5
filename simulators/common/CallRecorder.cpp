/*
 * Keeps call texts in arrival order up to a fixed capacity, and counts or joins those still held.
 */
#include "CallRecorder.h"

#include <cstring>
#include <utility>

namespace zyra::simulators {

void CallRecorder::Record(std::string text, uint32_t threadId, int64_t timeMicroseconds) {
    // The constructor raises a capacity of 0 to 1, so the deque is never empty when its front is
    // removed.
    if (records_.size() == capacity_) records_.pop_front();
    records_.push_back({std::move(text), threadId, timeMicroseconds});
}

size_t CallRecorder::CountNamed(const char* name) const {
    size_t length = std::strlen(name);
    size_t count = 0;
    for (const CallRecord& record : records_)
        if (record.text.compare(0, length, name) == 0 && record.text.size() > length &&
            record.text[length] == '(')
            ++count;
    return count;
}

// The last line ends in a newline too; an empty log gives an empty string.
std::string CallRecorder::Text() const {
    std::string all;
    for (const CallRecord& record : records_) (all += record.text) += '\n';
    return all;
}

}  // namespace zyra::simulators
