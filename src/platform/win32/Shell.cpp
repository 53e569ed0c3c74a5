/*
 * Finds a program to show an HTML document or a text with, and starts a program with one argument.
 * Both searches ask ChosenHandler first and turn to the system's own answer only when the
 * environment names nothing. Paths leave as 8-bit text through Narrow and come back through Widen
 * in ProgramStart. Both use the ANSI code page and refuse text they cannot convert exactly.
 * ProgramStart then has QuotedAppend build the command line from the program and its argument.
 */
#include "platform/Shell.h"

#include <windows.h>
#include <shlwapi.h>

#include <cstring>
#include <cwchar>

#include "platform/SystemError.h"
#include "platform/SystemMemory.h"

namespace zyra::platform {
namespace {

// Longest command line CreateProcessW takes, terminator included.
constexpr size_t kCommandCapacity = 32768;

// Wide text as the host's 8-bit text; false when the code page cannot hold
// every character, since a changed path would start another program.
bool Narrow(const wchar_t* text, char* buffer, size_t capacity) {
    BOOL lossy = FALSE;
    // The length of -1 converts the terminator as well, so a good result is at least 1 and the
    // buffer is already terminated.
    int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, buffer, static_cast<int>(capacity), nullptr,
                                &lossy);
    if (n <= 0) {
        buffer[0] = 0;
        return false;
    }
    if (lossy) {
        buffer[0] = 0;
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return false;
    }
    return true;
}

bool Widen(const char* text, wchar_t* buffer, size_t capacity) {
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, -1, buffer, static_cast<int>(capacity)) > 0) return true;
    buffer[0] = 0;
    return false;
}

// Appends argument quoted so that the C runtime's command-line parser (and
// CommandLineToArgvW) gives it back as one argument, unchanged.
bool QuotedAppend(wchar_t* line, size_t& length, const wchar_t* argument) {
    auto put = [&](wchar_t c, size_t times) {
        // Refusing at equality keeps one place free: length reaches 32767 at most, so the
        // terminator written at line[length] still fits.
        if (length + times >= kCommandCapacity) return false;
        for (size_t i = 0; i < times; ++i) line[length++] = c;
        return true;
    };
    if (length > 0 && !put(L' ', 1)) return false;
    if (!put(L'"', 1)) return false;
    for (const wchar_t* p = argument;; ++p) {
        size_t backslashes = 0;
        while (*p == L'\\') {
            ++backslashes;
            ++p;
        }
        if (*p == 0) {
            // Doubled, so the closing quote stays a quote.
            if (!put(L'\\', backslashes * 2)) return false;
            break;
        }
        if (*p == L'"') {
            if (!put(L'\\', backslashes * 2 + 1) || !put(L'"', 1)) return false;
        } else if (!put(L'\\', backslashes) || !put(*p, 1)) {
            return false;
        }
    }
    if (!put(L'"', 1)) return false;
    line[length] = 0;
    return true;
}

// Batch files run through the command interpreter, whose own syntax would
// apply to the argument.
bool IsBatchFile(const wchar_t* program) {
    // Without an extension this points at the path's terminator, an empty string that matches
    // neither name.
    const wchar_t* extension = PathFindExtensionW(program);
    return _wcsicmp(extension, L".bat") == 0 || _wcsicmp(extension, L".cmd") == 0;
}

// The handler named by ZYRA_OPEN_WITH; false with *chosen false when none is.
bool ChosenHandler(char* buffer, size_t capacity, bool* chosen) {
    *chosen = false;
    if (buffer == nullptr || capacity == 0) return false;
    buffer[0] = 0;
    wchar_t program[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"ZYRA_OPEN_WITH", program, MAX_PATH);
    // An unset variable and an empty one both count as no choice.
    if (n == 0) return false;
    *chosen = true;
    // When the path does not fit, n is the size needed with its terminator, so it is never below
    // MAX_PATH.
    if (n >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    const DWORD attributes = GetFileAttributesW(program);
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return Narrow(program, buffer, capacity);
}

}  // namespace

bool DocumentHandlerFind(char* buffer, size_t capacity) {
    bool chosen;
    const bool found = ChosenHandler(buffer, capacity, &chosen);
    // A handler that was chosen but cannot be used is a final failure: the system's own is not
    // tried in its place.
    if (chosen || buffer == nullptr || capacity == 0) return found;
    wchar_t program[MAX_PATH];
    DWORD length = MAX_PATH;
    const HRESULT result = AssocQueryStringW(0, ASSOCSTR_EXECUTABLE, L".html", L"open", program, &length);
    if (result != S_OK) {
        // A Win32 error wrapped in an HRESULT is unwrapped, so 0x80070483 is stored as 0x483,
        // while other results are stored whole.
        SetLastError(HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result)
                                                               : static_cast<DWORD>(result));
        return false;
    }
    return Narrow(program, buffer, capacity);
}

bool TextViewerFind(char* buffer, size_t capacity) {
    bool chosen;
    const bool found = ChosenHandler(buffer, capacity, &chosen);
    if (chosen || buffer == nullptr || capacity == 0) return found;
    // The system folder's own, not one found through the current directory.
    static constexpr char kNotepad[] = "\\notepad.exe";
    const UINT n = GetSystemDirectoryA(buffer, static_cast<UINT>(capacity));
    if (n == 0) return false;
    // The suffix takes 13 bytes with its terminator, so a folder of 19 characters needs a capacity
    // of 32. A buffer too small for the folder alone is caught here too, as n is then the size
    // needed.
    if (n + sizeof kNotepad > capacity) {
        buffer[0] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return false;
    }
    std::memcpy(buffer + n, kNotepad, sizeof kNotepad);
    return true;
}

bool ProgramStart(const char* program, const char* target) {
    wchar_t application[MAX_PATH];
    if (!Widen(program, application, MAX_PATH)) return false;
    if (IsBatchFile(application)) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return false;
    }
    // Each buffer takes 64 KB, which is why they come from the heap and not the stack.
    auto* line = static_cast<wchar_t*>(SystemAlloc(kCommandCapacity * sizeof(wchar_t)));
    auto* argument = static_cast<wchar_t*>(SystemAlloc(kCommandCapacity * sizeof(wchar_t)));
    bool started = false;
    if (line == nullptr || argument == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    } else if (Widen(target, argument, kCommandCapacity)) {
        size_t length = 0;
        if (!QuotedAppend(line, length, application) || !QuotedAppend(line, length, argument)) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
        } else {
            // The program is named exactly: no search, no shell.
            STARTUPINFOW startup{};
            startup.cb = sizeof startup;
            startup.dwFlags = STARTF_USESHOWWINDOW;
            startup.wShowWindow = SW_SHOWNORMAL;
            PROCESS_INFORMATION process{};
            // The line repeats the program as its first argument, where the started program
            // expects its own name. It must be writable, since CreateProcessW may change it in
            // place.
            started = CreateProcessW(application, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                     &process) != 0;
            if (started) {
                // Closing the handles does not end the program; it runs on by itself.
                CloseHandle(process.hThread);
                CloseHandle(process.hProcess);
            }
        }
    }
    // Kept across the two frees, which could replace the error the caller is to read. Either
    // pointer may be null here.
    const DWORD error = GetLastError();
    SystemFree(argument);
    SystemFree(line);
    SetLastError(error);
    return started;
}

}  // namespace zyra::platform
