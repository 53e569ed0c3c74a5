#pragma once
// The capture tool's end of the driver trace pipe: it takes the records of
// every tracing wrapper that connects, whole, one at a time.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/TraceListener.h"

namespace zyra {

class CaptureListener {
public:
    using Result = platform::TraceListener::Result;
    // Larger than any record a wrapper sends, so a record arrives whole.
    static constexpr size_t kRecordCapacity = 65536;

    CaptureListener();

    // Creates the pipe (the driver wrappers' one when none is named) and
    // listens. False with the last system error set.
    bool Start(const char* pipeName = nullptr);
    // Waits up to timeoutMs for the next record. On Message, Record() holds it
    // and Size() is its size as sent (more than the bytes held when it was cut).
    Result Next(uint32_t timeoutMs);
    void Stop();

    const unsigned char* Record() const { return buffer_.data(); }
    size_t Size() const { return size_; }
    size_t Held() const { return size_ < buffer_.size() ? size_ : buffer_.size(); }
    const char* Path() const { return listener_.Path(); }
    size_t Writers() const { return listener_.Writers(); }

private:
    platform::TraceListener listener_;
    std::vector<unsigned char> buffer_;
    size_t size_ = 0;
};

}  // namespace zyra
