#pragma once
// What the library was asked: one text per entry-point call with the calling
// thread and the device time, and the failures armed for coming calls.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "backends/andor/AndorApi.h"

namespace zyra::simulators::andor {

struct CallRecord {
    std::string text;
    uint32_t threadId;
    int64_t timeMicroseconds;
};

class CallRecorder {
  public:
    // The oldest records give way beyond this many, so a long poll cannot
    // exhaust memory.
    static constexpr size_t kCapacity = 100000;

    // The next `count` calls of `name` answer `code` and do nothing else;
    // count 0 disarms the name.
    void FailNext(const std::string& name, andor_code code, uint32_t count);
    void FailNone() { failures_.clear(); }
    // The armed code for this call of `name`, used up by the asking.
    std::optional<andor_code> TakeFailure(const char* name);

    void Record(std::string text, uint32_t threadId, int64_t timeMicroseconds);
    size_t Count() const { return records_.size(); }
    const CallRecord* At(size_t index) const { return index < records_.size() ? &records_[index] : nullptr; }
    // Calls of `name` among the records kept.
    size_t CountNamed(const char* name) const;
    void Clear() { records_.clear(); }

  private:
    struct Failure {
        andor_code code;
        uint32_t count;
    };
    std::map<std::string, Failure, std::less<>> failures_;
    std::deque<CallRecord> records_;
};

}  // namespace zyra::simulators::andor
