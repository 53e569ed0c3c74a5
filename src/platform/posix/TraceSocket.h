#pragma once
// What the two ends of a trace pipe share: where its socket lives, whose it
// may be, and the page through which its messages pass.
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

// The memory a writer shares with the listener, made by the writer and
// passed with its first message; the socket then carries only wake-ups and
// the end of the connection. A writer puts each message in the page and
// counts it sent; the listener copies it out and counts it taken. One message
// is there at a time: a writer waits until the last is taken before it puts
// the next. Each end watches the other's count for a while and then sleeps
// in a blocking read of the socket, having said so in the page; the other
// end, seeing that after its own step, wakes it with a one-byte message.
// Both store their step, then read the other's word, each in one total
// order, so a wake-up is never missed. The page is sealed at its size:
// neither end can shrink it under the other. Each end trusts only its own
// counts and bounds what it reads: a word the other end spoils costs at most
// a wait, a look in vain or a spoilt message.
struct TracePage {
    std::atomic<uint64_t> taken;  // the listener's
    alignas(64) std::atomic<uint32_t> listenerAsleep;
    alignas(64) std::atomic<uint64_t> sent;  // the writer's, with the size of the message last put
    std::atomic<uint32_t> size;
    alignas(64) std::atomic<uint32_t> writerAsleep;
    alignas(64) unsigned char message[65536];
};
static_assert(std::atomic<uint64_t>::is_always_lock_free && std::atomic<uint32_t>::is_always_lock_free,
              "shared between processes");
constexpr size_t kTraceMessageMaximum = sizeof TracePage::message;
constexpr size_t kTracePageBytes = (sizeof(TracePage) + 4095) / 4096 * 4096;

// How long each end looks for the other's next step before it sleeps: a
// wake-up costs more than such a spin, and a tool spins only while records
// arrive, so an idle one costs nothing.
constexpr std::chrono::microseconds kTraceSpin{50};

// A new page, mapped, and a descriptor of it to pass. Null with the last
// system error set.
TracePage* TracePageCreate(int* descriptor);
// Maps the page a writer passed, when it is one: shared memory of the page's
// size sealed against shrinking. Null otherwise. The descriptor stays open.
TracePage* TracePageMap(int descriptor);
void TracePageUnmap(TracePage* page);

// Wakes the other end, when it said it sleeps, after this end's step.
// False with errno set when the socket has failed.
bool TraceWake(int socket, std::atomic<uint32_t>& asleep);
// Takes the wake-ups that have come, each of which only ended a sleep.
// False with errno set when the other end has gone or the socket failed.
bool TraceWakesDrain(int socket);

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
