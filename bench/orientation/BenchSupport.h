#pragma once
// Pieces the orientation benchmark's cases share.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace bench {

// Beyond any last-level cache here, so every case runs at memory speed, as
// frames arriving from a driver do.
constexpr size_t kColdBytes = size_t(160) << 20;

template <class T>
struct AlignedDelete {
    void operator()(T* p) const { ::operator delete[](p, std::align_val_t(64)); }
};
template <class T>
using Buffer = std::unique_ptr<T[], AlignedDelete<T>>;

// Filled, so that no page fault is timed.
template <class T>
Buffer<T> Allocate(size_t count, uint32_t seed) {
    Buffer<T> b(static_cast<T*>(::operator new[](count * sizeof(T), std::align_val_t(64))));
    for (size_t i = 0; i < count; ++i) b[i] = T(seed + i * 2654435761u);
    return b;
}

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Times `plain` (memcpy of the bytes) and `measured` back to back once per
// iteration, in alternating order, so that load from elsewhere on the machine
// hits both alike. Reports the median of memcpy time / measured time, which
// for the same bytes is the throughput ratio, as counter "ratio".
template <class Plain, class Measured>
void Interleave(benchmark::State& state, size_t bytes, Plain plain, Measured measured) {
    std::vector<double> ratios;
    double measuredSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        const bool measuredFirst = ratios.size() % 2 != 0;
        const auto t0 = Clock::now();
        measuredFirst ? measured() : plain();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        measuredFirst ? plain() : measured();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double first = Seconds(t0, t1), second = Seconds(t1, t2);
        const double measuredTime = measuredFirst ? first : second,
                     plainTime = measuredFirst ? second : first;
        state.SetIterationTime(measuredTime);
        ratios.push_back(plainTime / measuredTime);
        measuredSeconds += measuredTime;
        plainSeconds += plainTime;
    }
    if (ratios.empty()) return;
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["memcpy_GBps"] = double(bytes) * double(ratios.size()) / plainSeconds / 1e9;
    state.SetBytesProcessed(int64_t(bytes) * int64_t(ratios.size()));
}

// Prints only the summary lines: each run's label and its ratio.
class SummaryReporter : public benchmark::BenchmarkReporter {
  public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto ratio = run.counters.find("ratio");
            if (run.error_occurred || run.report_label.empty() || ratio == run.counters.end()) continue;
            std::printf("%s ratio=%.2f\n", run.report_label.c_str(), double(ratio->second));
            std::fflush(stdout);
        }
    }
};

// Runs the registered cases: the usual table, or with --summary only the
// summary lines.
inline int RunCases(int argc, char** argv) {
    bool summary = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::string(argv[i]) == "--summary")
            summary = true;
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    if (summary) {
        SummaryReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}

// The buffered acquisition case; registers nothing where the acquisition
// classes are not built.
void RegisterBufferedCase();

}  // namespace bench
