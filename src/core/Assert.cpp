/*
 * Reports a broken invariant on standard error, flushed before abort ends the program without
 * returning.
 */
#include "core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace zyra {

void AssertFailed(const char* expression, const char* unit, int line) {
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, unit, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace zyra
