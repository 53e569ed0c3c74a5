// The PCO SC2 family in the conformance suite, on the device's manual clock.
#include <thread>

#include "PcoCameraFixture.h"
#include "backends/CameraConformance.h"
#include "backends/pcocamera/CameraCookePCOCamera.h"
#include "backends/pcocamera/FamilyCookePCOCamera.h"

namespace zyra::test {
namespace {

class PcoCameraConformance : public PcoCameraFixture, public ConformanceDefaults {
public:
    static const CameraFamily& FamilyRow() { return kFamilyCookePCOCamera; }
    static constexpr const wchar_t* kCameraString = L"CookePCOCamera,0";
    static constexpr Status kUnknownTagWrite = STATUS_INVALID_PARAMETER;

    static std::vector<std::wstring> Tags() {
        std::vector<std::wstring> tags;
        for (int i = 0; i < CameraCookePCOCamera::TagCount(); ++i) tags.emplace_back(CameraCookePCOCamera::TagName(i));
        return tags;
    }
    // Images come one runtime after another; the polling thread moves each.
    // A millisecond at a time, each time first letting the polling thread
    // queue its buffer (bounded: once a run is complete none comes).
    void ClockAdvance(uint32_t milliseconds) {
        for (uint32_t ms = 0; ms < milliseconds; ++ms) {
            for (int i = 0; i < 20000 && sim_.BufferAwaited(0) != 0; ++i) std::this_thread::yield();
            sim_.ClockAdvance(1);
        }
    }
    // Pixel (0, 0) of a frame at the sensor's origin is its number from 0.
    static int FrameNumber(const uint16_t* frame, int, int) { return frame[0]; }
    static constexpr int kFirstFrame = 0;
    Session& CameraSession() { return *session_; }
    static const char* NotApplicable(Check check) {
        switch (check) {
            case Check::Focus:
                // The device numbers only the images it wrote into a buffer,
                // so a focus run's frames are consecutive however late they
                // are read; the family's own tests check focus frames.
                return "the device writes no image while the one buffer is not queued";
            case Check::Identity:
                // The family's own tests check the name, vendor and matches.
                return "the camera's name carries its number after the family key";
            default:
                return nullptr;
        }
    }

protected:
    void SetUp() override {
        PcoCameraFixture::SetUp();
        session_ = new Session(nullptr, nullptr);
        ASSERT_NE(session_, nullptr);
    }
    void TearDown() override {
        delete session_;
        PcoCameraFixture::TearDown();
    }

private:
    Session* session_ = nullptr;
};

using PcoCameraTypes = ::testing::Types<PcoCameraConformance>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(CookePCOCamera, CameraConformance, PcoCameraTypes);

}  // namespace zyra::test
