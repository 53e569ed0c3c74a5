#pragma once
// What the two ends of a trace pipe share: where its socket lives, whose it
// may be, and the page through which the listener says what it has taken.
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace zyra::platform {

// The user that folders and listeners must belong to.
uint32_t TraceUser();

// The socket address of the pipe "\\.\pipe\<name>". create: make the fallback
// folder when it is missing. False with the last system error set.
bool TraceSocketAddress(const char* pipeName, bool create, sockaddr_un* address);

// One page of memory shared by a writer and the listener, made by the writer
// and passed with its first message. The writer counts there what it has
// sent and the listener what it has taken, so each learns the other's step
// without a system call. A writer that waits longer says it sleeps, and the
// listener then answers the next message it takes with a one-byte message,
// which the writer's blocking read takes. Both ends store, then read the
// other's word, each in one total order, so an answer is never missed. The
// page is sealed at its size: neither end can shrink it under the other.
// Each end only trusts its own counts: a word the other end spoils costs
// at most a wait or a look in vain.
struct TraceSignal {
    std::atomic<uint64_t> taken;  // written by the listener only
    alignas(64) std::atomic<uint32_t> asleep;
    alignas(64) std::atomic<uint64_t> sent;  // written by the writer only
};
static_assert(std::atomic<uint64_t>::is_always_lock_free && std::atomic<uint32_t>::is_always_lock_free,
              "shared between processes");
constexpr size_t kTraceSignalBytes = 4096;
static_assert(sizeof(TraceSignal) <= kTraceSignalBytes);

// How long each end looks for the other's next step before it sleeps: a
// wake-up costs more than such a spin, and a tool spins only while records
// arrive, so an idle one costs nothing.
constexpr std::chrono::microseconds kTraceSpin{50};

// A new page, mapped, and a descriptor of it to pass. Null with the last
// system error set.
TraceSignal* TraceSignalCreate(int* descriptor);
// Maps the page a writer passed, when it is one: shared memory of the page's
// size sealed against shrinking. Null otherwise. The descriptor stays open.
TraceSignal* TraceSignalMap(int descriptor);
void TraceSignalUnmap(TraceSignal* signal);

// Sends one message on socket, with descriptor unless it is -1; retried
// when a signal interrupts it. What sendmsg answers.
ssize_t TraceMessageSend(int socket, const void* data, size_t bytes, int descriptor);

// A processor hint inside a spin.
inline void TraceSpinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

}  // namespace zyra::platform
