/*
 * Makes chosen system calls fail on demand: FailCall arms one, and ShouldFail tells the code about
 * to make that call whether to fail instead, setting the last error.
 */
#include "platform/Seams.h"

#include <atomic>

#include "platform/SystemError.h"

namespace zyra::platform {
namespace {

struct Seam {
    std::atomic<unsigned> skip{0};
    std::atomic<unsigned> count{0};
    std::atomic<uint32_t> error{0};
};

Seam g_seams[static_cast<unsigned>(SystemCall::Count)];
// Fast path: production never arms a seam, so one relaxed load answers.
std::atomic<bool> g_armed{false};

}  // namespace

void FailCall(SystemCall call, uint32_t error, unsigned count, unsigned skip) {
    Seam& seam = g_seams[static_cast<unsigned>(call)];
    seam.error.store(error);
    seam.skip.store(skip);
    seam.count.store(count);
    g_armed.store(true);
}

void FailNone() {
    for (Seam& seam : g_seams) seam.count.store(0);
    g_armed.store(false);
}

bool ShouldFail(SystemCall call) {
    if (!g_armed.load(std::memory_order_relaxed)) return false;
    Seam& seam = g_seams[static_cast<unsigned>(call)];
    // A count of zero means unarmed, so FailNone can leave skip and error as they are. With skip 1
    // and count 2, the first call passes and the next two fail.
    if (seam.count.load() == 0) return false;
    unsigned skip = seam.skip.load();
    if (skip > 0) {
        seam.skip.store(skip - 1);
        return false;
    }
    seam.count.fetch_sub(1);
    LastErrorSet(seam.error.load());
    return true;
}

}  // namespace zyra::platform
