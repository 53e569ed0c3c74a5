/*
 * Simulates frame delivery: one worker thread takes queued frames, writes a computed pattern into
 * their buffers and makes their callbacks. Queue gives a frame its place and Run picks the
 * earliest due one across the streaming cameras. Both share state under mutex_, and changed_ is
 * signalled when something a waiter tests may have changed. Run drops the lock while it fills a
 * frame or calls back, with inFlight_ set meanwhile, so Abort and Sync can wait for that work to
 * end. The thread starts with the first streaming camera and is joined when the last one goes off.
 */
#include "QCamStream.h"

#include <climits>

#include "platform/Clock.h"

namespace zyra::simulators::qimaging {

QCamStream& Stream() {
    static QCamStream stream;
    return stream;
}

// Clearing held_ and setting stop_ lets Run leave any wait. The lock must be given up before the
// join, since Run needs it to finish.
QCamStream::~QCamStream() {
    std::unique_lock lock(mutex_);
    stop_ = true;
    held_ = false;
    changed_.notify_all();
    lock.unlock();
    if (!thread_.joinable()) return;
#if defined(_WIN32)
    // At process exit Windows has ended the thread already.
    thread_.detach();
#else
    thread_.join();
#endif
}

// On the real clock, time goes on from the last Sync: synced at 2,000,000 and asked 1.5 ms later,
// it gives 2,001,500. On a test's clock it stands still between Syncs. The caller holds mutex_.
int64_t QCamStream::NowLocked() const {
    if (!realTime_) return syncNow_;
    const auto elapsed = std::chrono::steady_clock::now() - syncSteady_;
    return syncNow_ + std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
}

// Tests the same conditions as Run's choice of camera, so that Sync doesn't wait for a frame Run
// would not take.
bool QCamStream::AnyDueLocked(int64_t now) const {
    for (const Camera& c : cameras_) {
        if (c.streaming && !c.queue.empty() && c.due >= 0 && c.due <= now) return true;
    }
    return false;
}

void QCamStream::Sync(int64_t now, bool realTime) {
    std::unique_lock lock(mutex_);
    syncNow_ = now;
    syncSteady_ = std::chrono::steady_clock::now();
    realTime_ = realTime;
    changed_.notify_all();
    if (realTime || !thread_.joinable()) return;
    // A held callback ends the wait too, or the test could not go on to call Release.
    changed_.wait(lock, [&] { return held_ || stop_ || (!inFlight_ && !AnyDueLocked(now)); });
}

void QCamStream::StreamingSet(int camera, bool on) {
    if (camera < 0 || camera >= kCameras) return;
    if (!on) {
        // Abort locks mutex_ itself, so it has to come before the lock here.
        Abort(camera);
        std::unique_lock lock(mutex_);
        cameras_[camera].streaming = false;
        bool any = false;
        for (const Camera& c : cameras_) any = any || c.streaming;
        if (any || !thread_.joinable()) return;
        // The last camera going off ends the thread. Run needs the mutex to see stop_, hence the
        // unlock around the join; stop_ is then cleared, or the next thread would end at once.
        stop_ = true;
        changed_.notify_all();
        lock.unlock();
        thread_.join();
        lock.lock();
        stop_ = false;
        return;
    }
    std::lock_guard lock(mutex_);
    Camera& c = cameras_[camera];
    if (c.streaming) return;
    c.streaming = true;
    c.number = 0;
    c.due = -1;
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

bool QCamStream::Streaming(int camera) {
    std::lock_guard lock(mutex_);
    return camera >= 0 && camera < kCameras && cameras_[camera].streaming;
}

// Only the pointer to the frame is kept, so the record and its buffer must stay valid until the
// callback or an Abort. The geometry is copied, so later settings don't alter a queued frame.
qcam_code QCamStream::Queue(int camera, QCamFrame* frame, QCamAsyncCallback callback, uint32_t, void* userPointer,
                            uint32_t userData, const QCamGeometry& geometry) {
    std::lock_guard lock(mutex_);
    if (camera < 0 || camera >= kCameras) return qerrInvalidHandle;
    Camera& c = cameras_[camera];
    if (!c.streaming) return qerrNotStreaming;
    if (frame == nullptr || frame->buffer == nullptr) return qerrInvalidValue;
    if (frame->bufferSize < geometry.Size()) return qerrBufferTooSmall;
    if (c.queue.size() >= kQueueLimit) return qerrQueueFull;
    c.queue.push_back({frame, callback, userPointer, userData, geometry});
    // Only an idle camera gets a new due time: at 5000 with a frame time of 1000 it is 6000.
    // Otherwise the running schedule stands.
    if (c.due < 0) c.due = NowLocked() + geometry.frameMicroseconds;
    changed_.notify_all();
    return qerrSuccess;
}

void QCamStream::Abort(int camera) {
    std::unique_lock lock(mutex_);
    if (camera < 0 || camera >= kCameras) return;
    cameras_[camera].queue.clear();
    cameras_[camera].due = -1;
    // The wait covers a frame of any camera, as inFlight_ is shared.
    changed_.wait(lock, [&] { return !inFlight_; });
}

void QCamStream::Stop() {
    for (int camera = 0; camera < kCameras; ++camera) StreamingSet(camera, false);
}

// Replaces what was armed before; a count of 0 disarms. Cameras share the count, in the order
// their frames complete.
void QCamStream::FaultSet(qcam_code code, uint32_t flags, bool twice, uint32_t count) {
    std::lock_guard lock(mutex_);
    faultCode_ = code;
    faultFlags_ = flags;
    faultTwice_ = twice;
    faultCount_ = count;
}

void QCamStream::HoldNext(bool on) {
    std::lock_guard lock(mutex_);
    holdNext_ = on;
}

bool QCamStream::Held() {
    std::lock_guard lock(mutex_);
    return held_;
}

void QCamStream::Release() {
    std::lock_guard lock(mutex_);
    held_ = false;
    holdNext_ = false;
    changed_.notify_all();
}

uint32_t QCamStream::CallbackThread() {
    std::lock_guard lock(mutex_);
    return callbackThread_;
}

uint64_t QCamStream::Completed() {
    std::lock_guard lock(mutex_);
    return completed_;
}

// For example, frame 2 at sensor column 10, row 3 holds 14 + 10 + 9 = 33. Two-byte pixels are
// stored low byte first.
void QCamStream::Fill(QCamFrame* frame, const QCamGeometry& g, uint32_t n, bool black) {
    frame->format = g.format;
    frame->width = g.width;
    frame->height = g.height;
    frame->size = g.Size();
    frame->bits = g.bits;
    frame->frameNumber = n;
    auto* bytes = static_cast<unsigned char*>(frame->buffer);
    for (uint32_t row = 0; row < g.height; ++row) {
        const uint32_t y = (g.roiY + row) * g.binY;
        for (uint32_t column = 0; column < g.width; ++column) {
            const uint32_t x = (g.roiX + column) * g.binX;
            uint32_t value = (7u * n + x + 3u * y) % 4096u;
            if (row == 0 && column == 0) value = n % 65536u;
            if (black) value = 0;
            const size_t at = (size_t{row} * g.width + column) * g.bytesPerPixel;
            if (g.bytesPerPixel == 2) {
                const auto pixel = static_cast<uint16_t>(value);
                bytes[at] = static_cast<unsigned char>(pixel & 0xFF);
                bytes[at + 1] = static_cast<unsigned char>(pixel >> 8);
            } else {
                bytes[at] = static_cast<unsigned char>(value & 0xFF);
            }
        }
    }
}

void QCamStream::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        const int64_t now = NowLocked();
        int next = -1;
        int64_t earliest = INT64_MAX;
        for (int i = 0; i < kCameras; ++i) {
            const Camera& c = cameras_[i];
            // The strict comparison gives a tie to the lower camera index.
            if (c.streaming && !c.queue.empty() && c.due >= 0 && c.due < earliest) {
                earliest = c.due;
                next = i;
            }
        }
        // On a test's clock there is no timeout: only a notification, such as Sync's, moves time
        // on.
        if (next < 0 || earliest > now) {
            if (next >= 0 && realTime_) {
                changed_.wait_for(lock, std::chrono::microseconds(earliest - now));
            } else {
                changed_.wait(lock);
            }
            continue;
        }
        Camera& c = cameras_[next];
        const Queued q = c.queue.front();
        c.queue.pop_front();
        const uint32_t n = ++c.number;
        // Counted from the due time, not from now, so lateness doesn't add up: with frames due at
        // 1000, 2000 and 3000, one Sync to 3500 delivers all three.
        c.due = c.queue.empty() ? -1 : earliest + c.queue.front().geometry.frameMicroseconds;
        qcam_code code = qerrSuccess;
        uint32_t flags = QCAM_FRAME_DONE;
        bool twice = false;
        if (faultCount_ > 0) {
            --faultCount_;
            code = faultCode_;
            flags = faultFlags_;
            twice = faultTwice_;
        }
        // Set before the lock is dropped, so an Abort from here on waits for this frame, already
        // out of the queue.
        inFlight_ = true;
        lock.unlock();
        if (code == qerrSuccess || code == qerrBlackFill) Fill(q.frame, q.geometry, n, code == qerrBlackFill);
        q.frame->errorCode = code;
        lock.lock();
        // Notifying here wakes a Sync that waits for this frame; stop_ also ends the hold.
        if (holdNext_) {
            holdNext_ = false;
            held_ = true;
            changed_.notify_all();
            changed_.wait(lock, [&] { return !held_ || stop_; });
        }
        callbackThread_ = platform::CurrentThreadId();
        lock.unlock();
        if (q.callback != nullptr) {
            q.callback(q.userPointer, q.userData, code, flags);
            if (twice) q.callback(q.userPointer, q.userData, code, flags);
        }
        lock.lock();
        inFlight_ = false;
        // Counts faulted frames and those without a callback as well, and a doubled callback once.
        ++completed_;
        changed_.notify_all();
    }
}

}  // namespace zyra::simulators::qimaging
