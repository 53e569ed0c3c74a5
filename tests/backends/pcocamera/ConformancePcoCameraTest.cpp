// The PCO SC2 family in the conformance suite, on the device's manual clock.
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
    void ClockAdvance(uint32_t milliseconds) { sim_.ClockAdvance(milliseconds); }
    Session& CameraSession() { return *session_; }
    static const char* NotApplicable(Check check) {
        switch (check) {
            case Check::Sequence:
            case Check::Continuous:
            case Check::Focus:
                // The suite reads frames through a readout object; this family
                // has none and moves frames on the polling thread, which its
                // own tests drive.
                return "frames come from the polling ring, not a readout object";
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
