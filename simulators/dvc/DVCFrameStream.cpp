/*
 * Produces camera frames on a worker thread and paces them by a device clock that is either
 * extrapolated in real time or moved by hand. One mutex guards all state, and one condition
 * variable carries changes both ways: control calls wake the thread, and finished frames wake the
 * waiters. Run asks DueLocked whether a frame may go out, claims it under the lock, unlocks to
 * fill the pixels and call the callback, then relocks to count it. The taken count moves before
 * the callback and the delivered count after it, so the target calculations can allow for a frame
 * in progress.
 */
#include "DVCFrameStream.h"

#include <algorithm>
#include <chrono>

namespace zyra::simulators::dvc {
namespace {

int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Stop joins the old thread first, so the counters and pixels have no other user while they are
// reset. The new thread blocks on the mutex until Start returns. Free running, a pending number
// gap and a pending wrong size are not reset, so they carry over into the new run.
bool FrameStream::Start(const StreamSetup& setup, int64_t nowUs) {
    Stop();
    std::lock_guard lock(mutex_);
    setup_ = setup;
    pixels_.assign(static_cast<size_t>(setup.xDim) * static_cast<size_t>(setup.yDim), 0);
    stop_ = false;
    active_ = true;
    startUs_ = nowUs;
    started_ = setup.mode != DVC_START_EXTERNAL_START;
    triggers_ = 0;
    released_ = 0;
    taken_ = 0;
    delivered_ = 0;
    number_ = 0;
    if (!thread_.Start(&FrameStream::Loop, this)) {
        active_ = false;
        return false;
    }
    return true;
}

// The lock is given up before Join because Run needs it to count its last frame and leave.
void FrameStream::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        changed_.notify_all();
    }
    thread_.Join();
    std::lock_guard lock(mutex_);
    active_ = false;
}

bool FrameStream::Running() {
    std::lock_guard lock(mutex_);
    return active_;
}

void FrameStream::Advance(int64_t nowUs, bool realTime) {
    std::lock_guard lock(mutex_);
    nowUs_ = nowUs;
    // Paired with nowUs_ so that NowLocked can add the real time elapsed since this call.
    nowTakenNs_ = SteadyNanoseconds();
    realTime_ = realTime;
    changed_.notify_all();
}

void FrameStream::CallbackSet(DvcFrameCallback callback, void* context) {
    std::lock_guard lock(mutex_);
    setup_.callback = callback;
    setup_.context = context;
}

int32_t FrameStream::Release(int32_t frames) {
    std::lock_guard lock(mutex_);
    if (!active_ || frames <= 0) return delivered_;
    released_ += frames;
    changed_.notify_all();
    // A frame already in the callback comes out before the released ones.
    const int32_t target = taken_ + released_;
    // With 3 taken and 2 released the target is 5, but a run of 4 frames ends at 4, so the answer
    // is 4.
    return setup_.frames > 0 && target > setup_.frames ? setup_.frames : target;
}

int32_t FrameStream::WaitDelivered(int32_t delivered) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return delivered_ >= delivered || !active_; });
    return delivered_;
}

int32_t FrameStream::DueCountLocked() const {
    if (setup_.mode == DVC_START_EXTERNAL_FRAME) return taken_ + triggers_;
    if (!started_) return taken_;
    // Start 5000, period 1000 and now 8500 give 3 frames due. The result never falls below taken_,
    // since released or free-running frames can be ahead of the clock.
    int64_t due = (NowLocked() - startUs_) / setup_.periodUs;
    if (setup_.frames > 0) due = std::min<int64_t>(due, setup_.frames);
    return static_cast<int32_t>(std::max<int64_t>(due, taken_));
}

int32_t FrameStream::WaitDue() {
    std::unique_lock lock(mutex_);
    // The target is fixed on entry, so frames falling due during the wait do not prolong it.
    const int32_t due = DueCountLocked();
    changed_.wait(lock, [&] { return delivered_ >= due || !active_; });
    return delivered_;
}

void FrameStream::FreeRunSet(bool on) {
    std::lock_guard lock(mutex_);
    freeRun_ = on;
    changed_.notify_all();
}

bool FrameStream::TriggerPulse() {
    std::lock_guard lock(mutex_);
    if (!active_) return false;
    if (setup_.mode == DVC_START_EXTERNAL_START) {
        // Only the first pulse starts the run; later ones are refused. The period count begins at
        // the pulse, not at Start.
        if (started_) return false;
        started_ = true;
        startUs_ = NowLocked();
    } else if (setup_.mode == DVC_START_EXTERNAL_FRAME) {
        ++triggers_;
    } else {
        return false;
    }
    changed_.notify_all();
    return true;
}

