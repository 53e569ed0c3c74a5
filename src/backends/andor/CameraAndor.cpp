/*
 * Drives an Andor camera through the vendor's SDK. Opening reads the capabilities and the readout
 * chain into configuration_; after that setters as a rule send a value to the SDK and store it
 * once accepted, while some values are only stored until an acquisition begins. A choice runs down
 * the chain from AD channel to amplifier, horizontal speed and pre-amplifier gain, and changes of
 * speed, geometry, trigger or exposure go on to the cycle times. An acquisition is begun, which
 * prepares the SDK and a readout object, then started, polled, stopped and ended.
 */
#include "backends/andor/CameraAndor.h"

#include <algorithm>
#include <climits>
#include <cwchar>

#include "backends/andor/DialogCameraAndor.h"
#include "backends/andor/DriverAndor.h"
#include "backends/andor/FamilyAndor.h"
#include "backends/andor/ReadoutAndorContinuous.h"
#include "backends/andor/ReadoutAndorContinuousLast.h"
#include "backends/andor/ReadoutAndorSequence.h"
#include "camera/SettingTags.h"
#include "core/GuardedBuffer.h"
#include "platform/Clock.h"
#include "platform/SystemError.h"
#include "platform/Text.h"
#include "platform/WorkingDirectory.h"

