/*
 * Runs a single-frame camera whose controller takes commands and blocks through link_, while
 * driver_ moves the pixels by DMA. A begin writes the configuration and format blocks and
 * allocates image_; the start locks that memory, arms the DMA engine and only then sends the start
 * letter. Polling reports completion or a stall, a separate call copies the frame out, and stop or
 * abort releases the lock before the end frees the buffer. The geometry methods share format_ and
 * the region and binning fields, from which the format block is computed.
 */
#include "backends/spectral/CameraSpectralCommon.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Clock.h"
#include "platform/Text.h"

namespace zyra {
namespace {

// Spacing kept around the blocks written to the controller, both for a new set point and at a
// begin.
constexpr uint32_t kBlockDelayMilliseconds = 100;
constexpr double kKelvinOffset = 273.15;
// A readout may rest this long past its exposure before it counts as stalled.
constexpr uint32_t kReadoutGraceMilliseconds = 2000;

}  // namespace

// link_ receives the address of errorKind_, the field DeviceErrorText turns into text. sourceUnit
// is kept as a pointer, so the string must outlive the camera.
CameraSpectralCommon::CameraSpectralCommon(const ModuleResources* module, DriverSpectralPDCI* driver,
                                           const CameraFamily& family, int baudRate, const bool* connected,
                                           const wchar_t* sourceUnit)
    : FamilyCamera(module, 0, family, driver),
      link_(driver, &errorKind_, connected),
      baudRate_(baudRate),
      sourceUnit_(sourceUnit) {
    // In the tenths of a kelvin that SetPointWord uses, the two limits are 4095 and 0: (136.35 +
    // 273.15) * 10 and (-273.15 + 273.15) * 10.
    setPointMaximum_ = 136.35;
    setPointMinimum_ = -273.15;
}

// Gives back only the frame buffer; removing the interrupt handler and dropping the driver
// reference is left to CameraClose.
CameraSpectralCommon::~CameraSpectralCommon() { ImageFree(); }

// ---------------------------------------------------------------- identity and life cycle

void CameraSpectralCommon::CameraClose() {
    // Acquisition ends first, while the interrupt handler and the driver reference are still held.
    AcquisitionShutdown();
    // The state check keeps the reference count balanced: closing twice must not drop the driver
    // reference twice.
    if (State() != CAMERA_CLOSED) {
        driver_->remove_isr();
        driver_->ReferenceDecrement();
        StateSet(CAMERA_CLOSED);
    }
    ImageFree();
}

Status CameraSpectralCommon::DeviceErrorText(wchar_t* text, size_t capacity) {
    if (text == nullptr || capacity == 0) return STATUS_INVALID_PARAMETER;
    platform::CopyWide(text, capacity, SpectralErrorText(errorKind_));
    return STATUS_NO_ERROR;
}

// Answers an empty text, and succeeds even when there is no room for one.
Status CameraSpectralCommon::CameraServiceGet(wchar_t* text, size_t capacity) {
    if (text != nullptr && capacity > 0) text[0] = 0;
    return STATUS_NO_ERROR;
}

Status CameraSpectralCommon::InterruptInstall() {
    // The driver's answer is translated into an error kind, where 0 means the handler is
    // installed.
    const uint16_t kind = SpectralIsrKind(driver_->install_isr(SPECINST_ISR_ADDRESS, SPECINST_ISR_UART, 0));
    return kind == 0 ? STATUS_NO_ERROR : link_.Fail(kind);
}

// ---------------------------------------------------------------- temperature

Status CameraSpectralCommon::TemperaturePowerOnCooling() { return link_.CommandAcknowledged('S'); }

Status CameraSpectralCommon::TemperaturePowerOffCooling() { return link_.CommandAcknowledged('T'); }

// Fetches all 16 status words to answer one. The index must lie in 0 to 15, and the output is left
// untouched when the read fails.
Status CameraSpectralCommon::StatusWord(int index, uint32_t* word) {
    uint32_t words[16] = {};
    const Status status = link_.ReadStatus(words);
    if (status == STATUS_NO_ERROR) *word = words[index];
    return status;
}

// Status word 0 holds tenths of a kelvin: 2531 gives 253.1 - 273.15 = -20.05 degrees. The
// difference from the set point is truncated before the comparison, so 1.9 degrees off still
// counts as locked and 2.0 does not. On a failed read no output is written.
Status CameraSpectralCommon::TemperatureGet(double* temperature, bool* locked, bool* hardware) {
    uint32_t word = 0;
    const Status status = StatusWord(0, &word);
    if (status != STATUS_NO_ERROR) return status;
    *temperature = word * 0.1 - kKelvinOffset;
    *locked = std::abs(std::trunc(*temperature - setPoint_)) <= 1.0;
    *hardware = false;
    return STATUS_NO_ERROR;
}

// The reverse of the conversion in TemperatureGet, with the fraction cut off: -20 degrees gives
// 2531.5 and so 2531. The lower bound of 0 matters because a negative double cannot be converted
// to an unsigned word.
uint32_t CameraSpectralCommon::SetPointWord() const {
    return static_cast<uint32_t>(std::max(0.0, (setPoint_ + kKelvinOffset) * 10.0));
}

Status CameraSpectralCommon::TemperatureSetSetpoint(double setPoint) {
    // The negated range test also refuses NaN, for which both comparisons are false.
    if (!(setPoint >= setPointMinimum_ && setPoint <= setPointMaximum_)) return STATUS_INVALID_PARAMETER;
    // Stored before anything is sent, so the new value stays in place even when the write below
    // fails.
    setPoint_ = setPoint;
    // A closed camera has no controller to tell: the open sends it.
    if (State() == CAMERA_CLOSED) return STATUS_NO_ERROR;
    // The set point has no command of its own here: the whole configuration block is built again
    // and written.
    Block block;
    ConfigurationBuild(block);
    link_.Delay(kBlockDelayMilliseconds);
    const Status status = link_.WriteConfiguration(block);
    link_.Delay(kBlockDelayMilliseconds);
    return status;
}

// ---------------------------------------------------------------- geometry

int CameraSpectralCommon::RegisterWidth() const {
    // Word 1 is the length read through one output. With a serial split and a nonzero port count,
    // 512 therefore means a register of 1024; with no ports it stays 512.
    const int width = static_cast<int>(format_[1]);
    return Ports() > 0 && SerialSplit() ? 2 * width : width;
}

int CameraSpectralCommon::RegisterHeight() const {
    // The same rule for the parallel axis, with word 5.
    const int height = static_cast<int>(format_[5]);
    return Ports() > 0 && ParallelSplit() ? 2 * height : height;
}

// The corners are inclusive, so a width of 1024 gives roiX2_ = 1023. A count of 0 stands for the
// full frame.
Status CameraSpectralCommon::ROIClear() {
    fullFrame_ = true;
    roiCount_ = 0;
    roiX1_ = roiY1_ = 0;
    roiX2_ = RegisterWidth() - 1;
    roiY2_ = RegisterHeight() - 1;
    return STATUS_NO_ERROR;
}

// Corners are inclusive yet must differ on both axes, so the smallest region is 2 by 2 pixels. The
// valid pointer may be null.
Status CameraSpectralCommon::ROICheck(int x1, int y1, int x2, int y2, bool* valid) {
    if (valid != nullptr) *valid = false;
    if (x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0 || x1 >= x2 || y1 >= y2) return STATUS_INVALID_PARAMETER;
    if (valid != nullptr) *valid = true;
    return STATUS_NO_ERROR;
}

// One region is held: a new one replaces it, and a refused one leaves it as it was.
Status CameraSpectralCommon::ROISet(int x1, int y1, int x2, int y2) {
    bool valid = false;
    if (ROICheck(x1, y1, x2, y2, &valid) != STATUS_NO_ERROR || !valid) return STATUS_INVALID_PARAMETER;
    roiX1_ = x1;
    roiY1_ = y1;
    roiX2_ = x2;
    roiY2_ = y2;
    fullFrame_ = false;
    roiCount_ = 1;
    return STATUS_NO_ERROR;
}

Status CameraSpectralCommon::ROIGetCount(int* count) {
    *count = roiCount_;
    return STATUS_NO_ERROR;
}

// The limit is word 1 itself, not the doubled width that RegisterWidth answers for a split
// register.
Status CameraSpectralCommon::BinningXAvailable(int binning, bool* valid) {
    *valid = binning > 0 && binning <= static_cast<int>(format_[1]);
    return STATUS_NO_ERROR;
}

// Against the parallel length: a binning above the height would leave no row.
Status CameraSpectralCommon::BinningYAvailable(int binning, bool* valid) {
    *valid = binning > 0 && binning <= static_cast<int>(format_[5]);
    return STATUS_NO_ERROR;
}

// Both axes are checked before either is stored, so a refusal keeps the old pair. Refusing 0 also
// protects the divisions in FormatGeometry.
Status CameraSpectralCommon::BinningSet(int x, int y) {
    bool valid = false;
    if (BinningYAvailable(y, &valid) != STATUS_NO_ERROR || !valid) return STATUS_INVALID_PARAMETER;
    if (BinningXAvailable(x, &valid) != STATUS_NO_ERROR || !valid) return STATUS_INVALID_PARAMETER;
    binningX_ = x;
    binningY_ = y;
    return STATUS_NO_ERROR;
}

Status CameraSpectralCommon::GainGetType(int* type) {
    *type = 2;
    return STATUS_NO_ERROR;
}

Status CameraSpectralCommon::SensorGetParameters(int* width, int* height, int* pixelDepth) {
    *width = RegisterWidth();
    *height = RegisterHeight();
    *pixelDepth = 4095;
    return STATUS_NO_ERROR;
}

// Takes effect at the next start, when StartLetter reads the mode.
Status CameraSpectralCommon::ShutterSet(int mode) {
    if (!ShutterModeAvailable(mode)) return STATUS_INVALID_PARAMETER;
    shutterMode_ = mode;
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- blocks

void CameraSpectralCommon::FormatGeometry(Block& block, int serialSize, int parallelSize) const {
    // Fills words 0 to 8: origin, length, binning and trailing remainder for the serial axis in 0
    // to 3 and the parallel axis in 4 to 7, then the exposure. The region's corners are inclusive,
    // hence the + 1.
    const int width = roiX2_ - roiX1_ + 1;
    const int height = roiY2_ - roiY1_ + 1;
    // A positive prescan setting replaces the origin held in format_; otherwise the format's own
    // origin is used. The region's offset is added to either.
    const int serialOrigin = (prescanSerial_ > 0 ? prescanSerial_ : static_cast<int>(format_[0])) + roiX1_;
    const int parallelOrigin = (prescanParallel_ > 0 ? prescanParallel_ : static_cast<int>(format_[4])) + roiY1_;
    block[0] = static_cast<uint32_t>(serialOrigin);
    block[4] = static_cast<uint32_t>(parallelOrigin);
    int serialLength = width, parallelLength = height;
    // What is left of the line after origin and region: size 1100, width 1024 and origin 50 leave
    // 26. Without the lower bound a negative remainder would wrap to a huge unsigned word.
    int serialPost = std::max(0, serialSize - width - serialOrigin);
    int parallelPost = std::max(0, parallelSize - parallelOrigin - height);
    const int ports = Ports();
    // On a split axis each half has its own output, so a width of 1024 is written as 512 with no
    // remainder. Three ports halve both axes without asking for the split flags.
    if ((ports == 1 && SerialSplit()) || ports == 3) {
        serialLength = width / 2;
        serialPost = 0;
    }
    if ((ports == 1 && ParallelSplit()) || ports == 3) {
        parallelLength = height / 2;
        parallelPost = 0;
    }
    // Lengths are counted in binned pixels, and the division drops an incomplete last one: 1024 at
    // binning 3 gives 341.
    block[1] = static_cast<uint32_t>(serialLength / binningX_);
    block[3] = static_cast<uint32_t>(serialPost);
    block[5] = static_cast<uint32_t>(parallelLength / binningY_);
    block[7] = static_cast<uint32_t>(parallelPost);
    block[2] = static_cast<uint32_t>(binningX_);
    block[6] = static_cast<uint32_t>(binningY_);
    // Seconds to whole milliseconds, rounded to nearest: 0.0126 gives 13.
    block[8] = static_cast<uint32_t>(exposureTime_ * 1000.0 + 0.5);
}

Status CameraSpectralCommon::BlockText(const Block& block, wchar_t* value, size_t capacity) {
    wchar_t text[kBlockTextCapacity];
    size_t length = 0;
    for (int i = 0; i < kBlockWords; ++i) {
        // Each pair is written over the terminator of the one before, giving "value0=1;value1=2;"
        // and so on. Words above the signed range print as negative numbers.
        platform::FormatWide(text + length, kBlockTextCapacity - length, L"value%d=%d;", i,
                             static_cast<int>(block[i]));
        length += std::wcslen(text + length);
    }
    platform::CopyWide(value, capacity, text);
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- acquisition

Status CameraSpectralCommon::AcquisitionBeginSequence(int frames) {
    if (const Status status = RequireUnlocked(); status != STATUS_NO_ERROR) return status;
    Block block;
    ConfigurationBuild(block);
    link_.Delay(kBlockDelayMilliseconds);
    if (const Status status = link_.WriteConfiguration(block); status != STATUS_NO_ERROR) return status;
    // The block variable is used twice, so the driver must note the configuration before
    // FormatBuild overwrites it. Each note follows only a successful write.
    driver_->ConfigurationNote(block);
    link_.Delay(kBlockDelayMilliseconds);
    FormatBuild(block);
    if (const Status status = link_.WriteFormat(block); status != STATUS_NO_ERROR) return status;
    driver_->FormatNote(block);
    link_.Delay(kBlockDelayMilliseconds);
    framesRequested_ = frames;
    // BufferAllocateSequence refuses any count but 1, so that refusal comes after both blocks have
    // been written. AcquisitionEnd then puts the camera back to open.
    if (const Status status = BufferAllocateSequence(frames); status != STATUS_NO_ERROR) {
        AcquisitionEnd();
        return status;
    }
    // Locking comes last, so the early returns above leave the camera free for another begin.
    LockAcquisition();
    return STATUS_NO_ERROR;
}

// Single frames only: every other kind is refused once the state allows a begin.
Status CameraSpectralCommon::AcquisitionBeginContinuous() {
    const Status status = RequireUnlocked();
    return status != STATUS_NO_ERROR ? status : STATUS_INVALID_OPERATION;
}
Status CameraSpectralCommon::AcquisitionBeginFocus() { return AcquisitionBeginContinuous(); }
Status CameraSpectralCommon::AcquisitionBeginScripting(const wchar_t*) { return AcquisitionBeginContinuous(); }

char CameraSpectralCommon::StartLetter() const { return shutterMode_ != 0 ? 'E' : 'D'; }

Status CameraSpectralCommon::AcquisitionStart() {
    if (image_ == nullptr) return STATUS_IMAGE_MEMORY;
    const size_t frameBytes = static_cast<size_t>(Columns()) * static_cast<size_t>(Rows()) * 2;
    // The DMA engine writes to this address, so the block stays locked until stop, abort or
    // release. An existing lock is reused, which keeps one unlock enough.
    if (imageLocked_ == nullptr) imageLocked_ = static_cast<uint16_t*>(platform::MovableLock(image_));
    // Columns and rows are asked again here, so the block is measured against the present frame
    // size before the engine may write into it.
    if (imageLocked_ == nullptr || platform::MovableSize(image_) < frameBytes * static_cast<size_t>(framesRequested_)) {
        ImageUnlock();
        return STATUS_INSUFFICIENT_MEMORY;
    }
    specinst_i32 armed = 0;
    // The port count selects how the engine is armed; a count other than 0, 1 or 3 releases the
    // lock and is refused.
    switch (Ports()) {
        case 0:
            armed = driver_->init_dma(Columns(), Rows(), imageLocked_);
            break;
        case 1:
            armed = driver_->init_dma_sync(Columns(), Rows(), imageLocked_, 0, 2, 0, 0);
            break;
        case 3:
            armed = driver_->init_dma_sync(Columns(), Rows(), imageLocked_, 0, 1, 0, 0);
            break;
        default:
            ImageUnlock();
            return STATUS_INVALID_OPERATION;
    }
    // A DMA engine that refused to arm would leave the frame unwritten.
    if (armed == SPECINST_OK) armed = driver_->start_dma(0);
    // Reached whether arming or starting failed, so end_dma covers both cases.
    if (armed != SPECINST_OK) {
        driver_->end_dma();
        ImageUnlock();
        return link_.Fail(kSpectralUndefined);
    }
    // The engine is already waiting when the controller is told to start, so the first pixels have
    // somewhere to go. If the command fails, AcquisitionStop undoes the arming and the lock.
    if (const Status status = link_.SendCommand(StartLetter()); status != STATUS_NO_ERROR) {
        AcquisitionStop();
        return status;
    }
    running_ = true;
    framesDelivered_ = 0;
    // One tick value starts both the elapsed time and the stall clock.
    startTime_ = lastProgressTime_ = platform::TickCount();
    lastByteCount_ = 0;
    StateSet(CAMERA_RUNNING);
    return STATUS_NO_ERROR;
}

Status CameraSpectralCommon::AcquisitionStop() {
    StateSet(CAMERA_STOPPED);
    // The engine must end before the memory is unlocked. The buffer itself is kept, so a frame can
    // still be copied after the stop.
    driver_->end_dma();
    ImageUnlock();
    running_ = false;
    return STATUS_NO_ERROR;
}

// Unlike AcquisitionStop, this also sends the controller a command, and it answers that command's
// status.
Status CameraSpectralCommon::AcquisitionAbort() {
    StateSet(CAMERA_STOPPED);
    // The DMA engine stops and the buffer is released whatever the controller says.
    const Status status = link_.SendCommand('O');
    driver_->end_dma();
    ImageUnlock();
    running_ = false;
    return status;
}

Status CameraSpectralCommon::AcquisitionEnd() {
    // BufferFree checks acquisitionKind_, so it runs before the base class ends the acquisition.
    // Its refusal when no sequence exists is ignored.
    BufferFree();
    Camera::AcquisitionEnd();
    StateSet(CAMERA_OPEN);
    return STATUS_NO_ERROR;
}

Status CameraSpectralCommon::ReadoutStalled() { return link_.Fail(kSpectralTimeout); }

Status CameraSpectralCommon::AcquisitionFramesAvailable(int* frames) {
    *frames = 0;
    if (acquisitionKind_ != ACQUISITION_SEQUENCE) {
        return Fail(STATUS_INTERNAL_ERROR, L"Acquisition kind %d. File: %s, line: %d.", acquisitionKind_, sourceUnit_,
                    __LINE__);
    }
    // Before a start and after a stop there are no frames to report, which is not an error.
    if (!running_) return STATUS_NO_ERROR;
    switch (driver_->check_frame_complete()) {
        // Answers the full requested count, whether or not the frame has already been copied out.
        case SPECINST_FRAME_COMPLETE:
            *frames = framesRequested_;
            return STATUS_NO_ERROR;
        case SPECINST_FRAME_IN_PROGRESS: {
            specinst_i32 readout = 0, bytes = 0;
            const specinst_i32 code = driver_->get_readout_status(&readout, &bytes);
            if (code != 0) {
                driver_->ReadoutNote(code, this, bytes);
                return link_.Fail(kSpectralReadoutStatus);
            }
            const uint32_t now = platform::TickCount();
            // Only a byte count above the highest seen so far is progress, and it restarts the
            // stall clock.
            if (static_cast<uint32_t>(bytes) > lastByteCount_) {
                lastByteCount_ = static_cast<uint32_t>(bytes);
                lastProgressTime_ = now;
                return STATUS_NO_ERROR;
            }
            // An exposure of 0.5 s allows 500 + 2000 = 2500 ms without new bytes. The exposure is
            // included because no bytes need arrive until it is over.
            const uint32_t allowed = static_cast<uint32_t>(exposureTime_ * 1000.0 + 0.5) + kReadoutGraceMilliseconds;
            // The unsigned difference stays right when the tick counter wraps: 5 - 4294967291
            // gives 10.
            if (now - lastProgressTime_ >= allowed) {
                driver_->ReadoutNote(0, this, bytes);
                return ReadoutStalled();
            }
            return STATUS_NO_ERROR;
        }
        case SPECINST_FRAME_FIFO_OVERFLOW:
            return link_.Fail(kSpectralFifoOverflow);
        default:
            return link_.Fail(kSpectralUndefined);
    }
}

Status CameraSpectralCommon::AcquisitionGetFrames(int frames, int, uint16_t* destination, uint32_t* elapsed,
                                                  int* copied) {
    if (copied != nullptr) *copied = 0;
    // Written before the checks, so a refused call still reports the time since the start.
    if (elapsed != nullptr) *elapsed = platform::TickCount() - startTime_;
    if (acquisitionKind_ != ACQUISITION_SEQUENCE) return STATUS_INVALID_OPERATION;
    const int ports = Ports();
    if (ports != 0 && ports != 1 && ports != 3) return STATUS_INVALID_OPERATION;
    // Limited to the frames not yet handed out; once the single frame is delivered, the call
    // succeeds with 0 copied. Completion is not tested here, so the caller asks
    // AcquisitionFramesAvailable first.
    const int n = std::min(frames, framesRequested_ - static_cast<int>(framesDelivered_));
    if (n <= 0) return STATUS_NO_ERROR;
    if (image_ == nullptr || destination == nullptr) return STATUS_INVALID_PARAMETER;
    const size_t frameBytes = static_cast<size_t>(Columns()) * static_cast<size_t>(Rows()) * 2;
    // The copy holds a lock of its own: a stopped acquisition has released the start's.
    const auto* source = static_cast<const unsigned char*>(platform::MovableLock(image_));
    if (source == nullptr) return STATUS_INSUFFICIENT_MEMORY;
    // The offset skips frames already delivered, and the destination must have room for n whole
    // frames.
    std::memcpy(destination, source + frameBytes * framesDelivered_, frameBytes * static_cast<size_t>(n));
    platform::MovableUnlock(image_);
    framesDelivered_ += static_cast<uint64_t>(n);
    if (copied != nullptr) *copied = n;
    return STATUS_NO_ERROR;
}

Status CameraSpectralCommon::AcquisitionGetSize(int, int* bytes, int* x, int* y) {
    *bytes = *x = *y = 0;
    // Without a sequence the sizes stay 0 and the call still succeeds.
    if (acquisitionKind_ != ACQUISITION_SEQUENCE) return STATUS_NO_ERROR;
    *x = Columns();
    *y = Rows();
    *bytes = *x * *y * 2;
    return STATUS_NO_ERROR;
}

Status CameraSpectralCommon::AcquisitionPoll() { return STATUS_INVALID_OPERATION; }

Status CameraSpectralCommon::BufferAllocateSequence(int frames) {
    // The previous buffer goes first, even when the new request is then refused.
    ImageFree();
    if (frames != 1) return STATUS_INVALID_PARAMETER;
    // Negative sizes become 0 before the cast; as size_t, -1 would turn into an enormous length.
    const size_t frameBytes = static_cast<size_t>(std::max(0, Columns())) * static_cast<size_t>(std::max(0, Rows())) * 2;
    // A binning larger than the region leaves no pixel to read.
    if (frameBytes == 0) return STATUS_INVALID_PARAMETER;
    image_ = platform::MovableAlloc(frameBytes);
    if (image_ == nullptr) return STATUS_INSUFFICIENT_MEMORY;
    // Set only once the memory exists, because BufferFree and the frame calls test this kind
    // before they use the buffer.
    acquisitionKind_ = ACQUISITION_SEQUENCE;
    transientBufferCount_ = 1;
    return STATUS_NO_ERROR;
}

Status CameraSpectralCommon::BufferAllocateContinuous() { return STATUS_INVALID_OPERATION; }
Status CameraSpectralCommon::BufferAllocateFocus() { return STATUS_INVALID_OPERATION; }
Status CameraSpectralCommon::BufferAllocateScripting() { return STATUS_INVALID_OPERATION; }

Status CameraSpectralCommon::BufferFree() {
    if (acquisitionKind_ != ACQUISITION_SEQUENCE) return STATUS_INVALID_OPERATION;
    ImageFree();
    return STATUS_NO_ERROR;
}

// A null imageLocked_ means the start holds no lock, so repeated calls unlock at most once. The
// short lock taken by AcquisitionGetFrames is not tracked here.
void CameraSpectralCommon::ImageUnlock() {
    if (imageLocked_ != nullptr) platform::MovableUnlock(image_);
    imageLocked_ = nullptr;
}

void CameraSpectralCommon::ImageFree() {
    // The DMA engine must not go on writing into a buffer given back.
    if (running_) {
        driver_->end_dma();
        running_ = false;
    }
    ImageUnlock();
    platform::MovableFree(image_);
    // With image_ cleared, AcquisitionStart refuses to run until a begin allocates again.
    image_ = nullptr;
}

}  // namespace zyra