void FrameStream::NumberGapSet(int32_t skip) {
    std::lock_guard lock(mutex_);
    // Gaps add up until a frame uses them: calls with 2 and 3 make the next number jump by 6.
    gap_ += skip;
}

void FrameStream::SizeWordWrongSet() {
    std::lock_guard lock(mutex_);
    sizeWrong_ = true;
}

int32_t FrameStream::Delivered() {
    std::lock_guard lock(mutex_);
    return delivered_;
}

void FrameStream::Fill(const StreamSetup& setup, int32_t number, uint16_t* pixels) {
    const uint32_t n = static_cast<uint32_t>(number);
    for (int32_t row = 0; row < setup.yDim; ++row) {
        const uint32_t y = static_cast<uint32_t>(setup.top + row * setup.binY);
        uint16_t* line = pixels + static_cast<size_t>(row) * static_cast<size_t>(setup.xDim);
        for (int32_t column = 0; column < setup.xDim; ++column) {
            const uint32_t x = static_cast<uint32_t>(setup.left + column * setup.binX);
            // For n 2, x 16 and y 6 the value is 14 + 16 + 18 = 48. Unsigned wraparound does no
            // harm, as 4096 divides 2^32.
            line[column] = static_cast<uint16_t>((7 * n + x + 3 * y) % 4096);
        }
    }
    if (setup.xDim > 0 && setup.yDim > 0) pixels[0] = static_cast<uint16_t>(n % 65536);
}

void FrameStream::Loop(void* self) { static_cast<FrameStream*>(self)->Run(); }

int64_t FrameStream::NowLocked() const {
    if (!realTime_) return nowUs_;
    return nowUs_ + (SteadyNanoseconds() - nowTakenNs_) / 1000;
}

// Whether the next frame is due; otherwise how long to wait for it (-1: until told).
bool FrameStream::DueLocked(int64_t* waitUs) const {
    *waitUs = -1;
    if (released_ > 0 || freeRun_) return true;
    if (setup_.mode == DVC_START_EXTERNAL_FRAME) return triggers_ > 0;
    if (!started_) return false;
    // Counted from the start rather than from the last frame, so a slow callback causes no lasting
    // drift: late frames follow at once until the run has caught up.
    const int64_t due = startUs_ + static_cast<int64_t>(delivered_ + 1) * setup_.periodUs;
    const int64_t now = NowLocked();
    if (now >= due) return true;
    // On a hand-moved clock the wait stays -1, because no amount of real waiting makes the frame
    // due.
    if (realTime_) *waitUs = due - now;
    return false;
}

void FrameStream::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        int64_t waitUs = -1;
        if (!DueLocked(&waitUs)) {
            if (waitUs >= 0) {
                changed_.wait_for(lock, std::chrono::microseconds(waitUs));
            } else {
                changed_.wait(lock);
            }
            continue;
        }
        // A frame the clock made due is stamped with its own time.
        int64_t stampUs = NowLocked();
        // Uses up the same source that made the frame due. Free running leaves queued triggers
        // untouched.
        if (released_ > 0) {
            --released_;
        } else if (setup_.mode == DVC_START_EXTERNAL_FRAME && !freeRun_) {
            --triggers_;
        } else if (!freeRun_) {
            stampUs = startUs_ + static_cast<int64_t>(delivered_ + 1) * setup_.periodUs;
        }
        ++taken_;
        number_ += 1 + gap_;
        gap_ = 0;
        // A copy, because CallbackSet may change setup_ while the callback runs unlocked.
        const StreamSetup setup = setup_;
        DvcFrameRecord record{};
        record.recordSize = static_cast<int32_t>(sizeof record);
        record.pixels = pixels_.data();
        // Only the reported width is wrong; the buffer and imageBytes keep the true size.
        record.xDim = setup.xDim + (sizeWrong_ ? 1 : 0);
        record.yDim = setup.yDim;
        record.bytesPerPixel = 2;
        record.stamp = static_cast<uint64_t>(stampUs);
        record.context = setup.context;
        record.imageBytes = setup.xDim * setup.yDim * 2;
        record.exposeMsec = setup.exposeMsec;
        record.readMsec = setup.readMsec;
        record.binX = setup.binX;
        record.binY = setup.binY;
        record.frameNumber = number_;
        sizeWrong_ = false;
        // The pixels are the thread's own while it runs; the callback is
        // called without the lock, so Stop may wait for it.
        lock.unlock();
        Fill(setup, record.frameNumber, pixels_.data());
        if (setup.callback != nullptr) setup.callback(&record);
        lock.lock();
        ++delivered_;
        changed_.notify_all();
        if (setup_.frames > 0 && delivered_ >= setup_.frames) break;
    }
    // Clearing active_ before the notify frees waiters whose target this run will not reach.
    active_ = false;
    released_ = 0;
    changed_.notify_all();
}

}  // namespace zyra::simulators::dvc
