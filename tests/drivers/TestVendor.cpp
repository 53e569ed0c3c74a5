// A vendor library for the driver tests. The older build lacks two entry
// points; the complete one reports when it is unloaded.
namespace {

int* g_unloaded = nullptr;

struct UnloadReport {
    ~UnloadReport() {
        if (g_unloaded != nullptr) *g_unloaded = 1;
    }
} g_report;

}  // namespace

extern "C" {

int TestVendorInitialize(int* unloaded) {
    g_unloaded = unloaded;
    if (unloaded != nullptr) *unloaded = 0;
    return 0;
}

#ifndef TEST_VENDOR_PARTIAL
int TestVendorCameraCount() { return 2; }
#endif

int TestVendorVersion() { return 0x0267; }

#ifndef TEST_VENDOR_PARTIAL
int TestVendorShutdown() { return 0; }
#endif
}
