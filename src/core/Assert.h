#pragma once
// Invariant checks of the memory facilities: a broken invariant means the heap
// is corrupt, so the program stops instead of carrying on.

namespace zyra {

[[noreturn]] void AssertFailed(const char* expression, const char* unit, int line);

}  // namespace zyra

#define ZYRA_ASSERT(expression, unit) \
    ((expression) ? static_cast<void>(0) : ::zyra::AssertFailed(#expression, unit, __LINE__))
