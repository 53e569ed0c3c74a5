#pragma once
// The image settings dialog every camera family shares: binning, region of
// interest, exposure time, trigger mode and the three kinds of gain, edited
// through the camera interface alone. Every edit is validated; the first
// problem shows in the message line and OK stays disabled until there is none;
// OK writes the values to the camera.
#include <cstddef>

#include "dialogs/vDialog.h"

namespace zyra {

class Camera;

class DialogImaging : public kelpfin::vDialog {
public:
    static constexpr int kTriggerModeCapacity = 4;

    DialogImaging(Camera& camera, const kelpfin::ResourceContext& resources);

    // What a camera's DialogImage answers: canceled 1 when the dialog was
    // left with Cancel, else 0, and 0. When the dialog cannot be shown,
    // canceled 1 and 32 with the reason in detail (capacity characters).
    static Status Show(Camera& camera, int* canceled, wchar_t* detail, size_t capacity);


protected:
    void Initialize() override;
    Status Command(int control, bool* close) override;
    bool Validate() override;

private:
    void InitializeGains();
    void InitializeTrigger();
    void InitializeExposure();
    void InitializeGeometry();
    void InitializeEMGain();
    void InitializeIntensifier();
    // Each answers false with the message written when its fields are refused.
    bool ValidateBinning();
    bool ValidateROI();
    bool ValidateGains();
    bool ValidateExposure();
    // Writes the dialog's values to the camera; the camera keeps what each setter accepts.
    void Apply();
    void ROIFieldsEnable(bool enabled);
    // The EM gain of the last of count indices, and the index of a gain.
    int EMGainLast(int count) const;
    int EMGainIndex(int gain) const;

    Camera& camera_;
    bool fullFrame_ = true;
    bool gainList_ = false;
    bool gainReal_ = false;
    bool emGroup_ = false;
    bool emRange_ = false;
    // The EM gain of range type is edited as the gain its labels name, not
    // as its index: the gain of index 1, where the range starts.
    int emFirst_ = 1;
    bool intensifierRange_ = false;
    bool intensifierReal_ = false;
    // The exposure field was filled (the camera has an exposure range to choose from).
    bool exposureField_ = false;
    int triggerModes_[kTriggerModeCapacity] = {};
    int triggerCount_ = 0;
};

}  // namespace zyra
