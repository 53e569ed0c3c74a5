#pragma once
// What both Spectral Instruments cameras do alike: the controller link, the
// two 32-word blocks, the region and binning, cooling, and the single-frame
// acquisition whose frame the DMA engine moves into a movable block of the
// camera's own. Each model builds the blocks it sends and opens the
// controller its own way.
#include <cstdint>

#include "backends/FamilyCamera.h"
#include "backends/spectral/DriverSpectralPDCI.h"
#include "backends/spectral/SpectralLink.h"
#include "platform/SystemMemory.h"

namespace zyra {

class CameraSpectralCommon : public FamilyCamera<DriverSpectralPDCI> {
public:
    using Block = SpectralLink::Block;
    static constexpr int kBlockWords = SpectralLink::kBlockWords;
    static constexpr int kBlockTextCapacity = 32 * 24;

    ~CameraSpectralCommon() override;

    // --- Identity and life cycle
    // Running: abort; locked or stopped: end; open: remove_isr and the
    // driver's reference; then the image buffer goes.
    void CameraClose() override;
    Status DeviceErrorText(wchar_t* text, size_t capacity) override;
    Status CameraServiceGet(wchar_t* text, size_t capacity) override;

    // --- Temperature (tenths of a kelvin on the controller)
    Status TemperaturePowerOnCooling() override;
    Status TemperaturePowerOffCooling() override;
    Status TemperatureGet(double* temperature, bool* locked, bool* hardware) override;
    // Within the limits: stored and the configuration block written at once.
    Status TemperatureSetSetpoint(double setPoint) override;

    // --- Geometry
    // The whole register (format words 1 and 5, doubled where split).
    Status ROIClear() override;
    Status ROISet(int x1, int y1, int x2, int y2) override;
    // Negative coordinates or an end not after its start: 3.
    Status ROICheck(int x1, int y1, int x2, int y2, bool* valid) override;
    Status ROIGetCount(int* count) override;
    // Up to the serial and the parallel length of the format block.
    Status BinningXAvailable(int binning, bool* valid) override;
    Status BinningYAvailable(int binning, bool* valid) override;
    Status BinningSet(int x, int y) override;
    Status SensorGetParameters(int* width, int* height, int* pixelDepth) override;
    bool ROIIsSettable() override { return true; }
    bool BinningIsSettable() override { return true; }
    bool BinningAvailable(int, int) override { return true; }
    // Discrete gains on both models.
    Status GainGetType(int* type) override;

    // --- Shutter: 0 opens it for the exposure, 4 keeps it closed
    Status ShutterSet(int mode) override;
    bool ShutterModeAvailable(int mode) override { return mode == 0 || mode == 4; }

    // --- Acquisition: single frames only
    Status AcquisitionBeginSequence(int frames) override;
    Status AcquisitionBeginContinuous() override;
    Status AcquisitionBeginFocus() override;
    Status AcquisitionBeginScripting(const wchar_t* script) override;
    Status AcquisitionStart() override;
    Status AcquisitionStop() override;
    Status AcquisitionAbort() override;
    Status AcquisitionEnd() override;
    Status AcquisitionFramesAvailable(int* frames) override;
    Status AcquisitionGetFrames(int frames, int roi, uint16_t* destination, uint32_t* elapsed, int* copied) override;
    Status AcquisitionGetSize(int roi, int* bytes, int* x, int* y) override;
    Status AcquisitionPoll() override;
    Status BufferAllocateSequence(int frames) override;
    Status BufferAllocateContinuous() override;
    Status BufferAllocateFocus() override;
    Status BufferAllocateScripting() override;
    Status BufferFree() override;

    // What the tests and the dialogs read.
    uint16_t ErrorKind() const { return errorKind_; }
    const Block& ConfigurationStored() const { return configuration_; }
    const Block& FormatStored() const { return format_; }

protected:
    // sourceUnit: named in the detail of an internal error.
    CameraSpectralCommon(const ModuleResources* module, DriverSpectralPDCI* driver, const CameraFamily& family,
                         int baudRate, const bool* connected, const wchar_t* sourceUnit);

    // The blocks as the next lock sends them.
    virtual void ConfigurationBuild(Block& block) const = 0;
    virtual void FormatBuild(Block& block) const = 0;
    // The start command: "D", "E" or "U".
    virtual char StartLetter() const;
    // A readout that stopped making progress: the error kind to report.
    virtual Status ReadoutStalled();
    // Port mode 0, 1 or 3, and whether the serial and parallel registers are split.
    virtual int Ports() const = 0;
    virtual bool SerialSplit() const = 0;
    virtual bool ParallelSplit() const = 0;

    // The format words every model sends alike: origins, lengths and
    // post-scans of the region for the port mode, binning and exposure.
    void FormatGeometry(Block& block, int serialSize, int parallelSize) const;
    // Width and height of the whole register as the format block reads it,
    // each doubled when split over two ports.
    int RegisterWidth() const;
    int RegisterHeight() const;
    // The set point as the configuration block holds it.
    uint32_t SetPointWord() const;
    // install_isr as the cameras call it: 0 or 14 with the kind.
    Status InterruptInstall();
    // The block as block text ("value0=%d;" ... "value31=%d;") into value.
    static Status BlockText(const Block& block, wchar_t* value, size_t capacity);
    // ReadStatus word `index`.
    Status StatusWord(int index, uint32_t* word);

    int Columns() const { return binningX_ > 0 ? (roiX2_ - roiX1_ + 1) / binningX_ : 0; }
    int Rows() const { return binningY_ > 0 ? (roiY2_ - roiY1_ + 1) / binningY_ : 0; }

    SpectralLink link_;
    uint16_t errorKind_ = 0;
    bool running_ = false;
    int roiCount_ = 0;
    int baudRate_;
    bool fullFrame_ = true;
    Block configuration_ = {};
    Block format_ = {};
    int prescanSerial_ = 0;
    int prescanParallel_ = 0;

private:
    void ImageFree();
    // The start's lock on the image buffer, taken once.
    void ImageUnlock();

    const wchar_t* sourceUnit_;
    platform::MovableBlock* image_ = nullptr;
    uint16_t* imageLocked_ = nullptr;
    uint32_t lastByteCount_ = 0;
    uint32_t lastProgressTime_ = 0;
};

}  // namespace zyra
