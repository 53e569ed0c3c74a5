#pragma once
// What tests need of the system, on POSIX and on Windows alike: the process
// environment, the process id, fresh folders, programs run without a shell,
// and the registry and the per-user folders the module reads (application
// data, documents) pointed into a sandbox. The system's headers stay in
// TestSystem.cpp: Windows' macros would collide with the module's names.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zyra::test {

// Sets (or, for none, removes) a variable of this process's environment.
void EnvironmentPut(const char* name, const char* value);

// Sets an environment variable for the scope and puts the old value back.
class EnvironmentSet {
public:
    EnvironmentSet(const char* name, const char* value);
    EnvironmentSet(const char* name, const std::filesystem::path& value)
        : EnvironmentSet(name, value.string().c_str()) {}
    ~EnvironmentSet() { EnvironmentPut(name_, old_ ? old_->c_str() : nullptr); }
    EnvironmentSet(const EnvironmentSet&) = delete;
    EnvironmentSet& operator=(const EnvironmentSet&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

long ProcessId();

// The processors this process may run on, as an affinity mask of the first 32.
uint32_t ProcessAffinityMask();

// A new empty folder below the test temporary folder, of the user's own and
// closed to others (mode 0700 on POSIX), named prefix plus a unique suffix.
std::filesystem::path TemporaryFolderMake(const std::string& prefix);

// The text of a path as the module's narrow interfaces take it.
inline std::string PathText(const std::filesystem::path& path) { return path.string(); }

std::string FileContents(const std::filesystem::path& path);

// text as one word of a POSIX shell command, whatever it holds.
std::string ShellQuoted(const std::string& text);

// Points the per-user folders the module asks the system for into a sandbox
// for the scope: XDG_CONFIG_HOME and XDG_DOCUMENTS_DIR on POSIX, the user's
// shell folders (AppData, Personal) in the registry on Windows, which the
// system reads on every request. Windows tests share those values, so the
// suite there runs one test program at a time.
class UserFoldersSandbox {
public:
    UserFoldersSandbox(const std::filesystem::path& appData, const std::filesystem::path& documents);
    ~UserFoldersSandbox();
    UserFoldersSandbox(const UserFoldersSandbox&) = delete;
    UserFoldersSandbox& operator=(const UserFoldersSandbox&) = delete;

private:
    std::wstring oldAppData_, oldDocuments_;
    std::optional<EnvironmentSet> appData_, documents_;
};

// What a program run gave: its exit status (-1 when it could not be run) and
// everything it wrote.
struct ProgramOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Variables set (or, with no value, removed) for one run.
using ProgramEnvironment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs program with arguments, each passed as one argument whatever it holds,
// with input on standard input and the output kept in files of folder, in
// workingDirectory when one is given. No shell is involved on Windows; on
// POSIX every piece is quoted for the shell.
ProgramOutcome ProgramRun(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& input, const ProgramEnvironment& environment,
                          const std::filesystem::path& folder, const std::filesystem::path& workingDirectory = {});

// The registry a test sees, holding what the sections (the registry's
// export format) say and nothing of the maker's keys besides. POSIX: a store
// file of the test's own, named in ZYRA_REGISTRY. Windows: the machine's
// registry, the maker's tree removed and the sections imported with regedit;
// the tree is removed again at the end.
class RegistrySandbox {
public:
    explicit RegistrySandbox(const std::filesystem::path& folder);
    ~RegistrySandbox();
    RegistrySandbox(const RegistrySandbox&) = delete;
    RegistrySandbox& operator=(const RegistrySandbox&) = delete;

    // Replaces the registry's content with the sections.
    void Store(const std::string& sections);
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    std::optional<EnvironmentSet> variable_;
};

}  // namespace zyra::test
