// The PixelFly family in the conformance suite: both simulated models, each
// through a session of its own on the device's manual clock.
#include "PixelFlyFixture.h"
#include "backends/CameraConformance.h"
#include "backends/pixelfly/CameraCookePCOPixelFly.h"
#include "backends/pixelfly/FamilyPixelFly.h"

namespace zyra::test {
namespace {

template <int Model>
class PixelFlyConformance : public PixelFlyFixture, public ConformanceDefaults {
public:
    static const CameraFamily& FamilyRow() { return kFamilyCookePCOPixelFly; }
    static constexpr const wchar_t* kCameraString = L"CookePCOPixelFly,0";
    // The camera is named by the identifier it was opened with.
    static constexpr const wchar_t* kCameraName = L"0";
    static constexpr Status kUnknownTagRead = STATUS_INVALID_PARAMETER;
    static constexpr Status kUnknownTagWrite = STATUS_INVALID_PARAMETER;

    static std::vector<std::wstring> Tags() {
        std::vector<std::wstring> tags;
        for (int i = 0; i < CameraCookePCOPixelFly::TagCount(); ++i) tags.emplace_back(CameraCookePCOPixelFly::TagName(i));
        return tags;
    }
    void ClockAdvance(uint32_t milliseconds) { sim_.ClockAdvance(milliseconds); }
    static int FrameNumber(const uint16_t* frame, int, int) { return frame[0]; }

    static const char* NotApplicable(Check check) {
        return check == Check::Lists ? "no tag of the family answers a list" : nullptr;
    }

    Session& CameraSession() { return *session_; }

protected:
    void SetUp() override {
        PixelFlyFixture::SetUp();
        ASSERT_EQ(sim_.BoardsSet(1, Model), 0);
        session_ = new Session(nullptr, nullptr);
    }
    void TearDown() override {
        delete session_;
        PixelFlyFixture::TearDown();
    }

private:
    Session* session_ = nullptr;
};

using PixelFlyTypes = ::testing::Types<PixelFlyConformance<0>, PixelFlyConformance<1>>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(PixelFly, CameraConformance, PixelFlyTypes);

}  // namespace zyra::test
