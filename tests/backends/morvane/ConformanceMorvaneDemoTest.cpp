// The demonstration family in the conformance suite, through a session that
// needs no registry: one frame at every poll, every frame the same ramp.
#include "backends/CameraConformance.h"
#include "backends/morvane/FamilyMorvaneDemo.h"
#include "session/SessionFixture.h"

namespace zyra::test {
namespace {

class MorvaneConformance : public SessionFixture, public ConformanceDefaults {
public:
    static const CameraFamily& FamilyRow() { return kFamilyMorvaneDemo; }
    // An identifier of its own, which the document must carry through.
    static constexpr const wchar_t* kCameraString = L"MorvaneCorporationDemonstration,conformance 1";

    static const char* NotApplicable(Check check) {
        if (check == Check::Tags || check == Check::Lists) {
            return "the demonstration camera has no tag table: every tag answers an empty value";
        }
        return nullptr;
    }

    Session& CameraSession() { return *session_; }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(MorvaneDemo, CameraConformance, MorvaneConformance);

}  // namespace zyra::test
