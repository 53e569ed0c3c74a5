// The Andor family through the session: the catalogue, a settings document
// that restores every attribute it holds, the threaded wrapper of test value
// 1, and the trace of a camera open.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AndorFixture.h"
#include "CaptureListener.h"
#include "backends/andor/CameraAndor.h"
#include "core/GuardedBuffer.h"
#include "session/Session.h"
#include "platform/Clock.h"

namespace zyra::test {
namespace {

// The text SettingsGet hands out belongs to the caller, so it is copied and then given back
// through GuardedBuffer::Release. A null text becomes an empty document.
std::wstring Document(Camera* camera) {
    wchar_t* text = nullptr;
    EXPECT_EQ(camera->SettingsGet(&text), STATUS_NO_ERROR);
    if (text == nullptr) return L"";
    std::wstring document = text;
    GuardedBuffer::Release(text);
    return document;
}

class SessionAndorTest : public AndorFixture {
protected:
    // The base fixture is set up before the session is made, and TearDown deletes the session
    // before the base goes.
    void SetUp() override {
        AndorFixture::SetUp();
        session_ = new Session(nullptr, nullptr);
        ASSERT_NE(session_, nullptr);
    }
    void TearDown() override {
        delete session_;
        AndorFixture::TearDown();
    }
    // Answers null when the open failed, so callers check the pointer before using it. EXPECT is
    // used because gtest's ASSERT macros work only in functions that return void.
    Camera* OpenAndor() {
        Camera* camera = nullptr;
        EXPECT_EQ(session_->CameraOpenFromString(L"AndorTechnology", &camera), STATUS_NO_ERROR)
            << std::string(session_->DetailMessage(), session_->DetailMessage() + std::wcslen(session_->DetailMessage()));
        return camera;
    }
    Session* session_ = nullptr;
};

TEST_F(SessionAndorTest, TheCatalogueListsTheAndorCameraBesideTheDemonstration) {
    int count = 0;
    ASSERT_EQ(session_->CameraCount(&count), STATUS_NO_ERROR);
    // Exactly two entries, with the Andor camera at index 0, so the order is checked along with
    // the names.
    ASSERT_EQ(count, 2);
    wchar_t name[128];
    ASSERT_EQ(session_->CameraName(0, name, 128), STATUS_NO_ERROR);
    EXPECT_STREQ(name, L"AndorTechnology");
    ASSERT_EQ(session_->CameraName(1, name, 128), STATUS_NO_ERROR);
    EXPECT_STREQ(name, L"MorvaneCorporationDemonstration");
}

TEST_F(SessionAndorTest, ADocumentRestoresEverySettingItHolds) {
    struct Setting {
        const wchar_t* tag;
        const wchar_t* value;
    };
    // Settings shared by both cases. They are applied in the order written here, after the case's
    // own chain.
    const std::vector<Setting> common = {
        {L"AndorFanModeCurrent", L"1"},          {L"AndorShutterClosingTime", L"25"},
        {L"AndorShutterTTLHigh", L"0"},          {L"AndorSkipCleaning", L"1"},
        {L"AndorBaselineClamp", L"1"},           {L"AndorVerticalClockVoltageCurrent", L"2"},
        {L"AndorVerticalSpeedCurrent", L"3"},    {L"AndorAccumulationCount", L"3"},
        {L"AndorFrameTransfer", L"1"},           {L"AndorFastKineticWindowOffset", L"7"},
        {L"AndorFastKineticVerticalShiftCurrent", L"2"}, {L"AndorImageOrientationDriver", L"1"},
        {L"AndorPhotonCountingMaximum", L"4000"}, {L"AndorPhotonCountingMinimum", L"12"},
        {L"AndorPhotonCounting", L"1"},          {L"AndorKineticCycleTime", L"2.5"},
        {L"AndorReadoutMode", L"1"},
    };
    // chain holds the settings whose order matters to the case, and written the attributes its
    // document must contain. The two can differ in number: in the conventional case gain index 1
    // is written as PreAmplifierGain="2".
    struct Case {
        const char* name;
        std::vector<Setting> chain;
        std::vector<const wchar_t*> written;
    } cases[] = {
        // EM gain in its third mode (a bit number and a mode index that differ on other cameras).
        {"electron multiplying",
         {{L"AndorHorizontalSpeedCurrent", L"2"}, {L"AndorPreAmplifierGainCurrent", L"2"},
          {L"AndorEMGainMode", L"2"}, {L"AndorEMGainCurrent", L"40"}},
         {L"ElectronMultiplierGainMode=\"2\"", L"ElectronMultiplierGain=\"40\"", L"PreAmplifierGain=\"2\""}},
        // Gains 1 and 2 only at this speed: the second available is SDK gain 2.
        {"conventional",
         {{L"AndorADChannelCurrent", L"1"}, {L"AndorAmplifierCurrent", L"1"}, {L"AndorPreAmplifierGainCurrent", L"1"}},
         {L"ADChannel=\"1\"", L"Amplifier=\"1\"", L"PreAmplifierGain=\"2\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* camera = OpenAndor();
        ASSERT_NE(camera, nullptr);
        std::vector<Setting> settings = c.chain;
        settings.insert(settings.end(), common.begin(), common.end());
        // EXPECT lets the loop go on, so one run names every refused setting together with the
        // camera's own message.
        for (const Setting& s : settings) {
            EXPECT_EQ(camera->SettingSet(s.tag, s.value), STATUS_NO_ERROR)
                << std::string(s.tag, s.tag + std::wcslen(s.tag)) << " "
                << std::string(camera->Message(), camera->Message() + std::wcslen(camera->Message()));
        }
        // These values are set through methods of their own and not by tag, yet they have to reach
        // the same document.
        ASSERT_EQ(camera->BinningSet(2, 2), STATUS_NO_ERROR);
        ASSERT_EQ(camera->ExposureTimeSet(0.25), STATUS_NO_ERROR);
        ASSERT_EQ(camera->TriggerSet(2), STATUS_NO_ERROR);
        ASSERT_EQ(camera->ShutterSet(4), STATUS_NO_ERROR);
        ASSERT_EQ(camera->TemperatureSetSetpoint(-30.0), STATUS_NO_ERROR);
        const std::wstring saved = Document(camera);
        // Attributes expected in both cases are added to the case's own list. They are matched as
        // text, so the format counts too: -30.0 is written with one decimal.
        std::vector<const wchar_t*> written = c.written;
        for (const wchar_t* w : {L"PhotonCounting=\"1\"", L"PhotonCountingMaximum=\"4000\"", L"ShutterMode=\"4\"",
                                 L"Temperature=\"-30.0\"", L"TriggerMode=\"2\"", L"ReadoutMode=\"1\""}) {
            written.push_back(w);
        }
        for (const wchar_t* w : written) {
            // The round trip below would also pass if an attribute were missing from both
            // documents. Looking for each one here rules that out.
            EXPECT_NE(saved.find(w), std::wstring::npos) << std::string(w, w + std::wcslen(w));
        }
        // The first camera is closed before the document opens the next one.
        camera->CameraClose();

        Camera* restored = nullptr;
        ASSERT_EQ(session_->CameraOpenFromDocument(saved.c_str(), &restored), STATUS_NO_ERROR)
            << std::string(session_->DetailMessage(), session_->DetailMessage() + std::wcslen(session_->DetailMessage()));
        ASSERT_NE(restored, nullptr);
        EXPECT_NE(restored, camera);
        // The restored camera writes its own document, and any setting that came back differently
        // would show as a difference in the text.
        EXPECT_EQ(Document(restored), saved);
        // Closed so that the next case can open the camera again.
        restored->CameraClose();
    }
}

// Type 9 reads no temperature and refuses its shutter: its document restores all the same.
TEST_F(SessionAndorTest, EveryTypeRestoresTheDocumentItWroteAtOpen) {
    for (uint32_t type : {ANDOR_CAMERA_TYPE_CLASSIC, ANDOR_CAMERA_TYPE_IXON, ANDOR_CAMERA_TYPE_ISTAR,
                          ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_9, ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_11}) {
        SCOPED_TRACE(type);
        // The simulated type is changed while no camera is open, since each pass closes both of
        // its cameras.
        ASSERT_EQ(sim_.CameraSet(type, 1), 0);
        Camera* camera = OpenAndor();
        ASSERT_NE(camera, nullptr);
        // No setting is changed first, so this is the document of a camera exactly as its open
        // left it.
        const std::wstring saved = Document(camera);
        camera->CameraClose();
        Camera* restored = nullptr;
        ASSERT_EQ(session_->CameraOpenFromDocument(saved.c_str(), &restored), STATUS_NO_ERROR);
        EXPECT_EQ(Document(restored), saved);
        restored->CameraClose();
    }
}

// Modes 8-bit, 12-bit and real 12-bit: the third mode is bit 3 in the document.
TEST_F(SessionAndorTest, TheEMGainModeTravelsAsItsBitNumber) {
    ASSERT_EQ(sim_.CameraSet(ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_11, 1), 0);
    Camera* camera = OpenAndor();
    ASSERT_NE(camera, nullptr);
    // The value is an index into the modes this type offers. Index 2 is written as 3 here, while
    // the electron multiplying case above writes the same index as 2.
    ASSERT_EQ(camera->SettingSet(L"AndorEMGainMode", L"2"), STATUS_NO_ERROR);
    const std::wstring saved = Document(camera);
    EXPECT_NE(saved.find(L"ElectronMultiplierGainMode=\"3\""), std::wstring::npos);
    camera->CameraClose();
    Camera* restored = nullptr;
    ASSERT_EQ(session_->CameraOpenFromDocument(saved.c_str(), &restored), STATUS_NO_ERROR);
    // Equal only if reading the document turns bit 3 back into index 2.
    EXPECT_EQ(Document(restored), saved);
}

TEST_F(SessionAndorTest, ARefusedAttributeRefusesTheDocument) {
    Camera* camera = OpenAndor();
    ASSERT_NE(camera, nullptr);
    std::wstring saved = Document(camera);
    camera->CameraClose();
    const size_t at = saved.find(L"ADChannel=\"0\"");
    ASSERT_NE(at, std::wstring::npos);
    // The 13 characters are ADChannel="0", and the replacement has the same length. Only the
    // channel changes, so the refusal can come from nothing else.
    saved.replace(at, 13, L"ADChannel=\"9\"");
    // Counted after the first camera closed and before the refused open, so a camera left behind
    // by that open would raise the number.
    const size_t held = session_->CamerasHeld();
    Camera* restored = nullptr;
    EXPECT_EQ(session_->CameraOpenFromDocument(saved.c_str(), &restored), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(restored, nullptr);
    EXPECT_EQ(session_->CamerasHeld(), held) << "the camera opened for it is gone";
    EXPECT_NE(OpenAndor(), nullptr) << "and the SDK is free again";
}

// The camera that refused a setting is gone when the user asks why: the
// session's text is the camera's, naming the setting and its range.
TEST_F(SessionAndorTest, ARefusedSettingIsExplainedAfterItsCameraIsGone) {
    Camera* camera = OpenAndor();
    ASSERT_NE(camera, nullptr);
    const std::wstring saved = Document(camera);
    camera->CameraClose();
    const size_t at = saved.find(L"Exposure=\"");
    ASSERT_NE(at, std::wstring::npos);
    std::wstring refused = saved;
    // Exposure=" is 10 characters long, so the value starts at at + 10 and runs to the next quote.
    // With at = 50 and the value 0.100000, the quote is at 68 and 68 - 50 - 10 = 8 characters are
    // replaced. The change is made in a copy because saved is opened again further down.
    refused.replace(at + 10, saved.find(L'"', at + 10) - at - 10, L"100000.000000");
    Camera* restored = nullptr;
    const Status status = session_->CameraOpenFromDocument(refused.c_str(), &restored);
    // A value refused this way has a status of its own, unlike the channel number in the test
    // above, which gave STATUS_INVALID_PARAMETER.
    EXPECT_EQ(status, STATUS_DRIVER_INVALID_PARAMETER);
    wchar_t text[520];
    session_->GetStatusText(status, text, 520);
    // Only the setting's name and the limit or value are looked for, so the rest of the sentence
    // is free to change.
    EXPECT_NE(std::wstring(text).find(L"exposure time"), std::wstring::npos) << text;
    EXPECT_NE(std::wstring(text).find(L"100000"), std::wstring::npos) << text;

    // The next open forgets it.
    ASSERT_EQ(session_->CameraOpenFromDocument(saved.c_str(), &restored), STATUS_NO_ERROR);
    restored->CameraClose();
    // The same status is asked about again. With the camera's text forgotten, the session falls
    // back to its general wording.
    session_->GetStatusText(status, text, 520);
    EXPECT_STREQ(text, L"ZYRA: internal error.");
}

TEST_F(SessionAndorTest, TestValueOneRunsEverySdkCallOnTheDriverThread) {
    // Set before the open, so that the camera's very first SDK call already counts in the thread
    // check below.
    ASSERT_EQ(session_->TestSet(1, 0), STATUS_NO_ERROR);
    Camera* camera = OpenAndor();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->ExposureTimeSet(0.01), STATUS_NO_ERROR);
    ASSERT_EQ(camera->AcquisitionBeginSequence(3), STATUS_NO_ERROR);
    ASSERT_EQ(camera->AcquisitionStart(), STATUS_NO_ERROR);
    int frames = 0;
    // At most 1000 polls of 20 ms each, or 20 s on the device's clock, so a sequence that never
    // delivers ends the loop with frames at 0.
    for (int i = 0; i < 1000 && frames == 0; ++i) {
        sim_.ClockAdvance(20);
        ASSERT_EQ(camera->AcquisitionFramesAvailable(&frames), STATUS_NO_ERROR);
    }
    // The loop stops at the first count above zero, so this also expects the three frames to be
    // announced together.
    EXPECT_EQ(frames, 3);
    camera->AcquisitionEnd();
    camera->CameraClose();

    const std::vector<AndorCall> calls = Calls();
    // Keeps the loop below from passing on a log that is nearly empty.
    ASSERT_GT(calls.size(), 50u);
    for (const AndorCall& call : calls) EXPECT_EQ(call.thread, calls[0].thread) << call.text;
    EXPECT_NE(calls[0].thread, platform::CurrentThreadId());
}

TEST_F(SessionAndorTest, WithACaptureToolTheCameraOpenIsTracedFromItsInitialize) {
    CaptureListener listener;
    ASSERT_TRUE(listener.Start());
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::vector<unsigned char>> records;
    std::atomic<bool> stop{false};
    // The reader has to run while the camera opens, because a traced call waits until its record
    // is read. It uses the locals above by reference and is joined before they go out of scope.
    std::thread reader([&] {
        while (!stop) {
            if (listener.Next(10) != CaptureListener::Result::Message) continue;
            std::lock_guard<std::mutex> lock(mutex);
            records.emplace_back(listener.Record(), listener.Record() + listener.Held());
            arrived.notify_all();
        }
    });
    Camera* camera = OpenAndor();
    // EXPECT and not ASSERT: returning here would destroy a thread that is still joinable, which
    // ends the process.
    EXPECT_NE(camera, nullptr);
    // Taken once the open is done, so it covers the probe's two calls and all the calls of the
    // open. The library record is the one extra.
    const size_t calls = sim_.CallCount();
    {
        // The inner block releases the lock before the join below. The reader needs the mutex to
        // store a record, and joining while holding it could wait for ever.
        std::unique_lock<std::mutex> lock(mutex);
        // The probe's two calls, the library record, then one record per call of the camera's open.
        arrived.wait_for(lock, std::chrono::seconds(10), [&] { return records.size() >= calls + 1; });
    }
    stop = true;
    reader.join();
    listener.Stop();
    ASSERT_EQ(records.size(), calls + 1);
    // Reads a 32-bit header word at a byte offset: 0 is the size, 8 the source and 12 the call
    // number.
    auto word = [](const std::vector<unsigned char>& r, size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, r.data() + at, 4);
        return v;
    };
    // Records 0 and 1 are the probe. Record 2 is the library's, with source 1 and 492 bytes, and
    // record 3 is the camera's first own call, with source 2.
    EXPECT_EQ(word(records[2], 0), 492u);
    EXPECT_EQ(word(records[2], 8), 1u);
    EXPECT_EQ(word(records[3], 0), 288u);
    EXPECT_EQ(word(records[3], 8), 2u);
    EXPECT_EQ(word(records[3], 12), 1u) << "Initialize";
}

}  // namespace
}  // namespace zyra::test
