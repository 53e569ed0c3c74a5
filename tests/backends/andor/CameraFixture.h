#pragma once
// An Andor camera of a chosen simulated type, opened through the C++
// interface on a plain wrapper, with helpers to run acquisitions on the
// device's clock.
#include <memory>
#include <string>
#include <vector>

#include "AndorFixture.h"
#include "backends/andor/CameraAndor.h"
#include "backends/andor/DriverAndor.h"
#include "core/ModuleResources.h"

namespace zyra::test {

class CameraFixture : public AndorFixture {
protected:
    void TearDown() override;

    // Opens a camera of the type; the wrapper is opened first when needed.
    void Open(uint32_t type);
    std::string Text(Status status);
    std::wstring Get(const wchar_t* tag, const wchar_t* input = L"");
    Status Set(const wchar_t* tag, const wchar_t* value) { return camera_->SettingSet(tag, value); }
    // Advances the device clock in steps until the camera reports frames, at most `limit` ms.
    int WaitForFrames(uint32_t limit = 60000, uint32_t step = 20);
    // Reads `total` frames in waves of `wave`; answers the first pixel of each.
    std::vector<int> ReadWaves(int total, int wave, Status* status);

    ModuleResources resources_;
    std::unique_ptr<DriverAndor> driver_;
    CameraAndor* camera_ = nullptr;
};

}  // namespace zyra::test
