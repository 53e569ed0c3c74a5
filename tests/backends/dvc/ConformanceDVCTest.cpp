// The DVC family in the conformance suite: a camera with per-axis binning,
// scan rates and a filter wheel, and one with symmetric binning and an
// intensifier, each through a session of its own on the library's manual
// clock, whose frames the library thread delivers as the clock makes them due.
#include "DVCFixture.h"
#include "backends/CameraConformance.h"
#include "backends/dvc/FamilyDVC.h"

namespace zyra::test {
namespace {

template <int Number>
class DVCConformance : public DVCFixture, public ConformanceDefaults {
public:
    static const CameraFamily& FamilyRow() { return kFamilyDVC; }
    static constexpr const wchar_t* kCameraString = Number == 1 ? L"DVCCompany,DVC-1412m" : L"DVCCompany,DVC-1500i";

    void ClockAdvance(uint32_t milliseconds) {
        sim_.ClockAdvance(milliseconds);
        sim_.FramesWaitDue(Number);
    }
    // The library writes each frame's number into its first pixel.
    static int FrameNumber(const uint16_t* frame, int, int) { return frame[0]; }

    Session& CameraSession() { return *session_; }

    static const char* NotApplicable(Check check) {
        if (check == Check::Tags || check == Check::Lists) {
            return "the DVC camera has no setting tags: its settings go by name and handle";
        }
        if (check == Check::Identity) {
            return "a DVC camera's name carries its identifier after the key, and a match without an identifier "
                   "means the library's first camera (CameraDVCTest checks both)";
        }
        return nullptr;
    }

protected:
    void SetUp() override {
        DVCFixture::SetUp();
        session_ = new Session(nullptr, nullptr);
        ASSERT_NE(session_, nullptr);
    }
    void TearDown() override {
        delete session_;
        DVCFixture::TearDown();
    }

private:
    Session* session_ = nullptr;
};

using DVCTypes = ::testing::Types<DVCConformance<1>, DVCConformance<2>>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(DVC, CameraConformance, DVCTypes);

}  // namespace zyra::test
