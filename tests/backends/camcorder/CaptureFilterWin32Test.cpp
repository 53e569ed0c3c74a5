// The Windows walk over DirectShow's own enumerator, with a capture filter
// of the test's registered in the video input category: a class object of
// this process creates it, answering the extended-device interface with the
// device type a case wants (or not at all). The registration is removed
// again, and every filter made is released by the end of each scan.
#include <gtest/gtest.h>

#if defined(_WIN32)

#include <string>

#include <windows.h>
#include <dshow.h>
#include <edevdefs.h>

#include "backends/camcorder/DriverDigitalCamcorder.h"
#include "core/ModuleResources.h"

namespace zyra::test {
namespace {

// {6f1d3b5e-2c47-4a8e-9d61-3b0e7c2a9f14}
const CLSID kFakeFilter = {0x6f1d3b5e, 0x2c47, 0x4a8e, {0x9d, 0x61, 0x3b, 0x0e, 0x7c, 0x2a, 0x9f, 0x14}};
const wchar_t* const kInstance = L"ZYRA test camcorder";

struct FilterConfig {
    bool extended = true;
    LONG type = ED_DEVTYPE_VCR;
    LONG alive = 0;  // filters not yet released
};
FilterConfig config;

class FakeFilter final : public IBaseFilter, public IAMExtDevice {
public:
    FakeFilter() { InterlockedIncrement(&config.alive); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        *object = nullptr;
        if (id == IID_IUnknown || id == IID_IPersist || id == IID_IMediaFilter || id == IID_IBaseFilter) {
            *object = static_cast<IBaseFilter*>(this);
        } else if (id == IID_IAMExtDevice && config.extended) {
            *object = static_cast<IAMExtDevice*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            InterlockedDecrement(&config.alive);
            delete this;
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override {
        *id = kFakeFilter;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Stop() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Pause() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetState(DWORD, FILTER_STATE* state) override {
        *state = State_Stopped;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSyncSource(IReferenceClock*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetSyncSource(IReferenceClock** clock) override {
        *clock = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumPins(IEnumPins**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FindPin(LPCWSTR, IPin**) override { return VFW_E_NOT_FOUND; }
    HRESULT STDMETHODCALLTYPE QueryFilterInfo(FILTER_INFO*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE QueryVendorInfo(LPWSTR*) override { return E_NOTIMPL; }

    HRESULT WINAPI GetCapability(LONG capability, LONG* value, double*) override {
        if (capability != ED_DEVCAP_DEVICE_TYPE) return E_NOTIMPL;
        *value = config.type;
        return S_OK;
    }
    HRESULT WINAPI get_ExternalDeviceID(LPOLESTR*) override { return E_NOTIMPL; }
    HRESULT WINAPI get_ExternalDeviceVersion(LPOLESTR*) override { return E_NOTIMPL; }
    HRESULT WINAPI put_DevicePower(LONG) override { return E_NOTIMPL; }
    HRESULT WINAPI get_DevicePower(LONG*) override { return E_NOTIMPL; }
    HRESULT WINAPI Calibrate(HEVENT, LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT WINAPI put_DevicePort(LONG) override { return E_NOTIMPL; }
    HRESULT WINAPI get_DevicePort(LONG*) override { return E_NOTIMPL; }

private:
    ~FakeFilter() = default;
    LONG references_ = 1;
};

class FakeFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        *object = nullptr;
        if (id != IID_IUnknown && id != IID_IClassFactory) return E_NOINTERFACE;
        *object = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override {
        *object = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        FakeFilter* filter = new FakeFilter;
        const HRESULT result = filter->QueryInterface(id, object);
        filter->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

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

}  // namespace
}  // namespace zyra::test

#endif
