// Frames end to end, as a user takes them: operation lines through the
// in-process host (zyrash's, blocks left in place as zyrash leaves them) into
// the module, over the demonstration camera and the simulated Andor library,
// at their largest frames; sequences read at once after they stopped,
// continuous runs read frame by frame; unchanged and a quarter turn.
//
//   frames [benchmark flags]   the usual benchmark table, with counters
//                              ratio (against memcpy into prefaulted memory)
//                              and fresh (against memcpy into fresh memory)
//   frames --summary           one line per case:
//                              frames camera=demo kind=sequence rot=0 mirror=0 ratio=X.XX
//
// ratio: memcpy of the same delivered bytes into memory written before,
// divided by the case's time; each round runs the case, memcpy into the
// prefaulted block and memcpy into a block just allocated, in turns.
//
// What profiles of this bench (perf record -e cpu-clock) taught:
// - A demonstration sequence used to spend two thirds of its time in page
//   faults: a new ring of every frame at each begin, then zyrash's MoveHHi
//   copying the whole wave into fresh memory before every transfer. Rings
//   are kept by the camera now, and zyrash leaves blocks in place.
// - The sequence converted each frame into its ring at the poll and copied
//   it again at the read; it converts once, at the read, now.
// - The simulated Andor library's per-pixel generator (64-bit remainders and
//   a clamp per pixel) was most of its continuous case; rows are plain
//   32-bit loops now, and the copy into the wave shows instead.
// - The Andor library then still spent two thirds of its continuous case
//   making each image; it copies rows out of a few periodic rows prepared
//   at the start now, as a camera hands over frames that are already there.
// - What remains for the Andor camera is what its 32-bit interface asks:
//   GetImages into the one-frame ring (a third of the continuous case, at
//   the cache's write speed) and the conversion into the wave (half); for a
//   sequence, the whole series in 32 bits, written by GetAcquiredData and
//   read by the conversion, beyond the caches. Writing that series around
//   the caches measured no faster. The rest is the frame copy itself
//   (bench/orientation).
// - The camera's copy crew helps the sequences, read from memory, but
//   halved the Andor continuous case: its one-frame ring, just written by
//   the library on the caller's core, crossed to the helpers' cores at
//   every image. Those readouts convert on their own thread.
// - A single thread's copy of a 32-bit or transposed frame is bound by the
//   loads and streamed stores one core keeps in flight, not by the memory;
//   the crew's shares of the demonstration camera's frames run at or above
//   memcpy's speed, where one thread reached a half.
// - ZYRARotateSet turns from the current orientation: a case that does not
//   reset first measures the orientation the case before it left.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AndorSimulatorControl.h"
#include "BenchSupport.h"
#include "Host.h"
#include "Interpreter.h"
#include "platform/DynamicLibrary.h"

