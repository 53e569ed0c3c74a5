/*
 * Lays out four tables (bit depths, amplifier records, speeds and gains) one after another in a
 * single GuardedBuffer block and hands out pointers into it. Allocate computes the offsets, clears
 * the tables and publishes the counts last. The accessors check their indices against those counts
 * and return null outside them. Each table is flattened in the order channel, amplifier, speed,
 * gain, so Allocate and the accessors must use the same multipliers. Release drops the block and
 * the counts together, which invalidates the pointers handed out before.
 */
#include "backends/andor/AndorConfiguration.h"

#include <new>

#include "core/GuardedBuffer.h"

namespace zyra {
namespace {

// Rounds offset up to a multiple of align, which must not be zero: 10 with align 4 gives 13 / 4 *
// 4 = 12, and 12 stays 12.
size_t BlockAlign(size_t offset, size_t align) { return (offset + align - 1) / align * align; }

}  // namespace

Status AndorConfiguration::Allocate(int channels, int amplifiers, int speeds, int gains) {
    // Runs before the checks, so refused counts leave the object empty instead of keeping the old
    // tables.
    Release();
    if (channels < 0 || amplifiers < 0 || speeds < 0 || gains < 0) return STATUS_INVALID_PARAMETER;
    const size_t c = static_cast<size_t>(channels);
    const size_t ca = c * static_cast<size_t>(amplifiers);
    const size_t cas = ca * static_cast<size_t>(speeds);
    const size_t casg = cas * static_cast<size_t>(gains);
    const size_t amplifierAt = BlockAlign(c * sizeof(int), alignof(Amplifier));
    const size_t speedAt = BlockAlign(amplifierAt + ca * sizeof(Amplifier), alignof(float));
    const size_t gainAt = BlockAlign(speedAt + cas * sizeof(float), alignof(Gain));
    const size_t bytes = gainAt + casg * sizeof(Gain);
    // A zero count can bring the sum to 0. One byte is then requested, so block_ is set and
    // Empty() answers false after success.
    auto* block = static_cast<unsigned char*>(GuardedBuffer::Allocate(bytes > 0 ? bytes : 1));
    if (block == nullptr) return STATUS_INSUFFICIENT_MEMORY;
    block_ = block;
    bitDepths_ = reinterpret_cast<int*>(block);
    for (size_t i = 0; i < c; ++i) bitDepths_[i] = 0;
    amplifierTable_ = reinterpret_cast<Amplifier*>(block + amplifierAt);
    for (size_t i = 0; i < ca; ++i) new (&amplifierTable_[i]) Amplifier();
    speedTable_ = reinterpret_cast<float*>(block + speedAt);
    for (size_t i = 0; i < cas; ++i) speedTable_[i] = 0.0f;
    gainTable_ = reinterpret_cast<Gain*>(block + gainAt);
    for (size_t i = 0; i < casg; ++i) new (&gainTable_[i]) Gain();
    channels_ = channels;
    amplifiers_ = amplifiers;
    speeds_ = speeds;
    gains_ = gains;
    return STATUS_NO_ERROR;
}

void AndorConfiguration::Release() {
    if (block_ != nullptr) GuardedBuffer::Release(block_);
    block_ = nullptr;
    bitDepths_ = nullptr;
    amplifierTable_ = nullptr;
    speedTable_ = nullptr;
    gainTable_ = nullptr;
    channels_ = amplifiers_ = speeds_ = gains_ = 0;
}

bool AndorConfiguration::Inside(int channel, int amplifier, int speed, int gain) const {
    return block_ != nullptr && channel >= 0 && channel < channels_ && amplifier >= 0 && amplifier < amplifiers_ &&
           speed >= 0 && speed < speeds_ && gain >= 0 && gain < gains_;
}

int* AndorConfiguration::BitDepth(int channel) {
    return block_ != nullptr && channel >= 0 && channel < channels_ ? &bitDepths_[channel] : nullptr;
}

AndorConfiguration::Amplifier* AndorConfiguration::AmplifierAt(int channel, int amplifier) {
    if (block_ == nullptr || channel < 0 || channel >= channels_ || amplifier < 0 || amplifier >= amplifiers_) {
        return nullptr;
    }
    return &amplifierTable_[channel * amplifiers_ + amplifier];
}

float* AndorConfiguration::Speed(int channel, int amplifier, int speed) {
    if (AmplifierAt(channel, amplifier) == nullptr || speed < 0 || speed >= speeds_) return nullptr;
    return &speedTable_[(channel * amplifiers_ + amplifier) * speeds_ + speed];
}

AndorConfiguration::Gain* AndorConfiguration::GainAt(int channel, int amplifier, int speed, int gain) {
    if (!Inside(channel, amplifier, speed, gain)) return nullptr;
    // With 2 amplifiers, 4 speeds and 3 gains, (1, 0, 2, 1) gives ((1 * 2 + 0) * 4 + 2) * 3 + 1 =
    // 31.
    return &gainTable_[((channel * amplifiers_ + amplifier) * speeds_ + speed) * gains_ + gain];
}

}  // namespace zyra
