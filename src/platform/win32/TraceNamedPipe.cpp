/*
 * Checks the two things a trace pipe's end must know: that a name belongs to the local pipe
 * namespace, and that the process at the other end has the expected user. TracePeerIsUser reads
 * the peer's user from its token and compares it with this process's own, or with the number from
 * the source in g_userSource when one is set.
 */
#include "platform/win32/TraceNamedPipe.h"

#include <atomic>
#include <cstring>

#include "platform/TracePipe.h"

namespace zyra::platform {
namespace {

constexpr const char kPipePrefix[] = "\\\\.\\pipe\\";
// The system's limit for a pipe's whole name.
constexpr size_t kPipeNameMaximum = 256;

std::atomic<TraceUserSource> g_userSource{nullptr};

// A token's user, as the token holds it.
struct TokenUserData {
    // The system writes the SID behind this header and points User.Sid at it, so a copy of the
    // struct would still point into the original.
    TOKEN_USER user;
    BYTE sid[SECURITY_MAX_SID_SIZE];
};

bool ProcessUser(HANDLE process, TokenUserData& data) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return false;
    DWORD length = 0;
    const bool read = GetTokenInformation(token, TokenUser, &data, sizeof data, &length) != 0;
    // Kept across CloseHandle, so the caller sees why the read failed.
    const DWORD error = GetLastError();
    CloseHandle(token);
    SetLastError(error);
    return read;
}

// The last sub-authority of a user's SID: the number the user has in its domain.
uint32_t RelativeId(PSID sid) {
    // For S-1-5-21-1-2-3-1001 this gives 1001.
    const UCHAR count = *GetSidSubAuthorityCount(sid);
    return count > 0 ? static_cast<uint32_t>(*GetSidSubAuthority(sid, count - 1u)) : 0;
}

}  // namespace

void TraceUserSourceSet(TraceUserSource source) { g_userSource.store(source); }

bool TracePipeNameValid(const char* name) {
    const size_t prefix = sizeof kPipePrefix - 1;
    // The system takes the pipe namespace's name in any case.
    if (name == nullptr || _strnicmp(name, kPipePrefix, prefix) != 0 || name[prefix] == 0 ||
        std::strlen(name) > kPipeNameMaximum) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    return true;
}

bool TracePeerIsUser(ULONG processId) {
    if (processId == 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // GetCurrentProcess gives a pseudo handle, which needs no closing; only a handle from
    // OpenProcess is closed below.
    HANDLE peer = processId == GetCurrentProcessId()
                      ? GetCurrentProcess()
                      : OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (peer == nullptr) return false;
    TokenUserData theirs{};
    const bool read = ProcessUser(peer, theirs);
    const DWORD error = GetLastError();
    if (peer != GetCurrentProcess()) CloseHandle(peer);
    if (!read) {
        SetLastError(error);
        return false;
    }
    // Loaded once, so the pointer tested is the one called even if another thread sets a new
    // source meanwhile.
    const TraceUserSource source = g_userSource.load();
    bool same;
    if (source != nullptr) {
        same = RelativeId(theirs.user.User.Sid) == source();
    } else {
        TokenUserData ours{};
        if (!ProcessUser(GetCurrentProcess(), ours)) return false;
        same = EqualSid(theirs.user.User.Sid, ours.user.User.Sid) != 0;
    }
    if (!same) SetLastError(ERROR_ACCESS_DENIED);
    return same;
}

}  // namespace zyra::platform