namespace zyra {
namespace {

// 2^bits - 1 as an int, whatever the depth.
int LargestPixel(int bits) { return bits <= 0 ? 0 : (bits >= 31 ? INT_MAX : (1 << bits) - 1); }

}  // namespace

CameraAndor::CameraAndor(const ModuleResources* module, DriverAndor* driver, uint32_t affinityMask)
    : FamilyCamera(module, affinityMask, kFamilyAndor, driver) {
    // Lies below absolute zero, so it cannot pass for a real set point. OpenSteps replaces it with
    // the temperature the camera reads.
    setPoint_ = -1000.0;
}

CameraAndor::~CameraAndor() {
    // configuration_ frees its block in its own destructor, but tracks_ is a bare block that has
    // to be released by hand. CameraClose sets the pointer to null after releasing it, so a camera
    // closed earlier is not released twice.
    if (tracks_ != nullptr) GuardedBuffer::Release(tracks_);
}

SettingsCamera* CameraAndor::SettingsGetTable() { return &settings_; }

// Turns "not available" into a count of 0 with success, so a camera that lacks a feature can still
// open, while other failures stay failures. In Sdk(CountRead(call(&count), &count)) the SDK call
// runs first, as an argument, and the count is corrected afterwards through the pointer.
andor_code CameraAndor::CountRead(andor_code code, andor_i32* count) {
    if (code == DRV_NOT_AVAILABLE) {
        *count = 0;
        return DRV_SUCCESS;
    }
    return code;
}

// For these two camera types set points and cooler switching are refused, and FastKineticsApplies
// answers false.
bool CameraAndor::FixedTemperature() const {
    return capabilities_.cameraType == ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_9 ||
           capabilities_.cameraType == ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_11;
}

// Decided by the camera type alone. AcquisitionBeginSequence uses the same test before it sends
// any photon counting setting.
bool CameraAndor::PhotonCapable() const {
    return capabilities_.cameraType == ANDOR_CAMERA_TYPE_IXON || capabilities_.cameraType == ANDOR_CAMERA_TYPE_ISTAR;
}

// Answers 0 without fan control, and FanModeSet then refuses each mode. Otherwise the camera has
// full and off, plus a middle speed when its capability bit is set.
int CameraAndor::FanModeCount() const {
    if (!FanControl()) return 0;
    return (capabilities_.features & ANDOR_FEATURES_MIDFANCONTROL) != 0 ? 3 : 2;
}

// Counts the set bits among the lowest four of the capability word: binary 1010 gives 2 modes.
// EMGainModeSet walks the same four bits to find a mode, so the two loops must cover the same
// range.
int CameraAndor::EMModeCount() const {
    int count = 0;
    for (int bit = 0; bit < 4; ++bit) count += (capabilities_.emGainCapability >> bit) & 1;
    return count;
}

// ---------------------------------------------------------------- open and close

Status CameraAndor::SdkInitialize() {
    char directory[Driver::kPathCapacity];
    // The SDK folder and the saved directory are both obtained before the directory changes, so a
    // failure in either step leaves the process where it was.
    if (!DriverAndor::DirectoryRead(directory, sizeof directory)) {
        return Fail(STATUS_INTERNAL_ERROR, L"System call LoadStringA error: %d.",
                    static_cast<int>(platform::LastErrorGet()));
    }
    wchar_t saved[Driver::kPathCapacity];
    if (!platform::WorkingDirectoryGet(saved, Driver::kPathCapacity)) {
        return Refuse(STATUS_DEVICE_ERROR, L"Cannot obtain the current working directory.");
    }
    // The SDK finds its files relative to the current directory; a folder
    // that is not there leaves that to the SDK.
    platform::WorkingDirectorySet(directory);
    // The SDK's answer is held until the old directory is back. The current directory belongs to
    // the whole process, so it has to be restored whether or not the initialisation succeeded.
    const andor_code code = driver_->Initialize(directory);
    platform::WorkingDirectorySetWide(saved);
    return Sdk(code);
}

Status CameraAndor::CameraOpen() {
    if (State() != CAMERA_CLOSED) return STATUS_NO_ERROR;
    Status status = SdkInitialize();
    if (status != STATUS_NO_ERROR) return status;
    status = OpenSteps();
    // Initialize has already succeeded here, so a failure in a later step has to shut the SDK down
    // again and release a configuration that may be only partly filled. The state is still closed,
    // and the next open starts from the beginning.
    if (status != STATUS_NO_ERROR) {
        driver_->ShutDown();
        configuration_.Release();
        return status;
    }
    transientBufferCount_ = 0;
    StateSet(CAMERA_OPEN);
    return STATUS_NO_ERROR;
}

// The order counts. Capabilities come before the tests of their bits, the channel, amplifier and
// gain counts before ConfigurationBuild sizes its block by them, and the filled block before
// AmplifierSelect, which looks up speeds and gains in it. CameraOpen cleans up after a failure
// returned from here.
Status CameraAndor::OpenSteps() {
    andor_i32 width = 0;
    andor_i32 height = 0;
    Status status = Sdk(driver_->GetDetector(&width, &height));
    if (status != STATUS_NO_ERROR) return status;
    sensorWidth_ = width;
    sensorHeight_ = height;
    status = settings_.Initialize(width, height);
    if (status != STATUS_NO_ERROR) return status;

    // Zeroed first, so a field the SDK leaves alone reads as not supported. The size member has to
    // be filled in before the call, because the SDK uses it to tell how large the caller's
    // structure is.
    capabilities_ = AndorCapabilities{};
    capabilities_.size = ANDOR_CAPABILITIES_SIZE;
    if ((status = Sdk(driver_->GetCapabilities(&capabilities_))) != STATUS_NO_ERROR) return status;

    andor_i32 count = 0;
    if ((status = Sdk(CountRead(driver_->GetNumberADChannels(&count), &count))) != STATUS_NO_ERROR) return status;
    // CountRead can turn a missing answer into 0. A camera without an AD channel cannot be read,
    // so 0 is an error here, as it is for the amplifiers, while the count of pre-amplifier gains
    // below may well be 0.
    if (count < 1) return Fail(STATUS_DRIVER_ERROR, L"Number of AD channel count (%d) is invalid", count);
    adCount_ = count;
    if ((status = Sdk(driver_->SetADChannel(0))) != STATUS_NO_ERROR) return status;
    adChannel_ = 0;

    if ((status = Sdk(CountRead(driver_->GetNumberAmp(&count), &count))) != STATUS_NO_ERROR) return status;
    if (count < 1) return Fail(STATUS_DRIVER_ERROR, L"Number of amplifier count (%d) is invalid.", count);
    amplifierCount_ = count;
    if ((status = Sdk(CountRead(driver_->GetNumberPreAmpGains(&count), &count))) != STATUS_NO_ERROR) return status;
    preAmpGainCount_ = count;
    if ((status = ConfigurationBuild()) != STATUS_NO_ERROR) return status;

    fkShiftCount_ = 0;
    fkShiftCurrent_ = 0;
    // Fast kinetics is optional: when the call fails the count stays 0 and FastKineticShiftSet
    // refuses each index. The count is stored only after the first speed could be read.
    if (driver_->GetNumberFKVShiftSpeeds(&count) == DRV_SUCCESS && count > 0) {
        float speed = 0.0f;
        if ((status = Sdk(driver_->GetFKVShiftSpeedF(0, &speed))) != STATUS_NO_ERROR) return status;
        fkShiftCount_ = count;
    }
    if ((status = Sdk(CountRead(driver_->GetNumberVSAmplitudes(&count), &count))) != STATUS_NO_ERROR) return status;
    verticalClockVoltageCount_ = count > 0 ? count : 0;
    // Stays false for a camera without the capability bit, and VerticalSpeedSet then refuses. The
    // recommended speed is asked for only when the speed can be set.
    verticalSpeedSettable_ = false;
    if ((capabilities_.setFunctions & ANDOR_SETFUNCTION_VREADOUT) != 0) {
        andor_i32 index = 0;
        float speed = 0.0f;
        if ((status = Sdk(driver_->GetFastestRecommendedVSSpeed(&index, &speed))) != STATUS_NO_ERROR) return status;
        verticalSpeed_ = index;
        verticalSpeedSettable_ = true;
    }
    frameTransferAvailable_ = (capabilities_.acquisitionModes & ANDOR_ACQMODE_FRAMETRANSFER) != 0;
    // A camera without fan control refuses this, which must not stop the opening. The status is
    // therefore dropped, and the message it may have left is cleared on the next line.
    FanModeSet(0);
    MessageClear();

    andor_i32 minimum = 0;
    andor_i32 maximum = 0;
    // A failure is tolerated, and the limits then keep their earlier values. The starting
    // temperature below is 0 moved into the range: with limits of -100 and -10 it becomes -10.
    if (driver_->GetTemperatureRange(&minimum, &maximum) == DRV_SUCCESS) {
        setPointMinimum_ = minimum;
        setPointMaximum_ = maximum;
    }
    // Until the SDK gives a temperature the camera reads 0 degrees, or the
    // nearest end of its range: a set point taken from it stays restorable.
    temperatureLast_ = std::min(std::max(0.0, setPointMinimum_), setPointMaximum_);
    double temperature = 0.0;
    bool locked = false;
    bool hardware = false;
    if ((status = TemperatureGet(&temperature, &locked, &hardware)) != STATUS_NO_ERROR) return status;
    setPoint_ = temperature;
    setPointSent_ = false;

    if (IsIxon()) shutterSdkMode_ = ANDOR_SHUTTER_OPEN_FOR_SERIES;
    // The answer is dropped, so a camera whose SDK refuses the shutter still opens. The one stored
    // time goes out both as the closing and as the opening time.
    driver_->SetShutter(shutterTtlHigh_, shutterSdkMode_, shutterClosing_, shutterClosing_);

    // No amplifier has the number -1, so AmplifierSelect(0) cannot take its early return for an
    // unchanged choice. It sends the amplifier and goes on to set the speed, the gain and the
    // timings.
    amplifier_ = -1;
    if ((status = AmplifierSelect(0)) != STATUS_NO_ERROR) return status;
    // AmplifierSelect sends no EM gain mode. For these camera types the mode that
    // ConfigurationBuild picked is sent here, and the limits are read again because the gain range
    // belongs to the mode.
    if (FixedTemperature() && EMCapable()) {
        const AndorConfiguration::Amplifier* chosen = configuration_.AmplifierAt(adChannel_, 0);
        if ((status = Sdk(driver_->SetEMGainMode(chosen != nullptr ? chosen->emMode : 0))) != STATUS_NO_ERROR) {
            return status;
        }
        EMGainLimitsRefresh();
    }
    // Accumulations, frame transfer and readout mode get known starting values in the SDK and in
    // the members alike, so that later comparisons with a stored value hold.
    if ((status = Sdk(driver_->SetNumberAccumulations(1))) != STATUS_NO_ERROR) return status;
    accumulations_ = 1;
    if ((status = Sdk(driver_->SetFrameTransferMode(0))) != STATUS_NO_ERROR) return status;
    frameTransferOn_ = false;
    readoutMode_ = 0;
    return ImageGeometry();
}

// Works in two passes: the first finds the largest speed count, the second fills the entries. If
// one amplifier has 4 speeds and another 2, both get 4 slots per channel, and speedCount tells how
// many of them are in use.
Status CameraAndor::ConfigurationBuild() {
    // Speeds differ per channel and amplifier: the block takes the largest count.
    int speeds = 0;
    for (int c = 0; c < adCount_; ++c) {
        for (int a = 0; a < amplifierCount_; ++a) {
            andor_i32 count = 0;
            const Status status = Sdk(CountRead(driver_->GetNumberHSSpeeds(c, a, &count), &count));
            if (status != STATUS_NO_ERROR) return status;
            speeds = std::max(speeds, static_cast<int>(count));
        }
    }
    Status status = configuration_.Allocate(adCount_, amplifierCount_, speeds, preAmpGainCount_);
    if (status != STATUS_NO_ERROR) return status;
    // The lowest supported EM gain mode becomes the starting mode of each amplifier. A capability
    // of binary 0110 gives 1. The search stops at 3, so 3 is also the result when none of the bits
    // 0 to 2 is set.
    int firstMode = 0;
    while (firstMode < 3 && ((capabilities_.emGainCapability >> firstMode) & 1) == 0) ++firstMode;
    for (int c = 0; c < adCount_; ++c) {
        andor_i32 depth = 0;
        if ((status = Sdk(driver_->GetBitDepth(c, &depth))) != STATUS_NO_ERROR) return status;
        *configuration_.BitDepth(c) = depth;
        for (int a = 0; a < amplifierCount_; ++a) {
            AndorConfiguration::Amplifier* amplifier = configuration_.AmplifierAt(c, a);
            andor_i32 count = 0;
            if ((status = Sdk(CountRead(driver_->GetNumberHSSpeeds(c, a, &count), &count))) != STATUS_NO_ERROR) {
                return status;
            }
            // This is the amplifier's own count, which may be below the size of the block. The
            // slots beyond it stay zero, and their gains therefore read as not available.
            amplifier->speedCount = count;
            amplifier->emMode = firstMode;
            for (int s = 0; s < count; ++s) {
                if ((status = Sdk(driver_->GetHSSpeed(c, a, s, configuration_.Speed(c, a, s)))) != STATUS_NO_ERROR) {
                    return status;
                }
                for (int g = 0; g < preAmpGainCount_; ++g) {
                    AndorConfiguration::Gain* gain = configuration_.GainAt(c, a, s, g);
                    andor_i32 available = 0;
                    // The gain factor depends on g alone, whereas its availability depends on
                    // channel, amplifier and speed as well. Both are kept in each entry, so one
                    // lookup answers for the current combination.
                    if ((status = Sdk(driver_->GetPreAmpGain(g, &gain->value))) != STATUS_NO_ERROR ||
                        (status = Sdk(driver_->IsPreAmpGainAvailable(c, a, s, g, &available))) != STATUS_NO_ERROR) {
                        return status;
                    }
                    gain->available = available != 0;
                }
            }
        }
    }
    return STATUS_NO_ERROR;
}

void CameraAndor::CameraClose() {
    // Runs before the state is tested, and before ShutDown, because a readout object works through
    // the driver and must not outlast the SDK session.
    AcquisitionShutdown();
    if (State() == CAMERA_CLOSED) return;
    driver_->ShutDown();
    driver_->ReferenceDecrement();
    StateSet(CAMERA_CLOSED);
    configuration_.Release();
    if (tracks_ != nullptr) GuardedBuffer::Release(tracks_);
    // Pointer and counts are reset together. A capacity of 0 makes the first TrackAdd after a new
    // open allocate again, and the null pointer keeps the destructor from releasing the block a
    // second time.
    tracks_ = nullptr;
    trackCount_ = trackCapacity_ = trackGap_ = 0;
}

Status CameraAndor::DialogCamera(int* canceled) {
    wchar_t detail[kDetailCapacity];
    const Status status = DialogCameraAndor::Show(*this, canceled, detail, kDetailCapacity);
    return status == STATUS_NO_ERROR ? status : Refuse(status, detail);
}

Status CameraAndor::SettingsApplyDefaults() {
    return Refuse(STATUS_INVALID_OPERATION, L"Do not support save Andor camera default settings.");
}

// Answers how long the SDK's circular buffer takes to fill at the current rate: 50 images at a
// kinetic cycle of 0.02 s give 1 s.
Status CameraAndor::CameraServiceIntervalGet(double* seconds) {
    andor_i32 images = 0;
    const Status status = Sdk(driver_->GetSizeOfCircularBuffer(&images));
    if (status != STATUS_NO_ERROR) return status;
    *seconds = images * kineticCycle_;
    return STATUS_NO_ERROR;
}

Status CameraAndor::CameraServiceGet(wchar_t* text, size_t capacity) {
    platform::CopyWide(text, capacity, L"");
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- readout chain

Status CameraAndor::ADChannelSelect(int channel) {
    if (channel < 0 || channel >= adCount_) {
        return Fail(STATUS_INVALID_PARAMETER, L"ADC channel (%d) is outside of the range ([0, %d]).", channel,
                    adCount_ - 1);
    }
    // Choosing the current channel again sends nothing, so the speed and gain selected on it
    // survive.
    if (channel == adChannel_) return STATUS_NO_ERROR;
    Status status = Sdk(driver_->SetADChannel(channel));
    if (status != STATUS_NO_ERROR) return status;
    adChannel_ = channel;
    // The SDK falls back to the first speed of the new channel: so does the camera.
    if (amplifier_ == 0) {
        // Amplifier 0 is selected already, and AmplifierSelect(0) would return at once without
        // resetting the speed. The parts of it that still matter are done here directly.
        EMGainLimitsRefresh();
        status = HorizontalSpeedSelect(0);
    } else {
        status = AmplifierSelect(0);
    }
    if (status != STATUS_NO_ERROR) return status;
    return TimingRefresh();
}

Status CameraAndor::AmplifierSelect(int amplifier) {
    if (amplifier < 0 || amplifier >= amplifierCount_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Amplifier (%d) is outside of the range ([0, %d]).", amplifier,
                    amplifierCount_ - 1);
    }
    if (amplifier == amplifier_) return STATUS_NO_ERROR;
    Status status = Sdk(driver_->SetOutputAmplifier(amplifier));
    if (status != STATUS_NO_ERROR) return status;
    amplifier_ = amplifier;
    // The next acquisition waits once for the output to settle; SettleWait clears the flag.
    settleBeforeStart_ = true;
    // This class treats amplifier 0 as the one with EM gain, so for any other amplifier the gain
    // in the SDK is set to 0.
    if (amplifier != 0 && (status = Sdk(driver_->SetEMCCDGain(0))) != STATUS_NO_ERROR) return status;
    settings_.AmplifierSet(amplifier);
    EMGainLimitsRefresh();
    // Each amplifier has its own list of speeds, and the old index may not exist in the new one.
    // Index 0 exists whenever the amplifier has a speed at all.
    return HorizontalSpeedSelect(0);
}

Status CameraAndor::HorizontalSpeedSelect(int speed) {
    andor_i32 count = 0;
    Status status = Sdk(CountRead(driver_->GetNumberHSSpeeds(adChannel_, amplifier_, &count), &count));
    if (status != STATUS_NO_ERROR) return status;
    if (speed < 0 || speed >= count) {
        return Fail(STATUS_INVALID_PARAMETER,
                    L"Horizontal speed (%d) is outside of the range. The total horizontal speed count is %d.", speed,
                    count);
    }
    if ((status = Sdk(driver_->SetHSSpeed(amplifier_, speed))) != STATUS_NO_ERROR) return status;
    horizontalSpeed_ = speed;
    // The gain stays where the new speed has it, else the first it offers;
    // either way its position among the available ones may move.
    const AndorConfiguration::Gain* current = GainEntry(preAmpGain_);
    // Gives -1 when the new speed offers no gain, in which case the stored index is kept. If gain
    // 1 is stored and the new speed offers only 0 and 2, then 0 is stored.
    const int first = GainSdkIndex(0);
    PreAmpGainStore((current == nullptr || !current->available) && first >= 0 ? first : preAmpGain_);
    // The readout time depends on the speed, so the shortest cycle times have to be read again.
    return TimingRefresh();
}

// Looks a gain up by its SDK index at the current channel, amplifier and speed. The same index can
// therefore lead to another entry after one of these changes, and the result is null outside the
// counts.
AndorConfiguration::Gain* CameraAndor::GainEntry(int sdkIndex) {
    return configuration_.GainAt(adChannel_, amplifier_, horizontalSpeed_, sdkIndex);
}

// Counts the gains usable at the current channel, amplifier and speed; this number is the range of
// the positions that callers choose from.
int CameraAndor::GainsAvailable() {
    int count = 0;
    for (int g = 0; g < preAmpGainCount_; ++g) {
        const AndorConfiguration::Gain* gain = GainEntry(g);
        count += gain != nullptr && gain->available;
    }
    return count;
}

// Turns a position among the available gains into the SDK's index. If only gains 1 and 3 of 0 to 3
// are available, position 0 gives 1, position 1 gives 3 and position 2 gives -1.
int CameraAndor::GainSdkIndex(int position) {
    for (int g = 0, seen = 0; g < preAmpGainCount_; ++g) {
        const AndorConfiguration::Gain* gain = GainEntry(g);
        if (gain == nullptr || !gain->available) continue;
        if (seen++ == position) return g;
    }
    return -1;
}

// The inverse of GainSdkIndex. With gains 1 and 3 available, index 3 gives position 1, and index 2
// gives -1 because it is not offered.
int CameraAndor::GainPosition(int sdkIndex) {
    for (int i = 0, count = GainsAvailable(); i < count; ++i) {
        if (GainSdkIndex(i) == sdkIndex) return i;
    }
    return -1;
}

// Stores the SDK index together with the position derived from it, so that the two agree. It must
// run after a change of speed, since that can move the position. A gain that is not offered has no
// position, and gainIndex_ then becomes 0.
void CameraAndor::PreAmpGainStore(int sdkIndex) {
    preAmpGain_ = sdkIndex;
    gainIndex_ = std::max(GainPosition(sdkIndex), 0);
}

// Reads the EM gain range now in force, moves the gain into it and hands out the entry of
// amplifier 0. It succeeds only with EM gain and amplifier 0 selected, so after success the
// pointer is valid; after a failure the caller's pointer is unchanged.
Status CameraAndor::EMGainLimits(AndorConfiguration::Amplifier** amplifier) {
    if (!EMCapable()) return Refuse(STATUS_INVALID_OPERATION, L"The camera does not have EM gain.");
    if (amplifier_ != 0) {
        return Fail(STATUS_INVALID_OPERATION, L"The amplifier (%d) does not support EM gain.", amplifier_);
    }
    AndorConfiguration::Amplifier* chosen = configuration_.AmplifierAt(adChannel_, 0);
    if (chosen == nullptr) return Refuse(STATUS_INVALID_OPERATION, L"The camera does not have EM gain.");
    andor_i32 lower = 0;
    andor_i32 upper = 0;
    Status status = Sdk(driver_->GetEMGainRange(&lower, &upper));
    if (status != STATUS_NO_ERROR) return status;
    // The range can move with the gain mode and the temperature, leaving an earlier gain outside.
    // Such a gain falls back to the lower limit, in the SDK as well as here: with a range of 2 to
    // 300 a stored 0 becomes 2.
    if (chosen->emGain < lower || chosen->emGain > upper) {
        if ((status = Sdk(driver_->SetEMCCDGain(lower))) != STATUS_NO_ERROR) return status;
        chosen->emGain = lower;
    }
    chosen->emLower = lower;
    chosen->emUpper = upper;
    *amplifier = chosen;
    return STATUS_NO_ERROR;
}

// Meant for callers to whom the EM gain is a side effect. It tests both conditions itself, so a
// camera without EM gain leaves no refusal message, and a failure of the SDK does not stop the
// caller.
void CameraAndor::EMGainLimitsRefresh() {
    if (!EMCapable() || amplifier_ != 0) return;
    AndorConfiguration::Amplifier* chosen = nullptr;
    EMGainLimits(&chosen);
}

Status CameraAndor::EMGainValueSet(int gain) {
    AndorConfiguration::Amplifier* chosen = nullptr;
    if (!EMCapable()) return Refuse(STATUS_INVALID_OPERATION, L"The camera does not have EM gain.");
    if (amplifier_ != 0) {
        return Fail(STATUS_INVALID_OPERATION, L"The amplifier (%d) does not support EM gain.", amplifier_);
    }
    chosen = configuration_.AmplifierAt(adChannel_, 0);
    // Uses the limits that EMGainLimits stored last and does not ask the SDK again. Changes of
    // mode, temperature, channel or amplifier therefore have to refresh them.
    if (gain < chosen->emLower || gain > chosen->emUpper) {
        return Fail(STATUS_INVALID_PARAMETER, L"EM gain (%d) is outside of the range ([%d, %d]).", gain,
                    chosen->emLower, chosen->emUpper);
    }
    const Status status = Sdk(driver_->SetEMCCDGain(gain));
    if (status == STATUS_NO_ERROR) chosen->emGain = gain;
    return status;
}

Status CameraAndor::EMGainModeSet(int mode) {
    if (!EMCapable()) return Refuse(STATUS_INVALID_OPERATION, L"The camera does not have EM gain.");
    if (amplifier_ != 0) {
        return Fail(STATUS_INVALID_OPERATION, L"The amplifier (%d) does not support EM gain.", amplifier_);
    }
    const int count = EMModeCount();
    if (mode < 0 || mode >= count) {
        return Fail(STATUS_INVALID_PARAMETER, L"EM gain mode (%d) is outside of the range ([0, %d]).", mode,
                    count - 1);
    }
    // The caller's mode is a position among the supported modes, while the SDK wants the bit
    // number: with a capability of binary 1010, mode 0 gives bit 1 and mode 1 gives bit 3. The
    // range check above ensures that the loop finds its bit before it reaches 4.
    int bit = 0;
    for (int seen = 0; bit < 4; ++bit) {
        if (((capabilities_.emGainCapability >> bit) & 1) != 0 && seen++ == mode) break;
    }
    AndorConfiguration::Amplifier* chosen = configuration_.AmplifierAt(adChannel_, 0);
    Status status = Sdk(driver_->SetEMGainMode(bit));
    if (status != STATUS_NO_ERROR) return status;
    chosen->emMode = bit;
    // Another mode has another range, so the limits are read again and the gain is moved into them
    // if necessary.
    return EMGainLimits(&chosen);
}

Status CameraAndor::FanModeSet(int mode) {
    const int count = FanModeCount();
    // Stands for "no such mode" until a branch below replaces it. With three modes the numbers are
    // passed on as they are; with two, mode 1 means off, since the camera has no middle speed.
    int sdk = 3;
    if (count == 3 && mode >= 0 && mode <= 2) sdk = mode;
    if (count == 2 && (mode == 0 || mode == 1)) sdk = mode == 0 ? ANDOR_FAN_FULL : ANDOR_FAN_OFF;
    if (sdk == 3) return Fail(STATUS_INVALID_PARAMETER, L"The fan mode for driver invalid (%d).", sdk);
    const Status status = Sdk(driver_->SetFanMode(sdk));
    // Keeps the caller's number and not the SDK's, because the settings document writes and
    // restores fanMode_ in that form.
    if (status == STATUS_NO_ERROR) fanMode_ = mode;
    return status;
}

// ---------------------------------------------------------------- timings

Status CameraAndor::TimingRefresh() {
    // Asking for times of 0 makes the SDK use the shortest it can, and GetAcquisitionTimings then
    // reports them: this is how the minimum cycle times are found. The zeros are only a probe, and
    // the steps after it send the real times again.
    driver_->SetKineticCycleTime(0.0f);
    driver_->SetExposureTime(0.0f);
    driver_->SetAccumulationCycleTime(0.0f);
    float exposure = 0.0f;
    float accumulated = 0.0f;
    float kinetic = 0.0f;
    Status status = Sdk(driver_->GetAcquisitionTimings(&exposure, &accumulated, &kinetic));
    if (status != STATUS_NO_ERROR) return status;
    accumulatedCycleMinimum_ = accumulated;
    kineticCycleMinimum_ = kinetic;
    double seconds = 0.0;
    settings_.ExposureTimeGet(&seconds);
    // Puts the user's exposure back after the probe. The cycle times follow in CycleTimesAdjust,
    // which needs the new minimums stored above.
    if ((status = Sdk(driver_->SetExposureTime(static_cast<float>(seconds)))) != STATUS_NO_ERROR) return status;
    return CycleTimesAdjust();
}

// Raises the accumulated cycle where the exposure or the minimum demands it and never lowers it. A
// cycle of 0.05 s with an exposure of 0.2 s and a minimum of 0.03 s becomes 0.2 s; one that is
// already long enough is sent again unchanged.
Status CameraAndor::CycleTimesAdjust() {
    double exposure = 0.0;
    settings_.ExposureTimeGet(&exposure);
    const Status status =
        AccumulatedCycleTimeSet(std::max({accumulatedCycle_, exposure, accumulatedCycleMinimum_}));
    if (status != STATUS_NO_ERROR) return status;
    return KineticAdjust();
}

// A kinetic cycle has to hold all its accumulations: 4 accumulations of 0.1 s raise a kinetic
// cycle of 0.25 s to 0.4 s.
Status CameraAndor::KineticAdjust() {
    return KineticCycleTimeSet(std::max({kineticCycle_, accumulations_ * accumulatedCycle_, kineticCycleMinimum_}));
}

Status CameraAndor::AccumulatedCycleTimeSet(double seconds) {
    double exposure = 0.0;
    settings_.ExposureTimeGet(&exposure);
    // Times pass through float on their way to and from the SDK. One step of the exposure
    // resolution is allowed on both limits, so a value equal to a limit is not refused because of
    // rounding.
    const double e = SettingsCameraAndor::kExposureResolution;
    if (exposure > seconds + e) {
        return Fail(STATUS_INVALID_PARAMETER,
                    L"Accumulated cycle time (%.6f) should be no less than the exposure (%.6f).", seconds, exposure);
    }
    if (seconds < accumulatedCycleMinimum_ - e) {
        return Fail(STATUS_INVALID_PARAMETER,
                    L"Accumulated cycle time (%.6f) should be no less than the minimum accumulated cycle time (%.6f).",
                    seconds, accumulatedCycleMinimum_);
    }
    andor_code code = driver_->SetAccumulationCycleTime(static_cast<float>(seconds));
    if (code == DRV_P1INVALID) {
        // Single-scan mode refuses cycle times: they belong to a series.
        driver_->SetAcquisitionMode(ANDOR_ACQUISITION_KINETICS);
        code = driver_->SetAccumulationCycleTime(static_cast<float>(seconds));
    }
    if (code != DRV_SUCCESS) return STATUS_DEVICE_ERROR;
    accumulatedCycle_ = seconds;
    // A longer accumulated cycle may no longer fit into the kinetic cycle, which is then raised as
    // well.
    return KineticAdjust();
}

Status CameraAndor::KineticCycleTimeSet(double seconds) {
    const double e = SettingsCameraAndor::kExposureResolution;
    // The tolerance matters even for plain numbers: in double arithmetic 3 accumulations of 0.1 s
    // come out slightly above 0.3, and a request for 0.3 s would otherwise fail.
    if (seconds < accumulations_ * accumulatedCycle_ - e) {
        return Fail(STATUS_INVALID_PARAMETER, L"Kinetic cycle time (%.6f) < the accumulated cycle (%.6f) * accumulated count (%d).",
                    seconds, accumulatedCycle_, accumulations_);
    }
    if (seconds < kineticCycleMinimum_ - e) {
        return Fail(STATUS_INVALID_PARAMETER,
                    L"Kinetic cycle time (%.6f) should be no less than the minimum kinetic cycle time (%.6f).", seconds,
                    kineticCycleMinimum_);
    }
    const Status status = Sdk(driver_->SetKineticCycleTime(static_cast<float>(seconds)));
    if (status == STATUS_NO_ERROR) kineticCycle_ = seconds;
    return status;
}

Status CameraAndor::AccumulationCountSet(int count) {
    if (count == accumulations_) return STATUS_NO_ERROR;
    if (count < 1 || count > kAccumulationMaximum) {
        return Fail(STATUS_INVALID_PARAMETER, L"Invalid accumulation count (%d).", count);
    }
    const Status status = Sdk(driver_->SetNumberAccumulations(count));
    if (status != STATUS_NO_ERROR) return status;
    accumulations_ = count;
    // More accumulations may need a longer kinetic cycle. Fewer leave it where it is, because
    // KineticAdjust only raises it.
    return KineticAdjust();
}

// ---------------------------------------------------------------- exposure

Status CameraAndor::ExposureTimeGet(double* seconds) { return settings_.ExposureTimeGet(seconds); }

Status CameraAndor::ExposureTimeSet(double seconds) {
    // The settings table judges and stores the value first, so an exposure it refuses never
    // reaches the SDK.
    Status status = settings_.ExposureTimeSet(seconds);
    if (status != STATUS_NO_ERROR) return status;
    if ((status = Sdk(driver_->SetExposureTime(static_cast<float>(seconds)))) != STATUS_NO_ERROR) return status;
    // The cycle times grow with the exposure but do not shrink with it: after going from 0.5 s
    // back to 0.1 s the accumulated cycle is still at least 0.5 s until it is set explicitly.
    return CycleTimesAdjust();
}

Status CameraAndor::ExposureTimeGetRange(double* minimum, double* maximum, double* resolution) {
    return settings_.ExposureGetRange(minimum, nullptr, maximum, resolution);
}

// ---------------------------------------------------------------- temperature

Status CameraAndor::TemperatureGet(double* temperature, bool* locked, bool* hardware) {
    andor_i32 degrees = 0;
    // The return code carries two answers, whether there is a temperature and whether it is
    // stable. Several codes other than DRV_SUCCESS are therefore good results, and the usual
    // conversion by Sdk is not used here.
    const andor_code code = driver_->GetTemperature(&degrees);
    *hardware = true;
    *locked = code == DRV_TEMPERATURE_STABILIZED;
    switch (code) {
        // Each of these comes with a temperature.
        case DRV_SUCCESS:
        case DRV_TEMPERATURE_OFF:
        case DRV_TEMPERATURE_NOT_STABILIZED:
        case DRV_TEMPERATURE_STABILIZED:
        case DRV_TEMPERATURE_NOT_REACHED:
        case DRV_TEMPERATURE_DRIFT:
            temperatureLast_ = degrees;
            break;
        // A camera that cannot be reached.
        case DRV_NOT_INITIALIZED:
        case DRV_ERROR_ACK:
            *temperature = temperatureLast_;
            // The caller gets the last known temperature together with the error, so the output is
            // filled on this path too.
            return STATUS_DEVICE_ERROR;
        // No temperature now (not supported, acquiring, ...): the last one
        // known, so that a camera without a sensor still opens.
        default:
            break;
    }
    *temperature = temperatureLast_;
    return STATUS_NO_ERROR;
}

Status CameraAndor::TemperatureSetSetpoint(double setPoint) {
    if (FixedTemperature()) {
        // Even the refused request leaves -20 behind, which TemperatureGetSetpoint then reports
        // for such a camera.
        setPoint_ = -20.0;
        return Refuse(STATUS_INVALID_OPERATION, L"The temperature cannot be controlled on the camera.");
    }
    // Written as the negation of "inside the range" so that NaN, for which both comparisons are
    // false, is refused as well.
    if (!(setPoint >= setPointMinimum_ && setPoint <= setPointMaximum_)) {
        return Fail(STATUS_INVALID_PARAMETER, L"Temperature value (%.6f) is outside of range [%.6f, %.6f].", setPoint,
                    setPointMinimum_, setPointMaximum_);
    }
    // The SDK takes whole degrees, and the cast cuts toward zero: -20.7 asks for -20. A later
    // request for -20.2 gives the same degree and is not sent again.
    const int degrees = static_cast<int>(setPoint);
    // The set point read at open is the temperature, not what the SDK aims
    // at: the first request always goes out.
    if (setPointSent_ && degrees == static_cast<int>(setPoint_)) return STATUS_NO_ERROR;
    setPoint_ = setPoint;
    const Status status = Sdk(driver_->SetTemperature(degrees));
    if (status != STATUS_NO_ERROR) return status;
    setPointSent_ = true;
    AndorConfiguration::Amplifier* chosen = nullptr;
    // The EM gain range depends on the sensor temperature, so a new set point is followed by a
    // fresh reading of the limits.
    if (EMCapable() && amplifier_ == 0) return EMGainLimits(&chosen);
    return STATUS_NO_ERROR;
}

Status CameraAndor::TemperatureGetSetpoint(double* setPoint, double* minimum, double* maximum, bool* range) {
    *setPoint = setPoint_;
    *minimum = setPointMinimum_;
    *maximum = setPointMaximum_;
    *range = !FixedTemperature();
    return STATUS_NO_ERROR;
}

Status CameraAndor::TemperaturePowerOnCooling() {
    if (FixedTemperature()) return Refuse(STATUS_INVALID_OPERATION, L"The camera cannot perform power on cooling.");
    return Sdk(driver_->CoolerON());
}

Status CameraAndor::TemperaturePowerOffCooling() {
    if (FixedTemperature()) return Refuse(STATUS_INVALID_OPERATION, L"The camera cannot perform power off cooling.");
    return Sdk(driver_->CoolerOFF());
}

// ---------------------------------------------------------------- geometry

Status CameraAndor::ROICheck(int x1, int y1, int x2, int y2, bool* valid) {
    *valid = false;
    // Corners count from 0 and are inclusive. Equal corners describe one pixel, and the largest x2
    // is sensorWidth_ - 1, which the next test enforces.
    if (x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0 || x2 < x1 || y2 < y1) {
        return Fail(STATUS_INVALID_PARAMETER, L"ROI [(%d, %d), (%d, %d)] is invalid.", x1, y1, x2, y2);
    }
    if (x2 >= sensorWidth_ || y2 >= sensorHeight_) {
        return Fail(STATUS_INVALID_PARAMETER,
                    L"ROI end point (%d, %d) is beyond the image area (width = %d, height = %d).", x2, y2,
                    sensorWidth_, sensorHeight_);
    }
    *valid = true;
    return STATUS_NO_ERROR;
}

Status CameraAndor::ROISet(int x1, int y1, int x2, int y2) {
    bool valid = false;
    Status status = ROICheck(x1, y1, x2, y2, &valid);
    if (status != STATUS_NO_ERROR) return status;
    // GeometryApply reads the ROI back from the settings table, so it has to be stored before the
    // geometry is sent. The timings come last, because the size of the readout area affects the
    // shortest cycle.
    if ((status = settings_.ROISet(x1, y1, x2, y2)) != STATUS_NO_ERROR) return status;
    if ((status = GeometryApply()) != STATUS_NO_ERROR) return status;
    return TimingRefresh();
}

// Always answers success. When the SDK refuses the full area the timings are not refreshed, and
// the message is cleared either way.
Status CameraAndor::ROIClear() {
    settings_.ROISet(0, 0, sensorWidth_ - 1, sensorHeight_ - 1);
    if (GeometryApply() == STATUS_NO_ERROR) TimingRefresh();
    MessageClear();
    return STATUS_NO_ERROR;
}

// The settings table answers and explains: a binning it does not hold is
// not valid, which is no failure of the question.
Status CameraAndor::BinningXAvailable(int binning, bool* valid) {
    *valid = settings_.BinningXAvailable(binning);
    return STATUS_NO_ERROR;
}

Status CameraAndor::BinningYAvailable(int binning, bool* valid) {
    *valid = settings_.BinningYAvailable(binning);
    return STATUS_NO_ERROR;
}

// The same chain as for the ROI: table, geometry, timings. Each step runs only if the one before
// it succeeded.
Status CameraAndor::BinningSet(int x, int y) {
    Status status = settings_.BinningSet(x, y);
    if (status == STATUS_NO_ERROR) status = GeometryApply();
    if (status == STATUS_NO_ERROR) status = TimingRefresh();
    return status;
}

Status CameraAndor::ROIGetCount(int* count) {
    *count = 1;
    return STATUS_NO_ERROR;
}

Status CameraAndor::SensorGetParameters(int* width, int* height, int* pixelDepth) {
    *width = sensorWidth_;
    *height = sensorHeight_;
    OrientedSize(width, height);
    andor_i32 depth = 0;
    // The pixel depth is answered as the largest pixel value and not as a number of bits: a 14-bit
    // channel gives 16383.
    const Status status = Sdk(driver_->GetBitDepth(adChannel_, &depth));
    if (status != STATUS_NO_ERROR) return status;
    *pixelDepth = LargestPixel(depth);
    return STATUS_NO_ERROR;
}

// Answers how many low bits to drop so that the sum of all accumulations fits into 15 bits. The
// loop finds the smallest c with 2^c at or above the count: 16 bits and 4 accumulations give 16 +
// 2 - 15 = 3, while 14 bits and one accumulation give -1, held at 0. If the SDK does not tell the
// depth, nothing is shifted.
int CameraAndor::PixelShift() {
    andor_i32 depth = 0;
    if (driver_->GetBitDepth(adChannel_, &depth) != DRV_SUCCESS) return 0;
    int c = 0;
    while (c < 31 && (int64_t{1} << c) < accumulations_) ++c;
    return std::max(0, depth + c - 15);
}

// ---------------------------------------------------------------- gains

Status CameraAndor::GainGetType(int* type) {
    *type = GainsAvailable() > 0 ? 1 : 0;
    return STATUS_NO_ERROR;
}

Status CameraAndor::GainGroupGetCount(int* count) {
    *count = GainsAvailable();
    return STATUS_NO_ERROR;
}

Status CameraAndor::GainGroupGetLabel(int index, wchar_t* text, size_t capacity) {
    double value = 0.0;
    const Status status = GainGroupGetValue(index, &value);
    // The text is written only after the index was accepted; a factor of 2.4 reads "2.4x".
    if (status == STATUS_NO_ERROR) platform::FormatWide(text, capacity, L"%.1fx", value);
    return status;
}

Status CameraAndor::GainGroupGetValue(int index, double* value) {
    const int count = GainsAvailable();
    if (count == 0) {
        return Fail(STATUS_INVALID_OPERATION, L"Cannot set analog gain. The total gain count is (%d).", count);
    }
    // The index is a position among the available gains. Once it lies inside the count
    // GainSdkIndex finds a gain for it, so the entry used below is not null.
    if (index < 0 || index >= count) {
        return Fail(STATUS_INVALID_PARAMETER, L"Invalid index (%d) for the gain (valid range: [0, %d]).", index,
                    count - 1);
    }
    *value = GainEntry(GainSdkIndex(index))->value;
    return STATUS_NO_ERROR;
}

Status CameraAndor::GainGroupGet(int* index) {
    const int count = GainsAvailable();
    if (count == 0) {
        return Fail(STATUS_INVALID_OPERATION, L"Cannot set preamplifier gain. The total gain count is (%d).", count);
    }
    // The position is worked out again and not taken from gainIndex_, which also shows 0 for a
    // gain that is not offered. Here that case has to be reported as an error.
    if (const int position = GainPosition(preAmpGain_); position >= 0) {
        *index = position;
        return STATUS_NO_ERROR;
    }
    return Fail(STATUS_INTERNAL_ERROR,
                L"Cannot find the current preamplifier gain (%d). Gain count (%d), AD channel (%d), amplifier (%d), "
                L"horizontal speed (%d).",
                preAmpGain_, count, adChannel_, amplifier_, horizontalSpeed_);
}

// The position among the available gains is what callers choose; the SDK
// index of that gain is what is sent and stored, as the document reads it.
Status CameraAndor::GainGroupSet(int index) {
    const int count = GainsAvailable();
    if (count == 0) return Refuse(STATUS_INVALID_OPERATION, L"No preamplifier gain.");
    if (index < 0 || index >= count) {
        return Fail(STATUS_INVALID_PARAMETER, L"Pre amplifier (%d) is outside of the range ([0, %d]).", index,
                    count - 1);
    }
    const int sdk = GainSdkIndex(index);
    const Status status = Sdk(driver_->SetPreAmpGain(sdk));
    if (status == STATUS_NO_ERROR) PreAmpGainStore(sdk);
    return status;
}

// The plain gain calls and the group calls share one list: the available pre-amplifier gains are
// this camera's only group.
Status CameraAndor::GainGet(int index, wchar_t* name, size_t capacity) { return GainGroupGetLabel(index, name, capacity); }

Status CameraAndor::GainSet(int index) { return GainGroupSet(index); }

Status CameraAndor::GainGetCount(int* count) { return GainGroupGetCount(count); }

// Finds out by trying. EMGainLimits fails without EM gain or with another amplifier than 0, and
// since "no" is a proper answer its message is cleared. The attempt has the usual side effect of
// moving the gain into its range.
Status CameraAndor::GainEMGetType(int* type) {
    AndorConfiguration::Amplifier* chosen = nullptr;
    *type = EMGainLimits(&chosen) == STATUS_NO_ERROR ? 3 : 0;
    MessageClear();
    return STATUS_NO_ERROR;
}

// Callers count EM gain steps from 1, wherever the SDK's range begins. A range of 2 to 300 has 299
// steps, and step 1 is gain 2.
Status CameraAndor::GainEMRangeGetLimit(int* maximum) {
    AndorConfiguration::Amplifier* chosen = nullptr;
    const Status status = EMGainLimits(&chosen);
    if (status != STATUS_NO_ERROR) return status;
    *maximum = chosen->emUpper - chosen->emLower + 1;
    if (*maximum < 1) {
        return Fail(STATUS_DRIVER_ERROR, L"The maximum EM gain (%d) is invalid. It should be greater or equal to 1.",
                    *maximum);
    }
    return STATUS_NO_ERROR;
}

// Turns the gain into a step: with a lower limit of 2 a gain of 50 is step 49.
Status CameraAndor::GainEMRangeGet(int* value) {
    AndorConfiguration::Amplifier* chosen = nullptr;
    const Status status = EMGainLimits(&chosen);
    if (status == STATUS_NO_ERROR) *value = chosen->emGain - chosen->emLower + 1;
    return status;
}

Status CameraAndor::GainEMRangeSet(int value) {
    AndorConfiguration::Amplifier* chosen = nullptr;
    const Status status = EMGainLimits(&chosen);
    if (status != STATUS_NO_ERROR) return status;
    const int count = chosen->emUpper - chosen->emLower + 1;
    if (value < 1 || value > count) {
        return Fail(STATUS_INVALID_PARAMETER, L"Invalid index (%d) for the gain (valid range: [1, %d]).", value,
                    count);
    }
    // The reverse of GainEMRangeGet: with a lower limit of 2, step 49 becomes 2 + 49 - 1 = 50. The
    // limits compared in EMGainValueSet are those refreshed at the top of this method.
    return EMGainValueSet(chosen->emLower + value - 1);
}

Status CameraAndor::GainEMRangeGetLabel(int value, wchar_t* text, size_t capacity) {
    AndorConfiguration::Amplifier* chosen = nullptr;
    const Status status = EMGainLimits(&chosen);
    if (status != STATUS_NO_ERROR) return status;
    const int count = chosen->emUpper - chosen->emLower + 1;
    if (value < 1 || value > count) {
        return Fail(STATUS_INVALID_PARAMETER, L"EM gain index (%d) is invalid (valid range: [1, %d]).", value, count);
    }
    // The label shows the real gain and not the step, so with a lower limit of 2, step 1 reads
    // "2".
    platform::FormatWide(text, capacity, L"%d", chosen->emLower + value - 1);
    return STATUS_NO_ERROR;
}

Status CameraAndor::IntensifierGetType(int* type) {
    *type = MCPCapable() ? 3 : 0;
    return STATUS_NO_ERROR;
}

// The intensifier is counted from 1 as well, while the MCP gain itself starts at 0. The number of
// steps is therefore one more than the highest gain.
Status CameraAndor::IntensifierRangeGetLimit(int* maximum) {
    if (!MCPCapable()) return Refuse(STATUS_INVALID_OPERATION, L"The camera does not have MCP gain.");
    *maximum = kMCPGainMaximum + 1;
    return STATUS_NO_ERROR;
}

Status CameraAndor::IntensifierRangeGet(int* value) {
    if (!MCPCapable()) return Refuse(STATUS_INVALID_OPERATION, L"The camera does not have MCP gain.");
    *value = mcpGain_ + 1;
    return STATUS_NO_ERROR;
}

Status CameraAndor::IntensifierRangeSet(int value) {
    if (!MCPCapable()) return Refuse(STATUS_INVALID_OPERATION, L"The camera does not have MCP gain.");
    // No range check is needed here: step 0 becomes gain -1, and a step too high lands above
    // kMCPGainMaximum, both of which MCPGainSet refuses.
    return MCPGainSet(value - 1);
}

Status CameraAndor::IntensifierRangeGetLabel(int value, wchar_t* text, size_t capacity) {
    if (!MCPCapable()) return Refuse(STATUS_INVALID_OPERATION, L"The camera does not have MCP gain.");
    if (value < 1 || value > kMCPGainMaximum + 1) {
        return Fail(STATUS_INVALID_PARAMETER, L"Intensifier gain value (%d) is invalid (valid range: [1, %d]).", value,
                    kMCPGainMaximum + 1);
    }
    platform::FormatWide(text, capacity, L"%d", value - 1);
    return STATUS_NO_ERROR;
}

Status CameraAndor::MCPGainSet(int gain) {
    if (gain < 0 || gain > kMCPGainMaximum) {
        return Fail(STATUS_INVALID_PARAMETER, L"MCP gain (%d) is outside of the range ([%d, %d]).", gain, 0,
                    kMCPGainMaximum);
    }
    const Status status = Sdk(driver_->SetGain(gain));
    if (status == STATUS_NO_ERROR) mcpGain_ = gain;
    return status;
}

// ---------------------------------------------------------------- trigger and shutter

bool CameraAndor::TriggerModeAvailable(int mode) {
    // Modes 0, 2 and 3 are accepted for each camera, mode 4 only with its capability bit. Mode 1
    // has no counterpart here and is refused.
    if (mode == 0 || mode == 2 || mode == 3) return true;
    return mode == 4 && (capabilities_.triggerModes & ANDOR_TRIGGERMODE_EXTERNAL_EXPOSURE) != 0;
}

Status CameraAndor::TriggerSet(int mode) {
    if (!TriggerModeAvailable(mode)) return Fail(STATUS_INVALID_PARAMETER, L"Invalid trigger mode (%d).", mode);
    // The check above leaves mode 4 as the only one that can reach the last branch.
    const int sdk = mode == 0   ? ANDOR_TRIGGER_INTERNAL
                    : mode == 2 ? ANDOR_TRIGGER_EXTERNAL
                    : mode == 3 ? ANDOR_TRIGGER_EXTERNAL_START
                                : ANDOR_TRIGGER_EXTERNAL_EXPOSURE;
    const Status status = Sdk(driver_->SetTriggerMode(sdk));
    if (status != STATUS_NO_ERROR) return status;
    triggerMode_ = mode;
    // The trigger mode can change the shortest cycle times, so they are read again.
    return TimingRefresh();
}

// Lists the same three modes that ShutterSet translates; the two have to stay in agreement.
bool CameraAndor::ShutterModeAvailable(int mode) { return mode == 0 || mode == 3 || mode == 4; }

// Every document carries the shutter settings, so a camera whose SDK refuses
// its shutter must still restore them: a refusal keeps what the camera had,
// answers 0, and leaves the SDK's reason in the driver's text.
Status CameraAndor::ShutterApply(int ttl, int mode, int closing) {
    if (driver_->SetShutter(ttl, mode, closing, closing) != DRV_SUCCESS) return STATUS_NO_ERROR;
    // The three values are stored together and only after the SDK took them. A setter that changes
    // one of them sends the other two from here, so they must be values the SDK has accepted.
    shutterTtlHigh_ = ttl;
    shutterSdkMode_ = mode;
    shutterClosing_ = closing;
    return STATUS_NO_ERROR;
}

Status CameraAndor::ShutterClosingTimeSet(int milliseconds) {
    if (milliseconds < 0) {
        return Fail(STATUS_INVALID_PARAMETER,
                    L"Shutter closing time (%d) is invalid. Should be greater/equal to zero in ms.", milliseconds);
    }
    return ShutterApply(shutterTtlHigh_, shutterSdkMode_, milliseconds);
}

Status CameraAndor::ShutterTTLSet(int high) { return ShutterApply(high != 0 ? 1 : 0, shutterSdkMode_, shutterClosing_); }

Status CameraAndor::ShutterSet(int mode) {
    int sdk = 0;
    switch (mode) {
        // On an iXon mode 0 holds the shutter open, and ShutterGet afterwards answers 3, because
        // it reads the SDK's mode and not the one the caller asked for.
        case 0: sdk = IsIxon() ? ANDOR_SHUTTER_OPEN : ANDOR_SHUTTER_AUTO; break;
        case 3: sdk = ANDOR_SHUTTER_OPEN; break;
        case 4: sdk = ANDOR_SHUTTER_CLOSED; break;
        default: return Fail(STATUS_INVALID_PARAMETER, L"Invalid shutter mode (%d).", mode);
    }
    return ShutterApply(shutterTtlHigh_, sdk, shutterClosing_);
}

// Answers from the mode the SDK last accepted, so a refused ShutterSet does not show here.
Status CameraAndor::ShutterGet(int* mode) {
    switch (shutterSdkMode_) {
        case ANDOR_SHUTTER_AUTO: *mode = 0; return STATUS_NO_ERROR;
        case ANDOR_SHUTTER_OPEN: *mode = 3; return STATUS_NO_ERROR;
        case ANDOR_SHUTTER_CLOSED: *mode = 4; return STATUS_NO_ERROR;
        // What an iXon opens with: an open shutter, which ShutterSet(3) restores.
        case ANDOR_SHUTTER_OPEN_FOR_SERIES: *mode = 3; return STATUS_NO_ERROR;
        default: return Fail(STATUS_INTERNAL_ERROR, L"Shutter mode used internally: %d.", shutterSdkMode_);
    }
}

// ---------------------------------------------------------------- stored and applied settings

Status CameraAndor::PhotonThresholdSet(int minimum, int maximum) {
    if (!PhotonCapable()) return Refuse(STATUS_INVALID_OPERATION, L"The camera cannot perform photon counting.");
    // Each bound is checked against the other, which makes the order of changes matter. To move
    // from 10..20 to 30..40 the maximum has to go first, since a minimum of 30 with a maximum of
    // 20 is refused. The settings document restores the maximum first as well.
    if (minimum < 1 || maximum > kPhotonCountingLimit || minimum > maximum) {
        return Fail(STATUS_INVALID_PARAMETER, L"Invalid photon counting threshold (%d, %d). Range is [%d, %d].",
                    minimum, maximum, 1, kPhotonCountingLimit);
    }
    // Nothing is sent here. AcquisitionBeginSequence passes the thresholds and the counting state
    // to the SDK when a sequence begins.
    photonMinimum_ = minimum;
    photonMaximum_ = maximum;
    return STATUS_NO_ERROR;
}

Status CameraAndor::PhotonCountingSet(int state) {
    if (!PhotonCapable()) return Refuse(STATUS_INVALID_OPERATION, L"The camera cannot perform photon counting.");
    if (state != 0 && state != 1) {
        return Fail(STATUS_INVALID_PARAMETER, L"Invalid photon counting state (%d). Valid values are 0 or 1.", state);
    }
    photonCounting_ = state;
    return STATUS_NO_ERROR;
}

Status CameraAndor::FrameTransferSet(bool on) {
    const Status status = Sdk(driver_->SetFrameTransferMode(on ? 1 : 0));
    if (status != STATUS_NO_ERROR) return status;
    frameTransferOn_ = on;
    // Frame transfer changes how exposure and readout overlap, and with that the shortest cycle
    // times.
    return TimingRefresh();
}

// The caller supplies the refusal text because the vendor tag and the document attribute word it
// differently.
Status CameraAndor::FrameTransferSwitch(int on, const wchar_t* unavailable) {
    if (!frameTransferAvailable_) return Refuse(STATUS_INVALID_OPERATION, unavailable);
    return FrameTransferSet(on != 0);
}

Status CameraAndor::ImageOrientationDriverSet(int on) {
    settings_.ImageOrientationDriverSet(on != 0);
    return STATUS_NO_ERROR;
}

Status CameraAndor::BaselineClampSet(int state) {
    if (!ClampCapable()) return Refuse(STATUS_INVALID_OPERATION, L"Cannot set baseline clamp.");
    if (state != 0 && state != 1) {
        return Fail(STATUS_INVALID_PARAMETER, L"Invalid baseline clamp state (%d). Valid range 0 or 1.", state);
    }
    const Status status = Sdk(driver_->SetBaselineClamp(state));
    if (status == STATUS_NO_ERROR) baselineClamp_ = state;
    return status;
}

// As the shutter: a refusal keeps the stored state and answers 0.
Status CameraAndor::SkipCleaningSet(int state) {
    const int mode = state != 0 ? 1 : 0;
    if (driver_->SetFastExtTrigger(mode) == DRV_SUCCESS) skipCleaning_ = mode;
    return STATUS_NO_ERROR;
}

Status CameraAndor::VerticalSpeedSet(int index) {
    if (!verticalSpeedSettable_) return Refuse(STATUS_INVALID_PARAMETER, L"Vertical speed is not setable on the camera.");
    andor_i32 count = 0;
    // The count is asked for at each call; opening stores only the recommended index.
    Status status = Sdk(CountRead(driver_->GetNumberVSSpeeds(&count), &count));
    if (status != STATUS_NO_ERROR) return status;
    if (index < 0 || index >= count) {
        return Fail(STATUS_INVALID_PARAMETER, L"Vertical speed (%d) is outside of the range. The total speed count is %d.",
                    index, count);
    }
    if ((status = Sdk(driver_->SetVSSpeed(index))) != STATUS_NO_ERROR) return status;
    verticalSpeed_ = index;
    // The time to shift the rows is part of the readout, so the minimum cycle times are read
    // again.
    return TimingRefresh();
}

Status CameraAndor::VerticalClockVoltageSet(int index) {
    if (verticalClockVoltageCount_ <= 0) return Refuse(STATUS_INVALID_OPERATION, L"Cannot set vertical clock voltage.");
    if (index < 0 || index >= verticalClockVoltageCount_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Vertical clock voltage (%d) is outside of the range ([0, %d]).", index,
                    verticalClockVoltageCount_ - 1);
    }
    const Status status = Sdk(driver_->SetVSAmplitude(index));
    if (status == STATUS_NO_ERROR) verticalClockVoltage_ = index;
    return status;
}

