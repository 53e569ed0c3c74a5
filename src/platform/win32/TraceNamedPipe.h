#pragma once
// What the two ends of a trace pipe share on Windows: which names are pipes
// and whose processes may be at the other end.
#include <windows.h>

#include <cstdint>

namespace zyra::platform {

// Whether name is a pipe of the local pipe namespace ("\\.\pipe\<name>").
// False with ERROR_INVALID_NAME set.
bool TracePipeNameValid(const char* name);

// Whether the process at the other end runs as this process's user. False
// with the last system error set (ERROR_ACCESS_DENIED for another user).
bool TracePeerIsUser(ULONG processId);

}  // namespace zyra::platform
