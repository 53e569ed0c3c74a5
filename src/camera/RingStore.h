#pragma once
// Keeps one frame ring of a camera between its acquisitions. A fresh ring is
// touched page by page when it is handed out, at the begin of an acquisition,
// so that no page fault falls between its start and its end; the next
// acquisition of a size that fits takes the same, already mapped, memory.
//
// Only the counters of an acquisition say which frames a ring holds: a reused
// ring still has the bytes of the last one, and nothing may read a slot
// before it is written.
#include <cstddef>

namespace zyra {

class RingStore {
public:
    RingStore() = default;
    RingStore(const RingStore&) = delete;
    RingStore& operator=(const RingStore&) = delete;
    ~RingStore();

    // A ring of at least bytes (bytes > 0), or none when memory is short. The
    // kept ring is reused when it holds bytes and is not more than twice as
    // large; otherwise it goes back to the system first. One ring is out at a
    // time.
    unsigned char* Take(size_t bytes);
    // Takes back what Take handed out, to keep for the next acquisition.
    void Give(unsigned char* ring);
    // Frees the kept ring.
    void Clear();

    size_t KeptBytes() const { return bytes_; }

private:
    unsigned char* ring_ = nullptr;
    size_t bytes_ = 0;
    bool out_ = false;
};

}  // namespace zyra
