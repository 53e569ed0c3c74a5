// The oriented frame copy against memcpy of the same destination bytes.
//
//   orientation [benchmark flags]   the usual benchmark table
//   orientation --summary           one line per case, e.g.
//                                   copy16 rot=R mirror=M 2048x2048 ratio=X.XX
//                                   (sides 2048, 2040, 2056 and 1650; shared
//                                   with a camera's copy crew as the cameras
//                                   copy, and "threads=1" on the caller alone)
//                                   buffered 1000 frames 512x512 ratio=X.XX
//
// ratio: the case's throughput (bytes of 16-bit destination per second)
// divided by memcpy's, interleaved round by round (BenchSupport.h).
#include <cstdio>
#include <cstring>
#include <map>

#include "BenchSupport.h"
#include "camera/FrameCopy.h"
#if ZYRA_BENCH_CREW
#include "camera/FrameCopyCrew.h"
#endif

namespace {

// 32-bit sources are shifted as a 16-bit converter accumulating four frames is.
constexpr int kShift = 3;

// Frames of one size, each slot a 16-bit source, a 32-bit source and a
// destination; enough slots that a slot is cold again when its turn comes.
struct FrameSet {
    std::vector<bench::Buffer<uint16_t>> source16;
    std::vector<bench::Buffer<uint32_t>> source32;
    std::vector<bench::Buffer<uint16_t>> destination;
};

FrameSet& Frames(int side) {
    static std::map<int, FrameSet> sets;
    FrameSet& set = sets[side];
    if (set.destination.empty()) {
        const size_t pixels = size_t(side) * size_t(side);
        const size_t slots = std::max<size_t>(3, bench::kColdBytes / (pixels * 8) + 1);
        for (size_t s = 0; s < slots; ++s) {
            set.source16.push_back(bench::Allocate<uint16_t>(pixels, uint32_t(s)));
            set.source32.push_back(bench::Allocate<uint32_t>(pixels, uint32_t(s)));
            set.destination.push_back(bench::Allocate<uint16_t>(pixels, 0));
        }
    }
    return set;
}

struct Case {
    int bits;
    int rotation;
    int mirror;
    int side;
    bool alone;  // on the caller's thread only
};

std::string Label(const Case& c) {
    return "copy" + std::to_string(c.bits) + " rot=" + std::to_string(c.rotation) +
           " mirror=" + std::to_string(c.mirror) + " " + std::to_string(c.side) + "x" +
           std::to_string(c.side) + (c.alone ? " threads=1" : "");
}

#if ZYRA_BENCH_CREW
// The crew a camera starts for such frames on this machine.
zyra::FrameCopyCrew& Crew() {
    static zyra::FrameCopyCrew crew;
    crew.Start(zyra::FrameCopyCrew::HelpersAfforded());
    return crew;
}
#endif

void Run(benchmark::State& state, Case c) {
    FrameSet& frames = Frames(c.side);
    const size_t slots = frames.destination.size();
    const size_t bytes = size_t(c.side) * size_t(c.side) * sizeof(uint16_t);
    // Each round memcpy and the copy take the next two slots.
    size_t next = 0;
    const auto plain = [&] {
        const size_t s = next++ % slots;
        std::memcpy(frames.destination[s].get(), frames.source16[s].get(), bytes);
    };
    const auto copy = [&] {
        const size_t s = next++ % slots;
#if ZYRA_BENCH_CREW
        if (!c.alone) {
            if (c.bits == 16)
                Crew().Copy16(frames.source16[s].get(), frames.destination[s].get(), c.side, c.side, c.rotation,
                              c.mirror);
            else
                Crew().Copy32(frames.source32[s].get(), frames.destination[s].get(), c.side, c.side, c.rotation,
                              c.mirror, kShift);
            return;
        }
#endif
        if (c.bits == 16)
            zyra::CopyFrame16(frames.source16[s].get(), frames.destination[s].get(), c.side, c.side,
                              c.rotation, c.mirror);
        else
            zyra::CopyFrame32(frames.source32[s].get(), frames.destination[s].get(), c.side, c.side,
                              c.rotation, c.mirror, kShift);
    };
    bench::Interleave(state, bytes, plain, copy);
    state.SetLabel(Label(c));
}

}  // namespace

#if !ZYRA_BENCH_BUFFERED
void bench::RegisterBufferedCase() {
    std::fprintf(stderr, "orientation: no buffered case, the acquisition classes are not built\n");
}
#endif

int main(int argc, char** argv) {
    // 2040 and 2056: rows near 4 KiB, where a transposed tile's rows share
    // cache sets; 1650: the demonstration camera's, not a multiple of 8.
#if ZYRA_BENCH_CREW
    const bool crew = true;
#else
    const bool crew = false;
#endif
    for (bool alone : {false, true}) {
        if (!alone && !crew) continue;
        for (int side : {2048, 2040, 2056, 1650})
            for (int bits : {16, 32})
                for (int rotation = 0; rotation < 4; ++rotation)
                    for (int mirror = 0; mirror < 2; ++mirror) {
                        const Case c{bits, rotation, mirror, side, alone};
                        benchmark::RegisterBenchmark(Label(c).c_str(), Run, c)
                            ->UseManualTime()
                            ->Unit(benchmark::kMillisecond);
                    }
    }
    bench::RegisterBufferedCase();

    return bench::RunCases(argc, argv);
}
