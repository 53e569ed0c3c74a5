// The Hamamatsu family in the conformance suite: the full-featured and the
// minimal simulated camera, each through a session of its own, on the
// library's manual clock.
#include "HamamatsuFixture.h"
#include "backends/CameraConformance.h"
#include "backends/hamamatsu/CameraHamamatsuDCAM.h"
#include "backends/hamamatsu/FamilyHamamatsuDCAM.h"

namespace zyra::test {
namespace {

template <int32_t Model>
class HamamatsuConformance : public HamamatsuFixture, public ConformanceDefaults {
public:
    static const CameraFamily& FamilyRow() { return kFamilyHamamatsuDCAM; }
    static constexpr const wchar_t* kCameraString = L"HamamatsuDCAM,0";
    static constexpr Status kUnknownTagRead = STATUS_INVALID_PARAMETER;
    // The name carries the camera's index after the key.
    static constexpr const wchar_t* kCameraName = L"HamamatsuDCAM,0";

    static std::vector<std::wstring> Tags() {
        std::vector<std::wstring> tags;
        for (int i = 0; i < CameraHamamatsuDCAM::TagCount(); ++i) tags.emplace_back(CameraHamamatsuDCAM::TagName(i));
        return tags;
    }
    static const char* NotApplicable(Check check) {
        switch (check) {
            case Check::Lists: return "no Hamamatsu tag answers a list";
            default: return nullptr;
        }
    }
    void ClockAdvance(uint32_t milliseconds) { sim_.ClockAdvance(milliseconds); }
    // Pixel (0, 0) holds the frame's number since the capture began.
    static int FrameNumber(const uint16_t* frame, int, int) { return frame[0]; }

    Session& CameraSession() { return *session_; }

protected:
    void SetUp() override {
        HamamatsuFixture::SetUp();
        Models({Model});
        session_ = new Session(nullptr, nullptr);
        ASSERT_NE(session_, nullptr);
    }
    void TearDown() override {
        delete session_;
        HamamatsuFixture::TearDown();
    }

private:
    Session* session_ = nullptr;
};

using HamamatsuModels = ::testing::Types<HamamatsuConformance<kModelFullForTest>,
                                         HamamatsuConformance<kModelMinimalForTest>>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Hamamatsu, CameraConformance, HamamatsuModels);

}  // namespace zyra::test