Status CameraAndor::FastKineticShiftSet(int index) {
    if (fkShiftCount_ <= 0) {
        return Fail(STATUS_INVALID_OPERATION,
                    L"Cannot set fast kinetic vertical shift. The total shift count is (%d).", fkShiftCount_);
    }
    if (index < 0 || index >= fkShiftCount_) {
        return Fail(STATUS_INVALID_PARAMETER,
                    L"Invalid index of fast kinetic vertical speed (%d) (range: [0, %d]).", index, fkShiftCount_ - 1);
    }
    // Only stored; AcquisitionBeginSequence sends it when the series runs as fast kinetics.
    fkShiftCurrent_ = index;
    return STATUS_NO_ERROR;
}

Status CameraAndor::WindowOffsetSet(int offset) {
    if (offset < 0 || offset >= sensorHeight_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Invalid window offset (%d) (range: [0, %d]).", offset,
                    sensorHeight_ - 1);
    }
    // Checked against the sensor alone. On 1024 rows an offset of 1000 is accepted, but with a ROI
    // of 100 rows FastKineticsApplies then answers false and the series runs as an ordinary one.
    windowOffset_ = offset;
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- readout modes and tracks

bool CameraAndor::ReadoutModeAvailable(int mode) const {
    // Mode 0 reads images and mode 1 reads tracks. Which of the SDK's track modes serves is
    // decided later, in TrackGeometry.
    return (mode == 0 && ReadMode(ANDOR_READMODE_FULLIMAGE)) ||
           (mode == 1 && ReadMode(ANDOR_READMODE_SINGLETRACK | ANDOR_READMODE_FVB | ANDOR_READMODE_MULTITRACK |
                                  ANDOR_READMODE_RANDOMTRACK));
}

