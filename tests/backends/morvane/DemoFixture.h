#pragma once
// An opened demonstration camera on its opened wrapper, as a session leaves
// them, and the helpers the demonstration tests share.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/morvane/CameraMorvaneDemo.h"
#include "backends/morvane/DriverMorvaneDemo.h"
#include "core/ModuleResources.h"

namespace zyra::test {

// Lets a test put a text into the detail message, to see which refusals
// empty it and which leave it.
class DemoCamera : public CameraMorvaneDemo {
public:
    using CameraMorvaneDemo::CameraMorvaneDemo;
    void MessageSeed() { Refuse(STATUS_INVALID_OPERATION, L"seed"); }
};

class DemoTest : public ::testing::Test {
protected:
    explicit DemoTest(const wchar_t* identifier = L"demo-1") : camera_(&resources_, &driver_, identifier) {}
    void SetUp() override {
        ASSERT_TRUE(driver_.Open());
        ASSERT_EQ(camera_.CameraOpen(), STATUS_NO_ERROR);
        driver_.ReferenceIncrement();
    }

    // The settings document as a string; empty when SettingsGet fails.
    std::wstring Document();

    ModuleResources resources_;
    DriverMorvaneDemo driver_{&resources_};
    DemoCamera camera_;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string FileRead(const std::filesystem::path& path);
void FileWrite(const std::filesystem::path& path, const std::string& bytes);
// The host's 8-bit form of text, as files hold it.
std::string Ansi(const std::wstring& text);
// Runs xmllint on the bytes; true when it finds them well formed.
::testing::AssertionResult WellFormedXML(const std::string& bytes);

}  // namespace zyra::test
