// Both Spectral Instruments models in the conformance suite: the camera
// configured from the controller files beside the simulated library, and the
// G4, each through a session of its own on the device's manual clock.
#include "SpectralFixture.h"
#include "backends/CameraConformance.h"
#include "backends/spectral/CameraSpectralPDCI.h"
#include "backends/spectral/CameraSpectralPDCIG4.h"
#include "backends/spectral/FamilySpectral.h"

namespace zyra::test {
namespace {

struct WithFiles {
    using Camera = CameraSpectralPDCI;
    static constexpr const wchar_t* kCameraString =
        L"SpectralInstrumentsPDCI,SI-sample.bin,SI-sample.set,SI-sample.str,19200";
};
struct G4 {
    using Camera = CameraSpectralPDCIG4;
    static constexpr const wchar_t* kCameraString = L"SpectralInstrumentsPDCI,19200";
};

template <class Model>
class SpectralConformance : public SpectralFixture, public ConformanceDefaults {
public:
    static const CameraFamily& FamilyRow() { return kFamilySpectralPDCI; }
    static constexpr const wchar_t* kCameraString = Model::kCameraString;
    static constexpr Status kUnknownTagRead = STATUS_INVALID_PARAMETER;
    static constexpr Status kUnknownTagWrite = STATUS_INVALID_PARAMETER;

    static std::vector<std::wstring> Tags() {
        std::vector<std::wstring> tags;
        for (int i = 0; i < Model::Camera::TagCount(); ++i) tags.emplace_back(Model::Camera::TagName(i));
        return tags;
    }
    void ClockAdvance(uint32_t milliseconds) { sim_.ClockAdvance(milliseconds); }
    // The region starts at the register's corner: the first pixel is the frame's number.
    static int FrameNumber(const uint16_t* frame, int, int) { return frame[0]; }
    static constexpr int kFirstFrame = 0;

    static const char* NotApplicable(Check check) {
        switch (check) {
            case Check::Continuous:
            case Check::Focus:
            case Check::States:
            case Check::Close:
            case Check::Sequence:
                return "the controller takes sequences of a single frame only; the family's own tests cover them";
            case Check::Lists:
                return "no tag answers a list: a speed is named by the tag itself (SISpeedMode<n>)";
            default:
                return nullptr;
        }
    }

    Session& CameraSession() { return *session_; }

protected:
    void SetUp() override {
        SpectralFixture::SetUp();
        session_ = new Session(nullptr, nullptr);
    }
    void TearDown() override {
        delete session_;
        SpectralFixture::TearDown();
    }

private:
    Session* session_ = nullptr;
};

using SpectralModels = ::testing::Types<SpectralConformance<WithFiles>, SpectralConformance<G4>>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Spectral, CameraConformance, SpectralModels);

}  // namespace zyra::test
