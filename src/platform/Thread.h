#pragma once
// A joinable system thread with a priority and a processor affinity.
#include <cstdint>

namespace zyra::platform {

enum class ThreadPriority { Normal = 0, AboveNormal = 1, Highest = 2 };

class Thread {
public:
    using Procedure = void (*)(void* argument);

    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    // Joins a thread that is still running: a thread must never outlive its owner.
    ~Thread();

    // Starts procedure(argument). False (last system error set) when the
    // system refuses; the object then stays empty.
    bool Start(Procedure procedure, void* argument);
    void Join();
    bool Running() const { return started_; }

    // Priority values follow the camera model: 0 normal, 1 above normal, 2 highest.
    bool PrioritySet(int priority);
    // mask 0 is refused by the system, as on Windows.
    bool AffinitySet(uint32_t mask);

    struct Impl;

private:
    Impl* impl_ = nullptr;
    bool started_ = false;
};

// Processor affinity of the calling thread. False with the last system error set.
bool CurrentThreadAffinitySet(uint32_t mask);

}  // namespace zyra::platform
