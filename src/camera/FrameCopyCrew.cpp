/*
 * Splits a large frame copy between the calling thread and a few parked helper threads. The caller
 * fills in job_, publishes it through the atomic word claims_ and wakes helpers; they and the
 * caller then claim shares from that word until none is left. Whoever finishes the last share ends
 * the job, and if that is a helper, the caller waits on done_ for it. helperCount_ is a plain int
 * that copies read, so Start, Prepare and Stop must not overlap a copy.
 */
#include "camera/FrameCopyCrew.h"

#include <algorithm>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#endif

#include "camera/FrameCopy.h"
#include "platform/Clock.h"
#include "platform/SystemInformation.h"

namespace zyra {

namespace {

// Job 3 with 8 shares, 2 of them claimed, is 3 << 10 | 8 << 5 | 2 = 3330.
constexpr uint32_t kShareBits = 5;
constexpr uint32_t kShareMask = (1u << kShareBits) - 1;
constexpr uint32_t kJobShift = 2 * kShareBits;
constexpr int kMostShares = FrameCopyCrew::kSharesPerThread * (FrameCopyCrew::kMostHelpers + 1);
static_assert(kMostShares <= int(kShareMask), "share counts must fit their bits");

// How long an idle helper watches for the next job before it sleeps, when
// the last two jobs started at most twice that apart (the watch begins when
// a job ends); after a longer gap it sleeps at once, so a slow stream costs
// no watching.
constexpr uint64_t kWatchMicroseconds = 1000;

inline void CpuRelax() {
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
    _mm_pause();
#endif
}

}  // namespace

int FrameCopyCrew::HelpersAfforded() {
    const int processors = static_cast<int>(platform::ProcessorInformationGet().count);
    // A single processor gives 0 helpers, so copies stay on their caller; 16 processors give 3.
    return std::clamp(processors - 1, 0, kMostHelpers);
}

void FrameCopyCrew::Start(int helpers) {
    helpers = std::min(helpers, kMostHelpers);
    if (helpers <= helperCount_) return;
    if (!done_.Valid() && !done_.Create(false, false)) return;
    stopping_.store(false, std::memory_order_relaxed);
    while (helperCount_ < helpers) {
        Helper& helper = helpers_[helperCount_];
        helper.crew = this;
        if (!helper.go.Valid() && !helper.go.Create(false, false)) return;
        if (!helper.thread.Start(&FrameCopyCrew::Work, &helper)) return;
        // Counted only once its thread runs, so after a failure a later Start retries this same
        // slot and keeps an event already created.
        ++helperCount_;
    }
}

void FrameCopyCrew::Prepare(int width, int height) {
    if (CopyFramePartsWorth(width, height, kMostHelpers + 1) > 1) Start(HelpersAfforded());
}

void FrameCopyCrew::Stop() {
    // Set before the events, so that a helper woken by go finds it and returns.
    stopping_.store(true, std::memory_order_release);
    for (int i = 0; i < helperCount_; ++i) helpers_[i].go.Set();
    for (int i = 0; i < helperCount_; ++i) helpers_[i].thread.Join();
    helperCount_ = 0;
}

void FrameCopyCrew::Work(void* argument) {
    Helper& helper = *static_cast<Helper*>(argument);
    FrameCopyCrew& crew = *helper.crew;
    for (;;) {
        // Frames of a sequence or a fast stream come back to back: a helper
        // that went to sleep costs a wake-up per frame, a fifth of a shared
        // large copy, so it watches for the next job a little first.
        const uint32_t seen = crew.claims_.load(std::memory_order_acquire);
        const bool close = crew.jobGap_.load(std::memory_order_relaxed) <= 2 * kWatchMicroseconds;
        // Zero makes the watch loop below end before its first pass.
        const uint64_t until = close ? platform::MonotonicMicroseconds() + kWatchMicroseconds : 0;
        bool next = false;
        while (!next && !crew.stopping_.load(std::memory_order_acquire) &&
               platform::MonotonicMicroseconds() < until) {
            // Reads the clock only once per 64 pauses.
            for (int i = 0; i < 64 && !next; ++i) {
                CpuRelax();
                next = crew.claims_.load(std::memory_order_acquire) != seen;
            }
        }
        // go may still be set for a job noticed by watching; the wait then ends early, TakeShares
        // finds nothing and the helper comes round again.
        if (!next) helper.go.Wait(platform::kWaitInfinite);
        if (crew.stopping_.load(std::memory_order_acquire)) return;
        if (crew.TakeShares()) crew.done_.Set();
    }
}

bool FrameCopyCrew::TakeShares() {
    bool last = false;
    uint32_t claims = claims_.load(std::memory_order_acquire);
    for (;;) {
        const uint32_t share = claims & kShareMask;
        const uint32_t parts = (claims >> kShareBits) & kShareMask;
        // Also holds for the initial word 0, before any job: 0 >= 0.
        if (share >= parts) return last;
        // A failed exchange reloads claims, so the share and count are decoded afresh. Adding 1
        // cannot spill into the count bits, since share is below parts.
        if (!claims_.compare_exchange_weak(claims, claims + 1, std::memory_order_acq_rel,
                                           std::memory_order_acquire))
            continue;
        // Safe to read without a lock: the claimed share is unfinished, so Run cannot return and
        // job_ cannot be overwritten.
        const Job& job = job_;
        if (job.wide)
            CopyFrame32Part(static_cast<const uint32_t*>(job.source), job.destination, job.width, job.height,
                            job.rotation, job.mirror, job.shift, int(share), int(parts));
        else
            CopyFrame16Part(static_cast<const uint16_t*>(job.source), job.destination, job.width, job.height,
                            job.rotation, job.mirror, int(share), int(parts));
        // With 8 shares, only the thread that gets 7 back sees the job complete. No new job can
        // start until that thread reports it, so last never carries over into another job.
        if (finished_.fetch_add(1, std::memory_order_acq_rel) + 1 == int(parts)) last = true;
        claims = claims_.load(std::memory_order_acquire);
    }
}

bool FrameCopyCrew::Run(const Job& job, int parts) {
    if (busy_.exchange(true, std::memory_order_acquire)) return false;
    const uint64_t now = platform::MonotonicMicroseconds();
    // Capped because a gap over about 71 minutes would otherwise wrap to a small number and set
    // idle helpers watching.
    jobGap_.store(static_cast<uint32_t>(std::min<uint64_t>(now - lastJob_, UINT32_MAX)), std::memory_order_relaxed);
    lastJob_ = now;
    job_ = job;
    finished_.store(0, std::memory_order_relaxed);
    const uint32_t number = (claims_.load(std::memory_order_relaxed) >> kJobShift) + 1;
    // The release store comes after job_ and finished_ are written, so a thread that claims a
    // share sees both. The new number makes exchanges based on an older word fail.
    claims_.store(number << kJobShift | uint32_t(parts) << kShareBits, std::memory_order_release);
    // The caller takes shares too, so 2 shares wake just one helper.
    for (int i = 0; i < std::min(helperCount_, parts - 1); ++i) helpers_[i].go.Set();
    // Unless the caller finished the last share, a helper did or will, and
    // sets done_ once it has: wait for that.
    if (!TakeShares()) done_.Wait(platform::kWaitInfinite);
    busy_.store(false, std::memory_order_release);
    return true;
}

bool FrameCopyCrew::Shared(const Job& job) {
    if (helperCount_ == 0) return false;
    // Three helpers allow up to 2 · 4 = 8 shares.
    const int parts = CopyFramePartsWorth(job.width, job.height, kSharesPerThread * (helperCount_ + 1));
    return parts > 1 && Run(job, parts);
}

void FrameCopyCrew::Copy16(const uint16_t* source, uint16_t* destination, int width, int height, int rotation,
                           int mirror) {
    if (!Shared(Job{source, destination, width, height, rotation, mirror, 0, false}))
        CopyFrame16(source, destination, width, height, rotation, mirror);
}

void FrameCopyCrew::Copy32(const uint32_t* source, uint16_t* destination, int width, int height, int rotation,
                           int mirror, int shift) {
    if (!Shared(Job{source, destination, width, height, rotation, mirror, shift, true}))
        CopyFrame32(source, destination, width, height, rotation, mirror, shift);
}

}  // namespace zyra