Status CameraAndor::ReadoutModeSet(int mode) {
    if (!ReadoutModeAvailable(mode)) return Fail(STATUS_INVALID_PARAMETER, L"Invalid readout mode (%d) for the camera.", mode);
    // GeometryApply chooses by readoutMode_, so the new mode has to be stored before the call and
    // taken back if the SDK refuses it.
    const int previous = readoutMode_;
    readoutMode_ = mode;
    const Status status = GeometryApply();
    if (status != STATUS_NO_ERROR) {
        readoutMode_ = previous;
        return status;
    }
    return TimingRefresh();
}

Status CameraAndor::GeometryApply() { return readoutMode_ == 0 ? ImageGeometry() : TrackGeometry(); }

Status CameraAndor::ImageGeometry() {
    Status status = Sdk(driver_->SetReadMode(ANDOR_READ_IMAGE));
    if (status != STATUS_NO_ERROR) return status;
    int bx = 1, by = 1, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    settings_.BinningGet(&bx, &by);
    settings_.ROIGet(&x1, &y1, &x2, &y2);
    // The SDK takes whole bins only: the ROI grows to the next bin where the
    // sensor allows, else shrinks, for this call only.
    auto fit = [](int low, int& high, int bin, int limit) {
        // Columns 0 to 9 in bins of 4 leave a remainder of 2. The end moves to 11 if the sensor
        // has that column; on a sensor of 11 columns it drops to 7. A ROI smaller than one bin
        // that cannot grow ends at its own first column.
        const int remainder = (high - low + 1) % bin;
        if (remainder == 0) return;
        high = high + bin - remainder < limit ? high + bin - remainder : std::max(low, high - remainder);
    };
    fit(x1, x2, bx, sensorWidth_);
    fit(y1, y2, by, sensorHeight_);
    // The SDK counts columns and rows from 1 with inclusive ends, hence the added ones.
    if ((status = Sdk(driver_->SetImage(bx, by, x1 + 1, x2 + 1, y1 + 1, y2 + 1))) != STATUS_NO_ERROR) return status;
    // Computed from the adjusted ends, so the size matches the area just sent: columns 0 to 11 in
    // bins of 4 give 3. The raw frame takes 4 bytes per pixel, which is twice what
    // AcquisitionGetSize predicts for the caller's image.
    frameWidth_ = (x2 - x1 + 1) / bx;
    frameHeight_ = (y2 - y1 + 1) / by;
    frameBytes_ = frameWidth_ * frameHeight_ * 4;
    return STATUS_NO_ERROR;
}

