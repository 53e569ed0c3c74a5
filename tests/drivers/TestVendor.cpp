// A vendor library for the driver tests. The older build lacks two entry
// points; the complete one reports when it is unloaded.
#if defined(_WIN32)
#define TEST_VENDOR_API __declspec(dllexport)
#else
#define TEST_VENDOR_API
#endif
#include "TestVendorApi.h"

namespace {

int* g_unloaded = nullptr;

struct UnloadReport {
    ~UnloadReport() {
        if (g_unloaded != nullptr) *g_unloaded = 1;
    }
} g_report;

}  // namespace

extern "C" {

TEST_VENDOR_API int TestVendorInitialize(int* unloaded) {
    g_unloaded = unloaded;
    if (unloaded != nullptr) *unloaded = 0;
    return 0;
}

#ifndef TEST_VENDOR_PARTIAL
TEST_VENDOR_API int TestVendorCameraCount() { return 2; }
#endif

TEST_VENDOR_API int TestVendorVersion() { return 0x0267; }

#ifndef TEST_VENDOR_PARTIAL
TEST_VENDOR_API int TestVendorShutdown() { return 0; }
#endif
}
