// The SciMeasure family in the conformance suite: the simulated grabber's
// default head through a session of its own, on the library's manual clock.
#include "SciMeasureFixture.h"
#include "backends/CameraConformance.h"
#include "backends/scimeasure/FamilySciMeasure.h"
#include "session/Session.h"

namespace zyra::test {
namespace {

class SciMeasureConformance : public SciMeasureFixture, public ConformanceDefaults {
public:
    static const CameraFamily& FamilyRow() { return kFamilySciMeasure; }
    static constexpr const wchar_t* kCameraString = L"SciMeasure/RedShirtImaging,0";
    // Unknown tags are refused with 3 whichever way.
    static constexpr Status kUnknownTagRead = STATUS_INVALID_PARAMETER;

    static std::vector<std::wstring> Tags() {
        std::vector<std::wstring> tags;
        for (int i = 0; i < CameraSciMeasureLittleJoe::TagCount(); ++i) {
            tags.emplace_back(CameraSciMeasureLittleJoe::TagName(i));
        }
        return tags;
    }
    void ClockAdvance(uint32_t milliseconds) { sim_.ClockAdvance(milliseconds); }
    // Pixel (0, 0) of the n-th frame of a run reads n (program 0 is 14 bits deep).
    static int FrameNumber(const uint16_t* frame, int, int) { return frame[0]; }

    Session& CameraSession() { return *session_; }

    static const char* NotApplicable(Check check) {
        switch (check) {
            case Check::Identity:
                return "the camera's name carries its unit after the key and two commas";
            case Check::DialogImageCancel:
            case Check::DialogImageOk:
                return "no exposure time to edit: the program's frame rate sets it";
            default:
                return nullptr;
        }
    }

protected:
    void SetUp() override {
        SciMeasureFixture::SetUp();
        session_ = new Session(nullptr, nullptr);
        ASSERT_NE(session_, nullptr);
    }
    void TearDown() override {
        delete session_;
        SciMeasureFixture::TearDown();
    }

private:
    Session* session_ = nullptr;
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(SciMeasure, CameraConformance, SciMeasureConformance);

}  // namespace zyra::test
