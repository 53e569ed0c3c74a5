#pragma once
// The test vendor library's entry points, listed as a family lists its own
// (drivers/EntryPoints.h): the library defines them, the test wrappers are
// made from the rows. Call numbers and sizes are those of the Test source.
// NOTED is the test wrappers' own policy: it notes the thread of each call.
#ifndef TEST_VENDOR_API
#define TEST_VENDOR_API
#endif

// clang-format off
#define ZYRA_TEST_VENDOR_ENTRY_POINTS(X)                                                      \
    X(TestVendorInitialize, 1, 32, NOTED, (int* unloaded), (unloaded), (TraceOut(unloaded))) \
    X(TestVendorCameraCount, 2, 28, NOTED, (void), (), ())                                    \
    X(TestVendorVersion, 3, 28, NOTED, (void), (), ())                                        \
    X(TestVendorShutdown, 4, 28, CUSTOM, (void), (), ())
// clang-format on

extern "C" {
#define ZYRA_TEST_VENDOR_DECLARE(name, call, size, policy, parameters, ...) TEST_VENDOR_API int name parameters;
ZYRA_TEST_VENDOR_ENTRY_POINTS(ZYRA_TEST_VENDOR_DECLARE)
#undef ZYRA_TEST_VENDOR_DECLARE
}
