#pragma once
// What the camera reports of its readout chain at open: per AD channel its
// bit depth; per channel and amplifier the horizontal speeds and the EM gain
// state; per speed the pre-amplifier gains and whether each is available
// there. One guarded block, indexed channel, amplifier, speed, gain.
#include <cstddef>

#include "core/Status.h"

namespace zyra {

class AndorConfiguration {
public:
    struct Amplifier {
        int speedCount = 0;
        int emMode = 0;  // bit number of the EM gain capability
        int emGain = 0;
        int emLower = 0;
        int emUpper = 0;
    };
    struct Gain {
        float value = 0.0f;
        bool available = false;
    };

    AndorConfiguration() = default;
    AndorConfiguration(const AndorConfiguration&) = delete;
    AndorConfiguration& operator=(const AndorConfiguration&) = delete;
    ~AndorConfiguration() { Release(); }

    // Room for the counts, everything zero; 2 when memory is short.
    Status Allocate(int channels, int amplifiers, int speeds, int gains);
    void Release();
    bool Empty() const { return block_ == nullptr; }

    int Channels() const { return channels_; }
    int Amplifiers() const { return amplifiers_; }
    int Speeds() const { return speeds_; }
    int Gains() const { return gains_; }

    // None outside the counts.
    int* BitDepth(int channel);
    Amplifier* AmplifierAt(int channel, int amplifier);
    float* Speed(int channel, int amplifier, int speed);
    Gain* GainAt(int channel, int amplifier, int speed, int gain);

private:
    bool Inside(int channel, int amplifier, int speed, int gain) const;

    void* block_ = nullptr;
    int* bitDepths_ = nullptr;
    Amplifier* amplifierTable_ = nullptr;
    float* speedTable_ = nullptr;
    Gain* gainTable_ = nullptr;
    int channels_ = 0;
    int amplifiers_ = 0;
    int speeds_ = 0;
    int gains_ = 0;
};

}  // namespace zyra
