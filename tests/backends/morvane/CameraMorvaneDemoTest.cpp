#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <functional>
#include <string>

#include "DemoFixture.h"
#include "camera/XMLParser.h"
#include "core/GuardedBuffer.h"
#include "platform/Seams.h"

namespace zyra::test {
namespace {

std::wstring DemonstrationDocument(const std::wstring& identifier) {
    return L"<?xml version=\"1.0\"?>\n<!DOCTYPE zyra>\n<ZYRA version=\"2\">\n"
           L"<MorvaneCorporationDemonstration>\n"
           L"<Camera CameraID=\"" +
           identifier +
           L"\"></Camera>\n"
           L"\n</MorvaneCorporationDemonstration>\n"
           L"</ZYRA>";
}

// The CameraID of a document as our own reader sees it.
class CameraIdReader : public XML::XMLParser {
public:
    using XMLParser::XMLParser;
    std::wstring identifier;
    int cameraElements = 0;

protected:
    bool StartElement(const char16_t* name) override {
        inCamera_ = std::u16string_view(name) == u"Camera";
        cameraElements += inCamera_;
        return true;
    }
    bool Attribute(const char16_t* name, const char16_t* value) override {
        if (!inCamera_ || std::u16string_view(name) != u"CameraID") return true;
        wchar_t text[1024];
        TextToWide(value, text, 1024);
        identifier = text;
        return true;
    }
    bool ContentStart() override { return true; }
    bool Text(const char16_t*) override { return true; }
    bool EndElement(const char16_t*) override { return true; }

private:
    bool inCamera_ = false;
};

using CameraMorvaneDemoTest = DemoTest;

TEST_F(CameraMorvaneDemoTest, IdentityAndVendor) {
    wchar_t name[64];
    camera_.CameraGetName(name, 64);
    EXPECT_STREQ(name, L"MorvaneCorporationDemonstration");
    camera_.CameraGetName(name, 8);
    EXPECT_STREQ(name, L"Morvane");
    for (int vendor = -1; vendor <= 12; ++vendor) EXPECT_EQ(camera_.CameraIsVendor(vendor), vendor == 1) << vendor;
    EXPECT_EQ(camera_.State(), CAMERA_OPEN);
    EXPECT_EQ(camera_.Identifier(), std::wstring(L"demo-1"));
}

TEST_F(CameraMorvaneDemoTest, MatchesVendorIndexZeroOnlyWhileOpenWhateverTheIdentifier) {
    struct Case {
        int vendorIndex;
        const wchar_t* identifier;
        bool open;
        bool closed;
    } cases[] = {
        {0, nullptr, true, false}, {0, L"demo-1", true, false}, {0, L"another", true, false},
        {1, nullptr, false, false}, {-1, L"demo-1", false, false}, {13, nullptr, false, false},
    };
    for (const Case& c : cases) EXPECT_EQ(camera_.CameraMatches(c.vendorIndex, c.identifier), c.open) << c.vendorIndex;
    camera_.CameraClose();
    for (const Case& c : cases) EXPECT_EQ(camera_.CameraMatches(c.vendorIndex, c.identifier), c.closed);
}

TEST_F(CameraMorvaneDemoTest, CloseFromRunningAbortsEndsAndReleasesTheDriverOnce) {
    driver_.ReferenceIncrement();  // a second camera on the same wrapper
    ASSERT_EQ(camera_.AcquisitionBeginContinuous(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_.AcquisitionStart(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_.State(), CAMERA_RUNNING);

    camera_.CameraClose();
    EXPECT_EQ(camera_.State(), CAMERA_CLOSED);
    EXPECT_EQ(camera_.ReadoutGet(), nullptr);
    EXPECT_EQ(camera_.AcquisitionGet(), nullptr);
    EXPECT_EQ(driver_.ReferenceCount(), 1u);
    EXPECT_EQ(camera_.Identifier(), std::wstring(L"Not Available"));

    camera_.CameraClose();
    EXPECT_EQ(driver_.ReferenceCount(), 1u) << "a closed camera holds no reference";

    ASSERT_EQ(camera_.CameraOpen(), STATUS_NO_ERROR);
    EXPECT_EQ(camera_.State(), CAMERA_OPEN);
    EXPECT_EQ(Document(), DemonstrationDocument(L"Not Available"));
}

TEST_F(CameraMorvaneDemoTest, OpenWithoutMemoryFailsClosed) {
    ModuleResources resources;
    DemoCamera camera(&resources, &driver_, nullptr);
    {
        platform::SeamGuard guard;
        platform::FailCall(platform::SystemCall::MemoryAlloc, 12);
        EXPECT_EQ(camera.CameraOpen(), STATUS_INSUFFICIENT_MEMORY);
    }
    EXPECT_EQ(camera.State(), CAMERA_CLOSED);
    EXPECT_EQ(camera.GainValues(), nullptr);
    ASSERT_EQ(camera.CameraOpen(), STATUS_NO_ERROR);
    ASSERT_NE(camera.GainValues(), nullptr);
    EXPECT_EQ(camera.GainCount(), 2);
    EXPECT_EQ(camera.GainValues()[0], 1.0);
    EXPECT_EQ(camera.GainValues()[1], 1000.0);
}

TEST_F(CameraMorvaneDemoTest, AnswersOfTheSimulatedDevice) {
    int width = 0, height = 0, depth = 0, count = 0, type = -1;
    ASSERT_EQ(camera_.SensorGetParameters(&width, &height, &depth), STATUS_NO_ERROR);
    EXPECT_EQ(width, 1650);
    EXPECT_EQ(height, 1650);
    EXPECT_EQ(depth, 4095);
    EXPECT_EQ(camera_.ROIGetCount(&count), STATUS_NO_ERROR);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(camera_.GainGetCount(&count), STATUS_NO_ERROR);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(camera_.GainGetType(&type), STATUS_NO_ERROR);
    EXPECT_EQ(type, 0);

    wchar_t text[32];
    ASSERT_EQ(camera_.GainGet(0, text, 32), STATUS_NO_ERROR);
    EXPECT_STREQ(text, L"1");
    ASSERT_EQ(camera_.GainGet(1, text, 32), STATUS_NO_ERROR);
    EXPECT_STREQ(text, L"1000");

    double minimum = -1, maximum = -1, resolution = -1, value = -1;
    ASSERT_EQ(camera_.ExposureTimeGetRange(&minimum, &maximum, &resolution), STATUS_NO_ERROR);
    EXPECT_EQ(minimum, 0.0);
    EXPECT_EQ(maximum, 65535.0);
    EXPECT_EQ(resolution, 0.001);
    ASSERT_EQ(camera_.ExposureTimeGet(&value), STATUS_NO_ERROR);
    EXPECT_EQ(value, 0.01);
    ASSERT_EQ(camera_.ExposureTimeSet(2.5), STATUS_NO_ERROR);
    ASSERT_EQ(camera_.ExposureTimeGet(&value), STATUS_NO_ERROR);
    EXPECT_EQ(value, 2.5);

    for (double setPoint : {-125.0, 50.0, -20.5}) {
        ASSERT_EQ(camera_.TemperatureSetSetpoint(setPoint), STATUS_NO_ERROR) << setPoint;
        bool locked = false, hardware = true, range = false;
        ASSERT_EQ(camera_.TemperatureGet(&value, &locked, &hardware), STATUS_NO_ERROR);
        EXPECT_EQ(value, setPoint);
        EXPECT_TRUE(locked);
        EXPECT_FALSE(hardware);
        ASSERT_EQ(camera_.TemperatureGetSetpoint(&value, &minimum, &maximum, &range), STATUS_NO_ERROR);
        EXPECT_EQ(value, setPoint);
        EXPECT_EQ(minimum, -125.0);
        EXPECT_EQ(maximum, 50.0);
        EXPECT_TRUE(range);
    }

    for (int mode = -1; mode <= 4; ++mode) {
        EXPECT_EQ(camera_.TriggerModeAvailable(mode), mode == 0);
        EXPECT_EQ(camera_.ShutterModeAvailable(mode), mode == 0);
    }
    int mode = -1;
    EXPECT_EQ(camera_.TriggerSet(0), STATUS_NO_ERROR);
    EXPECT_EQ(camera_.TriggerGet(&mode), STATUS_NO_ERROR);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(camera_.ShutterSet(0), STATUS_NO_ERROR);
    EXPECT_EQ(camera_.ShutterGet(&mode), STATUS_NO_ERROR);
    EXPECT_EQ(mode, 0);

    // Settings it does not have are taken and forgotten.
    EXPECT_EQ(camera_.SettingSet(L"AnyTag", L"42"), STATUS_NO_ERROR);
    EXPECT_EQ(camera_.AttributeSet(7, L"x"), STATUS_NO_ERROR);
    std::wcscpy(text, L"full");
    EXPECT_EQ(camera_.SettingGet(L"AnyTag", text, 32), STATUS_NO_ERROR);
    EXPECT_STREQ(text, L"");
    using TextAnswer = Status (CameraMorvaneDemo::*)(wchar_t*, size_t);
    for (TextAnswer answer : {&CameraMorvaneDemo::CameraServiceGet, &CameraMorvaneDemo::DeviceErrorText}) {
        std::wcscpy(text, L"full");
        EXPECT_EQ((camera_.*answer)(text, 32), STATUS_NO_ERROR);
        EXPECT_STREQ(text, L"");
    }
    EXPECT_TRUE(camera_.ROIIsSettable());
    EXPECT_TRUE(camera_.BinningIsSettable());
    EXPECT_TRUE(camera_.BinningAvailable(3, 7));
    EXPECT_EQ(camera_.BufferAllocateSequence(5), STATUS_NO_ERROR);
    EXPECT_EQ(camera_.BufferAllocateContinuous(), STATUS_NO_ERROR);
    EXPECT_EQ(camera_.BufferAllocateFocus(), STATUS_NO_ERROR);
    EXPECT_EQ(camera_.BufferAllocateScripting(), STATUS_NO_ERROR);
    EXPECT_EQ(camera_.BufferFree(), STATUS_NO_ERROR);
    EXPECT_EQ(camera_.BufferGetDefaultCount(), 0);
}

TEST_F(CameraMorvaneDemoTest, DialogsShowNothing) {
    int canceled = 7;
    EXPECT_EQ(camera_.DialogCamera(&canceled), STATUS_NO_ERROR);
    EXPECT_EQ(canceled, 0);

    // Without a terminal or dialog answers the image dialog cannot be shown:
    // nothing was confirmed.
    canceled = 7;
    EXPECT_EQ(camera_.DialogImage(&canceled), STATUS_INTERNAL_ERROR);
    EXPECT_EQ(canceled, 1);
    wchar_t text[520];
    camera_.GetStatusText(STATUS_INTERNAL_ERROR, text, 520);
    EXPECT_NE(std::wstring(text).find(L"The image settings dialog cannot be shown"), std::wstring::npos) << text;
    EXPECT_STREQ(camera_.Message(), L"") << "the status text consumed the detail";
}

// Each refusal, and whether it empties the detail message or leaves it.
TEST_F(CameraMorvaneDemoTest, RefusalsAndTheDetailMessage) {
    bool valid = true;
    wchar_t text[16];
    int count = 0;
    double real = 0.0;
    struct Case {
        const char* name;
        std::function<Status(DemoCamera&)> call;
        Status status;
        bool emptied;
    } cases[] = {
        {"ROISet x2 outside", [](DemoCamera& c) { return c.ROISet(0, 0, 1650, 1649); }, 3, true},
        {"ROISet y2 outside", [](DemoCamera& c) { return c.ROISet(0, 0, 1649, 1650); }, 3, true},
        {"ROISet x1 > x2", [](DemoCamera& c) { return c.ROISet(5, 0, 4, 10); }, 3, true},
        {"ROISet y1 > y2", [](DemoCamera& c) { return c.ROISet(0, 9, 10, 8); }, 3, true},
        {"ROISet negative", [](DemoCamera& c) { return c.ROISet(-1, 0, 10, 10); }, 3, true},
        {"ROICheck", [&](DemoCamera& c) { return c.ROICheck(0, -1, 10, 10, &valid); }, 3, true},
        {"BinningXAvailable 0", [&](DemoCamera& c) { return c.BinningXAvailable(0, &valid); }, 3, true},
        {"BinningYAvailable -1", [&](DemoCamera& c) { return c.BinningYAvailable(-1, &valid); }, 3, true},
        {"BinningSet 0 x", [](DemoCamera& c) { return c.BinningSet(0, 1); }, 3, true},
        {"BinningSet 0 y", [](DemoCamera& c) { return c.BinningSet(1, 0); }, 3, true},
        {"set point -125.5", [](DemoCamera& c) { return c.TemperatureSetSetpoint(-125.5); }, 3, true},
        {"set point 50.5", [](DemoCamera& c) { return c.TemperatureSetSetpoint(50.5); }, 3, true},
        {"set point NaN", [](DemoCamera& c) { return c.TemperatureSetSetpoint(std::nan("")); }, 3, true},
        {"SettingGet no tag", [&](DemoCamera& c) { return c.SettingGet(nullptr, text, 16); }, 3, true},
        {"SettingGet no value", [](DemoCamera& c) { return c.SettingGet(L"Tag", nullptr, 16); }, 3, true},
        {"SettingGet length 0", [&](DemoCamera& c) { return c.SettingGet(L"Tag", text, 0); }, 3, true},
        {"exposure below", [](DemoCamera& c) { return c.ExposureTimeSet(-0.001); }, 3, false},
        {"exposure above", [](DemoCamera& c) { return c.ExposureTimeSet(65535.5); }, 3, false},
        {"GainSet 2", [](DemoCamera& c) { return c.GainSet(2); }, 3, false},
        {"GainSet -1", [](DemoCamera& c) { return c.GainSet(-1); }, 3, false},
        {"GainGet 2", [&](DemoCamera& c) { return c.GainGet(2, text, 16); }, 13, false},
        {"GainGet -1", [&](DemoCamera& c) { return c.GainGet(-1, text, 16); }, 13, false},
        {"TriggerSet 2", [](DemoCamera& c) { return c.TriggerSet(2); }, 3, false},
        {"ShutterSet 1", [](DemoCamera& c) { return c.ShutterSet(1); }, 3, false},
        {"sequence of 0", [](DemoCamera& c) { return c.AcquisitionBeginSequence(0); }, 3, false},
        {"sequence of -4", [](DemoCamera& c) { return c.AcquisitionBeginSequence(-4); }, 3, false},
        {"scripting", [](DemoCamera& c) { return c.AcquisitionBeginScripting(L"script"); }, 13, false},
        {"defaults", [](DemoCamera& c) { return c.SettingsApplyDefaults(); }, 13, false},
        {"cooling on", [](DemoCamera& c) { return c.TemperaturePowerOnCooling(); }, 13, false},
        {"cooling off", [](DemoCamera& c) { return c.TemperaturePowerOffCooling(); }, 13, false},
        {"ModeGetCount", [&](DemoCamera& c) { return c.ModeGetCount(&count); }, 13, false},
        {"ModeGet", [&](DemoCamera& c) { return c.ModeGet(0, text, 16); }, 13, false},
        {"ModeGetCurrent", [&](DemoCamera& c) { return c.ModeGetCurrent(&count); }, 13, false},
        {"ModeSet", [](DemoCamera& c) { return c.ModeSet(0); }, 13, false},
        {"FrameRateGet", [&](DemoCamera& c) { return c.FrameRateGet(&real); }, 13, false},
    };
    for (const Case& c : cases) {
        camera_.MessageSeed();
        EXPECT_EQ(c.call(camera_), c.status) << c.name;
        EXPECT_STREQ(camera_.Message(), c.emptied ? L"" : L"seed") << c.name;
        EXPECT_EQ(camera_.State(), CAMERA_OPEN) << c.name;
    }
    EXPECT_EQ(camera_.ReadoutGet(), nullptr);
}

TEST_F(CameraMorvaneDemoTest, RefusedValuesKeepTheOldOnes) {
    ASSERT_EQ(camera_.ROISet(10, 20, 30, 40), STATUS_NO_ERROR);
    ASSERT_EQ(camera_.BinningSet(3, 2), STATUS_NO_ERROR);
    ASSERT_EQ(camera_.GainSet(1), STATUS_NO_ERROR);
    ASSERT_EQ(camera_.TemperatureSetSetpoint(-70.0), STATUS_NO_ERROR);
    EXPECT_EQ(camera_.ROISet(10, 20, 1650, 40), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera_.BinningSet(0, 1), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera_.BinningSet(2, -1), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera_.GainSet(2), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera_.TemperatureSetSetpoint(51.0), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(camera_.ExposureTimeSet(-1.0), STATUS_INVALID_PARAMETER);

    EXPECT_EQ(camera_.GainIndex(), 1);
    double setPoint = 0, minimum = 0, maximum = 0, exposure = 0;
    bool range = false;
    camera_.TemperatureGetSetpoint(&setPoint, &minimum, &maximum, &range);
    EXPECT_EQ(setPoint, -70.0);
    camera_.ExposureTimeGet(&exposure);
    EXPECT_EQ(exposure, 0.01);
    // ROI 21 × 21 binned 3 × 2: 7 × 10.
    ASSERT_EQ(camera_.AcquisitionBeginFocus(), STATUS_NO_ERROR);
    int bytes = 0, x = 0, y = 0;
    ASSERT_EQ(camera_.AcquisitionGetSize(0, &bytes, &x, &y), STATUS_NO_ERROR);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 10);

    ASSERT_EQ(camera_.AcquisitionEnd(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_.ROIClear(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_.BinningSet(1, 1), STATUS_NO_ERROR);
    ASSERT_EQ(camera_.AcquisitionBeginFocus(), STATUS_NO_ERROR);
    ASSERT_EQ(camera_.AcquisitionGetSize(0, &bytes, &x, &y), STATUS_NO_ERROR);
    EXPECT_EQ(x, 1650) << "ROIClear is the whole sensor";
    EXPECT_EQ(y, 1650);
}

// --- The settings document ---------------------------------------------------------------

TEST_F(CameraMorvaneDemoTest, DocumentIsTheFixedFormAndWellFormed) {
    const std::wstring document = Document();
    EXPECT_EQ(document, DemonstrationDocument(L"demo-1"));
    EXPECT_TRUE(WellFormedXML(Ansi(document)));
}

TEST(CameraMorvaneDemoDocument, IdentifiersOfAnyLengthAndTextStayWellFormedAndReadBack) {
    const std::wstring long260(260, L'x');
    struct Case {
        const wchar_t* name;
        std::wstring identifier;
        std::wstring written;
        std::wstring readBack;
    } cases[] = {
        {L"none", L"", L"", L""},
        {L"28 characters", std::wstring(28, L'a'), std::wstring(28, L'a'), std::wstring(28, L'a')},
        {L"29 characters", std::wstring(29, L'b'), std::wstring(29, L'b'), std::wstring(29, L'b')},
        {L"260 characters", long260, long260, long260},
        {L"cut after 260", long260 + L"tail", long260, long260},
        {L"markup", L"a\"b<c>&d'e", L"a&quot;b&lt;c&gt;&amp;d'e", L"a\"b<c>&d'e"},
        {L"an element smuggled in", L"\"></Camera><AndorTechnology><Camera CameraID=\"0",
         L"&quot;&gt;&lt;/Camera&gt;&lt;AndorTechnology&gt;&lt;Camera CameraID=&quot;0",
         L"\"></Camera><AndorTechnology><Camera CameraID=\"0"},
        {L"260 quotes", std::wstring(260, L'"'), [] {
             std::wstring q;
             for (int i = 0; i < 260; ++i) q += L"&quot;";
             return q;
         }(), std::wstring(260, L'"')},
        {L"not ASCII", L"Kamera \u00b5\u20ac", L"Kamera \u00b5\u20ac", L"Kamera \u00b5\u20ac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "identifier: " << std::string(c.name, c.name + std::wcslen(c.name)));
        ModuleResources resources;
        DriverMorvaneDemo driver(&resources);
        DemoCamera camera(&resources, &driver, c.identifier.empty() ? nullptr : c.identifier.c_str());
        wchar_t* document = nullptr;
        ASSERT_EQ(camera.SettingsGet(&document), STATUS_NO_ERROR);
        ASSERT_NE(document, nullptr);
        const std::wstring text(document);
        GuardedBuffer::Release(document);

        EXPECT_EQ(text, DemonstrationDocument(c.written));
        EXPECT_TRUE(WellFormedXML(Ansi(text)));
        CameraIdReader reader(text.c_str());
        EXPECT_TRUE(reader.Parse());
        EXPECT_EQ(reader.cameraElements, 1);
        EXPECT_EQ(reader.identifier, c.readBack);
    }
}

TEST_F(CameraMorvaneDemoTest, DocumentWithoutMemoryIsRefused) {
    platform::SeamGuard guard;
    platform::FailCall(platform::SystemCall::MemoryAlloc, 12);
    wchar_t* document = reinterpret_cast<wchar_t*>(this);
    EXPECT_EQ(camera_.SettingsGet(&document), STATUS_INSUFFICIENT_MEMORY);
    EXPECT_EQ(document, nullptr);
}

}  // namespace
}  // namespace zyra::test