// Picks the SDK read mode for the track list. Two or more tracks need random tracks, one track
// with a gap is repeated down the sensor, a single track takes the first suitable mode the camera
// has, and an empty list reads the sensor as one track.
Status CameraAndor::TrackGeometry() {
    const int H = sensorHeight_;
    Status status = STATUS_NO_ERROR;
    andor_i32 bottom = 0;
    andor_i32 gap = 0;
    // The SDK's bottom row and gap describe where it put the tracks; the
    // user's track and gap stay as asked, so the next geometry is this one.
    auto multiTrack = [&](int count, int height, int offset) {
        Status s = Sdk(driver_->SetReadMode(ANDOR_READ_MULTI_TRACK));
        if (s == STATUS_NO_ERROR) s = Sdk(driver_->SetMultiTrack(count, height, offset, &bottom, &gap));
        return s;
    };
    // The starting assumption is one summed row over the full sensor width; ROI and binning play
    // no part here. Branches that deliver several tracks replace the height by their number.
    frameWidth_ = sensorWidth_;
    frameHeight_ = 1;
    if (trackCount_ >= 2) {
        if (!ReadMode(ANDOR_READMODE_RANDOMTRACK)) return Refuse(STATUS_INVALID_OPERATION, L"Do not support random track mode.");
        status = Sdk(driver_->SetReadMode(ANDOR_READ_RANDOM_TRACK));
        // tracks_ holds a start and an end row per track, counted from 1 and inclusive, which is
        // the form the SDK expects.
        if (status == STATUS_NO_ERROR) status = Sdk(driver_->SetRandomTracks(trackCount_, tracks_));
        frameHeight_ = trackCount_;
    } else if (trackCount_ == 1 && trackGap_ > 0) {
        if (!ReadMode(ANDOR_READMODE_MULTITRACK)) return Refuse(STATUS_INVALID_OPERATION, L"Do not support multi track mode.");
        const int h = tracks_[1] - tracks_[0] + 1;
        if (H < trackGap_ + h) {
            return Fail(STATUS_INVALID_PARAMETER, L"Track height (%d) and track gap (%d) is beyond vertical range (%d).",
                        h, trackGap_, H);
        }
        // Counts the whole periods of track and gap: 1024 rows with a track of 10 and a gap of 90
        // give 10 tracks. The check above ensures at least one.
        const int k = H / (trackGap_ + h);
        status = multiTrack(k, h, 0);
        frameHeight_ = k;
    } else if (trackCount_ == 1) {
        const int s = tracks_[0];
        const int e = tracks_[1];
        if (ReadMode(ANDOR_READMODE_SINGLETRACK)) {
            int h = e - s + 1;
            // The SDK takes a centre row and a height, and an even height has no centre row. Rows
            // 11 to 20 make a height of 10, which grows to 11 around row 16 and so reads rows 11
            // to 21. A height equal to an even sensor height shrinks by one.
            if (h % 2 == 0) h = h + 1 <= H ? h + 1 : h - 1;
            status = Sdk(driver_->SetReadMode(ANDOR_READ_SINGLE_TRACK));
            if (status == STATUS_NO_ERROR) status = Sdk(driver_->SetSingleTrack(s + h / 2, h));
        } else if (ReadMode(ANDOR_READMODE_RANDOMTRACK)) {
            status = Sdk(driver_->SetReadMode(ANDOR_READ_RANDOM_TRACK));
            if (status == STATUS_NO_ERROR) status = Sdk(driver_->SetRandomTracks(1, tracks_));
        } else if (ReadMode(ANDOR_READMODE_FVB) && e - s + 1 == H) {
            // This mode sums the whole sensor, so it can stand for a track only if the track
            // covers each row.
            status = Sdk(driver_->SetReadMode(ANDOR_READ_FULL_VERTICAL_BINNING));
        } else {
            // The offset counts the rows below the track.
            status = multiTrack(1, e - s + 1, s - 1);
        }
    } else {
        // No track: the whole sensor as one, in SDK rows (1-based).
        if (ReadMode(ANDOR_READMODE_FVB)) {
            status = Sdk(driver_->SetReadMode(ANDOR_READ_FULL_VERTICAL_BINNING));
        } else if (ReadMode(ANDOR_READMODE_SINGLETRACK)) {
            // An even sensor loses one row to get a centre: 1024 rows give a height of 1023 around
            // row 512, which is rows 1 to 1023.
            const int h = H % 2 == 1 ? H : H - 1;
            status = Sdk(driver_->SetReadMode(ANDOR_READ_SINGLE_TRACK));
            if (status == STATUS_NO_ERROR) status = Sdk(driver_->SetSingleTrack(h / 2 + 1, h));
        } else if (ReadMode(ANDOR_READMODE_RANDOMTRACK)) {
            const andor_i32 whole[2] = {1, H};
            status = Sdk(driver_->SetReadMode(ANDOR_READ_RANDOM_TRACK));
            if (status == STATUS_NO_ERROR) status = Sdk(driver_->SetRandomTracks(1, whole));
        } else {
            status = multiTrack(1, H, 0);
        }
    }
    frameBytes_ = frameWidth_ * frameHeight_ * 4;
    return status;
}

