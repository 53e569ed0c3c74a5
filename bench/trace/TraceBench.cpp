// One traced call with a listener taking its records on a thread of its own,
// as the capture tool takes them: the wait until the earlier record is taken,
// a stand-in for the vendor call (a few hundred nanoseconds of work) and the
// send of the call's record, then the module's own work until its next call
// (none; about 4 us, which the listener's taking may overlap; about 80 us,
// longer than the listener looks for the next record, so it sleeps between
// records and is woken by each). The records are the wrapper's size.
//
//   trace [benchmark flags]   the usual benchmark table (time per call)
//   trace --summary           trace listener=on work=N us=X.XX ratio=X.XX
//
// us: the traced call's median time, its share of the work included;
// ratio: the untraced call's time over the traced one's, interleaved.
//
// What profiles of it taught (perf record -e cpu-clock, 15 virtual cores):
// - A thread's wake-up costs 10-50 us here, more under load. With the writer
//   waiting for a one-byte answer in poll and the listener blocked in its
//   receive, a call cost two wake-ups: 17-21 us with nothing between calls.
//   Each end now looks for the other's next step for up to 50 us (the
//   listener only after a record, so an idle tool burns nothing) and
//   sleeps only after that, saying so, so that the other end wakes it.
// - With both ends spinning on the socket, the send and the receive of the
//   record (an skb allocated, charged and freed: about a microsecond each)
//   were the round trip, 2-5 us depending on the machine's load; a socket
//   receive spun on also contends with the send for the queue's lock.
//   Through a page of shared memory the record is two copies and two
//   counts: below a microsecond, with the socket left for the page itself,
//   wake-ups and the end of a connection.
// - Per call the writer makes one system call, a non-blocking read that
//   finds a listener gone; the listener, while it keeps up, one poll every
//   5 us for new writers (about 1.2 a call in all, against 34 before).
#include <atomic>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "platform/TraceListener.h"
#include "platform/TracePipe.h"

namespace {

namespace fs = std::filesystem;
constexpr int kCalls = 2000;
constexpr size_t kRecord = 96;

// What a vendor call costs the caller at least.
uint64_t VendorCall(uint64_t seed) {
    for (int i = 0; i < 200; ++i) seed = seed * 6364136223846793005u + 1442695040888963407u;
    return seed;
}

void Run(benchmark::State& state, int work) {
    const fs::path folder = fs::temp_directory_path() / ("zyra-trace-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
#if !defined(_WIN32)
    setenv("XDG_RUNTIME_DIR", folder.string().c_str(), 1);
#endif
    const std::string name = "\\\\.\\pipe\\ZyraTraceBench";
    zyra::platform::TraceListener listener;
    if (!listener.Listen(name.c_str())) {
        state.SkipWithError("no listener");
        return;
    }
    std::atomic<bool> stop{false};
    std::thread taker([&] {
        char buffer[512];
        size_t bytes = 0;
        while (!stop.load()) listener.Receive(buffer, sizeof buffer, &bytes, 20);
    });
    zyra::platform::TracePipe pipe;
    bool failed = !pipe.Open(name.c_str());
    unsigned char record[kRecord] = {};
    uint64_t sink = 0;
    const auto between = [&] {
        for (int k = 0; k < work; ++k) sink = VendorCall(sink + k);
    };
    const auto plain = [&] {
        for (int i = 0; i < kCalls; ++i) {
            sink = VendorCall(sink + i);
            between();
        }
    };
    std::vector<double> perCall;
    const auto traced = [&] {
        const auto t0 = bench::Clock::now();
        for (int i = 0; i < kCalls; ++i) {
            failed |= !pipe.WaitTaken();
            sink = VendorCall(sink + i);
            record[0] = static_cast<unsigned char>(sink);
            failed |= !pipe.Write(record, sizeof record);
            between();
        }
        failed |= !pipe.WaitTaken();
        perCall.push_back(bench::Seconds(t0, bench::Clock::now()) / kCalls * 1e6);
    };
    if (!failed) bench::Interleave(state, kCalls, plain, traced);
    benchmark::DoNotOptimize(sink);
    stop.store(true);
    taker.join();
    pipe.Close();
    listener.Close();
    fs::remove_all(folder);
    if (failed) {
        state.SkipWithError("the listener was dropped");
        return;
    }
    std::nth_element(perCall.begin(), perCall.begin() + perCall.size() / 2, perCall.end());
    char label[64];
    std::snprintf(label, sizeof label, "trace listener=on work=%d us=%.2f", work, perCall[perCall.size() / 2]);
    state.SetLabel(label);
}

}  // namespace

int main(int argc, char** argv) {
    // work 20: about 4 us; 400: about 80 us, beyond the listener's spin.
    for (int work : {0, 20, 400})
        benchmark::RegisterBenchmark(("trace listener=on work=" + std::to_string(work)).c_str(), Run, work)
            ->UseManualTime()
            ->Iterations(15)
            ->Unit(benchmark::kMicrosecond);
    return bench::RunCases(argc, argv);
}
