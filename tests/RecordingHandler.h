#pragma once
// A document handler for tests that writes down the arguments it was started
// with: "<count>\n" and then each argument and "\n", into a file that appears
// whole. On POSIX it is a shell script; on Windows it is the test program
// itself, which, started with ZYRA_TEST_RECORD set, records and ends before
// any test runs (RecordingHandler.cpp is part of every test program).
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "TestSystem.h"

namespace zyra::test {

class RecordingHandler {
public:
    // The handler records into folder/"arguments".
    explicit RecordingHandler(const std::filesystem::path& folder);

    const std::filesystem::path& Program() const { return program_; }

    // What the handler recorded, waiting up to wait for it; the record is
    // then removed for the next start.
    std::string Recorded(std::chrono::milliseconds wait = std::chrono::seconds(5)) const;

private:
    std::filesystem::path record_;
    std::filesystem::path program_;
    std::optional<EnvironmentSet> variable_;
};

}  // namespace zyra::test
