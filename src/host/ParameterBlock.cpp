/*
 * Reads typed parameters out of the raw block at the places worked out from the template. Each
 * accessor goes through Value, which checks index and kind, and then copies the bytes, so the
 * block needs no particular alignment. AllPresent has to succeed before the accessors' answers
 * mean anything.
 */
#include "host/ParameterBlock.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "core/Assert.h"

namespace zyra {

bool ParameterBlock::AllPresent() const {
    for (size_t i = 0; i < map_.count; ++i) {
        xop::ParameterFlag present = 0;
        std::memcpy(&present, block_ + map_.places[i].present, sizeof present);
        if (present == 0) return false;
    }
    return true;
}

const char* ParameterBlock::Value(size_t index, xop::ParameterKind kind) const {
    // A handler that reads a parameter as the wrong kind is a fault of the
    // operation table, not of the caller.
    ZYRA_ASSERT(index < map_.count && map_.kinds[index] == kind, "host/ParameterBlock");
    return block_ + map_.places[index].value;
}

double ParameterBlock::Number(size_t index) const {
    double value = 0;
    std::memcpy(&value, Value(index, xop::ParameterKind::Number), sizeof value);
    return value;
}

int32_t ParameterBlock::Integer(size_t index) const { return TruncateToInt32(Number(index)); }

bool ParameterBlock::IsFinite(size_t index) const { return std::isfinite(Number(index)); }

xop::Handle ParameterBlock::String(size_t index) const {
    xop::Handle handle = nullptr;
    std::memcpy(&handle, Value(index, xop::ParameterKind::String), sizeof handle);
    return handle;
}

const char* ParameterBlock::Name(size_t index) const { return Value(index, xop::ParameterKind::VarName); }

xop::DataFolderAndName ParameterBlock::FolderAndName(size_t index) const {
    xop::DataFolderAndName both{};
    std::memcpy(&both, Value(index, xop::ParameterKind::DataFolderAndName), sizeof both);
    // Ends the name at its last position, so later string reads stop inside the array even if the
    // field arrived full.
    both.name[xop::kMaxNameLength] = 0;
    return both;
}

int32_t ParameterBlock::TruncateToInt32(double value) {
    // NaN is the one value unequal to itself. It must be caught first, since both range
    // comparisons are false for it and it would reach the cast.
    if (value != value) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    // Only values strictly inside the range get here: 3.9 gives 3 and -3.9 gives -3, while 3e9 was
    // already answered as 2147483647.
    return static_cast<int32_t>(value);
}

}  // namespace zyra
