// The PVCAM family in the conformance suite: each simulated model through a
// session of its own, on the device's manual clock.
#include "PvcamFixture.h"
#include "backends/CameraConformance.h"
#include "backends/pvcam/FamilyRoperPVCAM.h"

namespace zyra::test {
namespace {

// Binds the shared conformance checks to the simulated PVCAM library, one fixture type per camera
// string. SetUp brings the simulator up before it creates the Session, and TearDown deletes the
// Session before the simulator goes, so the session never outlives the device behind it. Exposure
// time moves only as far as ClockAdvance pushes the simulator's clock.
template <const wchar_t* CameraString>
class PvcamConformance : public PvcamFixture, public ConformanceDefaults {
public:
    static const CameraFamily& FamilyRow() { return kFamilyRoperPVCAM; }
    static constexpr const wchar_t* kCameraString = CameraString;

    static std::vector<std::wstring> Tags() {
        std::vector<std::wstring> tags;
        for (int i = 0; i < CameraRoperPVCAM::TagCount(); ++i) tags.emplace_back(CameraRoperPVCAM::TagName(i));
        return tags;
    }
    void ClockAdvance(uint32_t milliseconds) { sim_.ClockAdvance(milliseconds); }
    // The device writes each frame's number, from 1, into its first pixel.
    static int FrameNumber(const uint16_t* frame, int, int) { return frame[0]; }
    // A text returned here is the reason a check does not apply; nullptr lets it apply, as for
    // every check but Identity.
    static const char* NotApplicable(Check check) {
        return check == Check::Identity
                   ? "a PVCAM camera's name is the family key, a comma and PVCAM's name (its own test checks it)"
                   : nullptr;
    }

    Session& CameraSession() { return *session_; }

protected:
    void SetUp() override {
        PvcamFixture::SetUp();
        session_ = new Session(nullptr, nullptr);
        ASSERT_NE(session_, nullptr);
    }
    void TearDown() override {
        delete session_;
        PvcamFixture::TearDown();
    }

private:
    Session* session_ = nullptr;
};

// A pointer template argument must name an object with static storage, which a string literal
// cannot be, hence these named arrays.
constexpr wchar_t kEM512[] = L"RoperScientificIncPVCAM,PVCAM-EM512";
constexpr wchar_t kHQ2[] = L"RoperScientificIncPVCAM,PVCAM-HQ2";
constexpr wchar_t kICCD[] = L"RoperScientificIncPVCAM,PVCAM-ICCD";
using PvcamModels = ::testing::Types<PvcamConformance<kEM512>, PvcamConformance<kHQ2>, PvcamConformance<kICCD>>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(RoperPVCAM, CameraConformance, PvcamModels);

}  // namespace zyra::test
