#pragma once
// Helper threads that copy shares of a large frame beside the caller: one
// thread's loads and streamed stores move only a part of what the memory
// system can, and a transposed or 32-bit frame is bound by exactly that.
//
// A camera starts its crew when it prepares an acquisition of large frames
// (threads are made then, never between the start and the end) and keeps it
// until it is destroyed. One copy at a time uses the crew; a copy asked for
// meanwhile, from another thread, runs on its caller alone. Shares are taken
// by whoever is free first, the caller included, so a helper slow to wake
// delays nothing but its own share.
#include <atomic>
#include <cstdint>

#include "platform/Event.h"
#include "platform/Thread.h"

namespace zyra {

class FrameCopyCrew {
public:
    static constexpr int kMostHelpers = 3;
    // Shares a copy is cut into per thread, so that a helper slow to wake
    // leaves its later shares to the others.
    static constexpr int kSharesPerThread = 2;

    FrameCopyCrew() = default;
    FrameCopyCrew(const FrameCopyCrew&) = delete;
    FrameCopyCrew& operator=(const FrameCopyCrew&) = delete;
    ~FrameCopyCrew() { Stop(); }

    // One fewer than the processors this process runs on, at most kMostHelpers.
    static int HelpersAfforded();

    // Brings the crew up to `helpers` threads (never down). Helpers the system
    // refuses are simply not there: copies share among those running.
    void Start(int helpers);
    // Before an acquisition of width × height frames: starts the helpers this
    // machine affords when such frames are worth sharing.
    void Prepare(int width, int height);
    // Ends and joins every helper; no copy may be running.
    void Stop();
    int Helpers() const { return helperCount_; }

    // As CopyFrame16 and CopyFrame32, in shares when the frame is worth it.
    void Copy16(const uint16_t* source, uint16_t* destination, int width, int height, int rotation, int mirror);
    void Copy32(const uint32_t* source, uint16_t* destination, int width, int height, int rotation, int mirror,
                int shift);

private:
    struct Job {
        const void* source;
        uint16_t* destination;
        int width, height, rotation, mirror, shift;
        bool wide;  // 32-bit source
    };
    struct Helper {
        FrameCopyCrew* crew = nullptr;
        platform::Event go;
        platform::Thread thread;
    };

    // Copies the job in shares; false, with nothing copied, when there are
    // no helpers, the frame is not worth sharing or the crew is busy with
    // another caller's copy.
    bool Shared(const Job& job);
    // Hands out shares to the helpers and takes its own; false when the crew
    // is busy with another caller's copy (nothing was copied).
    bool Run(const Job& job, int parts);
    // Copies shares until none is left; true when this thread finished the
    // job's last share.
    bool TakeShares();
    static void Work(void* helper);

    Helper helpers_[kMostHelpers];
    int helperCount_ = 0;
    platform::Event done_;  // set by a helper that finishes a job's last share
    std::atomic<bool> busy_{false};
    std::atomic<bool> stopping_{false};
    // Written by the caller before it publishes the job in claims_, read by a
    // thread only after it claimed a share of that job.
    Job job_{};
    // The job being shared: its number (bits 10 and up), its share count
    // (bits 5..9) and the next share to claim (bits 0..4); claimed by compare and
    // swap, so a helper late from an earlier job can only claim a share of
    // the job the word names.
    std::atomic<uint32_t> claims_{0};
    std::atomic<int> finished_{0};
    // Microseconds between the starts of the last two jobs (the caller's
    // clock, written under busy_), which decide whether idle helpers watch.
    uint64_t lastJob_ = 0;
    std::atomic<uint32_t> jobGap_{UINT32_MAX};
};

}  // namespace zyra
