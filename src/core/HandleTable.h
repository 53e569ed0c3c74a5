#pragma once
// Maps handles to objects: slot index, table kind and a generation counter in
// one signed 32-bit number, so stale, foreign and made-up handles are refused.
#include <cstdint>

namespace zyra {

class HandleTable {
public:
    static constexpr int kShift = 3;
    static constexpr int kInitialCapacity = 8;
    static constexpr int kMaximumCapacity = 256;
    static constexpr int kIndexMask = 255;
    static constexpr int32_t kGenerationStep = 2048;

    explicit HandleTable(int kind) : kind_(kind) {}
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;
    ~HandleTable() { Clear(); }

    // New handle, or 0 when the table is full or memory is short.
    int32_t Add(void* object);
    void* Translate(int32_t handle) const;
    void Release(int32_t handle);

    int32_t First() const;
    int32_t Next(int32_t handle) const;
    // Releases every handle and frees the slots; the generation is kept.
    void Clear();

    int Capacity() const { return capacity_; }
    int Kind() const { return kind_; }

private:
    struct Slot {
        int32_t handle;
        void* object;
    };

    int IndexOf(int32_t handle) const { return (handle >> kShift) & kIndexMask; }
    int32_t NextAfter(int index) const;

    Slot* slots_ = nullptr;
    int kind_;
    int capacity_ = 0;
    int32_t generation_ = 0;
};

}  // namespace zyra
