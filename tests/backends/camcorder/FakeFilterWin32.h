/*
 * Provides a COM class factory and the minimal DirectShow filter it creates, enough for a device
 * to be bound, queried for its extended interface and asked for its type. Factory and filter meet
 * in one shared configuration, which is read at the time of each call, so a change also reaches
 * filters that exist already. A filter's life is governed by its reference count alone, while the
 * factory is meant to be a static object and ignores counting. Streaming calls succeed without
 * doing anything, and there are no pins to connect.
 */
#pragma once
// A capture filter of the tests' own for DirectShow's video input category:
// it answers the extended-device interface, when its configuration says so,
// with the configured device type, and counts the filters alive. The tests
// register its class object in their process; FakeFilterServer.cpp makes
// it an in-process server for other programs.
#include <windows.h>
#include <dshow.h>
#include <edevdefs.h>

namespace zyra::test {

// {6f1d3b5e-2c47-4a8e-9d61-3b0e7c2a9f14}
inline const CLSID kFakeFilter = {0x6f1d3b5e, 0x2c47, 0x4a8e, {0x9d, 0x61, 0x3b, 0x0e, 0x7c, 0x2a, 0x9f, 0x14}};
inline const wchar_t* const kInstance = L"ZYRA test camcorder";

// Set extended and type before the filter is queried; alive is kept by the filters and should be
// read, not set.
struct FilterConfig {
    bool extended = true;
    LONG type = ED_DEVTYPE_VCR;
    LONG alive = 0;  // filters not yet released
};
// As an inline variable it is one object for all sources of a module; a DLL built with this header
// has its own, apart from that of the program loading it.
inline FilterConfig config;

// Both bases derive from IUnknown, so the object has two such subobjects, and the single AddRef
// and Release below serve both.
class FakeFilter final : public IBaseFilter, public IAMExtDevice {
public:
    FakeFilter() { InterlockedIncrement(&config.alive); }

    // IUnknown is answered through IBaseFilter each time, since COM requires one fixed identity
    // pointer for an object. The casts matter: the two interfaces lie at different addresses
    // inside the object.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        *object = nullptr;
        if (id == IID_IUnknown || id == IID_IPersist || id == IID_IMediaFilter || id == IID_IBaseFilter) {
            *object = static_cast<IBaseFilter*>(this);
        } else if (id == IID_IAMExtDevice && config.extended) {
            *object = static_cast<IAMExtDevice*>(this);
        } else {
            // With extended set to false the device still binds as a filter, and the failure
            // appears only at the extended interface.
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The result is kept in a local because the member may not be read after delete this.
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
        // The device type is the one capability answered; for any other, value is left untouched.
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
    // Private, so a filter cannot live on the stack or be deleted from outside; Release is the way
    // it ends.
    ~FakeFilter() = default;
    LONG references_ = 1;
};

// AddRef and Release return fixed numbers because nothing here is freed by count; the factory
// object must stay in place for as long as COM may use it.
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
        // An outer object asks for aggregation, which the filter does not support: its IUnknown is
        // always its own.
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        FakeFilter* filter = new FakeFilter;
        const HRESULT result = filter->QueryInterface(id, object);
        // Gives up the creator's reference. After a successful query the count goes from 2 to 1,
        // the caller's; after a refused one it goes from 1 to 0, and the filter deletes itself, so
        // nothing leaks.
        filter->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

}  // namespace zyra::test
