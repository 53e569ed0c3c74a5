// The Sensicam family in the conformance suite: an interline camera, the
// fast camera type 1 and the electron-multiplying CCD, each through a
// session of its own on the device's manual clock.
#include "SensicamFixture.h"
#include "backends/CameraConformance.h"
#include "backends/sensicam/CameraCookePCOSensicam.h"
#include "backends/sensicam/FamilySensicam.h"

namespace zyra::test {
namespace {

template <int CcdType, int CameraType>
class SensicamConformance : public SensicamFixture, public ConformanceDefaults {
public:
    static const CameraFamily& FamilyRow() { return kFamilyCookePCOSensicam; }
    static constexpr const wchar_t* kCameraString = L"CookePCOSensicam,0";
    static constexpr Status kUnknownTagRead = STATUS_INVALID_PARAMETER;
    static constexpr Status kUnknownTagWrite = STATUS_INVALID_PARAMETER;
    static constexpr const wchar_t* kCameraName = L"CookePCOSensicam,0";

    static std::vector<std::wstring> Tags() {
        std::vector<std::wstring> tags;
        for (int i = 0; i < CameraCookePCOSensicam::TagCount(); ++i) tags.emplace_back(CameraCookePCOSensicam::TagName(i));
        return tags;
    }
    void ClockAdvance(uint32_t milliseconds) { sim_.ClockAdvance(milliseconds); }
    // The region starts at the sensor's corner: the first pixel is the image's number.
    static int FrameNumber(const uint16_t* frame, int, int) { return frame[0]; }

    static const char* NotApplicable(Check check) {
        // An unread image holds the board, which makes no other meanwhile:
        // the newest frame is always the next one.
        return check == Check::Focus ? "the board makes no image while one waits to be read" : nullptr;
    }

    Session& CameraSession() { return *session_; }

protected:
    void SetUp() override {
        SensicamFixture::SetUp();
        ASSERT_EQ(sim_.BoardsSet(1, CcdType, CameraType), 0);
        session_ = new Session(nullptr, nullptr);
    }
    void TearDown() override {
        delete session_;
        SensicamFixture::TearDown();
    }

private:
    Session* session_ = nullptr;
};

using SensicamTypes = ::testing::Types<SensicamConformance<3, 2>, SensicamConformance<17, 1>, SensicamConformance<32, 8>>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Sensicam, CameraConformance, SensicamTypes);

}  // namespace zyra::test
