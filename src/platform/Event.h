#pragma once
// A manual- or auto-reset event.
#include <cstdint>

namespace zyra::platform {

constexpr uint32_t kWaitInfinite = 0xFFFFFFFFu;

class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event();

    // False (last system error set) when the system refuses.
    bool Create(bool manualReset, bool initiallySet);
    void Close();
    bool Valid() const { return impl_ != nullptr; }

    void Set();
    void Reset();
    // True when the event was set within timeout milliseconds (0 polls).
    bool Wait(uint32_t timeoutMs);

private:
    struct Impl;
    Impl* impl_ = nullptr;
};

}  // namespace zyra::platform
