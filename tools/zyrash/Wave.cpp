/*
 * Works out the bytes per point of a number type and keeps the shape from which the number of
 * points follows.
 */
#include "Wave.h"

namespace zyra::zyrash {

size_t Wave::ElementSize(int32_t numberType) {
    const bool complex = (numberType & xop::kNumberTypeComplex) != 0;
    const bool isUnsigned = (numberType & xop::kNumberTypeUnsigned) != 0;
    size_t size = 0;
    // The two flags are stripped to find the base type. Unsigned applies to integers alone, so an
    // unsigned float gives 0, and complex doubles the size: a complex double takes 16 bytes.
    switch (numberType & ~(xop::kNumberTypeComplex | xop::kNumberTypeUnsigned)) {
        case xop::kNumberTypeFloat:
            size = isUnsigned ? 0 : 4;
            break;
        case xop::kNumberTypeDouble:
            size = isUnsigned ? 0 : 8;
            break;
        case xop::kNumberTypeInt8:
            size = 1;
            break;
        case xop::kNumberTypeInt16:
            size = 2;
            break;
        case xop::kNumberTypeInt32:
            size = 4;
            break;
        default:
            return 0;
    }
    return complex ? size * 2 : size;
}

xop::HostCount Wave::Points() const {
    xop::HostCount points = 1;
    for (int32_t d = 0; d < dimensions_; ++d) points *= sizes_[static_cast<size_t>(d)];
    return points;
}

void Wave::SetShape(int32_t type, int32_t dimensions, const xop::HostCount* sizes) {
    type_ = type;
    dimensions_ = dimensions;
    // Clearing first keeps sizes of an earlier shape with more dimensions from showing through.
    sizes_.fill(0);
    for (int32_t d = 0; d < dimensions; ++d) sizes_[static_cast<size_t>(d)] = sizes[d];
}

}  // namespace zyra::zyrash
