// The tests' capture filter as an in-process server, for the programs the
// tests start: its device type is the number ZYRA_TEST_CAMCORDER_TYPE names.
#include <cstdlib>

#include "FakeFilterWin32.h"

namespace {
zyra::test::FakeFactory factory;
}  // namespace

extern "C" __declspec(dllexport) HRESULT WINAPI DllGetClassObject(REFCLSID id, REFIID interfaceId, void** object) {
    *object = nullptr;
    if (id != zyra::test::kFakeFilter) return CLASS_E_CLASSNOTAVAILABLE;
    const char* type = std::getenv("ZYRA_TEST_CAMCORDER_TYPE");
    zyra::test::config.type = type != nullptr ? std::atol(type) : ED_DEVTYPE_VCR;
    zyra::test::config.extended = true;
    return factory.QueryInterface(interfaceId, object);
}

extern "C" __declspec(dllexport) HRESULT WINAPI DllCanUnloadNow() {
    return zyra::test::config.alive == 0 ? S_OK : S_FALSE;
}