namespace {

namespace fs = std::filesystem;
using zyra::zyrash::Host;
using zyra::zyrash::Interpreter;

constexpr int kSequenceFrames = 100;
constexpr int kContinuousFrames = 50;

void Put(const char* name, const std::string& value) {
#if defined(_WIN32)
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

// The module in the host, both cameras open, in a folder of its own with a
// registry that names the simulated Andor library.
class World {
  public:
    World() {
        folder_ = fs::temp_directory_path() / ("zyra-frames-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(folder_ / "config");
        fs::create_directories(folder_ / "documents");
        fs::permissions(folder_, fs::perms::owner_all);
        std::string andor = fs::path(ANDOR_SIMULATOR_PATH).parent_path().string();
        std::ofstream(folder_ / "registry.reg")
            << "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software\\Morvane]\n\n[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA]\n\n"
            << "[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA\\Driver]\n\"Andor_Driver_Path\"=\"" << andor << "\"\n\n";
        Put("ZYRA_REGISTRY", (folder_ / "registry.reg").string());
        Put("XDG_CONFIG_HOME", (folder_ / "config").string());
        Put("XDG_DOCUMENTS_DIR", (folder_ / "documents").string());
        Put("XDG_RUNTIME_DIR", folder_.string());
        Put("ZYRA_OPEN_WITH", (folder_ / "no-handler").string());
        // The library's clock moves 10 ms at every vendor call: polls find
        // the frames a real camera would have read out by then. (With steps
        // of 100 ms and more a continuous run produces a frame in fewer
        // calls than the bench spends on one, and the library's ring
        // overwrites unread images: status 31, as it should.)
        // Its largest camera, the 1024 × 1024 intensified one.
        if (!simulator_.Load(ANDOR_SIMULATOR_PATH)) {
            problem_ = "cannot load " + std::string(ANDOR_SIMULATOR_PATH);
            return;
        }
        auto step = reinterpret_cast<ZyraSimAndor_ClockStepPerCallProc>(simulator_.Find("ZyraSimAndor_ClockStepPerCall"));
        if (step == nullptr) {
            problem_ = "the simulated library has no clock control";
            return;
        }
        auto camera = reinterpret_cast<ZyraSimAndor_CameraSetProc>(simulator_.Find("ZyraSimAndor_CameraSet"));
        if (camera == nullptr || camera(5, 1) != 0) {
            problem_ = "the simulated library has no 1024 x 1024 camera";
            return;
        }
        step(10);
        host_ = std::make_unique<Host>();
        host_->Heap().KeepBlocksInPlace(true);
        if (!host_->LoadModule(ZYRA_MODULE, &problem_)) return;
        interpreter_ = std::make_unique<Interpreter>(*host_, [](std::string_view) {});
        ready_ = Lines({"Variable zyra, demo, andor, status, frames, elapsed", "ZYRAOpen zyra, status",
                        "ZYRACameraOpen zyra, \"MorvaneCorporationDemonstration\", demo, status",
                        "ZYRACameraOpen zyra, \"AndorTechnology\", andor, status",
                        "ZYRAExposureTimeSet andor, 0.001, status"});
    }
    ~World() {
        if (ready_) Line("ZYRAClose zyra");
        interpreter_.reset();
        host_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    bool Ready() const { return ready_; }
    const std::string& Problem() const { return problem_; }
    void ProblemSet(const std::string& problem) { problem_ = problem; }

    // Runs the line; false, with the problem, when zyrash refuses it or a
    // status it sets is not 0.
    bool Line(const std::string& line) {
        const bool status = line.find(", status") != std::string::npos;
        if (status) host_->Vars().SetNumber("status", -1);
        if (!interpreter_->Run(line, &problem_)) return false;
        if (status && host_->Vars().Number("status") != 0) {
            const int code = static_cast<int>(host_->Vars().Number("status"));
            problem_ = line + ": status " + std::to_string(code);
            // The camera's text for it, where the line names a camera.
            const size_t space = line.find(' '), comma = line.find(',');
            std::string why;
            if (space != std::string::npos && comma != std::string::npos && comma > space &&
                interpreter_->Run("String text", &why) &&
                interpreter_->Run("ZYRACameraGetStatusText " + line.substr(space + 1, comma - space - 1) + ", " +
                                      std::to_string(code) + ", text",
                                  &why))
                problem_ += " (" + host_->Vars().Text("text") + ")";
            return false;
        }
        return true;
    }
    bool Lines(const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            if (!Line(line)) return false;
        return true;
    }
    double Number(const char* name) const { return host_->Vars().Number(name); }

  private:
    fs::path folder_;
    zyra::platform::DynamicLibrary simulator_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<Interpreter> interpreter_;
    std::string problem_;
    bool ready_ = false;
};

World& TheWorld() {
    static World world;
    return world;
}

struct Case {
    const char* camera;  // the variable holding its handle
    const char* name;    // in the summary
    bool sequence;
    int rotation;
};

std::string Label(const Case& c) {
    return std::string("frames camera=") + c.name + " kind=" + (c.sequence ? "sequence" : "continuous") +
           " rot=" + std::to_string(c.rotation) + " mirror=0";
}

// Frames polled until `wanted` came, within a bound.
bool Poll(World& world, const std::string& camera, int wanted) {
    int got = 0;
    for (int polls = 0; got < wanted; ++polls) {
        if (polls > 100 * wanted || !world.Line("ZYRAAcquisitionFramesAvailable " + camera + ", frames, status"))
            return false;
        got += static_cast<int>(world.Number("frames"));
    }
    return true;
}

// One acquisition of the case, begin to end; its frames land in root:frames
// (a sequence, read at once) or root:frame (one at a time).
bool AcquireOnce(World& world, const Case& c) {
    const std::string camera = c.camera;
    if (c.sequence) {
        return world.Lines({"ZYRAAcquisitionBeginSequence " + camera + ", " + std::to_string(kSequenceFrames) + ", status",
                            "ZYRAAcquisitionStart " + camera + ", status"}) &&
               Poll(world, camera, kSequenceFrames) &&
               world.Lines({"ZYRAAcquisitionStop " + camera,
                            "ZYRAAcquisitionGetFrames " + camera + ", " + std::to_string(kSequenceFrames) +
                                ", 0, root:frames, elapsed, status",
                            "ZYRAAcquisitionEnd " + camera});
    }
    if (!world.Lines({"ZYRAAcquisitionBeginContinuous " + camera + ", status", "ZYRAAcquisitionStart " + camera + ", status"}))
        return false;
    for (int i = 0; i < kContinuousFrames; ++i) {
        if (!Poll(world, camera, 1) ||
            !world.Line("ZYRAAcquisitionGetFrames " + camera + ", 1, 0, root:frame, elapsed, status"))
            return false;
    }
    return world.Lines({"ZYRAAcquisitionStop " + camera, "ZYRAAcquisitionEnd " + camera});
}

// A run that fails is stopped and ended all the same, so that the next case
// finds the camera free, and reports its first problem.
bool Acquire(World& world, const Case& c) {
    if (AcquireOnce(world, c)) return true;
    const std::string problem = world.Problem();
    world.Lines({std::string("ZYRAAcquisitionStop ") + c.camera, std::string("ZYRAAcquisitionEnd ") + c.camera});
    world.ProblemSet(problem);
    return false;
}

void Run(benchmark::State& state, Case c) {
    World& world = TheWorld();
    if (!world.Ready()) {
        state.SkipWithError(world.Problem().c_str());
        return;
    }
    const std::string camera = c.camera;
    int bytes = 0;
    // ZYRARotateSet turns from the current orientation: reset first.
    if (!world.Line("ZYRARotateReset " + camera + ", status") ||
        !world.Line("ZYRARotateSet " + camera + ", " + std::to_string(c.rotation) + ", status") ||
        !world.Line("Variable bytes, x, y") || !world.Line("ZYRAAcquisitionBeginContinuous " + camera + ", status") ||
        !world.Line("ZYRAAcquisitionGetSize " + camera + ", 0, bytes, x, y, status") ||
        !world.Line("ZYRAAcquisitionEnd " + camera)) {
        state.SkipWithError(world.Problem().c_str());
        return;
    }
    bytes = static_cast<int>(world.Number("bytes"));
    const size_t frames = c.sequence ? kSequenceFrames : kContinuousFrames;
    // memcpy moves the same frames from one source frame, as the cameras
    // convert theirs from one prepared frame or from the library's output,
    // into as many frames of memory: beyond the caches, as the camera's
    // path (source, rings, wave) is.
    const size_t frameBytes = size_t(bytes);
    const size_t targetBytes = frames * frameBytes;
    const auto source = bench::Allocate<uint16_t>(frameBytes / 2, 1);
    const auto target = bench::Allocate<uint16_t>(targetBytes / 2, 0);
    const auto copyInto = [&](char* to) {
        for (size_t f = 0; f < frames; ++f)
            std::memcpy(to + f * frameBytes, source.get(), frameBytes);
    };
    const auto prefaulted = [&] { copyInto(reinterpret_cast<char*>(target.get())); };
    const auto fresh = [&] {
        char* block = static_cast<char*>(std::malloc(targetBytes));
        if (block != nullptr) copyInto(block);
        benchmark::DoNotOptimize(block);
        std::free(block);
    };
    bool failed = false;
    const auto acquire = [&] { failed |= !Acquire(world, c); };
    acquire();  // the first run makes the waves and the kept rings
    if (failed) {
        state.SkipWithError(world.Problem().c_str());
        return;
    }
    // Three in turns; each round starts with the next of them.
    std::vector<double> ratios, freshRatios;
    const std::function<void()> parts[3] = {acquire, prefaulted, fresh};
    for (auto _ : state) {
        double seconds[3] = {};
        const size_t first = ratios.size() % 3;
        for (size_t k = 0; k < 3; ++k) {
            const size_t which = (first + k) % 3;
            const auto t0 = bench::Clock::now();
            parts[which]();
            benchmark::ClobberMemory();
            seconds[which] = bench::Seconds(t0, bench::Clock::now());
        }
        state.SetIterationTime(seconds[0]);
        ratios.push_back(seconds[1] / seconds[0]);
        freshRatios.push_back(seconds[2] / seconds[0]);
        if (failed) break;
    }
    if (failed) {
        state.SkipWithError(world.Problem().c_str());
        return;
    }
    const auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    state.counters["ratio"] = median(ratios);
    state.counters["fresh"] = median(freshRatios);
    state.SetBytesProcessed(int64_t(frames * frameBytes) * int64_t(ratios.size()));
    state.SetLabel(Label(c));
    world.Line("ZYRARotateReset " + camera + ", status");
}

}  // namespace

int main(int argc, char** argv) {
    for (const auto& [camera, name] : {std::pair{"demo", "demo"}, std::pair{"andor", "andor"}})
        for (bool sequence : {true, false})
            for (int rotation : {0, 1}) {
                const Case c{camera, name, sequence, rotation};
                benchmark::RegisterBenchmark(Label(c).c_str(), Run, c)
                    ->UseManualTime()
                    ->Iterations(7)
                    ->Unit(benchmark::kMillisecond);
            }
    return bench::RunCases(argc, argv);
}
