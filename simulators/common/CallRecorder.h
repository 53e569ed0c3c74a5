#pragma once
// What a simulated library was asked: one text per entry-point call with the
// calling thread and the device time, the newest kept.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace zyra::simulators {

struct CallRecord {
    std::string text;
    uint32_t threadId;
    int64_t timeMicroseconds;
};

class CallRecorder {
  public:
    // The oldest records give way beyond the capacity, so a long poll cannot
    // exhaust memory.
    static constexpr size_t kCapacity = 100000;
    explicit CallRecorder(size_t capacity = kCapacity) : capacity_(capacity > 0 ? capacity : 1) {}

    void Record(std::string text, uint32_t threadId, int64_t timeMicroseconds);
    size_t Count() const { return records_.size(); }
    // Index 0 is the oldest record kept.
    const CallRecord* At(size_t index) const { return index < records_.size() ? &records_[index] : nullptr; }
    // Calls of entry point `name` among the records kept.
    size_t CountNamed(const char* name) const;
    // Every record's text, one a line.
    std::string Text() const;
    void Clear() { records_.clear(); }

  private:
    size_t capacity_;
    std::deque<CallRecord> records_;
};

}  // namespace zyra::simulators
