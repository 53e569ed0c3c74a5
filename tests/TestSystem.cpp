/*
 * Carries out what tests ask of the system, with separate Windows and POSIX branches where the two
 * differ. EnvironmentPut is the base: EnvironmentSet saves a value and puts it back through it,
 * and on POSIX both sandboxes hold such objects, so their variables return to the old state when
 * the sandbox is destroyed. ProgramRun passes input and output through files in the caller's
 * folder and reads the output once the program has ended. On Windows, RegistrySandbox uses it to
 * import its file.
 */
#include "TestSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

#if defined(_WIN32)
#include <windows.h>
#include <process.h>
#else
#include <sched.h>
#include <unistd.h>
#endif

namespace zyra::test {

void EnvironmentPut(const char* name, const char* value) {
#if defined(_WIN32)
    // The C runtime keeps its own copy of the environment, which std::getenv reads. An empty value
    // removes the variable there, while the system call below removes it for null.
    _putenv_s(name, value ? value : "");
    SetEnvironmentVariableA(name, value);
#else
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
#endif
}

EnvironmentSet::EnvironmentSet(const char* name, const char* value) : name_(name) {
    // Copied before the change, because the pointer std::getenv returns may not outlive it. A
    // variable that was not set leaves old_ without a value, and the destructor then removes it.
    if (const char* old = std::getenv(name)) old_ = old;
    EnvironmentPut(name, value);
}

long ProcessId() {
#if defined(_WIN32)
    return static_cast<long>(_getpid());
#else
    return static_cast<long>(getpid());
#endif
}

uint32_t ProcessAffinityMask() {
#if defined(_WIN32)
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 0;
    return static_cast<uint32_t>(process);
#else
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    uint32_t mask = 0;
    // Bit n stands for processor n: with processors 0 and 2 allowed the mask is 5.
    for (int cpu = 0; cpu < 32; ++cpu)
        if (CPU_ISSET(cpu, &set)) mask |= 1u << cpu;
    return mask;
#endif
}

std::filesystem::path TemporaryFolderMake(const std::string& prefix) {
    static std::atomic<unsigned> counter{0};
    namespace fs = std::filesystem;
    for (;;) {
        // The process id keeps test programs that run at once apart, the counter the folders
        // within one of them.
        const fs::path folder = fs::path(::testing::TempDir()) /
                                (prefix + std::to_string(ProcessId()) + "_" + std::to_string(counter++));
        std::error_code error;
        // False without an error means that the folder already existed, perhaps from an earlier
        // process with the same id. It may hold files, so the loop goes on to the next number.
        if (fs::create_directories(folder, error)) {
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
            return folder;
        }
        if (error) {
            ADD_FAILURE() << "cannot create " << folder.string() << ": " << error.message();
            return folder;
        }
    }
}

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote ends the word, adds an escaped quote
    // and opens it again: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string FileContents(const std::filesystem::path& path) {
    // Binary, so that line ends come back as they were written. A file that cannot be opened gives
    // an empty string, like an empty one.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

#if defined(_WIN32)
namespace {
// Sets one value, or deletes it when value is empty, after storing the previous text in old if
// asked. A value that did not exist leaves old empty, so passing that text back at the end deletes
// the value again.
void ShellFolderSwap(const wchar_t* name, const std::wstring& value, std::wstring* old) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER,
                        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", 0,
                        nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot open the user's shell folders";
        return;
    }
    if (old != nullptr) {
        wchar_t text[MAX_PATH] = {};
        // One element is held back from the query, so the zeroed buffer stays terminated even if
        // the stored text carries no terminator.
        DWORD bytes = sizeof text - sizeof text[0];
        if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &bytes) == ERROR_SUCCESS)
            *old = text;
    }
    if (value.empty()) {
        RegDeleteValueW(key, name);
    } else {
        // The size is in bytes and includes the terminator: 3 characters make (3 + 1) * 2 = 8.
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(key);
}
}  // namespace
#endif

UserFoldersSandbox::UserFoldersSandbox(const std::filesystem::path& appData, const std::filesystem::path& documents) {
#if defined(_WIN32)
    ShellFolderSwap(L"AppData", appData.wstring(), &oldAppData_);
    ShellFolderSwap(L"Personal", documents.wstring(), &oldDocuments_);
#else
    appData_.emplace("XDG_CONFIG_HOME", appData);
    documents_.emplace("XDG_DOCUMENTS_DIR", documents);
#endif
}

// Nothing to do here on POSIX: the two optional members restore their variables as they are
// destroyed.
UserFoldersSandbox::~UserFoldersSandbox() {
#if defined(_WIN32)
    ShellFolderSwap(L"AppData", oldAppData_, nullptr);
    ShellFolderSwap(L"Personal", oldDocuments_, nullptr);
#endif
}

