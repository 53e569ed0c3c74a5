#pragma once
// What a family's tests run in: a temporary folder with the user's folders
// (application data, documents), the runtime folder the trace pipe lives in,
// and a registry file of its own whose driver key names the simulated
// vendor library's folder. Made and removed by the family's fixture.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "TestSystem.h"
#include "platform/DynamicLibrary.h"
#include "platform/Registry.h"

namespace zyra::test {

// A control function of a simulated library by its full name; the test fails without it.
template <class F>
void ControlFind(const platform::DynamicLibrary& library, const char* name, F& function) {
    function = reinterpret_cast<F>(library.Find(name));
    ASSERT_NE(function, nullptr) << name;
}

class FamilySandbox {
public:
    void Begin(const std::string& prefix) {
        dir_ = TemporaryFolderMake(prefix);
        registry_.emplace(dir_);
        platform::RegistryStoreSet(nullptr);
        // The test's folder is the user's with mode 0700, as a runtime folder is.
        runtime_.emplace("XDG_RUNTIME_DIR", dir_);
        std::filesystem::create_directory(dir_ / "Documents");
        std::filesystem::create_directory(dir_ / "appdata");
        folders_.emplace(dir_ / "appdata", dir_ / "Documents");
    }
    void End() {
        platform::RegistryStoreSet(nullptr);
        folders_.reset();
        runtime_.reset();
        registry_.reset();
        std::filesystem::remove_all(dir_);
    }
    // The maker and product keys and, with driverKey, the driver key holding
    // value = folder (none when folder is empty).
    void DriverKeyWrite(const char* value, const std::string& folder, bool driverKey = true) {
        std::string escaped;
        for (char c : folder) {
            if (c == '\\' || c == '"') escaped += '\\';
            escaped += c;
        }
        std::ostringstream out;
        // The maker key with its product key: the path migration then has nothing to copy.
        out << "[HKEY_LOCAL_MACHINE\\Software\\Morvane]\n\n[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA]\n\n";
        if (driverKey) {
            out << "[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA\\Driver]\n";
            if (!folder.empty()) out << "\"" << value << "\"=\"" << escaped << "\"\n";
            out << "\n";
        }
        registry_->Store(out.str());
    }
    // The registry file as given.
    void RegistryStore(const std::string& text) { registry_->Store(text); }
    const std::filesystem::path& Folder() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::optional<RegistrySandbox> registry_;
    std::optional<UserFoldersSandbox> folders_;
    std::optional<EnvironmentSet> runtime_;
};

}  // namespace zyra::test
