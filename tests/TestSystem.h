#pragma once
// What tests need of the system, on POSIX and on Windows alike: the process
// environment, the process id, fresh folders, and the per-user folders the
// module reads (application data, documents) pointed into a sandbox.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#include <process.h>
#else
#include <unistd.h>
#endif

namespace zyra::test {

// Sets (or, for none, removes) a variable of this process's environment.
inline void EnvironmentPut(const char* name, const char* value) {
#if defined(_WIN32)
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

// Sets an environment variable for the scope and puts the old value back.
class EnvironmentSet {
public:
    EnvironmentSet(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        EnvironmentPut(name, value);
    }
    EnvironmentSet(const char* name, const std::filesystem::path& value)
        : EnvironmentSet(name, value.string().c_str()) {}
    ~EnvironmentSet() { EnvironmentPut(name_, old_ ? old_->c_str() : nullptr); }
    EnvironmentSet(const EnvironmentSet&) = delete;
    EnvironmentSet& operator=(const EnvironmentSet&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

inline long ProcessId() {
#if defined(_WIN32)
    return static_cast<long>(_getpid());
#else
    return static_cast<long>(getpid());
#endif
}

// A new empty folder below the test temporary folder, of the user's own and
// closed to others (mode 0700 on POSIX), named prefix plus a unique suffix.
inline std::filesystem::path TemporaryFolderMake(const std::string& prefix) {
    static std::atomic<unsigned> counter{0};
    namespace fs = std::filesystem;
    for (;;) {
        const fs::path folder = fs::path(::testing::TempDir()) /
                                (prefix + std::to_string(ProcessId()) + "_" + std::to_string(counter++));
        std::error_code error;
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

// The text of a path as the module's narrow interfaces take it.
inline std::string PathText(const std::filesystem::path& path) { return path.string(); }

// Points the per-user folders the module asks the system for into a sandbox
// for the scope: XDG_CONFIG_HOME and XDG_DOCUMENTS_DIR on POSIX, the user's
// shell folders (AppData, Personal) in the registry on Windows, which the
// system reads on every request. Windows tests share those values, so the
// suite there runs one test program at a time.
class UserFoldersSandbox {
public:
    UserFoldersSandbox(const std::filesystem::path& appData, const std::filesystem::path& documents) {
#if defined(_WIN32)
        Swap(L"AppData", appData.wstring(), &oldAppData_);
        Swap(L"Personal", documents.wstring(), &oldDocuments_);
#else
        appData_.emplace("XDG_CONFIG_HOME", appData);
        documents_.emplace("XDG_DOCUMENTS_DIR", documents);
#endif
    }
    ~UserFoldersSandbox() {
#if defined(_WIN32)
        Swap(L"AppData", oldAppData_, nullptr);
        Swap(L"Personal", oldDocuments_, nullptr);
#endif
    }
    UserFoldersSandbox(const UserFoldersSandbox&) = delete;
    UserFoldersSandbox& operator=(const UserFoldersSandbox&) = delete;

private:
#if defined(_WIN32)
    static void Swap(const wchar_t* name, const std::wstring& value, std::wstring* old) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER,
                            L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", 0,
                            nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
            ADD_FAILURE() << "cannot open the user's shell folders";
            return;
        }
        if (old != nullptr) {
            wchar_t text[MAX_PATH] = {};
            DWORD bytes = sizeof text - sizeof text[0];
            if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &bytes) == ERROR_SUCCESS)
                *old = text;
        }
        if (value.empty()) {
            RegDeleteValueW(key, name);
        } else {
            RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        }
        RegCloseKey(key);
    }
    std::wstring oldAppData_, oldDocuments_;
#else
    std::optional<EnvironmentSet> appData_, documents_;
#endif
};

}  // namespace zyra::test
