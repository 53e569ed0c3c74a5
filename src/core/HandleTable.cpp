/*
 * Keeps objects in a slot array that starts at 8 entries and doubles up to 256. Add packs slot
 * index, kind and generation into the handle and stores the whole number in the slot; the other
 * methods take the index out again and accept a handle only if it equals the stored one. Slot 0 is
 * never given out, so a full array holds 255 objects.
 */
#include "core/HandleTable.h"

#include <cstring>

#include "core/BlockAllocator.h"

namespace zyra {

int32_t HandleTable::Add(void* object) {
    if (slots_ == nullptr) {
        slots_ = static_cast<Slot*>(BlockAllocator::Module().Allocate(sizeof(Slot) * kInitialCapacity));
        if (slots_ == nullptr) return 0;
        // Allocate fills memory with 0x80, which would make each slot look taken.
        std::memset(slots_, 0, sizeof(Slot) * kInitialCapacity);
        capacity_ = kInitialCapacity;
    }
    int index = 0;
    for (int i = 1; i < capacity_; ++i) {
        if (slots_[i].handle == 0) {
            index = i;
            break;
        }
    }
    if (index == 0) {
        if (capacity_ >= kMaximumCapacity) return 0;
        // The old array is released only after the copy, so a failed allocation leaves the table
        // as it was.
        auto* grown = static_cast<Slot*>(BlockAllocator::Module().Allocate(sizeof(Slot) * capacity_ * 2));
        if (grown == nullptr) return 0;
        std::memcpy(grown, slots_, sizeof(Slot) * capacity_);
        std::memset(grown + capacity_, 0, sizeof(Slot) * capacity_);
        BlockAllocator::Module().Release(slots_);
        slots_ = grown;
        index = capacity_;
        capacity_ *= 2;
    }
    // Unsigned arithmetic: the 21-bit generation wraps through the sign bit.
    uint32_t generation = static_cast<uint32_t>(generation_) + static_cast<uint32_t>(kGenerationStep);
    // Generation 0 is skipped when the counter wraps. It counts per table, so a reused slot gets a
    // new handle until 2097151 further adds have gone round.
    if (generation == 0) generation = kGenerationStep;
    generation_ = static_cast<int32_t>(generation);
    // The first camera (kind 3) gets slot 1 and generation 2048: 8 + 3 + 2048 = 2059. Going back,
    // 2059 >> 3 is 257, and masking with 255 gives 1.
    const int32_t handle = static_cast<int32_t>((static_cast<uint32_t>(index) << kShift) + kind_ + generation);
    slots_[index].handle = handle;
    slots_[index].object = object;
    return handle;
}

void* HandleTable::Translate(int32_t handle) const {
    const int index = IndexOf(handle);
    // The capacity test comes first, as it also covers a table without slots.
    if (index >= capacity_ || slots_[index].handle != handle) return nullptr;
    return slots_[index].object;
}

void HandleTable::Release(int32_t handle) {
    const int index = IndexOf(handle);
    if (index >= capacity_ || slots_[index].handle != handle) return;
    slots_[index].handle = 0;
    slots_[index].object = nullptr;
}

int32_t HandleTable::NextAfter(int index) const {
    for (int i = index + 1; i < capacity_; ++i) {
        if (slots_[i].handle != 0) return slots_[i].handle;
    }
    return 0;
}

int32_t HandleTable::First() const { return NextAfter(0); }

int32_t HandleTable::Next(int32_t handle) const {
    const int index = IndexOf(handle);
    // Handle 0 needs its own test: it would match the unused slot 0 and start the walk anew.
    if (index >= capacity_ || handle == 0 || slots_[index].handle != handle) return 0;
    return NextAfter(index);
}

void HandleTable::Clear() {
    for (int32_t handle = First(); handle != 0;) {
        // Next refuses a released handle, so the successor is fetched before the release.
        int32_t next = Next(handle);
        Release(handle);
        handle = next;
    }
    BlockAllocator::Module().Release(slots_);
    slots_ = nullptr;
    capacity_ = 0;
}

}  // namespace zyra
