#pragma once
// The capture tool's run: its arguments and the loop that listens and prints.
#include <cstdint>
#include <cstdio>
#include <string>

namespace zyra {

struct CaptureOptions {
    uint64_t count = 0;  // records to take before ending; 0: until stopped
    std::string raw;     // file that keeps the records as they came; empty: none
    bool help = false;
};

extern const char* const kCaptureHelp;

// False with a one-line explanation in error.
bool CaptureOptionsParse(int argc, const char* const* argv, CaptureOptions& options, std::string& error);

// Listens and writes one line per record to out until options.count records
// have come or stop(context) answers true (asked a few times a second).
// Problems go to err. Answers the exit code: 0, or 1 when it could not listen
// or write.
int CaptureRun(const CaptureOptions& options, std::FILE* out, std::FILE* err, bool (*stop)(void*) = nullptr,
               void* context = nullptr);

}  // namespace zyra
