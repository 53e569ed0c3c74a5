// The QImaging family in the conformance suite: the cooled monochrome
// camera, the Rolera MGi and the EM camera, each through a session of its
// own, on the library's test clock.
#include "QImagingFixture.h"
#include "backends/CameraConformance.h"
#include "backends/qimaging/FamilyQImaging.h"
#include "session/Session.h"

namespace zyra::test {
namespace {

template <uint32_t Identifier>
class QImagingConformance : public QImagingFixture, public ConformanceDefaults {
public:
    static const CameraFamily& FamilyRow() { return kFamilyQImaging; }
    static constexpr const wchar_t* kCameraString =
        Identifier == kMono ? L"QImagingQCam,100" : (Identifier == kRolera ? L"QImagingQCam,101" : L"QImagingQCam,102");
    static constexpr Status kUnknownTagRead = STATUS_INVALID_PARAMETER;

    static std::vector<std::wstring> Tags() {
        std::vector<std::wstring> tags;
        for (int i = 0; i < CameraQImaging::TagCount(); ++i) tags.emplace_back(CameraQImaging::TagName(i));
        return tags;
    }
    void ClockAdvance(uint32_t milliseconds) { sim_.ClockAdvance(milliseconds); }
    static int FrameNumber(const uint16_t* frame, int, int) { return frame[0]; }
    static const char* NotApplicable(Check check) {
        // CameraQImagingTest checks the vendor and the matching instead.
        return check == Check::Identity ? "a QImaging camera's name is its identifier, not the family key" : nullptr;
    }

    Session& CameraSession() { return *session_; }

protected:
    void SetUp() override {
        QImagingFixture::SetUp();
        session_ = new Session(nullptr, nullptr);
        ASSERT_NE(session_, nullptr);
    }
    void TearDown() override {
        delete session_;
        QImagingFixture::TearDown();
    }

private:
    Session* session_ = nullptr;
};

using QImagingTypes = ::testing::Types<QImagingConformance<kMono>, QImagingConformance<kRolera>, QImagingConformance<kEM>>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(QImaging, CameraConformance, QImagingTypes);

}  // namespace zyra::test
