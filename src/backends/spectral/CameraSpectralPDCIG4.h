#pragma once
// The Spectral Instruments G4 camera: a controller that holds its firmware
// and its readout modes itself, opened with a baud rate alone. The open
// checks the link, lists the modes, selects mode 0 and reads its two
// blocks. A readout that stops making progress leaves the camera
// disconnected: every command is then refused with kind 21, without serial
// traffic, until the camera is closed and opened again.
#include <cstdint>

#include "backends/spectral/CameraSpectralCommon.h"

namespace zyra {

class CameraSpectralPDCIG4 : public CameraSpectralCommon {
public:
    static constexpr int kModesMaximum = 16;
    static constexpr int kModeLabelCapacity = 64;

    CameraSpectralPDCIG4(const ModuleResources* module, DriverSpectralPDCI* driver, int baudRate);
    ~CameraSpectralPDCIG4() override;

    static int TagCount();
    static const wchar_t* TagName(int index);

    Status CameraOpen() override;
    void CameraClose() override;
    Status DialogCamera(int* canceled) override;

    Status AttributeSet(int attribute, const wchar_t* value) override;
    Status SettingsGet(wchar_t** document) override;
    Status SettingsApplyDefaults() override;
    Status SettingSet(const wchar_t* tag, const wchar_t* value) override;
    Status SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) override;

    // No gain entries.
    Status GainGet(int index, wchar_t* name, size_t capacity) override;
    Status GainSet(int index) override;
    Status GainGetCount(int* count) override;
    Status GainGroupGetCount(int* count) override;
    Status GainGroupSet(int index) override;
    Status GainGroupGetLabel(int index, wchar_t* text, size_t capacity) override;
    Status GainGroupGetValue(int index, double* value) override;

    // No trigger mode.
    bool TriggerModeAvailable(int mode) override;
    Status TriggerSet(int mode) override;

    Status ModeGetCount(int* count) override;
    Status ModeGet(int index, wchar_t* text, size_t capacity) override;
    Status ModeGetCurrent(int* index) override;
    Status ModeSet(int index) override;

    bool Connected() const { return connected_; }

protected:
    void ConfigurationBuild(Block& block) const override;
    void FormatBuild(Block& block) const override;
    Status ReadoutStalled() override;
    int Ports() const override { return static_cast<int>(configuration_[10]); }
    bool SerialSplit() const override { return configuration_[4] != 0; }
    bool ParallelSplit() const override { return configuration_[7] != 0; }

private:
    Status CheckLink();
    Status ModeExists(int mode, bool* exists);
    Status ModeSelect(int mode);
    // The labels of the modes, asked of the controller once per camera.
    Status ModesList();
    Status TagInteger(const wchar_t* text, int* value);
    Status PrescanSet(int* prescan, const wchar_t* text);

    bool connected_ = false;
    int currentMode_ = -1;
    int modeCount_ = 0;
    wchar_t modeLabels_[kModesMaximum][kModeLabelCapacity] = {};
};

}  // namespace zyra
