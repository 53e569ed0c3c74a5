#pragma once
// Counts the test program's own heap allocations between Start and Stop, to
// prove that code allocates nothing, not even through the standard library.

namespace zyra::test {

void AllocationCountStart();
// Allocations since AllocationCountStart.
int AllocationCountStop();

}  // namespace zyra::test
