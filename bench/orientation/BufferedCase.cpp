// The buffered acquisition path: poll and read of 1000 frames through
// AcquisitionBuffered (driver ring -> transient ring -> caller), against
// memcpy of the same frames straight from the driver ring to the caller.
#include <cstdio>
#include <cstring>

#include "BenchSupport.h"
#include "camera/AcquisitionBuffered.h"
#include "camera/Readout.h"

namespace {

constexpr int kSide = 512;
constexpr int kFrames = 1000;
constexpr int kCapacity = 16;  // transient frames, a typical default count
constexpr size_t kPixels = size_t(kSide) * kSide;
// Driver and caller rings each beyond the last-level cache.
constexpr int kRingFrames = int(bench::kColdBytes / 2 / (kPixels * 2) / kCapacity) * kCapacity;

// Hands out frames of a driver ring as the driver announces them.
class RingReadout : public zyra::Readout {
  public:
    explicit RingReadout(const uint16_t* ring)
        : Readout(0, 0, kSide, kSide, int(kPixels * 2), 0), ring_(ring) {}

    zyra::Status Poll(uint64_t* produced) override {
        *produced = Produced();
        return zyra::STATUS_NO_ERROR;
    }
    zyra::Status Read(int frames, uint16_t* destination, int* copied) override {
        *copied = 0;
        for (; *copied < frames && Delivered() < Produced(); ++*copied) {
            CopyFrame16(ring_ + (Delivered() % kRingFrames) * kPixels,
                        destination + size_t(*copied) * kPixels);
            DeliveredAdd(1);
        }
        return zyra::STATUS_NO_ERROR;
    }

  private:
    const uint16_t* ring_;
};

void Run(benchmark::State& state) {
    static const auto driver = bench::Allocate<uint16_t>(size_t(kRingFrames) * kPixels, 1);
    static const auto caller = bench::Allocate<uint16_t>(size_t(kRingFrames) * kPixels, 0);
    RingReadout readout(driver.get());
    zyra::AcquisitionBuffered acquisition(&readout, kCapacity);
    if (acquisition.Allocate() != zyra::STATUS_NO_ERROR) {
        state.SkipWithError("no transient ring");
        return;
    }
    bool failed = false;
    const auto plain = [&] {
        for (int i = 0; i < kFrames; ++i)
            std::memcpy(caller.get() + size_t(i % kRingFrames) * kPixels,
                        driver.get() + size_t(i % kRingFrames) * kPixels, kPixels * 2);
    };
    // The driver produces a ring's worth at a time; each poll moves it into
    // the transient ring and the read hands it on.
    const auto buffered = [&] {
        failed |= acquisition.Restart() != zyra::STATUS_NO_ERROR;
        int handed = 0;
        while (handed < kFrames && !failed) {
            readout.ProducedStore(std::min<uint64_t>(readout.Produced() + kCapacity, kFrames));
            int frames = 0, copied = 0;
            failed |= acquisition.Poll(&frames) != zyra::STATUS_NO_ERROR;
            failed |= acquisition.Read(frames, caller.get() + size_t(handed % kRingFrames) * kPixels,
                                       &copied) != zyra::STATUS_NO_ERROR;
            failed |= copied != frames || copied == 0;
            handed += copied;
        }
    };
    bench::Interleave(state, size_t(kFrames) * kPixels * 2, plain, buffered);
    acquisition.Release();
    if (failed) state.SkipWithError("poll or read failed");
    state.SetLabel("buffered " + std::to_string(kFrames) + " frames " + std::to_string(kSide) + "x" +
                   std::to_string(kSide));
}

}  // namespace

void bench::RegisterBufferedCase() {
    static_assert(kRingFrames >= kCapacity && kRingFrames % kCapacity == 0);
    benchmark::RegisterBenchmark("buffered 1000 frames", Run)
        ->UseManualTime()
        ->Iterations(7)
        ->Unit(benchmark::kMillisecond);
}