ProgramOutcome ProgramRun(const std::string& program, const std::vector<std::string>& arguments,
                                 const std::string& input, const ProgramEnvironment& environment,
                                 const std::filesystem::path& folder,
                                 const std::filesystem::path& workingDirectory) {
    // The names are fixed, so a second run in the same folder overwrites these files, and runs at
    // the same time need different folders. With files instead of pipes, a program that writes
    // much cannot block on a reader.
    const std::filesystem::path in = folder / "program.in", out = folder / "program.out",
                                err = folder / "program.err";
    std::ofstream(in, std::ios::binary) << input;
    ProgramOutcome outcome;
#if defined(_WIN32)
    // The command line as the C runtime splits it: quotes around each
    // argument, backslashes doubled before a quote, quotes escaped.
    auto quote = [](const std::string& text) {
        std::string quoted = "\"";
        size_t backslashes = 0;
        for (char c : text) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            // Backslashes are held back until the next character shows what they mean. One before
            // a quote becomes 1 * 2 + 1 = 3, one before a letter stays single.
            quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
            backslashes = 0;
            quoted += c;
        }
        // Those at the end stand before the closing quote and are doubled, or they would escape
        // it.
        quoted.append(backslashes * 2, '\\');
        return quoted + "\"";
    };
    std::string line = quote(program);
    for (const auto& argument : arguments) line += " " + quote(argument);
    // The child gets no environment of its own but inherits this process's, so the variables are
    // changed here and put back right after the start.
    std::vector<std::optional<std::string>> saved;
    for (const auto& [name, value] : environment) {
        const char* old = std::getenv(name.c_str());
        saved.push_back(old ? std::optional<std::string>(old) : std::nullopt);
        EnvironmentPut(name.c_str(), value ? value->c_str() : nullptr);
    }
    // The three files must be inheritable, or the child could not use them as its standard
    // handles.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE files[3] = {
        CreateFileW(in.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit, OPEN_EXISTING, 0, nullptr),
        CreateFileW(out.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr),
        CreateFileW(err.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr)};
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = files[0];
    startup.hStdOutput = files[1];
    startup.hStdError = files[2];
    PROCESS_INFORMATION process{};
    std::vector<char> command(line.begin(), line.end());
    command.push_back(0);
    const std::string directory = workingDirectory.string();
    const bool started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        directory.empty() ? nullptr : directory.c_str(), &startup, &process) != 0;
    for (HANDLE file : files) CloseHandle(file);
    for (size_t i = 0; i < environment.size(); ++i)
        EnvironmentPut(environment[i].first.c_str(), saved[i] ? saved[i]->c_str() : nullptr);
    if (!started) {
        ADD_FAILURE() << "cannot start " << program << " (system error " << GetLastError() << ")";
        return outcome;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    outcome.status = static_cast<int>(code);
#else
    const auto quote = ShellQuoted;
    // The program's exit code travels through this file, because the value of std::system is that
    // of the whole command line in a form that depends on the system.
    const std::filesystem::path status = folder / "program.status";
    // env takes its removals before its assignments.
    std::string removals, assignments;
    for (const auto& [name, value] : environment) {
        if (value) {
            assignments += name + "=" + quote(*value) + " ";
        } else {
            removals += "-u " + name + " ";
        }
    }
    std::string command = environment.empty() ? quote(program) : "env " + removals + assignments + quote(program);
    for (const auto& argument : arguments) command += " " + quote(argument);
    command += " <" + quote(in.string()) + " >" + quote(out.string()) + " 2>" + quote(err.string()) +
               "; echo $? >" + quote(status.string());
    // The braces keep the program and the echo behind the cd: if the cd fails, neither runs and
    // the status stays -1. The redirections are opened after the cd, so folder must be an absolute
    // path when a working directory is given.
    if (!workingDirectory.empty()) command = "cd " + quote(workingDirectory.string()) + " && { " + command + "; }";
    if (std::system(command.c_str()) != 0) return outcome;
    outcome.status = std::stoi(FileContents(status));
#endif
    outcome.out = FileContents(out);
    outcome.err = FileContents(err);
    return outcome;
}

RegistrySandbox::RegistrySandbox(const std::filesystem::path& folder) : file_(folder / "registry.reg") {
#if defined(_WIN32)
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Morvane");
#else
    // The file must exist with its header before the variable names it, so that a test which
    // stores nothing sees an empty registry.
    Store("");
    variable_.emplace("ZYRA_REGISTRY", file_);
#endif
}

RegistrySandbox::~RegistrySandbox() {
#if defined(_WIN32)
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Morvane");
#endif
}

void RegistrySandbox::Store(const std::string& sections) {
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << "Windows Registry Editor Version 5.00\n\n"
                                                             << sections;
#if defined(_WIN32)
    // An import only adds and overwrites, so keys of an earlier Store must go first. With no
    // sections the removal is all there is to do.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Morvane");
    if (sections.empty()) return;
    const ProgramOutcome imported =
        ProgramRun("regedit.exe", {"/S", file_.string()}, "", {}, file_.parent_path());
    EXPECT_EQ(imported.status, 0) << "regedit could not import " << file_.string();
#endif
}

}  // namespace zyra::test
