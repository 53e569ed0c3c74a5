#include "camera/RingStore.h"

#include "core/GuardedBuffer.h"

namespace zyra {

namespace {
// Smaller than any page the system uses: one write per step maps every page.
constexpr size_t kTouchStep = 4096;
}  // namespace

RingStore::~RingStore() { Clear(); }

void RingStore::Clear() {
    if (ring_ != nullptr && !out_) GuardedBuffer::Release(ring_);
    if (!out_) {
        ring_ = nullptr;
        bytes_ = 0;
    }
}

unsigned char* RingStore::Take(size_t bytes) {
    if (out_ || bytes == 0) return nullptr;
    if (ring_ != nullptr && (bytes_ < bytes || bytes_ / 2 > bytes)) Clear();
    if (ring_ == nullptr) {
        ring_ = static_cast<unsigned char*>(GuardedBuffer::Allocate(bytes));
        if (ring_ == nullptr) return nullptr;
        bytes_ = bytes;
        for (size_t at = 0; at < bytes; at += kTouchStep) ring_[at] = 0;
        ring_[bytes - 1] = 0;
    }
    out_ = true;
    return ring_;
}

void RingStore::Give(unsigned char* ring) {
    if (ring == nullptr) return;
    if (out_ && ring == ring_) {
        out_ = false;
        return;
    }
    GuardedBuffer::Release(ring);  // not ours: a ring of its own
}

}  // namespace zyra
