/*
 * Numbers and at most one text draw on a single running count, so a result's position follows the
 * order of the calls.
 */
#include "host/OperationResults.h"

#include "core/Assert.h"

namespace zyra {

void OperationResults::Add(double value) {
    ZYRA_ASSERT(count_ < kMaxResults, "host/OperationResults");
    numbers_[count_++] = value;
}

wchar_t* OperationResults::Text() {
    ZYRA_ASSERT(count_ < kMaxResults && textIndex_ < 0, "host/OperationResults");
    textIndex_ = static_cast<int>(count_++);
    text_[0] = 0;
    return text_;
}

}  // namespace zyra
