#pragma once
// The library's own thread: it fills the frames queued on streaming cameras
// in order, one frame time apart, and calls each frame's callback from that
// thread. It has a lock of its own, apart from the simulator's, so a test
// can release a callback held in flight while another thread waits in
// QCam_Abort. The thread runs only while a camera streams.
//
// Time: the device hands in the simulated clock's time at every call
// (Sync). On the real clock the thread keeps time itself; on a test's clock
// a Sync returns only once every callback then due has run (or is held).
//
// Frame content: pixel (0, 0) of the n-th frame since streaming went on
// (n from 1) is n mod 65536, every other pixel (7n + x + 3y) mod 4096, with
// (x, y) its first sensor column and row; 8-bit frames keep the low byte. A
// black-filled frame is all 0.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "backends/qimaging/QCamApi.h"

namespace zyra::simulators::qimaging {

// What a frame is made of, as the settings sent last give it.
struct QCamGeometry {
    uint32_t roiX = 0, roiY = 0, width = 0, height = 0;
    uint32_t binX = 1, binY = 1;
    uint32_t bytesPerPixel = 2;
    uint32_t format = QCAM_FORMAT_MONO16;
    uint32_t bits = 16;
    int64_t frameMicroseconds = 1;

    uint32_t Size() const { return width * height * bytesPerPixel; }
};

class QCamStream {
  public:
    static constexpr int kCameras = 16;
    static constexpr size_t kQueueLimit = 1024;

    QCamStream() = default;
    ~QCamStream();
    QCamStream(const QCamStream&) = delete;
    QCamStream& operator=(const QCamStream&) = delete;

    void Sync(int64_t nowMicroseconds, bool realTime);
    // Streaming on numbers frames from 1 again; off drops the queue first.
    void StreamingSet(int camera, bool on);
    bool Streaming(int camera);
    qcam_code Queue(int camera, QCamFrame* frame, QCamAsyncCallback callback, uint32_t flags, void* userPointer,
                    uint32_t userData, const QCamGeometry& geometry);
    // Drops the camera's queue; returns once no callback runs.
    void Abort(int camera);
    // Every camera off and the thread joined.
    void Stop();

    // The next `count` frames complete with code and flags, reported twice when asked.
    void FaultSet(qcam_code code, uint32_t flags, bool twice, uint32_t count);
    // The next callback waits before it is made until Release.
    void HoldNext(bool on);
    bool Held();
    void Release();
    uint32_t CallbackThread();
    uint64_t Completed();

    // Fills a frame record's buffer with frame number n.
    static void Fill(QCamFrame* frame, const QCamGeometry& geometry, uint32_t n, bool black);

  private:
    struct Queued {
        QCamFrame* frame;
        QCamAsyncCallback callback;
        void* userPointer;
        uint32_t userData;
        QCamGeometry geometry;
    };
    struct Camera {
        bool streaming = false;
        std::deque<Queued> queue;
        int64_t due = -1;
        uint32_t number = 0;
    };

    int64_t NowLocked() const;
    bool AnyDueLocked(int64_t now) const;
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    Camera cameras_[kCameras];
    std::thread thread_;
    bool stop_ = false;
    bool inFlight_ = false;
    bool holdNext_ = false;
    bool held_ = false;
    int64_t syncNow_ = 0;
    std::chrono::steady_clock::time_point syncSteady_ = std::chrono::steady_clock::now();
    bool realTime_ = true;
    qcam_code faultCode_ = qerrSuccess;
    uint32_t faultFlags_ = QCAM_FRAME_DONE;
    bool faultTwice_ = false;
    uint32_t faultCount_ = 0;
    uint32_t callbackThread_ = 0;
    uint64_t completed_ = 0;
};

QCamStream& Stream();

}  // namespace zyra::simulators::qimaging
