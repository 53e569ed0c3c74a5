#pragma once
// What the two ends of a trace pipe share: where its socket lives and whose it may be.
#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>
#include <cstdint>

namespace zyra::platform {

// The user that folders and listeners must belong to.
uint32_t TraceUser();

// The socket address of the pipe "\\.\pipe\<name>". create: make the fallback
// folder when it is missing. False with the last system error set.
bool TraceSocketAddress(const char* pipeName, bool create, sockaddr_un* address);

}  // namespace zyra::platform
