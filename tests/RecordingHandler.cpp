/*
 * Gives a test a program to start as a handler and reads back the arguments it received. Both the
 * script and the Windows path write to a name ending in .part and then rename it, so the mere
 * existence of the record tells Recorded that it is complete. On Windows the constructor sets the
 * variable that a started child inherits, and the child records while its statics are initialized,
 * before main.
 */
#include "RecordingHandler.h"

#include <chrono>
#include <fstream>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#include <shellapi.h>
#endif

namespace zyra::test {

#if defined(_WIN32)
namespace {

// The handler's part, at start-up of the test program.
bool Record() {
    wchar_t out[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"ZYRA_TEST_RECORD", out, MAX_PATH);
    // Without the variable, or with a path that does not fit, this is an ordinary start and the
    // tests run.
    if (n == 0 || n >= MAX_PATH) return false;
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::string text = std::to_string(count > 0 ? count - 1 : 0) + "\n";
    for (int i = 1; i < count; ++i) {
        // Back to the 8-bit text the handler was given.
        static char narrow[32768];
        const int length = WideCharToMultiByte(CP_ACP, 0, arguments[i], -1, narrow, sizeof narrow, nullptr, nullptr);
        // The length counts the terminator, since -1 was passed: "ab" gives 3 and 2 bytes are
        // appended. A failed conversion gives 0 and leaves an empty line, so the count still
        // matches.
        text.append(narrow, length > 0 ? static_cast<size_t>(length - 1) : 0).append("\n");
    }
    LocalFree(arguments);
    const std::wstring part = std::wstring(out) + L".part";
    HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
        MoveFileExW(part.c_str(), out, MOVEFILE_REPLACE_EXISTING);
    }
    ExitProcess(0);
}

const bool kRecorded = Record();

}  // namespace
#endif

RecordingHandler::RecordingHandler(const std::filesystem::path& folder) : record_(folder / "arguments") {
#if defined(_WIN32)
    (void)kRecorded;
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    program_ = self;
    variable_.emplace("ZYRA_TEST_RECORD", record_);
#else
    program_ = folder / "handler";
    const std::string out = record_.string();
    std::ofstream(program_) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '"
                            << out << ".part'\nmv '" << out << ".part' '" << out << "'\n";
    std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
#endif
}

std::string RecordingHandler::Recorded(std::chrono::milliseconds wait) const {
    const auto end = std::chrono::steady_clock::now() + wait;
    while (!std::filesystem::exists(record_) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A wait that ran out finds no file, which reads as an empty string.
    const std::string text = FileContents(record_);
    std::error_code ignored;
    std::filesystem::remove(record_, ignored);
    return text;
}

}  // namespace zyra::test
