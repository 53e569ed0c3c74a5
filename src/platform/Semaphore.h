#pragma once
// A counting semaphore with a maximum count.
#include <cstdint>

#include "platform/Event.h"

namespace zyra::platform {

class Semaphore {
public:
    Semaphore() = default;
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;
    ~Semaphore();

    bool Create(uint32_t initialCount, uint32_t maximumCount);
    void Close();
    bool Valid() const { return impl_ != nullptr; }

    // False when the count is already at its maximum.
    bool Release();
    // True when a count was taken within timeout milliseconds.
    bool Wait(uint32_t timeoutMs);

private:
    struct Impl;
    Impl* impl_ = nullptr;
};

}  // namespace zyra::platform
