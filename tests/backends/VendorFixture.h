#pragma once
// What a test of a family's simulated library needs around it: a registry of
// its own whose driver key names the library's folder under the family's
// value, its own user folders and runtime folder, and a handle on the library
// that outlives every wrapper, through which the test finds the library's
// control functions.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TestSystem.h"
#include "platform/DynamicLibrary.h"
#include "platform/Registry.h"

namespace zyra::test {

class VendorFixture : public ::testing::Test {
protected:
    // The registry names libraryPath's folder under the driver key's value.
    void SandboxSetUp(const char* value, const std::string& libraryPath) {
        value_ = value;
        dir_ = TemporaryFolderMake("zyra-vendor-");
        registry_.emplace(dir_);
        platform::RegistryStoreSet(nullptr);
        runtime_.emplace("XDG_RUNTIME_DIR", dir_);
        std::filesystem::create_directory(dir_ / "Documents");
        std::filesystem::create_directory(dir_ / "appdata");
        folders_.emplace(dir_ / "appdata", dir_ / "Documents");
        RegistryWrite(std::filesystem::path(libraryPath).parent_path().string());
    }
    void SandboxTearDown() {
        platform::RegistryStoreSet(nullptr);
        folders_.reset();
        runtime_.reset();
        registry_.reset();
        std::filesystem::remove_all(dir_);
    }
    void RegistryWrite(const std::string& folder) {
        std::string escaped;
        for (char c : folder) {
            if (c == '\\' || c == '"') escaped += '\\';
            escaped += c;
        }
        std::ostringstream out;
        // The maker key with its product key: a path migration has nothing to copy.
        out << "[HKEY_LOCAL_MACHINE\\Software\\Morvane]\n\n[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA]\n\n"
            << "[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ZYRA\\Driver]\n"
            << "\"" << value_ << "\"=\"" << escaped << "\"\n\n";
        registry_->Store(out.str());
    }

    // A control function of the library by its full name; the test fails without it.
    template <class F>
    static void Find(const platform::DynamicLibrary& library, const std::string& name, F& function) {
        function = reinterpret_cast<F>(library.Find(name.c_str()));
        ASSERT_NE(function, nullptr) << name;
    }

    // The texts of the library's recorded calls that begin with `prefix`, oldest first.
    template <class Count, class Get>
    static std::vector<std::string> CallsStarting(Count count, Get get, const std::string& prefix) {
        std::vector<std::string> texts;
        for (size_t i = 0, n = count(); i < n; ++i) {
            char text[1200];
            if (get(i, text, sizeof text, nullptr, nullptr) < 0) break;
            if (std::string(text).rfind(prefix, 0) == 0) texts.emplace_back(text);
        }
        return texts;
    }

    std::filesystem::path dir_;

private:
    std::string value_;
    std::optional<RegistrySandbox> registry_;
    std::optional<UserFoldersSandbox> folders_;
    std::optional<EnvironmentSet> runtime_;
};

}  // namespace zyra::test
