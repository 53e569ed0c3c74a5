/*
 * Compares the texts made for status codes, character by character, for the camera, session and
 * host layers. Camera texts draw on a detail buffer, which each call empties, and on an explainer
 * object that supplies device and driver messages; session texts take their detail as an argument.
 * Codes for file and system failures also read the platform's last error, so the tests set it just
 * before the call. The local Camera and Session helpers wrap the two functions and return the
 * result as a string.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/StatusText.h"
#include "platform/SystemError.h"

using namespace zyra;

namespace {

class FakeExplainer : public StatusExplainer {
public:
    std::wstring deviceText = L"vendor says no";
    std::wstring driverText = L"tag unknown";
    void ExplainDeviceError(wchar_t* buffer, size_t capacity) override {
        platform_copy(buffer, capacity, deviceText);
    }
    void ExplainDriverMessage(wchar_t* buffer, size_t capacity) override {
        platform_copy(buffer, capacity, driverText);
    }

private:
    // Cuts the text to capacity - 1 characters to leave room for the terminator, which
    // wstring::copy does not write. The capacity must be at least 1, since capacity - 1 would wrap
    // round for 0.
    static void platform_copy(wchar_t* buffer, size_t capacity, const std::wstring& text) {
        size_t n = std::min(text.size(), capacity - 1);
        text.copy(buffer, n);
        buffer[n] = 0;
    }
};

struct Camera {
    wchar_t detail[kDetailCapacity] = {0};
    FakeExplainer explainer;
    // The capacity is what the tested function is told, not the size of the buffer, so it must not
    // exceed 1024. A small value tests truncation.
    std::wstring Text(Status code, size_t capacity = 520) {
        wchar_t buffer[1024];
        CameraStatusText(code, buffer, capacity, detail, explainer);
        return buffer;
    }
    // Copies at most kDetailCapacity - 1 characters, so the last element keeps the zero from its
    // initializer and the text stays terminated. wcsncpy fills the rest with zeros, so nothing of
    // a longer earlier text remains.
    void Detail(const wchar_t* text) { wcsncpy(detail, text, kDetailCapacity - 1); }
};

std::wstring Session(Status code, const wchar_t* detail = L"", size_t capacity = 520) {
    wchar_t buffer[1024];
    SessionStatusText(code, buffer, capacity, detail);
    return buffer;
}

}  // namespace

TEST(StatusText, CameraAndSessionTexts) {
    // The two layers know different sets of codes. Code 18 is a cancellation for a session but
    // undefined for a camera, and code 5 is the reverse. For an undefined code the camera text
    // names the number, while the session text is the plain internal error. A null text skips the
    // comparison.
    struct Case {
        Status code;
        const wchar_t* camera;
        const wchar_t* session;
    } cases[] = {
        {0, L"ZYRA error: No error!", L"ZYRA: no error."},
        {1, L"ZYRA error: Internal error! (Undefined error code: 1)", L"ZYRA: internal error."},
        {2, L"ZYRA: insufficient memory. The system is running out memory. Existing some other application(s) may help.",
         L"ZYRA: insufficient memory. The system is running out memory. Exiting some other application(s) may help."},
        {5, L"ZYRA error: The camera is locked. The camera may be running or locked down ready for the acquisition.",
         L"ZYRA: internal error."},
        {9, L"ZYRA error: Internal error! (Undefined error code: 9)", L"ZYRA: internal error."},
        {11, L"ZYRA error: The camera is already open!", L"ZYRA: the camera is already open."},
        {15, L"ZYRA: invalid format. The parameter(s) is in invalid format.",
         L"ZYRA: invalid format. The parameter(s) is in invalid format."},
        {18, L"ZYRA error: Internal error! (Undefined error code: 18)", L"ZYRA: operation canceled."},
        {24, nullptr, nullptr},
        {28, L"ZYRA: image(s) requested not available. ", L"ZYRA: internal error."},
        {33, L"ZYRA: the camera is not supported.", L"ZYRA: the camera is not supported."},
        {34, L"ZYRA error: Transient buffer is too small! Use ZYRABufferSetCount to increase the transient buffer size.",
         L"ZYRA: internal error."},
        {38, L"ZYRA: insufficient memory. The system is running out memory. Existing some other application(s) may help.",
         L"ZYRA: internal error."},
        {39, L"ZYRA error: Internal error! (Undefined error code: 39)", L"ZYRA: internal error."},
        {1000, L"ZYRA error: Internal error! (Undefined error code: 1000)", L"ZYRA: internal error."},
    };
    for (const Case& c : cases) {
        // A new camera for each code starts with an empty detail, so no case depends on the one
        // before it.
        Camera camera;
        if (c.camera) {
            EXPECT_EQ(camera.Text(c.code), c.camera) << c.code;
        }
        if (c.session) {
            EXPECT_EQ(Session(c.code), c.session) << c.code;
        }
    }
    Camera camera;
    // Code 24 has no literal text in the table; the test asks just that both layers say the same.
    EXPECT_EQ(camera.Text(24), Session(24));
}

TEST(StatusText, DetailMessageIsShownOnce) {
    Camera camera;
    camera.Detail(L"Exposure too long.");
    EXPECT_EQ(camera.Text(13), L"ZYRA: the requested operation is invalid. Exposure too long.");
    // The first call used the detail up, so the second ends after the prefix and its trailing
    // space.
    EXPECT_EQ(camera.Text(13), L"ZYRA: the requested operation is invalid. ");
    camera.Detail(L"x");
    // Code 0 does not show a detail, yet the call must still empty it, or "x" would turn up in the
    // text of a later failure.
    camera.Text(0);
    EXPECT_EQ(camera.detail[0], 0) << "every path empties the detail";
}

TEST(StatusText, DriverCodesLoadTheExplainingObjectsText) {
    struct Case {
        Status code;
        const wchar_t* prefix;
    } cases[] = {
        {35, L"ZYRA: the requested operation is invalid. "},
        {36, L"ZYRA: The parameter(s) specified is invalid. "},
        {37, L"ZYRA: driver internal error! "},
    };
    for (const Case& c : cases) {
        Camera camera;
        // The explainer's driver message must replace this text, not follow it.
        camera.Detail(L"stale");
        EXPECT_EQ(camera.Text(c.code), std::wstring(c.prefix) + L"tag unknown");
        EXPECT_EQ(camera.detail[0], 0);
    }
    Camera camera;
    // Code 14 shows the device text alone, without a prefix, so an empty device text gives an
    // empty result.
    EXPECT_EQ(camera.Text(14), L"vendor says no");
    camera.explainer.deviceText = L"";
    EXPECT_EQ(camera.Text(14), L"");
}

TEST(StatusText, SystemErrorForms) {
    Camera camera;
    wchar_t expected[260];
    // The wording depends on the system the test runs on, so it is fetched rather than written
    // out; the number 2 is ENOENT.
    zyra::platform::SystemErrorText(ENOENT, expected, 260);
    std::wstring system = expected;

    zyra::platform::LastErrorSet(ENOENT);
    EXPECT_EQ(camera.Text(19), L"ZYRA: file create/open failed (2) - " + system + L".");
    // Set anew before each call, so the result does not depend on what the previous call left as
    // the last error.
    zyra::platform::LastErrorSet(ENOENT);
    // Code 19 reads differently in the two layers: create/open for the camera, reading for the
    // session.
    EXPECT_EQ(Session(19), L"ZYRA: file reading failed (2) - " + system + L".");
    zyra::platform::LastErrorSet(ENOENT);
    EXPECT_EQ(camera.Text(20), L"ZYRA: file writing failed (2) - " + system + L".");
    zyra::platform::LastErrorSet(ENOENT);
    EXPECT_EQ(Session(21), L"ZYRA: file create/open failed (2) - " + system + L".");

    camera.Detail(L"old detail");
    zyra::platform::LastErrorSet(ENOENT);
    EXPECT_EQ(camera.Text(22), L"ZYRA: a system error (2) occurred - " + system + L". Please report to the vendor.");
    EXPECT_EQ(camera.detail[0], 0);

    // For a number without a system text the " - " and the description are left out, and the
    // sentence still closes properly.
    zyra::platform::LastErrorSet(987654);
    EXPECT_EQ(camera.Text(21), L"ZYRA: file create/open failed (987654).");
    zyra::platform::LastErrorSet(987654);
    EXPECT_EQ(camera.Text(22), L"ZYRA: a system error (987654) occurred. Please report to the vendor.");
    zyra::platform::LastErrorSet(987654);
    EXPECT_EQ(Session(20), L"ZYRA: file writing failed (987654).");
}

TEST(StatusText, SessionOpenFailuresCarryTheDetail) {
    EXPECT_EQ(Session(10, L"ZYRA error: Could not open the camera!"),
              L"ZYRA: cannot open the camera. ZYRA error: Could not open the camera!");
    EXPECT_EQ(Session(12, L"Cannot load Atmcd32d.dll"), L"ZYRA: cannot access the low level driver. Cannot load Atmcd32d.dll");
}

TEST(StatusText, TruncationOfDetailAndCapacity) {
    Camera camera;
    std::wstring longDetail(300, L'd');
    // Detail() itself cuts the 300 characters to fit the buffer; 255 of them are expected after
    // the prefix.
    camera.Detail(longDetail.c_str());
    std::wstring text = camera.Text(32, 1024);
    EXPECT_EQ(text, L"ZYRA error: Internal error! " + std::wstring(255, L'd'));

    // The capacity counts the terminator: 6 leaves five characters, and 10 below leaves nine.
    EXPECT_EQ(camera.Text(0, 6), L"ZYRA ");
    EXPECT_EQ(Session(0, L"", 6), L"ZYRA:");
    EXPECT_EQ(Session(10, L"abc", 10), L"ZYRA: can");
}

TEST(StatusText, HostLayerTexts) {
    EXPECT_STREQ(HostStatusText(1000), L"ZYRA XOP error: Invalid ZYRA handle!");
    EXPECT_STREQ(HostStatusText(1001), L"ZYRA XOP error: Invalid camera handle!");
    EXPECT_STREQ(HostStatusText(1006), L"ZYRA XOP error: Operation canceled!");
    // 999 and 1007 lie just outside the host range of 1000 to 1006 and give null, not a fallback
    // text. A caller has to check for that.
    EXPECT_EQ(HostStatusText(999), nullptr);
    EXPECT_EQ(HostStatusText(1007), nullptr);
    EXPECT_STREQ(StatusName(13), "STATUS_INVALID_OPERATION");
    EXPECT_STREQ(StatusName(1002), "STATUS_XOP_INVALID_PARAMETER");
    EXPECT_EQ(StatusName(9), nullptr);
}
