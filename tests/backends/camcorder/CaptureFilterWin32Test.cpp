// The Windows walk over DirectShow's own enumerator, with a capture filter
// of the test's registered in the video input category: a class object of
// this process creates it, answering the extended-device interface with the
// device type a case wants (or not at all). The registration is removed
// again, and every filter made is released by the end of each scan.
#include <gtest/gtest.h>

#if defined(_WIN32)

#include <filesystem>
#include <fstream>
#include <string>

#include "FakeFilterWin32.h"
#include "TestSystem.h"

#include "backends/camcorder/DriverDigitalCamcorder.h"
#include "core/ModuleResources.h"

namespace zyra::test {
namespace {

namespace fs = std::filesystem;

const wchar_t* const kServerKey = L"CLSID\\{6F1D3B5E-2C47-4A8E-9D61-3B0E7C2A9F14}";

class CaptureFilter : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        ASSERT_EQ(CoRegisterClassObject(kFakeFilter, &factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
                  S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                   reinterpret_cast<void**>(&mapper_)),
                  S_OK);
        REGFILTER2 filter{};
        filter.dwVersion = 1;
        filter.dwMerit = MERIT_DO_NOT_USE;
        ASSERT_EQ(mapper_->RegisterFilter(kFakeFilter, L"ZYRA test camcorder", nullptr, &CLSID_VideoInputDeviceCategory,
                                          kInstance, &filter),
                  S_OK);
        registered_ = true;
    }
    void TearDown() override {
        // The in-process server's record, should a test have made it.
        RegDeleteTreeW(HKEY_CLASSES_ROOT, kServerKey);
        if (registered_) mapper_->UnregisterFilter(&CLSID_VideoInputDeviceCategory, kInstance, kFakeFilter);
        if (mapper_ != nullptr) mapper_->Release();
        if (cookie_ != 0) CoRevokeClassObject(cookie_);
        CoUninitialize();
    }

    FakeFactory factory_;
    DWORD cookie_ = 0;
    IFilterMapper2* mapper_ = nullptr;
    bool registered_ = false;
};

TEST_F(CaptureFilter, TheRegisteredFilterIsWalkedAndReleased) {
    struct Case {
        bool extended;
        LONG type;
        int count;
        std::wstring text;
    };
    const Case cases[] = {
        {true, ED_DEVTYPE_KEYER, 1, L"Device: Video keyer."},
        {true, ED_DEVTYPE_VCR, 0, L"Device: VCR."},
        {false, ED_DEVTYPE_KEYER, 0, L"Failed to create IAMExtDevice (0x80004002)."},
    };
    ModuleResources resources;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        config.extended = c.extended;
        config.type = c.type;
        DriverDigitalCamcorder driver(&resources);
        ASSERT_TRUE(driver.Open());
        wchar_t text[Driver::kStatusTextCapacity];
        driver.MessageGet(text, Driver::kStatusTextCapacity);
        EXPECT_EQ(driver.CameraCountGet(), c.count);
        EXPECT_EQ(std::wstring(text),
                  c.text + L"Video capture device enumerator never found a camera (0x00000001). Restart the camera.");
        EXPECT_EQ(config.alive, 0) << "every filter the scan made is released";
        driver.Close();
    }
    // The apartment of the test's own is still there: the wrapper ended only its own S_FALSE.
    IUnknown* probe = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&probe)),
              S_OK);
    if (probe != nullptr) probe->Release();
}

// zyrash.exe creates the filter from its in-process server, recorded among
// the classes while the test runs (the Wine prefix's: Windows would want an
// administrator for it).
TEST_F(CaptureFilter, ZyrashListsACamcorderBeforeTheDemonstrationButNoVcr) {
    HKEY server = nullptr;
    const std::wstring serverKey = std::wstring(kServerKey) + L"\\InprocServer32";
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, serverKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &server,
                              nullptr),
              ERROR_SUCCESS);
    const std::wstring path = std::filesystem::path(ZYRA_CAMCORDER_FILTER).wstring();
    RegSetValueExW(server, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    const wchar_t model[] = L"Both";
    RegSetValueExW(server, L"ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(model), sizeof model);
    RegCloseKey(server);

    const fs::path dir = TemporaryFolderMake("zyra-camcorder-");
    std::ofstream(dir / "script.zyra", std::ios::binary)
        << "Variable zyra, status, count, index\nString name\nZYRAOpen zyra, status\n"
           "ZYRAGetCameraCount zyra, count, status\nprint count\n"
           "ZYRAGetCameraName zyra, 0, name, status\nprint name\nZYRAClose zyra\n";
    const std::pair<const char*, std::string> cases[] = {
        {"4109", "2\nDigitalCamcorder,0\n"},
        {"4104", "1\nMorvaneCorporationDemonstration\n"},
    };
    {
        const RegistrySandbox registry(dir);
        for (const auto& [type, out] : cases) {
            SCOPED_TRACE(type);
            const ProgramOutcome outcome =
                ProgramRun(ZYRASH_PROGRAM, {(dir / "script.zyra").string()}, "",
                           {{"ZYRA_TEST_CAMCORDER_TYPE", type}, {"ZYRA_OPEN_WITH", (dir / "none").string()}}, dir);
            EXPECT_EQ(outcome.status, 0) << outcome.err;
            EXPECT_EQ(outcome.out, out) << outcome.err;
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zyra::test

#endif
