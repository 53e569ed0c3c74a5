/*
 * Keeps a bounded log of call texts and a table of failures armed by entry-point name; arming a
 * name again replaces its earlier entry.
 */
#include "CallRecorder.h"

#include <cstring>
#include <utility>

namespace zyra::simulators::andor {

void CallRecorder::FailNext(const std::string& name, andor_code code, uint32_t count) {
    if (count == 0) {
        failures_.erase(name);
        return;
    }
    failures_[name] = {code, count};
}

// The code is copied out first because erasing the used-up entry invalidates the iterator.
std::optional<andor_code> CallRecorder::TakeFailure(const char* name) {
    auto found = failures_.find(std::string_view(name));
    if (found == failures_.end()) return std::nullopt;
    andor_code code = found->second.code;
    if (--found->second.count == 0) failures_.erase(found);
    return code;
}

void CallRecorder::Record(std::string text, uint32_t threadId, int64_t timeMicroseconds) {
    if (records_.size() == kCapacity) records_.pop_front();
    records_.push_back({std::move(text), threadId, timeMicroseconds});
}

// Requiring "(" right after the name keeps a longer name with the same beginning out: "GetImages"
// does not count "GetImagesX(1) = 0".
size_t CallRecorder::CountNamed(const char* name) const {
    size_t length = std::strlen(name);
    size_t count = 0;
    for (const CallRecord& record : records_)
        if (record.text.compare(0, length, name) == 0 && record.text.size() > length &&
            record.text[length] == '(')
            ++count;
    return count;
}

}  // namespace zyra::simulators::andor
