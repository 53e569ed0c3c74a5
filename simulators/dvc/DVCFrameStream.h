#pragma once
// The library's frame thread for one camera: from dvcStartSequenceEx until
// the run ends or dvcStopSequence, it builds each frame and hands it to the
// registered callback, on its own thread and never under the library's
// lock, so Stop can wait for a callback in progress.
//
// Pacing: frames come one period apart on the device clock (the first one
// period after the start, or after the trigger of an external start; one per
// trigger pulse with external frame triggers). While the clock runs in real
// time the thread waits for real; on a test's clock it waits until the clock
// reaches the frame, or until Release hands it frames outright. Free running,
// it delivers as fast as the callback takes them.
//
// Frame content: pixel (0, 0) of frame n holds n mod 65536; every other pixel
// holds (7n + x + 3y) mod 4096, where (x, y) is the sensor position of the
// pixel's first binned column and row.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "backends/dvc/DVCApi.h"
#include "platform/Thread.h"

namespace zyra::simulators::dvc {

struct StreamSetup {
    DvcFrameCallback callback = nullptr;
    void* context = nullptr;
    int32_t xDim = 0, yDim = 0;
    int32_t left = 0, top = 0, binX = 1, binY = 1;
    int64_t periodUs = 1000;
    int32_t frames = 0;  // 0: until stopped
    int32_t mode = DVC_START_INTERNAL;
    double exposeMsec = 0, readMsec = 0;
};

class FrameStream {
  public:
    FrameStream() = default;
    FrameStream(const FrameStream&) = delete;
    FrameStream& operator=(const FrameStream&) = delete;
    ~FrameStream() { Stop(); }

    // Stops a previous run, then starts the thread. False when the system
    // refuses the thread.
    bool Start(const StreamSetup& setup, int64_t nowUs);
    // Returns once no callback runs; nothing is delivered after it.
    void Stop();
    bool Running();

    // The device time, as the library's clock has it now.
    void Advance(int64_t nowUs, bool realTime);
    // A callback registered while running applies from the next frame.
    void CallbackSet(DvcFrameCallback callback, void* context);
    // Hands the thread `frames` more frames whatever the clock says; answers
    // the delivered count to wait for.
    int32_t Release(int32_t frames);
    // Waits (without the library's lock) until `delivered` frames are out or
    // the run has ended; answers the delivered count.
    int32_t WaitDelivered(int32_t delivered);
    // Waits (without the library's lock) until every frame the clock has
    // made due is out, or the run has ended; answers the delivered count.
    int32_t WaitDue();
    void FreeRunSet(bool on);
    bool TriggerPulse();
    // Faults: the next frame's number jumps by `skip` more; its size word is wrong.
    void NumberGapSet(int32_t skip);
    void SizeWordWrongSet();
    int32_t Delivered();

    // Pixels of frame `number` for the geometry of setup.
    static void Fill(const StreamSetup& setup, int32_t number, uint16_t* pixels);

  private:
    static void Loop(void* self);
    void Run();
    bool DueLocked(int64_t* waitUs) const;
    // Frames of an internally timed run the clock has made due by now.
    int32_t DueCountLocked() const;
    int64_t NowLocked() const;

    std::mutex mutex_;
    std::condition_variable changed_;
    platform::Thread thread_;
    StreamSetup setup_;
    std::vector<uint16_t> pixels_;
    bool stop_ = false;
    bool active_ = false;
    bool freeRun_ = false;
    bool realTime_ = false;
    int64_t nowUs_ = 0;
    int64_t nowTakenNs_ = 0;  // steady time when nowUs_ was taken
    int64_t startUs_ = 0;
    bool started_ = false;  // external start: the trigger came
    int32_t triggers_ = 0;  // external frame triggers not yet served
    int32_t released_ = 0;
    int32_t taken_ = 0;  // frames the thread has begun to hand out
    int32_t delivered_ = 0;
    int32_t number_ = 0;
    int32_t gap_ = 0;
    bool sizeWrong_ = false;
};

}  // namespace zyra::simulators::dvc