// Guards the track settings, which mean nothing in image mode. Without a text of its own the
// caller gets the general message with the current mode in it.
Status CameraAndor::TrackModeRequired(const wchar_t* format) {
    if (readoutMode_ == 1) return STATUS_NO_ERROR;
    if (format == nullptr) {
        return Fail(STATUS_INVALID_OPERATION,
                    L"Set readout mode to multi track (%d) first. The current readout mode is (%d).", 1, readoutMode_);
    }
    return Refuse(STATUS_INVALID_OPERATION, format);
}

// Takes "start,end" in rows counted from 1, both inclusive, and appends the track. Tracks have to
// arrive in ascending order without overlap: after "1,10" the track "11,20" is accepted and
// "10,20" is refused.
Status CameraAndor::TrackAdd(const wchar_t* value) {
    const wchar_t* comma = std::wcschr(value, L',');
    if (comma == nullptr) {
        return Refuse(STATUS_INVALID_PARAMETER, L"The format of the track is invalid. Expect \",\" as separator.");
    }
    const size_t digits = static_cast<size_t>(comma - value);
    // One place has to remain for the terminating zero, so a length equal to the capacity is
    // already too long.
    if (digits >= Driver::kPathCapacity) {
        return Fail(STATUS_INVALID_PARAMETER, L"Unexpected large value with %d digits as start row for the track.",
                    static_cast<int>(digits));
    }
    wchar_t startText[Driver::kPathCapacity];
    std::wmemcpy(startText, value, digits);
    startText[digits] = 0;
    int start = 0;
    int end = 0;
    if (!TagValue::ParseInteger(startText, &start, TagValue::Rest::Spaces) ||
        !TagValue::ParseInteger(comma + 1, &end, TagValue::Rest::Spaces)) {
        return TagRefusal(value);
    }
    Status status = TrackModeRequired(nullptr);
    if (status != STATUS_NO_ERROR) return status;
    // A second track leads TrackGeometry to random track mode. A camera without it is refused
    // here, before the list changes.
    if (trackCount_ >= 1 && !ReadMode(ANDOR_READMODE_RANDOMTRACK)) {
        return Refuse(STATUS_INVALID_PARAMETER, L"The camera cannot run in random track mode.");
    }
    if (end < start) {
        return Fail(STATUS_INVALID_PARAMETER, L"Track end (%d) should be greater than track start (%d).", end, start);
    }
    const int H = sensorHeight_;
    // The first free row: one past the end of the last track, or row 1 for an empty list.
    const int d = trackCount_ > 0 ? tracks_[2 * trackCount_ - 1] + 1 : 1;
    if (H < d) return Refuse(STATUS_INVALID_PARAMETER, L"No more room for additional tracks.");
    if (start < d) return Fail(STATUS_INVALID_PARAMETER, L"New track start (%d) should be after %d.", start, d);
    if (end > H) return Fail(STATUS_INVALID_PARAMETER, L"New track end (%d) is beyond the limit %d.", end, H);
    const uint32_t trackModes = ANDOR_READMODE_SINGLETRACK | ANDOR_READMODE_MULTITRACK | ANDOR_READMODE_RANDOMTRACK;
    // With full vertical binning alone only the whole sensor can be read. The list is empty at
    // this point, since a second track needs random tracks, so d is 1 and the track must be 1 to
    // H.
    if ((capabilities_.readModes & trackModes) == 0 && ReadMode(ANDOR_READMODE_FVB) && (start != d || end != H)) {
        return Fail(STATUS_INVALID_PARAMETER, L"New track (start: %d, end: %d) should be full CCD size ([%d, %d]).",
                    start, end, d, H);
    }
    if (trackCount_ == trackCapacity_) {
        const int capacity = trackCapacity_ + kTrackGrowth;
        // Each track takes two ints. The old block is released only after its rows are copied, and
        // a failed allocation returns with list and capacity unchanged.
        int* grown = GuardedBuffer::AllocateArray<int>(static_cast<size_t>(capacity) * 2);
        if (grown == nullptr) return STATUS_INSUFFICIENT_MEMORY;
        for (int i = 0; i < 2 * trackCount_; ++i) grown[i] = tracks_[i];
        if (tracks_ != nullptr) GuardedBuffer::Release(tracks_);
        tracks_ = grown;
        trackCapacity_ = capacity;
    }
    tracks_[2 * trackCount_] = start;
    tracks_[2 * trackCount_ + 1] = end;
    ++trackCount_;
    status = TrackGeometry();
    if (status != STATUS_NO_ERROR) {
        // A track the SDK refused is not kept.
        --trackCount_;
        // The refused attempt may have changed the SDK's read mode and the frame size, so the
        // earlier list is sent again. The caller still gets the status of the refusal.
        TrackGeometry();
    }
    return status;
}

