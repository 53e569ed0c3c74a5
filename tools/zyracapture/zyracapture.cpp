// zyracapture: prints the driver calls that ZYRA's tracing wrappers report.
#include <csignal>
#include <cstdio>
#include <string>

#include "CaptureRun.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void StopRequest(int) { g_stop = 1; }
bool Stopped(void*) { return g_stop != 0; }

}  // namespace

int main(int argc, char** argv) {
    zyra::CaptureOptions options;
    std::string error;
    if (!zyra::CaptureOptionsParse(argc, argv, options, error)) {
        std::fprintf(stderr, "zyracapture: %s\n\n%s", error.c_str(), zyra::kCaptureHelp);
        return 2;
    }
    if (options.help) {
        std::fputs(zyra::kCaptureHelp, stdout);
        return 0;
    }
    // Interrupted, it still removes its pipe and completes the raw file.
    std::signal(SIGINT, StopRequest);
    std::signal(SIGTERM, StopRequest);
    return zyra::CaptureRun(options, stdout, stderr, Stopped);
}
