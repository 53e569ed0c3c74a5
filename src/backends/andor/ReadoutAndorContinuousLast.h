#pragma once
// Focus mode: every read hands out the newest image only.
#include "backends/andor/ReadoutAndorContinuous.h"

namespace zyra {

class ReadoutAndorContinuousLast : public ReadoutAndorContinuous {
public:
    using ReadoutAndorContinuous::ReadoutAndorContinuous;

    Status Read(int frames, uint16_t* destination, int* copied) override;
};

}  // namespace zyra