Status CameraAndor::TrackClear() {
    const Status status = TrackModeRequired(nullptr);
    if (status != STATUS_NO_ERROR) return status;
    // Only the count goes to zero; the block stays for the next tracks. TrackGeometry then reads
    // the whole sensor as one track.
    trackCount_ = 0;
    trackGap_ = 0;
    return TrackGeometry();
}

Status CameraAndor::TrackGapSet(int gap) {
    Status status = TrackModeRequired(L"Please set the camera to multi track mode before setting the track size.");
    if (status != STATUS_NO_ERROR) return status;
    if (gap > sensorHeight_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Track gap (%d) is greater than the height of image area (%d).", gap,
                    sensorHeight_);
    }
    // A gap has an effect only above 0 and with exactly one track, which is then repeated down the
    // sensor. In other cases it is stored and TrackGeometry ignores it.
    trackGap_ = gap;
    return TrackGeometry();
}

// ---------------------------------------------------------------- acquisition

bool CameraAndor::FastKineticsApplies(int frames) const {
    // Answering false is no error: AcquisitionBeginSequence then runs the series in the ordinary
    // kinetics mode.
    if (frames < 2 || readoutMode_ != 0 || FixedTemperature()) return false;
    if ((capabilities_.acquisitionModes & ANDOR_ACQMODE_FASTKINETICS) == 0) return false;
    int bx = 1, by = 1, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The cast lets this const method call the table's getters; the values are only read.
    auto& table = const_cast<SettingsCameraAndor&>(settings_);
    table.BinningGet(&bx, &by);
    table.ROIGet(&x1, &y1, &x2, &y2);
    // The series fits the sensor in binned rows; the exposed window, from
    // the window offset on, must not leave it.
    const int64_t rows = y2 - y1 + 1;
    // On 1024 rows a ROI of 256 rows binned by 2 takes 128 rows per frame, so up to 8 frames fit.
    // The 64-bit product cannot overflow for a large frame count, and the lower bound of 1 avoids
    // a division by zero. The window test uses unbinned rows.
    return int64_t{sensorHeight_} >= frames * (rows / std::max(by, 1)) && windowOffset_ + rows <= sensorHeight_;
}

