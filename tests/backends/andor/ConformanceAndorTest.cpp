// The Andor family in the conformance suite: each simulated camera type
// through a session of its own, on the device's manual clock.
#include "AndorFixture.h"
#include "backends/CameraConformance.h"
#include "backends/andor/CameraAndor.h"
#include "backends/andor/FamilyAndor.h"

namespace zyra::test {
namespace {

template <uint32_t Type>
class AndorConformance : public AndorFixture, public ConformanceDefaults {
public:
    static const CameraFamily& FamilyRow() { return kFamilyAndor; }
    static constexpr const wchar_t* kCameraString = kFamilyKeyAndor;
    static constexpr bool kElectronMultiplying =
        Type == ANDOR_CAMERA_TYPE_IXON || Type == ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_11;
    // The device writes each image's number, from 1, into its first pixel;
    // the pixel shift of a 16-bit channel (the classic and intensified
    // types' only one) drops the number's lowest bit, so their frames are
    // only counted.
    static constexpr bool kFramesNumbered = kElectronMultiplying;

    static std::vector<std::wstring> Tags() {
        std::vector<std::wstring> tags;
        for (int i = 0; i < CameraAndor::TagCount(); ++i) tags.emplace_back(CameraAndor::TagName(i));
        return tags;
    }
    // Two tracks where the type takes them, so the track list has entries.
    void ListsFill(Camera& camera) {
        if (camera.SettingSet(L"AndorReadoutMode", L"1") != STATUS_NO_ERROR) return;
        if (camera.SettingSet(L"AndorTrack", L"1,2") == STATUS_NO_ERROR) {
            camera.SettingSet(L"AndorTrack", L"5,9");
        }
    }

    void ClockAdvance(uint32_t milliseconds) { sim_.ClockAdvance(milliseconds); }
    static int FrameNumber(const uint16_t* frame, int, int) { return kFramesNumbered ? frame[0] : -1; }

    Session& CameraSession() { return *session_; }

protected:
    void SetUp() override {
        AndorFixture::SetUp();
        ASSERT_EQ(sim_.CameraSet(Type, 1), 0);
        session_ = new Session(nullptr, nullptr);
        ASSERT_NE(session_, nullptr);
    }
    void TearDown() override {
        delete session_;
        AndorFixture::TearDown();
    }

private:
    Session* session_ = nullptr;
};

using AndorTypes = ::testing::Types<AndorConformance<ANDOR_CAMERA_TYPE_IXON>, AndorConformance<ANDOR_CAMERA_TYPE_CLASSIC>,
                                    AndorConformance<ANDOR_CAMERA_TYPE_ISTAR>,
                                    AndorConformance<ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_9>,
                                    AndorConformance<ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_11>>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Andor, CameraConformance, AndorTypes);

}  // namespace zyra::test
