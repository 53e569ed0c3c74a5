// DirectShow's video input devices through COM: the system device
// enumerator's category of video input devices, each device's moniker bound
// to a filter and asked for its extended-device interface.
#include "platform/CaptureDevices.h"

#include <new>

#include <windows.h>
#include <dshow.h>
#include <edevdefs.h>

namespace zyra::platform {
namespace {

template <typename Interface>
void Release(Interface*& pointer) {
    if (pointer != nullptr) pointer->Release();
    pointer = nullptr;
}

class ComWalk final : public CaptureDevices {
public:
    ~ComWalk() override {
        DeviceRelease();
        EnumeratorsRelease();
        if (graph_ != nullptr) GraphRelease();
        // An apartment still begun is its thread's to end, not the destructor's.
    }

    int32_t ApartmentBegin(bool multithreaded) override {
        const HRESULT result =
            CoInitializeEx(nullptr, multithreaded ? COINIT_MULTITHREADED : COINIT_APARTMENTTHREADED);
        if (SUCCEEDED(result)) ++apartments_;
        return result;
    }

    void ApartmentEnd() override {
        if (apartments_ == 0) return;
        --apartments_;
        CoUninitialize();
    }

    int32_t GraphCreate() override {
        return CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                reinterpret_cast<void**>(&graph_));
    }

    uint32_t GraphRelease() override {
        if (graph_ == nullptr) return 0;
        const ULONG left = graph_->Release();
        graph_ = nullptr;
        return left;
    }

    int32_t DeviceEnumeratorCreate() override {
        return CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                reinterpret_cast<void**>(&devices_));
    }

    int32_t CategoryEnumeratorCreate() override {
        if (devices_ == nullptr) return E_POINTER;
        const HRESULT result = devices_->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, &monikers_, 0);
        return monikers_ == nullptr && SUCCEEDED(result) ? S_FALSE : result;
    }

    int32_t DeviceNext() override {
        DeviceRelease();
        if (monikers_ == nullptr) return S_FALSE;
        const HRESULT result = monikers_->Next(1, &moniker_, nullptr);
        if (result != S_OK) Release(moniker_);
        return result;
    }

    int32_t DeviceBind() override {
        if (moniker_ == nullptr) return E_POINTER;
        return moniker_->BindToObject(nullptr, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&filter_));
    }

    int32_t DeviceExtendedGet() override {
        if (filter_ == nullptr) return E_POINTER;
        return filter_->QueryInterface(IID_IAMExtDevice, reinterpret_cast<void**>(&extended_));
    }

    int32_t DeviceTypeGet(int32_t* type, wchar_t* name, size_t capacity) override {
        if (capacity > 0) name[0] = 0;
        if (extended_ == nullptr) return E_POINTER;
        LONG value = 0;
        const HRESULT result = extended_->GetCapability(ED_DEVCAP_DEVICE_TYPE, &value, nullptr);
        if (SUCCEEDED(result)) *type = value;
        return result;
    }

    void DeviceRelease() override {
        Release(extended_);
        Release(filter_);
        Release(moniker_);
    }

    void EnumeratorsRelease() override {
        Release(monikers_);
        Release(devices_);
    }

private:
    unsigned apartments_ = 0;
    IGraphBuilder* graph_ = nullptr;
    ICreateDevEnum* devices_ = nullptr;
    IEnumMoniker* monikers_ = nullptr;
    IMoniker* moniker_ = nullptr;
    IBaseFilter* filter_ = nullptr;
    IAMExtDevice* extended_ = nullptr;
};

}  // namespace

CaptureDevices* CaptureDevicesSystemCreate() { return new (std::nothrow) ComWalk; }

}  // namespace zyra::platform
