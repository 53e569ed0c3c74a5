#pragma once
// What a test of a family's simulated library needs around it: a registry of
// its own whose driver key names the library's folder under the family's
// value, its own user folders and runtime folder, and a handle on the library
// that outlives every wrapper, through which the test finds the library's
// control functions.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FamilySandbox.h"
#include "platform/DynamicLibrary.h"

namespace zyra::test {

class VendorFixture : public ::testing::Test {
protected:
    // The registry names libraryPath's folder under the driver key's value.
    void SandboxSetUp(const char* value, const std::string& libraryPath) {
        value_ = value;
        sandbox_.Begin("zyra-vendor-");
        dir_ = sandbox_.Folder();
        RegistryWrite(std::filesystem::path(libraryPath).parent_path().string());
    }
    void SandboxTearDown() { sandbox_.End(); }
    void RegistryWrite(const std::string& folder) { sandbox_.DriverKeyWrite(value_.c_str(), folder); }

    template <class F>
    static void Find(const platform::DynamicLibrary& library, const std::string& name, F& function) {
        ControlFind(library, name.c_str(), function);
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
    FamilySandbox sandbox_;
};

}  // namespace zyra::test
