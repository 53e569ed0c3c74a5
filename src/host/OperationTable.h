#pragma once
// The module's operations in registration order, and the one runner behind
// every handler the host calls.
#include <cstddef>
#include <cstdint>

#include "host/Operation.h"

namespace zyra {

class OperationTable {
public:
    static constexpr size_t kCount = 65;

    static const Operation& At(size_t index);
    // Registers every operation in order and stops at the first refusal,
    // whose host error it answers.
    static int32_t RegisterAll();
    // What the handler of row index does with a block.
    static int32_t Run(size_t index, void* block);
};

}  // namespace zyra