Status CameraAndor::BeginChecks() {
    double exposure = 0.0;
    settings_.ExposureTimeGet(&exposure);
    // Tested when an acquisition begins and not in the setters, because exposure and shutter mode
    // can be changed in either order and only their combination is refused.
    if (IsIxon() && exposure < 0.1 && shutterSdkMode_ == ANDOR_SHUTTER_AUTO) {
        return Fail(STATUS_CONFLICTING_PARAMETERS, L"shutter mode as normal: exposure time at %.6f", exposure);
    }
    return STATUS_NO_ERROR;
}

// Waits at most once after a change of amplifier, so repeated acquisitions with the same amplifier
// start without the delay.
void CameraAndor::SettleWait() {
    if (!settleBeforeStart_) return;
    platform::SleepMilliseconds(kSettleMilliseconds);
    settleBeforeStart_ = false;
}

// Prepares a series of a fixed length but does not start it. Settings that were only stored go to
// the SDK here: the window offset and shift speed of fast kinetics, the photon counting values and
// the kinetic cycle.
Status CameraAndor::AcquisitionBeginSequence(int frames) {
    Status status = RequireUnlocked();
    if (status != STATUS_NO_ERROR) return status;
    ApplyThreadAffinity();
    if (frames <= 0) {
        return Fail(STATUS_INVALID_PARAMETER, L"Frames to acquire (%d) is invalid. Has to be one or more frames.",
                    frames);
    }
    if ((status = BeginChecks()) != STATUS_NO_ERROR) return status;
    if (FastKineticsApplies(frames)) {
        int bx = 1, by = 1, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        settings_.BinningGet(&bx, &by);
        settings_.ROIGet(&x1, &y1, &x2, &y2);
        double exposure = 0.0;
        settings_.ExposureTimeGet(&exposure);
        const int rows = y2 - y1 + 1;
        status = Sdk(driver_->SetFastKineticsEx(rows, frames, static_cast<float>(exposure), ANDOR_READ_IMAGE, bx, by,
                                                windowOffset_));
        if (status == STATUS_NO_ERROR && fkShiftCount_ > 0) status = Sdk(driver_->SetFKVShiftSpeed(fkShiftCurrent_));
        if (status != STATUS_NO_ERROR) return status;
        // The fast kinetics call takes a number of rows but no column range, so the frame is as
        // wide as the sensor whatever the ROI says.
        frameWidth_ = sensorWidth_ / bx;
        frameHeight_ = rows / by;
        frameBytes_ = frameWidth_ * frameHeight_ * 4;
        if ((status = Sdk(driver_->SetAcquisitionMode(ANDOR_ACQUISITION_FAST_KINETICS))) != STATUS_NO_ERROR) {
            return status;
        }
    } else {
        // A series after fast kinetics reads the geometry of the readout mode again.
        if ((status = GeometryApply()) != STATUS_NO_ERROR) return status;
        if ((status = Sdk(driver_->SetAcquisitionMode(ANDOR_ACQUISITION_KINETICS))) != STATUS_NO_ERROR ||
            (status = Sdk(driver_->SetNumberKinetics(frames))) != STATUS_NO_ERROR) {
            return status;
        }
        // A single frame has no interval to keep, so the SDK gets 0. kineticCycle_ is left alone,
        // and the next longer series sends the user's value again.
        status = frames == 1 ? Sdk(driver_->SetKineticCycleTime(0.0f)) : KineticCycleTimeSet(kineticCycle_);
        if (status != STATUS_NO_ERROR) return status;
    }
    // Other camera types skip these calls, since a refusal by the SDK would make the whole begin
    // fail.
    if (PhotonCapable()) {
        if ((status = Sdk(driver_->SetPhotonCountingThreshold(photonMinimum_, photonMaximum_))) != STATUS_NO_ERROR ||
            (status = Sdk(driver_->SetPhotonCounting(photonCounting_))) != STATUS_NO_ERROR) {
            return status;
        }
    }
    // Comes after all settings, as the SDK sets itself up for exactly these and a later
    // StartAcquisition then has less left to do.
    if ((status = Sdk(driver_->PrepareAcquisition())) != STATUS_NO_ERROR) return status;
    SettleWait();
    int mirror = 0;
    int rotation = 0;
    EffectiveOrientation(&mirror, &rotation);
    // Built only now, when the geometry is final, because the readout is given the frame size and
    // the number of frames.
    auto* readout =
        new ReadoutAndorSequence(driver_, rotation, mirror, frameWidth_, frameHeight_, frameBytes_, frames);
    // Worked out at each begin from the bit depth and accumulation count in force at that moment.
    if (readout != nullptr) readout->PixelShiftSet(PixelShift());
    return AcquisitionPrepare(ACQUISITION_SEQUENCE, frames, readout);
}

// Common to continuous and focus acquisition. The SDK runs until it is aborted, so no frame count
// is sent and the second parameter is not used.
Status CameraAndor::Begin(int kind, int) {
    Status status = RequireUnlocked();
    if (status != STATUS_NO_ERROR) return status;
    ApplyThreadAffinity();
    if ((status = BeginChecks()) != STATUS_NO_ERROR) return status;
    if ((capabilities_.acquisitionModes & ANDOR_ACQMODE_VIDEO) == 0) {
        return Refuse(STATUS_INVALID_OPERATION, L"The camera cannot perform continuous acquisition.");
    }
    // An earlier fast kinetics series may have left another frame size behind, so the geometry of
    // the readout mode is sent again.
    if ((status = GeometryApply()) != STATUS_NO_ERROR) return status;
    if ((status = Sdk(driver_->SetAcquisitionMode(ANDOR_ACQUISITION_RUN_TILL_ABORT))) != STATUS_NO_ERROR ||
        (status = Sdk(driver_->PrepareAcquisition())) != STATUS_NO_ERROR) {
        return status;
    }
    SettleWait();
    int mirror = 0;
    int rotation = 0;
    EffectiveOrientation(&mirror, &rotation);
    ReadoutAndorContinuous* readout = nullptr;
    // Focus and continuous share the SDK setup and differ only in the readout class and in the
    // form passed to AcquisitionPrepare.
    if (kind == ACQUISITION_FOCUS) {
        readout = new ReadoutAndorContinuousLast(driver_, rotation, mirror, frameWidth_, frameHeight_, frameBytes_);
    } else {
        readout = new ReadoutAndorContinuous(driver_, rotation, mirror, frameWidth_, frameHeight_, frameBytes_);
    }
    if (readout != nullptr) readout->PixelShiftSet(PixelShift());
    return AcquisitionPrepare(kind, 1, readout,
                              kind == ACQUISITION_FOCUS ? AcquisitionForm::Direct : AcquisitionForm::ByTransientCount);
}

Status CameraAndor::AcquisitionBeginContinuous() { return Begin(ACQUISITION_CONTINUOUS, 1); }

Status CameraAndor::AcquisitionBeginFocus() { return Begin(ACQUISITION_FOCUS, 1); }

Status CameraAndor::AcquisitionBeginScripting(const wchar_t*) {
    return Refuse(STATUS_INVALID_OPERATION, L"The camera cannot perform acquisition from a script.");
}

Status CameraAndor::AcquisitionStart() {
    // The base class is asked first, so the camera does not start when it refuses. The state
    // becomes running only after the SDK accepted the start.
    Status status = Camera::AcquisitionStart();
    if (status != STATUS_NO_ERROR) return status;
    if ((status = Sdk(driver_->StartAcquisition())) != STATUS_NO_ERROR) return status;
    AcquisitionMarkRunning();
    return STATUS_NO_ERROR;
}

Status CameraAndor::AcquisitionStop() {
    StateSet(CAMERA_STOPPED);
    // The SDK finishes a sequence by itself, and AcquisitionEnd aborts one that is still running.
    // The other kinds run until aborted, so they are stopped here.
    if (AcquisitionKindGet() == ACQUISITION_SEQUENCE) return STATUS_NO_ERROR;
    return Sdk(driver_->AbortAcquisition());
}

Status CameraAndor::AcquisitionAbort() {
    StateSet(CAMERA_STOPPED);
    andor_i32 status = 0;
    const Status result = Sdk(driver_->GetStatus(&status));
    if (result != STATUS_NO_ERROR) return result;
    // The SDK answers an abort of an idle camera with an error code, so it is asked for its status
    // first, and an idle camera counts as success.
    return status == DRV_ACQUIRING ? Sdk(driver_->AbortAcquisition()) : STATUS_NO_ERROR;
}

Status CameraAndor::AcquisitionEnd() {
    // A sequence stopped early still runs in the SDK, which would refuse the next begin.
    andor_i32 sdkStatus = 0;
    if (driver_->GetStatus(&sdkStatus) == DRV_SUCCESS && sdkStatus == DRV_ACQUIRING) driver_->AbortAcquisition();
    // Follows the abort, so the SDK is no longer filling frames when the acquisition is released.
    // The results above are dropped because ending has to complete in any case.
    Camera::AcquisitionEnd();
    AcquisitionRelease();
    return STATUS_NO_ERROR;
}

Status CameraAndor::AcquisitionPoll() {
    const Status status = CommonAcquisitionPoll();
    // The end of a sequence as the readout sees it.
    Readout* readout = ReadoutGet();
    // Only a sequence has a last frame. Once the readout has produced as many frames as were
    // requested the state changes to stopped, so a caller that polls sees the end without calling
    // stop.
    if (status == STATUS_NO_ERROR && State() == CAMERA_RUNNING && AcquisitionKindGet() == ACQUISITION_SEQUENCE &&
        readout != nullptr && readout->Produced() >= static_cast<uint64_t>(framesRequested_)) {
        StateSet(CAMERA_STOPPED);
    }
    return status;
}

Status CameraAndor::AcquisitionGetSize(int, int* bytes, int* x, int* y) {
    // Before an acquisition has a readout the size is predicted from the last geometry, at 2 bytes
    // per pixel: 512 x 512 gives 524288 bytes.
    if (ReadoutGet() != nullptr) return CommonAcquisitionGetSize(bytes, x, y);
    *x = frameWidth_;
    *y = frameHeight_;
    OrientedSize(x, y);
    *bytes = *x * *y * 2;
    return STATUS_NO_ERROR;
}

// The buffer calls succeed without doing anything, because the begin methods create the readout
// with its frame size themselves.
Status CameraAndor::BufferAllocateSequence(int) { return STATUS_NO_ERROR; }
Status CameraAndor::BufferAllocateContinuous() { return STATUS_NO_ERROR; }
Status CameraAndor::BufferAllocateFocus() { return STATUS_NO_ERROR; }
Status CameraAndor::BufferAllocateScripting() { return STATUS_NO_ERROR; }
Status CameraAndor::BufferFree() { return STATUS_NO_ERROR; }

}  // namespace zyra
