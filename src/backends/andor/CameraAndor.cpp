#include "backends/andor/CameraAndor.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cwchar>
#include <iterator>

#include "backends/andor/DriverAndor.h"
#include "backends/andor/FamilyAndor.h"
#include "backends/andor/ReadoutAndorContinuous.h"
#include "backends/andor/ReadoutAndorContinuousLast.h"
#include "backends/andor/ReadoutAndorSequence.h"
#include "camera/SettingsDocumentWriter.h"
#include "core/GuardedBuffer.h"
#include "platform/Clock.h"
#include "platform/SystemError.h"
#include "platform/Text.h"
#include "platform/WorkingDirectory.h"

namespace zyra {

struct CameraAndor::Tag {
    const wchar_t* name;
    Getter get;
    Setter set;  // none: read-only
};

namespace {

constexpr const wchar_t* kFamilyKey = L"AndorTechnology";
constexpr size_t kPieceCapacity = 300;

constexpr int WideCompare(const wchar_t* a, const wchar_t* b) {
    for (; *a != 0 && *a == *b; ++a, ++b) {
    }
    return *a == *b ? 0 : (static_cast<uint32_t>(*a) < static_cast<uint32_t>(*b) ? -1 : 1);
}

// A list of "Name" entries joined by ";", refused whole when the caller's
// buffer cannot hold it.
class ListText {
public:
    ListText(wchar_t* out, size_t capacity) : out_(out), capacity_(capacity) {
        if (capacity_ > 0) out_[0] = 0;
    }
    void Add(const wchar_t* format, ...) {
        wchar_t piece[kPieceCapacity];
        const size_t separator = length_ > 0 ? 1 : 0;
        va_list args;
        va_start(args, format);
        const size_t n = platform::FormatWideV(piece, kPieceCapacity, format, args);
        va_end(args);
        if (overflow_ || length_ + separator + n + 1 > capacity_) {
            overflow_ = true;
            return;
        }
        if (separator) out_[length_++] = L';';
        std::wmemcpy(out_ + length_, piece, n + 1);
        length_ += n;
    }
    bool Overflow() const { return overflow_; }

private:
    wchar_t* out_;
    size_t capacity_;
    size_t length_ = 0;
    bool overflow_ = false;
};

bool ParseWholeInteger(const wchar_t* text, int* value) {
    if (text == nullptr) return false;
    while (*text == L' ') ++text;
    if (*text == 0) return false;
    wchar_t* end = nullptr;
    errno = 0;
    const long parsed = std::wcstol(text, &end, 10);
    if (end == text || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
    while (*end == L' ') ++end;
    if (*end != 0) return false;
    *value = static_cast<int>(parsed);
    return true;
}

bool ParseReal(const wchar_t* text, double* value) {
    if (text == nullptr || *text == 0) return false;
    wchar_t* end = nullptr;
    const double parsed = std::wcstod(text, &end);
    if (end == text || !std::isfinite(parsed)) return false;
    while (*end == L' ') ++end;
    if (*end != 0) return false;
    *value = parsed;
    return true;
}

// 2^bits - 1 as an int, whatever the depth.
int LargestPixel(int bits) { return bits <= 0 ? 0 : (bits >= 31 ? INT_MAX : (1 << bits) - 1); }

}  // namespace

// Sorted by UTF-16 code units: looked up by binary search.
const CameraAndor::Tag CameraAndor::kTags[] = {
    {L"AndorADChannelCount", &CameraAndor::GetADChannelCount, nullptr},
    {L"AndorADChannelCurrent", &CameraAndor::GetADChannelCurrent, &CameraAndor::SetADChannelCurrent},
    {L"AndorADChannelName", &CameraAndor::GetADChannelName, nullptr},
    {L"AndorAccumulatedCycleTime", &CameraAndor::GetAccumulatedCycleTime, &CameraAndor::SetAccumulatedCycleTime},
    {L"AndorAccumulatedCycleTimeMinimum", &CameraAndor::GetAccumulatedCycleTimeMinimum, nullptr},
    {L"AndorAccumulationCount", &CameraAndor::GetAccumulationCount, &CameraAndor::SetAccumulationCount},
    {L"AndorAmplifierCount", &CameraAndor::GetAmplifierCount, nullptr},
    {L"AndorAmplifierCurrent", &CameraAndor::GetAmplifierCurrent, &CameraAndor::SetAmplifierCurrent},
    {L"AndorAmplifierName", &CameraAndor::GetAmplifierName, nullptr},
    {L"AndorBaselineClamp", &CameraAndor::GetBaselineClamp, &CameraAndor::SetBaselineClamp},
    {L"AndorEMGainCount", &CameraAndor::GetEMGainCount, nullptr},
    {L"AndorEMGainCurrent", &CameraAndor::GetEMGainCurrent, &CameraAndor::SetEMGainCurrent},
    {L"AndorEMGainMaximum", &CameraAndor::GetEMGainMaximum, nullptr},
    {L"AndorEMGainMinimum", &CameraAndor::GetEMGainMinimum, nullptr},
    {L"AndorEMGainMode", &CameraAndor::GetEMGainMode, &CameraAndor::SetEMGainMode},
    {L"AndorEMGainModeCount", &CameraAndor::GetEMGainModeCount, nullptr},
    {L"AndorFanModeCount", &CameraAndor::GetFanModeCount, nullptr},
    {L"AndorFanModeCurrent", &CameraAndor::GetFanModeCurrent, &CameraAndor::SetFanModeCurrent},
    {L"AndorFanModeName", &CameraAndor::GetFanModeName, nullptr},
    {L"AndorFastKineticVerticalShiftCount", &CameraAndor::GetFastKineticVerticalShiftCount, nullptr},
    {L"AndorFastKineticVerticalShiftCurrent", &CameraAndor::GetFastKineticVerticalShiftCurrent, &CameraAndor::SetFastKineticVerticalShiftCurrent},
    {L"AndorFastKineticVerticalShiftCurrentValue", &CameraAndor::GetFastKineticVerticalShiftCurrentValue, nullptr},
    {L"AndorFastKineticVerticalShiftValue", &CameraAndor::GetFastKineticVerticalShiftValue, nullptr},
    {L"AndorFastKineticWindowOffset", &CameraAndor::GetFastKineticWindowOffset, &CameraAndor::SetFastKineticWindowOffset},
    {L"AndorFrameTransfer", &CameraAndor::GetFrameTransfer, &CameraAndor::SetFrameTransfer},
    {L"AndorHorizontalSpeedCount", &CameraAndor::GetHorizontalSpeedCount, nullptr},
    {L"AndorHorizontalSpeedCurrent", &CameraAndor::GetHorizontalSpeedCurrent, &CameraAndor::SetHorizontalSpeedCurrent},
    {L"AndorHorizontalSpeedName", &CameraAndor::GetHorizontalSpeedName, nullptr},
    {L"AndorHorizontalSpeedUnit", &CameraAndor::GetHorizontalSpeedUnit, nullptr},
    {L"AndorImageOrientationDriver", &CameraAndor::GetImageOrientationDriver, &CameraAndor::SetImageOrientationDriver},
    {L"AndorIsEMAvailable", &CameraAndor::GetIsEMAvailable, nullptr},
    {L"AndorIsEMGain", &CameraAndor::GetIsEMGain, nullptr},
    {L"AndorKineticCycleTime", &CameraAndor::GetKineticCycleTime, &CameraAndor::SetKineticCycleTime},
    {L"AndorKineticCycleTimeMinimum", &CameraAndor::GetKineticCycleTimeMinimum, nullptr},
    {L"AndorMCPGainCount", &CameraAndor::GetMCPGainCount, nullptr},
    {L"AndorMCPGainCurrent", &CameraAndor::GetMCPGainCurrent, &CameraAndor::SetMCPGainCurrent},
    {L"AndorMCPGainName", &CameraAndor::GetMCPGainName, nullptr},
    {L"AndorPhotonCounting", &CameraAndor::GetPhotonCounting, &CameraAndor::SetPhotonCounting},
    {L"AndorPhotonCountingMaximum", &CameraAndor::GetPhotonCountingMaximum, &CameraAndor::SetPhotonCountingMaximum},
    {L"AndorPhotonCountingMinimum", &CameraAndor::GetPhotonCountingMinimum, &CameraAndor::SetPhotonCountingMinimum},
    {L"AndorPreAmplifierGainCount", &CameraAndor::GetPreAmplifierGainCount, nullptr},
    {L"AndorPreAmplifierGainCurrent", &CameraAndor::GetPreAmplifierGainCurrent, &CameraAndor::SetPreAmplifierGainCurrent},
    {L"AndorPreAmplifierGainName", &CameraAndor::GetPreAmplifierGainName, nullptr},
    {L"AndorReadoutMode", &CameraAndor::GetReadoutMode, &CameraAndor::SetReadoutMode},
    {L"AndorShutterClosingTime", &CameraAndor::GetShutterClosingTime, &CameraAndor::SetShutterClosingTime},
    {L"AndorShutterTTLHigh", &CameraAndor::GetShutterTTLHigh, &CameraAndor::SetShutterTTLHigh},
    {L"AndorSkipCleaning", &CameraAndor::GetSkipCleaning, &CameraAndor::SetSkipCleaning},
    {L"AndorTrack", &CameraAndor::GetTrack, &CameraAndor::SetTrack},
    {L"AndorTrackClear", &CameraAndor::GetTrackClear, &CameraAndor::SetTrackClear},
    {L"AndorTrackCount", &CameraAndor::GetTrackCount, nullptr},
    {L"AndorTrackGap", &CameraAndor::GetTrackGap, &CameraAndor::SetTrackGap},
    {L"AndorVerticalClockVoltageCount", &CameraAndor::GetVerticalClockVoltageCount, nullptr},
    {L"AndorVerticalClockVoltageCurrent", &CameraAndor::GetVerticalClockVoltageCurrent, &CameraAndor::SetVerticalClockVoltageCurrent},
    {L"AndorVerticalClockVoltageName", &CameraAndor::GetVerticalClockVoltageName, nullptr},
    {L"AndorVerticalSpeedCount", &CameraAndor::GetVerticalSpeedCount, nullptr},
    {L"AndorVerticalSpeedCurrent", &CameraAndor::GetVerticalSpeedCurrent, &CameraAndor::SetVerticalSpeedCurrent},
    {L"AndorVerticalSpeedName", &CameraAndor::GetVerticalSpeedName, nullptr},
};

bool CameraAndor::TagsSorted() {
    for (size_t i = 1; i < std::size(kTags); ++i) {
        if (WideCompare(kTags[i - 1].name, kTags[i].name) >= 0) return false;
    }
    return true;
}

int CameraAndor::TagCount() { return static_cast<int>(std::size(kTags)); }

const wchar_t* CameraAndor::TagName(int index) { return index >= 0 && index < TagCount() ? kTags[index].name : nullptr; }

CameraAndor::CameraAndor(const ModuleResources* module, DriverAndor* driver, uint32_t affinityMask)
    : FamilyCamera(module, affinityMask, kFamilyAndor, driver) {
    setPoint_ = -1000.0;
}

CameraAndor::~CameraAndor() {
    if (tracks_ != nullptr) GuardedBuffer::Release(tracks_);
}

SettingsCamera* CameraAndor::SettingsGetTable() { return &settings_; }

andor_code CameraAndor::CountRead(andor_code code, andor_i32* count) {
    if (code == DRV_NOT_AVAILABLE) {
        *count = 0;
        return DRV_SUCCESS;
    }
    return code;
}

bool CameraAndor::FixedTemperature() const {
    return capabilities_.cameraType == ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_9 ||
           capabilities_.cameraType == ANDOR_CAMERA_TYPE_FIXED_TEMPERATURE_11;
}

bool CameraAndor::PhotonCapable() const {
    return capabilities_.cameraType == ANDOR_CAMERA_TYPE_IXON || capabilities_.cameraType == ANDOR_CAMERA_TYPE_ISTAR;
}

int CameraAndor::FanModeCount() const {
    if (!FanControl()) return 0;
    return (capabilities_.features & ANDOR_FEATURES_MIDFANCONTROL) != 0 ? 3 : 2;
}

int CameraAndor::EMModeCount() const {
    int count = 0;
    for (int bit = 0; bit < 4; ++bit) count += (capabilities_.emGainCapability >> bit) & 1;
    return count;
}

// ---------------------------------------------------------------- open and close

Status CameraAndor::SdkInitialize() {
    char directory[Driver::kPathCapacity];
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
    const andor_code code = driver_->Initialize(directory);
    platform::WorkingDirectorySetWide(saved);
    return Sdk(code);
}

Status CameraAndor::CameraOpen() {
    if (State() != CAMERA_CLOSED) return STATUS_NO_ERROR;
    Status status = SdkInitialize();
    if (status != STATUS_NO_ERROR) return status;
    status = OpenSteps();
    if (status != STATUS_NO_ERROR) {
        driver_->ShutDown();
        configuration_.Release();
        return status;
    }
    transientBufferCount_ = 0;
    StateSet(CAMERA_OPEN);
    return STATUS_NO_ERROR;
}

Status CameraAndor::OpenSteps() {
    andor_i32 width = 0;
    andor_i32 height = 0;
    Status status = Sdk(driver_->GetDetector(&width, &height));
    if (status != STATUS_NO_ERROR) return status;
    sensorWidth_ = width;
    sensorHeight_ = height;
    status = settings_.Initialize(width, height);
    if (status != STATUS_NO_ERROR) return status;

    capabilities_ = AndorCapabilities{};
    capabilities_.size = ANDOR_CAPABILITIES_SIZE;
    if ((status = Sdk(driver_->GetCapabilities(&capabilities_))) != STATUS_NO_ERROR) return status;

    andor_i32 count = 0;
    if ((status = Sdk(CountRead(driver_->GetNumberADChannels(&count), &count))) != STATUS_NO_ERROR) return status;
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
    if (driver_->GetNumberFKVShiftSpeeds(&count) == DRV_SUCCESS && count > 0) {
        float speed = 0.0f;
        if ((status = Sdk(driver_->GetFKVShiftSpeedF(0, &speed))) != STATUS_NO_ERROR) return status;
        fkShiftCount_ = count;
    }
    if ((status = Sdk(CountRead(driver_->GetNumberVSAmplitudes(&count), &count))) != STATUS_NO_ERROR) return status;
    verticalClockVoltageCount_ = count > 0 ? count : 0;
    verticalSpeedSettable_ = false;
    if ((capabilities_.setFunctions & ANDOR_SETFUNCTION_VREADOUT) != 0) {
        andor_i32 index = 0;
        float speed = 0.0f;
        if ((status = Sdk(driver_->GetFastestRecommendedVSSpeed(&index, &speed))) != STATUS_NO_ERROR) return status;
        verticalSpeed_ = index;
        verticalSpeedSettable_ = true;
    }
    frameTransferAvailable_ = (capabilities_.acquisitionModes & ANDOR_ACQMODE_FRAMETRANSFER) != 0;
    FanModeSet(0);
    MessageClear();

    andor_i32 minimum = 0;
    andor_i32 maximum = 0;
    if (driver_->GetTemperatureRange(&minimum, &maximum) == DRV_SUCCESS) {
        setPointMinimum_ = minimum;
        setPointMaximum_ = maximum;
    }
    double temperature = 0.0;
    bool locked = false;
    bool hardware = false;
    if ((status = TemperatureGet(&temperature, &locked, &hardware)) != STATUS_NO_ERROR) return status;
    setPoint_ = temperature;
    setPointSent_ = false;

    if (IsIxon()) shutterSdkMode_ = ANDOR_SHUTTER_OPEN_FOR_SERIES;
    driver_->SetShutter(shutterTtlHigh_, shutterSdkMode_, shutterClosing_, shutterClosing_);

    amplifier_ = -1;
    if ((status = AmplifierSelect(0)) != STATUS_NO_ERROR) return status;
    if (FixedTemperature() && EMCapable()) {
        const AndorConfiguration::Amplifier* chosen = configuration_.AmplifierAt(adChannel_, 0);
        if ((status = Sdk(driver_->SetEMGainMode(chosen != nullptr ? chosen->emMode : 0))) != STATUS_NO_ERROR) {
            return status;
        }
    }
    if ((status = Sdk(driver_->SetNumberAccumulations(1))) != STATUS_NO_ERROR) return status;
    accumulations_ = 1;
    if ((status = Sdk(driver_->SetFrameTransferMode(0))) != STATUS_NO_ERROR) return status;
    frameTransferOn_ = false;
    readoutMode_ = 0;
    return ImageGeometry();
}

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
            amplifier->speedCount = count;
            amplifier->emMode = firstMode;
            for (int s = 0; s < count; ++s) {
                if ((status = Sdk(driver_->GetHSSpeed(c, a, s, configuration_.Speed(c, a, s)))) != STATUS_NO_ERROR) {
                    return status;
                }
                for (int g = 0; g < preAmpGainCount_; ++g) {
                    AndorConfiguration::Gain* gain = configuration_.GainAt(c, a, s, g);
                    andor_i32 available = 0;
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
    AcquisitionShutdown();
    if (State() == CAMERA_CLOSED) return;
    driver_->ShutDown();
    driver_->ReferenceDecrement();
    StateSet(CAMERA_CLOSED);
    configuration_.Release();
    if (tracks_ != nullptr) GuardedBuffer::Release(tracks_);
    tracks_ = nullptr;
    trackCount_ = trackCapacity_ = trackGap_ = 0;
}

Status CameraAndor::DialogCamera(int* canceled) {
    // Not shown is not a choice the user made: canceled, with the reason.
    *canceled = 1;
    return Refuse(STATUS_INTERNAL_ERROR, L"No dialog can be shown here: the Andor settings dialog is not available.");
}

Status CameraAndor::SettingsApplyDefaults() {
    return Refuse(STATUS_INVALID_OPERATION, L"Do not support save Andor camera default settings.");
}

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
    if (channel == adChannel_) return STATUS_NO_ERROR;
    Status status = Sdk(driver_->SetADChannel(channel));
    if (status != STATUS_NO_ERROR) return status;
    adChannel_ = channel;
    // The SDK falls back to the first speed of the new channel: so does the camera.
    status = amplifier_ == 0 ? HorizontalSpeedSelect(0) : AmplifierSelect(0);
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
    settleBeforeStart_ = true;
    if (amplifier != 0 && (status = Sdk(driver_->SetEMCCDGain(0))) != STATUS_NO_ERROR) return status;
    settings_.AmplifierSet(amplifier);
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
    const AndorConfiguration::Gain* current = GainEntry(preAmpGain_);
    if (current == nullptr || !current->available) {
        const int first = GainSdkIndex(0);
        if (first >= 0) preAmpGain_ = first;
    }
    return TimingRefresh();
}

AndorConfiguration::Gain* CameraAndor::GainEntry(int sdkIndex) {
    return configuration_.GainAt(adChannel_, amplifier_, horizontalSpeed_, sdkIndex);
}

int CameraAndor::GainsAvailable() {
    int count = 0;
    for (int g = 0; g < preAmpGainCount_; ++g) {
        const AndorConfiguration::Gain* gain = GainEntry(g);
        count += gain != nullptr && gain->available;
    }
    return count;
}

int CameraAndor::GainSdkIndex(int position) {
    for (int g = 0, seen = 0; g < preAmpGainCount_; ++g) {
        const AndorConfiguration::Gain* gain = GainEntry(g);
        if (gain == nullptr || !gain->available) continue;
        if (seen++ == position) return g;
    }
    return -1;
}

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
    if (chosen->emGain < lower || chosen->emGain > upper) {
        if ((status = Sdk(driver_->SetEMCCDGain(lower))) != STATUS_NO_ERROR) return status;
        chosen->emGain = lower;
    }
    chosen->emLower = lower;
    chosen->emUpper = upper;
    *amplifier = chosen;
    return STATUS_NO_ERROR;
}

Status CameraAndor::EMGainValueSet(int gain) {
    AndorConfiguration::Amplifier* chosen = nullptr;
    if (!EMCapable()) return Refuse(STATUS_INVALID_OPERATION, L"The camera does not have EM gain.");
    if (amplifier_ != 0) {
        return Fail(STATUS_INVALID_OPERATION, L"The amplifier (%d) does not support EM gain.", amplifier_);
    }
    chosen = configuration_.AmplifierAt(adChannel_, 0);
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
    int bit = 0;
    for (int seen = 0; bit < 4; ++bit) {
        if (((capabilities_.emGainCapability >> bit) & 1) != 0 && seen++ == mode) break;
    }
    AndorConfiguration::Amplifier* chosen = configuration_.AmplifierAt(adChannel_, 0);
    Status status = Sdk(driver_->SetEMGainMode(bit));
    if (status != STATUS_NO_ERROR) return status;
    chosen->emMode = bit;
    return EMGainLimits(&chosen);
}

Status CameraAndor::FanModeSet(int mode) {
    const int count = FanModeCount();
    int sdk = 3;
    if (count == 3 && mode >= 0 && mode <= 2) sdk = mode;
    if (count == 2 && (mode == 0 || mode == 1)) sdk = mode == 0 ? ANDOR_FAN_FULL : ANDOR_FAN_OFF;
    if (sdk == 3) return Fail(STATUS_INVALID_PARAMETER, L"The fan mode for driver invalid (%d).", sdk);
    const Status status = Sdk(driver_->SetFanMode(sdk));
    if (status == STATUS_NO_ERROR) fanMode_ = mode;
    return status;
}

// ---------------------------------------------------------------- timings

Status CameraAndor::TimingRefresh() {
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
    if ((status = Sdk(driver_->SetExposureTime(static_cast<float>(seconds)))) != STATUS_NO_ERROR) return status;
    return CycleTimesAdjust();
}

Status CameraAndor::CycleTimesAdjust() {
    double exposure = 0.0;
    settings_.ExposureTimeGet(&exposure);
    const Status status =
        AccumulatedCycleTimeSet(std::max({accumulatedCycle_, exposure, accumulatedCycleMinimum_}));
    if (status != STATUS_NO_ERROR) return status;
    return KineticAdjust();
}

Status CameraAndor::KineticAdjust() {
    return KineticCycleTimeSet(std::max({kineticCycle_, accumulations_ * accumulatedCycle_, kineticCycleMinimum_}));
}

Status CameraAndor::AccumulatedCycleTimeSet(double seconds) {
    double exposure = 0.0;
    settings_.ExposureTimeGet(&exposure);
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
    return KineticAdjust();
}

Status CameraAndor::KineticCycleTimeSet(double seconds) {
    const double e = SettingsCameraAndor::kExposureResolution;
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
    return KineticAdjust();
}

// ---------------------------------------------------------------- exposure

Status CameraAndor::ExposureTimeGet(double* seconds) { return settings_.ExposureTimeGet(seconds); }

Status CameraAndor::ExposureTimeSet(double seconds) {
    Status status = settings_.ExposureTimeSet(seconds);
    if (status != STATUS_NO_ERROR) return status;
    if ((status = Sdk(driver_->SetExposureTime(static_cast<float>(seconds)))) != STATUS_NO_ERROR) return status;
    return CycleTimesAdjust();
}

Status CameraAndor::ExposureTimeGetRange(double* minimum, double* maximum, double* resolution) {
    return settings_.ExposureGetRange(minimum, nullptr, maximum, resolution);
}

// ---------------------------------------------------------------- temperature

Status CameraAndor::TemperatureGet(double* temperature, bool* locked, bool* hardware) {
    andor_i32 degrees = 0;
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
            *temperature = degrees;
            return STATUS_NO_ERROR;
        default:
            return STATUS_DEVICE_ERROR;
    }
}

Status CameraAndor::TemperatureSetSetpoint(double setPoint) {
    if (FixedTemperature()) {
        setPoint_ = -20.0;
        return Refuse(STATUS_INVALID_OPERATION, L"The temperature cannot be controlled on the camera.");
    }
    if (!(setPoint >= setPointMinimum_ && setPoint <= setPointMaximum_)) {
        return Fail(STATUS_INVALID_PARAMETER, L"Temperature value (%.6f) is outside of range [%.6f, %.6f].", setPoint,
                    setPointMinimum_, setPointMaximum_);
    }
    const int degrees = static_cast<int>(setPoint);
    // The set point read at open is the temperature, not what the SDK aims
    // at: the first request always goes out.
    if (setPointSent_ && degrees == static_cast<int>(setPoint_)) return STATUS_NO_ERROR;
    setPoint_ = setPoint;
    const Status status = Sdk(driver_->SetTemperature(degrees));
    if (status != STATUS_NO_ERROR) return status;
    setPointSent_ = true;
    AndorConfiguration::Amplifier* chosen = nullptr;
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
    if ((status = settings_.ROISet(x1, y1, x2, y2)) != STATUS_NO_ERROR) return status;
    if ((status = GeometryApply()) != STATUS_NO_ERROR) return status;
    return TimingRefresh();
}

Status CameraAndor::ROIClear() {
    settings_.ROISet(0, 0, sensorWidth_ - 1, sensorHeight_ - 1);
    if (GeometryApply() == STATUS_NO_ERROR) TimingRefresh();
    MessageClear();
    return STATUS_NO_ERROR;
}

Status CameraAndor::BinningXAvailable(int binning, bool* valid) {
    *valid = settings_.BinningXAvailable(binning);
    return *valid ? STATUS_NO_ERROR : Fail(STATUS_INVALID_PARAMETER, L"Invalid horizontal binning (%d).", binning);
}

Status CameraAndor::BinningYAvailable(int binning, bool* valid) {
    *valid = settings_.BinningYAvailable(binning);
    return *valid ? STATUS_NO_ERROR : Fail(STATUS_INVALID_PARAMETER, L"Invalid vertical binning (%d).", binning);
}

Status CameraAndor::BinningSet(int x, int y) {
    bool valid = false;
    Status status = BinningXAvailable(x, &valid);
    if (status == STATUS_NO_ERROR) status = BinningYAvailable(y, &valid);
    if (status == STATUS_NO_ERROR) status = settings_.BinningSet(x, y);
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
    const Status status = Sdk(driver_->GetBitDepth(adChannel_, &depth));
    if (status != STATUS_NO_ERROR) return status;
    *pixelDepth = LargestPixel(depth);
    return STATUS_NO_ERROR;
}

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
    if (status == STATUS_NO_ERROR) platform::FormatWide(text, capacity, L"%.1fx", value);
    return status;
}

Status CameraAndor::GainGroupGetValue(int index, double* value) {
    const int count = GainsAvailable();
    if (count == 0) {
        return Fail(STATUS_INVALID_OPERATION, L"Cannot set analog gain. The total gain count is (%d).", count);
    }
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
    for (int i = 0; i < count; ++i) {
        if (GainSdkIndex(i) == preAmpGain_) {
            *index = i;
            return STATUS_NO_ERROR;
        }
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
    if (status == STATUS_NO_ERROR) preAmpGain_ = sdk;
    return status;
}

Status CameraAndor::GainGet(int index, wchar_t* name, size_t capacity) { return GainGroupGetLabel(index, name, capacity); }

Status CameraAndor::GainSet(int index) { return GainGroupSet(index); }

Status CameraAndor::GainGetCount(int* count) { return GainGroupGetCount(count); }

Status CameraAndor::GainEMGetType(int* type) {
    AndorConfiguration::Amplifier* chosen = nullptr;
    *type = EMGainLimits(&chosen) == STATUS_NO_ERROR ? 3 : 0;
    MessageClear();
    return STATUS_NO_ERROR;
}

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
    platform::FormatWide(text, capacity, L"%d", chosen->emLower + value - 1);
    return STATUS_NO_ERROR;
}

Status CameraAndor::IntensifierGetType(int* type) {
    *type = MCPCapable() ? 3 : 0;
    return STATUS_NO_ERROR;
}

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
    if (mode == 0 || mode == 2 || mode == 3) return true;
    return mode == 4 && (capabilities_.triggerModes & ANDOR_TRIGGERMODE_EXTERNAL_EXPOSURE) != 0;
}

Status CameraAndor::TriggerSet(int mode) {
    if (!TriggerModeAvailable(mode)) return Fail(STATUS_INVALID_PARAMETER, L"Invalid trigger mode (%d).", mode);
    const int sdk = mode == 0   ? ANDOR_TRIGGER_INTERNAL
                    : mode == 2 ? ANDOR_TRIGGER_EXTERNAL
                    : mode == 3 ? ANDOR_TRIGGER_EXTERNAL_START
                                : ANDOR_TRIGGER_EXTERNAL_EXPOSURE;
    const Status status = Sdk(driver_->SetTriggerMode(sdk));
    if (status != STATUS_NO_ERROR) return status;
    triggerMode_ = mode;
    return TimingRefresh();
}

bool CameraAndor::ShutterModeAvailable(int mode) { return mode == 0 || mode == 3 || mode == 4; }

Status CameraAndor::ShutterApply(int ttl, int mode, int closing) {
    const Status status = Sdk(driver_->SetShutter(ttl, mode, closing, closing));
    if (status != STATUS_NO_ERROR) return status;
    shutterTtlHigh_ = ttl;
    shutterSdkMode_ = mode;
    shutterClosing_ = closing;
    return STATUS_NO_ERROR;
}

Status CameraAndor::ShutterSet(int mode) {
    int sdk = 0;
    switch (mode) {
        case 0: sdk = IsIxon() ? ANDOR_SHUTTER_OPEN : ANDOR_SHUTTER_AUTO; break;
        case 3: sdk = ANDOR_SHUTTER_OPEN; break;
        case 4: sdk = ANDOR_SHUTTER_CLOSED; break;
        default: return Fail(STATUS_INVALID_PARAMETER, L"Invalid shutter mode (%d).", mode);
    }
    return ShutterApply(shutterTtlHigh_, sdk, shutterClosing_);
}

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
    if (minimum < 1 || maximum > kPhotonCountingLimit || minimum > maximum) {
        return Fail(STATUS_INVALID_PARAMETER, L"Invalid photon counting threshold (%d, %d). Range is [%d, %d].",
                    minimum, maximum, 1, kPhotonCountingLimit);
    }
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
    return TimingRefresh();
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

Status CameraAndor::SkipCleaningSet(int state) {
    const int mode = state != 0 ? 1 : 0;
    const Status status = Sdk(driver_->SetFastExtTrigger(mode));
    if (status == STATUS_NO_ERROR) skipCleaning_ = mode;
    return status;
}

Status CameraAndor::VerticalSpeedSet(int index) {
    if (!verticalSpeedSettable_) return Refuse(STATUS_INVALID_PARAMETER, L"Vertical speed is not setable on the camera.");
    andor_i32 count = 0;
    Status status = Sdk(CountRead(driver_->GetNumberVSSpeeds(&count), &count));
    if (status != STATUS_NO_ERROR) return status;
    if (index < 0 || index >= count) {
        return Fail(STATUS_INVALID_PARAMETER, L"Vertical speed (%d) is outside of the range. The total speed count is %d.",
                    index, count);
    }
    if ((status = Sdk(driver_->SetVSSpeed(index))) != STATUS_NO_ERROR) return status;
    verticalSpeed_ = index;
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
    fkShiftCurrent_ = index;
    return STATUS_NO_ERROR;
}

Status CameraAndor::WindowOffsetSet(int offset) {
    if (offset < 0 || offset >= sensorHeight_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Invalid window offset (%d) (range: [0, %d]).", offset,
                    sensorHeight_ - 1);
    }
    windowOffset_ = offset;
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- readout modes and tracks

Status CameraAndor::ReadoutModeSet(int mode) {
    const bool valid =
        (mode == 0 && ReadMode(ANDOR_READMODE_FULLIMAGE)) ||
        (mode == 1 && ReadMode(ANDOR_READMODE_SINGLETRACK | ANDOR_READMODE_FVB | ANDOR_READMODE_MULTITRACK |
                               ANDOR_READMODE_RANDOMTRACK));
    if (!valid) return Fail(STATUS_INVALID_PARAMETER, L"Invalid readout mode (%d) for the camera.", mode);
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
        const int remainder = (high - low + 1) % bin;
        if (remainder == 0) return;
        high = high + bin - remainder < limit ? high + bin - remainder : std::max(low, high - remainder);
    };
    fit(x1, x2, bx, sensorWidth_);
    fit(y1, y2, by, sensorHeight_);
    if ((status = Sdk(driver_->SetImage(bx, by, x1 + 1, x2 + 1, y1 + 1, y2 + 1))) != STATUS_NO_ERROR) return status;
    frameWidth_ = (x2 - x1 + 1) / bx;
    frameHeight_ = (y2 - y1 + 1) / by;
    frameBytes_ = frameWidth_ * frameHeight_ * 4;
    return STATUS_NO_ERROR;
}

Status CameraAndor::TrackGeometry() {
    const int H = sensorHeight_;
    Status status = STATUS_NO_ERROR;
    andor_i32 bottom = 0;
    andor_i32 gap = 0;
    auto multiTrack = [&](int count, int height, int offset) {
        Status s = Sdk(driver_->SetReadMode(ANDOR_READ_MULTI_TRACK));
        if (s == STATUS_NO_ERROR) s = Sdk(driver_->SetMultiTrack(count, height, offset, &bottom, &gap));
        if (s == STATUS_NO_ERROR && trackCount_ > 0) {
            tracks_[0] = bottom;
            trackGap_ = gap;
        }
        return s;
    };
    frameWidth_ = sensorWidth_;
    frameHeight_ = 1;
    if (trackCount_ >= 2) {
        if (!ReadMode(ANDOR_READMODE_RANDOMTRACK)) return Refuse(STATUS_INVALID_OPERATION, L"Do not support random track mode.");
        status = Sdk(driver_->SetReadMode(ANDOR_READ_RANDOM_TRACK));
        if (status == STATUS_NO_ERROR) status = Sdk(driver_->SetRandomTracks(trackCount_, tracks_));
        frameHeight_ = trackCount_;
    } else if (trackCount_ == 1 && trackGap_ > 0) {
        if (!ReadMode(ANDOR_READMODE_MULTITRACK)) return Refuse(STATUS_INVALID_OPERATION, L"Do not support multi track mode.");
        const int h = tracks_[1] - tracks_[0] + 1;
        if (H < trackGap_ + h) {
            return Fail(STATUS_INVALID_PARAMETER, L"Track height (%d) and track gap (%d) is beyond vertical range (%d).",
                        h, trackGap_, H);
        }
        const int k = H / (trackGap_ + h);
        status = multiTrack(k, h, 0);
        frameHeight_ = k;
    } else if (trackCount_ == 1) {
        const int s = tracks_[0];
        const int e = tracks_[1];
        if (ReadMode(ANDOR_READMODE_SINGLETRACK)) {
            int h = e - s + 1;
            if (h % 2 == 0) h = h + 1 <= H ? h + 1 : h - 1;
            status = Sdk(driver_->SetReadMode(ANDOR_READ_SINGLE_TRACK));
            if (status == STATUS_NO_ERROR) status = Sdk(driver_->SetSingleTrack(s + h / 2, h));
        } else if (ReadMode(ANDOR_READMODE_RANDOMTRACK)) {
            status = Sdk(driver_->SetReadMode(ANDOR_READ_RANDOM_TRACK));
            if (status == STATUS_NO_ERROR) status = Sdk(driver_->SetRandomTracks(1, tracks_));
        } else if (ReadMode(ANDOR_READMODE_FVB) && e - s + 1 == H) {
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

Status CameraAndor::TrackModeRequired(const wchar_t* format) {
    if (readoutMode_ == 1) return STATUS_NO_ERROR;
    if (format == nullptr) {
        return Fail(STATUS_INVALID_OPERATION,
                    L"Set readout mode to multi track (%d) first. The current readout mode is (%d).", 1, readoutMode_);
    }
    return Refuse(STATUS_INVALID_OPERATION, format);
}

Status CameraAndor::TrackAdd(const wchar_t* value) {
    const wchar_t* comma = std::wcschr(value, L',');
    if (comma == nullptr) {
        return Refuse(STATUS_INVALID_PARAMETER, L"The format of the track is invalid. Expect \",\" as separator.");
    }
    const size_t digits = static_cast<size_t>(comma - value);
    if (digits >= Driver::kPathCapacity) {
        return Fail(STATUS_INVALID_PARAMETER, L"Unexpected large value with %d digits as start row for the track.",
                    static_cast<int>(digits));
    }
    wchar_t startText[Driver::kPathCapacity];
    std::wmemcpy(startText, value, digits);
    startText[digits] = 0;
    int start = 0;
    int end = 0;
    if (!ParseWholeInteger(startText, &start) || !ParseWholeInteger(comma + 1, &end)) {
        return Fail(STATUS_INVALID_FORMAT, L"Invalid value (%s) for tag (%s).", value, currentTag_);
    }
    Status status = TrackModeRequired(nullptr);
    if (status != STATUS_NO_ERROR) return status;
    if (trackCount_ >= 1 && !ReadMode(ANDOR_READMODE_RANDOMTRACK)) {
        return Refuse(STATUS_INVALID_PARAMETER, L"The camera cannot run in random track mode.");
    }
    if (end < start) {
        return Fail(STATUS_INVALID_PARAMETER, L"Track end (%d) should be greater than track start (%d).", end, start);
    }
    const int H = sensorHeight_;
    const int d = trackCount_ > 0 ? tracks_[2 * trackCount_ - 1] + 1 : 1;
    if (H < d) return Refuse(STATUS_INVALID_PARAMETER, L"No more room for additional tracks.");
    if (start < d) return Fail(STATUS_INVALID_PARAMETER, L"New track start (%d) should be after %d.", start, d);
    if (end > H) return Fail(STATUS_INVALID_PARAMETER, L"New track end (%d) is beyond the limit %d.", end, H);
    const uint32_t trackModes = ANDOR_READMODE_SINGLETRACK | ANDOR_READMODE_MULTITRACK | ANDOR_READMODE_RANDOMTRACK;
    if ((capabilities_.readModes & trackModes) == 0 && ReadMode(ANDOR_READMODE_FVB) && (start != d || end != H)) {
        return Fail(STATUS_INVALID_PARAMETER, L"New track (start: %d, end: %d) should be full CCD size ([%d, %d]).",
                    start, end, d, H);
    }
    if (trackCount_ == trackCapacity_) {
        const int capacity = trackCapacity_ + kTrackGrowth;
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
        TrackGeometry();
    }
    return status;
}

Status CameraAndor::TrackClear() {
    const Status status = TrackModeRequired(nullptr);
    if (status != STATUS_NO_ERROR) return status;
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
    trackGap_ = gap;
    return TrackGeometry();
}

// ---------------------------------------------------------------- acquisition

bool CameraAndor::FastKineticsApplies(int frames) const {
    if (frames < 2 || readoutMode_ != 0 || FixedTemperature()) return false;
    if ((capabilities_.acquisitionModes & ANDOR_ACQMODE_FASTKINETICS) == 0) return false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const_cast<SettingsCameraAndor&>(settings_).ROIGet(&x1, &y1, &x2, &y2);
    // Every window is shifted under the mask unbinned, from the window offset on.
    const int64_t rows = y2 - y1 + 1;
    return int64_t{sensorHeight_} >= frames * rows && windowOffset_ + rows <= sensorHeight_;
}

Status CameraAndor::BeginChecks() {
    double exposure = 0.0;
    settings_.ExposureTimeGet(&exposure);
    if (IsIxon() && exposure < 0.1 && shutterSdkMode_ == ANDOR_SHUTTER_AUTO) {
        return Fail(STATUS_CONFLICTING_PARAMETERS, L"shutter mode as normal: exposure time at %.6f", exposure);
    }
    return STATUS_NO_ERROR;
}

void CameraAndor::SettleWait() {
    if (!settleBeforeStart_) return;
    platform::SleepMilliseconds(kSettleMilliseconds);
    settleBeforeStart_ = false;
}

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
        status = frames == 1 ? Sdk(driver_->SetKineticCycleTime(0.0f)) : KineticCycleTimeSet(kineticCycle_);
        if (status != STATUS_NO_ERROR) return status;
    }
    if (PhotonCapable()) {
        if ((status = Sdk(driver_->SetPhotonCountingThreshold(photonMinimum_, photonMaximum_))) != STATUS_NO_ERROR ||
            (status = Sdk(driver_->SetPhotonCounting(photonCounting_))) != STATUS_NO_ERROR) {
            return status;
        }
    }
    if ((status = Sdk(driver_->PrepareAcquisition())) != STATUS_NO_ERROR) return status;
    SettleWait();
    int mirror = 0;
    int rotation = 0;
    EffectiveOrientation(&mirror, &rotation);
    auto* readout =
        new ReadoutAndorSequence(driver_, rotation, mirror, frameWidth_, frameHeight_, frameBytes_, frames);
    if (readout != nullptr) readout->PixelShiftSet(PixelShift());
    return AcquisitionPrepare(ACQUISITION_SEQUENCE, frames, readout);
}

Status CameraAndor::Begin(int kind, int) {
    Status status = RequireUnlocked();
    if (status != STATUS_NO_ERROR) return status;
    ApplyThreadAffinity();
    if ((status = BeginChecks()) != STATUS_NO_ERROR) return status;
    if ((capabilities_.acquisitionModes & ANDOR_ACQMODE_VIDEO) == 0) {
        return Refuse(STATUS_INVALID_OPERATION, L"The camera cannot perform continuous acquisition.");
    }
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
    Status status = Camera::AcquisitionStart();
    if (status != STATUS_NO_ERROR) return status;
    if ((status = Sdk(driver_->StartAcquisition())) != STATUS_NO_ERROR) return status;
    AcquisitionMarkRunning();
    return STATUS_NO_ERROR;
}

Status CameraAndor::AcquisitionStop() {
    StateSet(CAMERA_STOPPED);
    if (AcquisitionKindGet() == ACQUISITION_SEQUENCE) return STATUS_NO_ERROR;
    return Sdk(driver_->AbortAcquisition());
}

Status CameraAndor::AcquisitionAbort() {
    StateSet(CAMERA_STOPPED);
    andor_i32 status = 0;
    const Status result = Sdk(driver_->GetStatus(&status));
    if (result != STATUS_NO_ERROR) return result;
    return status == DRV_ACQUIRING ? Sdk(driver_->AbortAcquisition()) : STATUS_NO_ERROR;
}

Status CameraAndor::AcquisitionEnd() {
    // A sequence stopped early still runs in the SDK, which would refuse the next begin.
    andor_i32 sdkStatus = 0;
    if (driver_->GetStatus(&sdkStatus) == DRV_SUCCESS && sdkStatus == DRV_ACQUIRING) driver_->AbortAcquisition();
    Camera::AcquisitionEnd();
    AcquisitionRelease();
    return STATUS_NO_ERROR;
}

Status CameraAndor::AcquisitionPoll() {
    const Status status = CommonAcquisitionPoll();
    // The end of a sequence as the readout sees it.
    Readout* readout = ReadoutGet();
    if (status == STATUS_NO_ERROR && State() == CAMERA_RUNNING && AcquisitionKindGet() == ACQUISITION_SEQUENCE &&
        readout != nullptr && readout->Produced() >= static_cast<uint64_t>(framesRequested_)) {
        StateSet(CAMERA_STOPPED);
    }
    return status;
}

Status CameraAndor::AcquisitionGetSize(int, int* bytes, int* x, int* y) {
    if (ReadoutGet() != nullptr) return CommonAcquisitionGetSize(bytes, x, y);
    *x = frameWidth_;
    *y = frameHeight_;
    OrientedSize(x, y);
    *bytes = *x * *y * 2;
    return STATUS_NO_ERROR;
}

Status CameraAndor::BufferAllocateSequence(int) { return STATUS_NO_ERROR; }
Status CameraAndor::BufferAllocateContinuous() { return STATUS_NO_ERROR; }
Status CameraAndor::BufferAllocateFocus() { return STATUS_NO_ERROR; }
Status CameraAndor::BufferAllocateScripting() { return STATUS_NO_ERROR; }
Status CameraAndor::BufferFree() { return STATUS_NO_ERROR; }

// ---------------------------------------------------------------- setting tags

namespace {

Status PutInteger(wchar_t* value, size_t capacity, int number) {
    platform::FormatWide(value, capacity, L"%d", number);
    return STATUS_NO_ERROR;
}

Status PutReal(wchar_t* value, size_t capacity, double number) {
    platform::FormatWide(value, capacity, L"%.6f", number);
    return STATUS_NO_ERROR;
}

}  // namespace

Status CameraAndor::ParseInteger(const wchar_t* text, const wchar_t* tag, int* value) {
    if (ParseWholeInteger(text, value)) return STATUS_NO_ERROR;
    return Fail(STATUS_INVALID_FORMAT, L"Invalid value (%s) for tag (%s).", text != nullptr ? text : L"", tag);
}

Status CameraAndor::SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) {
    if (tag == nullptr || tag[0] == 0 || value == nullptr || capacity == 0) {
        return Refuse(STATUS_INVALID_PARAMETER, L"No tag or value specified for retrieving the setting.");
    }
    const auto* end = std::end(kTags);
    const auto* found = std::lower_bound(std::begin(kTags), end, tag,
                                         [](const Tag& t, const wchar_t* name) { return WideCompare(t.name, name) < 0; });
    if (found == end || WideCompare(found->name, tag) != 0) return Fail(STATUS_INVALID_FORMAT, L"Unknown tag: %s.", tag);
    // A "Name" tag's index comes in the same buffer its answer goes out in.
    wchar_t input[kPieceCapacity];
    platform::CopyWide(input, kPieceCapacity, value);
    currentTag_ = found->name;
    return (this->*found->get)(input, value, capacity);
}

Status CameraAndor::SettingSet(const wchar_t* tag, const wchar_t* value) {
    if (tag == nullptr) return Fail(STATUS_INVALID_PARAMETER, L"Unknown tag: %s.", L"");
    const auto* end = std::end(kTags);
    const auto* found = std::lower_bound(std::begin(kTags), end, tag,
                                         [](const Tag& t, const wchar_t* name) { return WideCompare(t.name, name) < 0; });
    if (found == end || WideCompare(found->name, tag) != 0) return Fail(STATUS_INVALID_PARAMETER, L"Unknown tag: %s.", tag);
    if (found->set == nullptr) return STATUS_NO_ERROR;
    currentTag_ = found->name;
    return (this->*found->set)(value != nullptr ? value : L"");
}

// An integer setter: the value parsed, then apply.
#define ZYRA_ANDOR_INTEGER_SETTER(name, apply)                              \
    Status CameraAndor::Set##name(const wchar_t* text) {                    \
        int v = 0;                                                          \
        const Status parsed = ParseInteger(text, L"Andor" #name, &v);       \
        return parsed != STATUS_NO_ERROR ? parsed : (apply);                \
    }
// A real setter.
#define ZYRA_ANDOR_REAL_SETTER(name, apply)                                                     \
    Status CameraAndor::Set##name(const wchar_t* text) {                                        \
        double v = 0.0;                                                                         \
        if (!ParseReal(text, &v)) {                                                             \
            return Fail(STATUS_INVALID_FORMAT, L"Invalid value (%s) for tag (%s).", text, L"Andor" #name); \
        }                                                                                       \
        return apply;                                                                           \
    }
// A getter of one number.
#define ZYRA_ANDOR_INTEGER_GETTER(name, expression) \
    Status CameraAndor::Get##name(const wchar_t*, wchar_t* value, size_t capacity) { return PutInteger(value, capacity, (expression)); }
#define ZYRA_ANDOR_REAL_GETTER(name, expression) \
    Status CameraAndor::Get##name(const wchar_t*, wchar_t* value, size_t capacity) { return PutReal(value, capacity, (expression)); }
// Tags whose read answers 0 and leaves the output as it is.
#define ZYRA_ANDOR_SILENT_GETTER(name) \
    Status CameraAndor::Get##name(const wchar_t*, wchar_t*, size_t) { return STATUS_NO_ERROR; }

ZYRA_ANDOR_INTEGER_GETTER(ADChannelCount, adCount_)
ZYRA_ANDOR_INTEGER_GETTER(ADChannelCurrent, adChannel_)
ZYRA_ANDOR_INTEGER_SETTER(ADChannelCurrent, ADChannelSelect(v))

Status CameraAndor::GetADChannelName(const wchar_t* input, wchar_t* value, size_t capacity) {
    int index = 0;
    Status status = ParseInteger(input, L"AndorADChannelName", &index);
    if (status != STATUS_NO_ERROR) return status;
    if (index == kListIndex) {
        if (adCount_ <= 0) return Refuse(STATUS_INVALID_OPERATION, L"No AD channel.");
        ListText list(value, capacity);
        for (int c = 0; c < adCount_; ++c) list.Add(L"%d:%d, %d bits", c, c + 1, *configuration_.BitDepth(c));
        return list.Overflow() ? Refuse(STATUS_BUFFER_TOO_SMALL, L"The list does not fit the buffer.") : STATUS_NO_ERROR;
    }
    if (index < 0 || index >= adCount_) {
        return Fail(STATUS_INVALID_PARAMETER, L"ADC channel (%d) is outside of the range ([0, %d]).", index,
                    adCount_ - 1);
    }
    platform::FormatWide(value, capacity, L"%d, %d bits", index + 1, *configuration_.BitDepth(index));
    return STATUS_NO_ERROR;
}

ZYRA_ANDOR_REAL_GETTER(AccumulatedCycleTime, accumulatedCycle_)
ZYRA_ANDOR_REAL_SETTER(AccumulatedCycleTime, AccumulatedCycleTimeSet(v))
ZYRA_ANDOR_REAL_GETTER(AccumulatedCycleTimeMinimum, accumulatedCycleMinimum_)
ZYRA_ANDOR_INTEGER_GETTER(AccumulationCount, accumulations_)
ZYRA_ANDOR_INTEGER_SETTER(AccumulationCount, AccumulationCountSet(v))
ZYRA_ANDOR_INTEGER_GETTER(AmplifierCount, amplifierCount_)
ZYRA_ANDOR_INTEGER_GETTER(AmplifierCurrent, amplifier_)
ZYRA_ANDOR_INTEGER_SETTER(AmplifierCurrent, AmplifierSelect(v))

Status CameraAndor::GetAmplifierName(const wchar_t* input, wchar_t* value, size_t capacity) {
    int index = 0;
    Status status = ParseInteger(input, L"AndorAmplifierName", &index);
    if (status != STATUS_NO_ERROR) return status;
    constexpr const wchar_t* kEM = L"Electron Multiplication";
    constexpr const wchar_t* kConventional = L"Conventional";
    if (amplifierCount_ <= 0) return Refuse(STATUS_INVALID_PARAMETER, L"There is no amplifier for the camera.");
    if (amplifierCount_ == 1) {
        platform::CopyWide(value, capacity, EMCapable() ? kEM : kConventional);
        return STATUS_NO_ERROR;
    }
    if (index == kListIndex) {
        ListText list(value, capacity);
        list.Add(L"0:%s", kEM);
        list.Add(L"1:%s", kConventional);
        return list.Overflow() ? Refuse(STATUS_BUFFER_TOO_SMALL, L"The list does not fit the buffer.") : STATUS_NO_ERROR;
    }
    if (index != 0 && index != 1) {
        return Fail(STATUS_INVALID_PARAMETER, L"Invalid amplifier type (%d). Available choices are 0 or 1.", index);
    }
    platform::CopyWide(value, capacity, index == 0 ? kEM : kConventional);
    return STATUS_NO_ERROR;
}

Status CameraAndor::GetBaselineClamp(const wchar_t*, wchar_t* value, size_t capacity) {
    if (!ClampCapable()) return Refuse(STATUS_INVALID_OPERATION, L"Cannot set baseline clamp.");
    return PutInteger(value, capacity, baselineClamp_);
}
ZYRA_ANDOR_INTEGER_SETTER(BaselineClamp, BaselineClampSet(v))

Status CameraAndor::GetEMGainCount(const wchar_t*, wchar_t* value, size_t capacity) {
    const AndorConfiguration::Amplifier* chosen = configuration_.AmplifierAt(adChannel_, std::max(amplifier_, 0));
    const int count = chosen == nullptr || chosen->emUpper <= 0 || chosen->emUpper < chosen->emLower
                          ? 0
                          : chosen->emUpper - chosen->emLower + 1;
    return PutInteger(value, capacity, count);
}

Status CameraAndor::GetEMGainCurrent(const wchar_t*, wchar_t* value, size_t capacity) {
    const AndorConfiguration::Amplifier* chosen = configuration_.AmplifierAt(adChannel_, 0);
    return PutInteger(value, capacity, chosen != nullptr ? chosen->emGain : 0);
}
ZYRA_ANDOR_INTEGER_SETTER(EMGainCurrent, EMGainValueSet(v))

Status CameraAndor::GetEMGainMaximum(const wchar_t*, wchar_t* value, size_t capacity) {
    AndorConfiguration::Amplifier* chosen = nullptr;
    const Status status = EMGainLimits(&chosen);
    return status != STATUS_NO_ERROR ? status : PutInteger(value, capacity, chosen->emUpper);
}

Status CameraAndor::GetEMGainMinimum(const wchar_t*, wchar_t* value, size_t capacity) {
    AndorConfiguration::Amplifier* chosen = nullptr;
    const Status status = EMGainLimits(&chosen);
    return status != STATUS_NO_ERROR ? status : PutInteger(value, capacity, chosen->emLower);
}

Status CameraAndor::GetEMGainMode(const wchar_t* input, wchar_t* value, size_t capacity) {
    static constexpr const wchar_t* kNames[4] = {L"EM gain 8 Bits", L"EM gain 12 Bits", L"EM gain linear 12 Bits",
                                                 L"EM gain real 12 Bits"};
    int index = 0;
    Status status = ParseInteger(input, L"AndorEMGainMode", &index);
    if (status != STATUS_NO_ERROR) return status;
    const int count = EMModeCount();
    if (index == kListIndex) {
        if (count == 0) {
            return Fail(STATUS_INVALID_OPERATION, L"No EM gain mode available (mode count is %d).", count);
        }
        ListText list(value, capacity);
        for (int bit = 0, n = 0; bit < 4; ++bit) {
            if (((capabilities_.emGainCapability >> bit) & 1) != 0) list.Add(L"%d:%s", n++, kNames[bit]);
        }
        return list.Overflow() ? Refuse(STATUS_BUFFER_TOO_SMALL, L"The list does not fit the buffer.") : STATUS_NO_ERROR;
    }
    if (index < 0 || index >= count) {
        return Fail(STATUS_INVALID_PARAMETER, L"EM gain mode (%d) is outside of the range ([0, %d]).", index,
                    count - 1);
    }
    for (int bit = 0, n = 0; bit < 4; ++bit) {
        if (((capabilities_.emGainCapability >> bit) & 1) != 0 && n++ == index) {
            platform::CopyWide(value, capacity, kNames[bit]);
        }
    }
    return STATUS_NO_ERROR;
}
ZYRA_ANDOR_INTEGER_SETTER(EMGainMode, EMGainModeSet(v))
ZYRA_ANDOR_INTEGER_GETTER(EMGainModeCount, EMModeCount())
ZYRA_ANDOR_INTEGER_GETTER(FanModeCount, FanModeCount())

Status CameraAndor::GetFanModeCurrent(const wchar_t*, wchar_t* value, size_t capacity) {
    if (!FanControl()) return Refuse(STATUS_INVALID_OPERATION, L"No fan control.");
    return PutInteger(value, capacity, fanMode_);
}
ZYRA_ANDOR_INTEGER_SETTER(FanModeCurrent, FanModeSet(v))

Status CameraAndor::GetFanModeName(const wchar_t* input, wchar_t* value, size_t capacity) {
    int index = 0;
    Status status = ParseInteger(input, L"AndorFanModeName", &index);
    if (status != STATUS_NO_ERROR) return status;
    const int count = FanModeCount();
    if (count == 0) return Refuse(STATUS_INVALID_OPERATION, L"No fan control.");
    static constexpr const wchar_t* kThree[3] = {L"Full", L"Low", L"Off"};
    static constexpr const wchar_t* kTwo[2] = {L"Full", L"Off"};
    const wchar_t* const* names = count == 3 ? kThree : kTwo;
    if (index == kListIndex) {
        ListText list(value, capacity);
        for (int i = 0; i < count; ++i) list.Add(L"%d:%s", i, names[i]);
        return list.Overflow() ? Refuse(STATUS_BUFFER_TOO_SMALL, L"The list does not fit the buffer.") : STATUS_NO_ERROR;
    }
    if (index < 0 || index >= count) {
        return Fail(STATUS_INVALID_PARAMETER,
                    count == 3 ? L"Invalid fan mode (%d). Valid range 0 or 1 or 2." : L"Invalid fan mode (%d). Valid range 0 or 1.",
                    index);
    }
    platform::CopyWide(value, capacity, names[index]);
    return STATUS_NO_ERROR;
}

ZYRA_ANDOR_INTEGER_GETTER(FastKineticVerticalShiftCount, fkShiftCount_)
ZYRA_ANDOR_INTEGER_GETTER(FastKineticVerticalShiftCurrent, fkShiftCurrent_)
ZYRA_ANDOR_INTEGER_SETTER(FastKineticVerticalShiftCurrent, FastKineticShiftSet(v))

Status CameraAndor::GetFastKineticVerticalShiftCurrentValue(const wchar_t*, wchar_t* value, size_t capacity) {
    if (fkShiftCount_ <= 0) {
        return Fail(STATUS_INVALID_OPERATION,
                    L"Cannot set fast kinetic vertical shift. The total shift count is (%d).", fkShiftCount_);
    }
    float speed = 0.0f;
    const Status status = Sdk(driver_->GetFKVShiftSpeedF(fkShiftCurrent_, &speed));
    if (status == STATUS_NO_ERROR) platform::FormatWide(value, capacity, L"%.3f", static_cast<double>(speed));
    return status;
}

Status CameraAndor::GetFastKineticVerticalShiftValue(const wchar_t* input, wchar_t* value, size_t capacity) {
    int index = 0;
    Status status = ParseInteger(input, L"AndorFastKineticVerticalShiftValue", &index);
    if (status != STATUS_NO_ERROR) return status;
    float speed = 0.0f;
    if (index == kListIndex) {
        ListText list(value, capacity);
        for (int i = 0; i < fkShiftCount_; ++i) {
            if ((status = Sdk(driver_->GetFKVShiftSpeedF(i, &speed))) != STATUS_NO_ERROR) return status;
            list.Add(L"%.3f", static_cast<double>(speed));
        }
        return list.Overflow() ? Refuse(STATUS_BUFFER_TOO_SMALL, L"The list does not fit the buffer.") : STATUS_NO_ERROR;
    }
    if (index < 0 || index >= fkShiftCount_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Invalid index of fast kinetic vertical speed (%d) (range: [0, %d]).",
                    index, fkShiftCount_ - 1);
    }
    if ((status = Sdk(driver_->GetFKVShiftSpeedF(index, &speed))) != STATUS_NO_ERROR) return status;
    platform::FormatWide(value, capacity, L"%.3f", static_cast<double>(speed));
    return STATUS_NO_ERROR;
}

ZYRA_ANDOR_INTEGER_GETTER(FastKineticWindowOffset, windowOffset_)
ZYRA_ANDOR_INTEGER_SETTER(FastKineticWindowOffset, WindowOffsetSet(v))
ZYRA_ANDOR_INTEGER_GETTER(FrameTransfer, frameTransferAvailable_ && frameTransferOn_ ? 1 : 0)

Status CameraAndor::SetFrameTransfer(const wchar_t* text) {
    int v = 0;
    const Status status = ParseInteger(text, L"AndorFrameTransfer", &v);
    if (status != STATUS_NO_ERROR) return status;
    if (!frameTransferAvailable_) return Refuse(STATUS_INVALID_OPERATION, L"The camera does not support frame transfer.");
    return FrameTransferSet(v != 0);
}

Status CameraAndor::GetHorizontalSpeedCount(const wchar_t*, wchar_t* value, size_t capacity) {
    andor_i32 count = 0;
    const Status status = Sdk(CountRead(driver_->GetNumberHSSpeeds(adChannel_, amplifier_, &count), &count));
    return status != STATUS_NO_ERROR ? status : PutInteger(value, capacity, count);
}
ZYRA_ANDOR_INTEGER_GETTER(HorizontalSpeedCurrent, horizontalSpeed_)
ZYRA_ANDOR_INTEGER_SETTER(HorizontalSpeedCurrent, HorizontalSpeedSelect(v))

Status CameraAndor::GetHorizontalSpeedName(const wchar_t* input, wchar_t* value, size_t capacity) {
    int index = 0;
    Status status = ParseInteger(input, L"AndorHorizontalSpeedName", &index);
    if (status != STATUS_NO_ERROR) return status;
    andor_i32 count = 0;
    if ((status = Sdk(CountRead(driver_->GetNumberHSSpeeds(adChannel_, amplifier_, &count), &count))) != STATUS_NO_ERROR) {
        return status;
    }
    if (count <= 0) return Refuse(STATUS_INVALID_OPERATION, L"No horizontal speed choices");
    float speed = 0.0f;
    if (index == kListIndex) {
        ListText list(value, capacity);
        for (int i = 0; i < count; ++i) {
            if ((status = Sdk(driver_->GetHSSpeed(adChannel_, amplifier_, i, &speed))) != STATUS_NO_ERROR) return status;
            list.Add(L"%d:%.6f", i, static_cast<double>(speed));
        }
        return list.Overflow() ? Refuse(STATUS_BUFFER_TOO_SMALL, L"The list does not fit the buffer.") : STATUS_NO_ERROR;
    }
    if (index < 0 || index >= count) {
        return Fail(STATUS_INVALID_PARAMETER,
                    L"Horizontal speed (%d) is outside of the range. The total horizontal speed count is %d.", index,
                    count);
    }
    if ((status = Sdk(driver_->GetHSSpeed(adChannel_, amplifier_, index, &speed))) != STATUS_NO_ERROR) return status;
    platform::FormatWide(value, capacity, L"%.6f", static_cast<double>(speed));
    return STATUS_NO_ERROR;
}

Status CameraAndor::GetHorizontalSpeedUnit(const wchar_t*, wchar_t* value, size_t capacity) {
    platform::CopyWide(value, capacity, IsIxon() ? L"(\u00b5s/pixel):" : L"(MHz):");
    return STATUS_NO_ERROR;
}

ZYRA_ANDOR_INTEGER_GETTER(ImageOrientationDriver, settings_.ImageOrientationDriver() ? 1 : 0)

Status CameraAndor::SetImageOrientationDriver(const wchar_t* text) {
    int v = 0;
    const Status status = ParseInteger(text, L"AndorImageOrientationDriver", &v);
    if (status == STATUS_NO_ERROR) settings_.ImageOrientationDriverSet(v != 0);
    return status;
}

ZYRA_ANDOR_INTEGER_GETTER(IsEMAvailable, EMCapable() ? 1 : 0)

Status CameraAndor::GetIsEMGain(const wchar_t* input, wchar_t* value, size_t capacity) {
    int index = 0;
    const Status status = ParseInteger(input, L"AndorIsEMGain", &index);
    if (status != STATUS_NO_ERROR) return status;
    if (index == kListIndex) index = amplifier_;
    if (index < 0 || index >= amplifierCount_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Amplifier (%d) is outside of the range ([0, %d]).", index,
                    amplifierCount_ - 1);
    }
    return PutInteger(value, capacity, EMCapable() && index == 0 ? 1 : 0);
}

ZYRA_ANDOR_REAL_GETTER(KineticCycleTime, kineticCycle_)
ZYRA_ANDOR_REAL_SETTER(KineticCycleTime, KineticCycleTimeSet(v))
ZYRA_ANDOR_REAL_GETTER(KineticCycleTimeMinimum, kineticCycleMinimum_)
ZYRA_ANDOR_INTEGER_GETTER(MCPGainCurrent, mcpGain_)
ZYRA_ANDOR_INTEGER_SETTER(MCPGainCurrent, MCPGainSet(v))
ZYRA_ANDOR_INTEGER_GETTER(MCPGainCount, MCPCapable() ? kMCPGainMaximum + 1 : 0)
ZYRA_ANDOR_SILENT_GETTER(MCPGainName)

Status CameraAndor::GetPhotonCounting(const wchar_t*, wchar_t* value, size_t capacity) {
    if (!PhotonCapable()) return Refuse(STATUS_INVALID_OPERATION, L"The camera cannot perform photon counting.");
    return PutInteger(value, capacity, photonCounting_);
}
ZYRA_ANDOR_INTEGER_SETTER(PhotonCounting, PhotonCountingSet(v))
ZYRA_ANDOR_INTEGER_GETTER(PhotonCountingMaximum, photonMaximum_)
ZYRA_ANDOR_INTEGER_SETTER(PhotonCountingMaximum, PhotonThresholdSet(photonMinimum_, v))
ZYRA_ANDOR_INTEGER_GETTER(PhotonCountingMinimum, photonMinimum_)
ZYRA_ANDOR_INTEGER_SETTER(PhotonCountingMinimum, PhotonThresholdSet(v, photonMaximum_))
ZYRA_ANDOR_INTEGER_GETTER(PreAmplifierGainCount, GainsAvailable())

Status CameraAndor::GetPreAmplifierGainCurrent(const wchar_t*, wchar_t* value, size_t capacity) {
    int index = 0;
    const Status status = GainGroupGet(&index);
    return status != STATUS_NO_ERROR ? status : PutInteger(value, capacity, index);
}
ZYRA_ANDOR_INTEGER_SETTER(PreAmplifierGainCurrent, GainGroupSet(v))

Status CameraAndor::GetPreAmplifierGainName(const wchar_t* input, wchar_t* value, size_t capacity) {
    int index = 0;
    const Status status = ParseInteger(input, L"AndorPreAmplifierGainName", &index);
    if (status != STATUS_NO_ERROR) return status;
    if (index != kListIndex) return GainGroupGetLabel(index, value, capacity);
    const int count = GainsAvailable();
    if (count == 0) return Refuse(STATUS_INVALID_OPERATION, L"No preamplifier.");
    ListText list(value, capacity);
    for (int i = 0; i < count; ++i) {
        const int sdk = GainSdkIndex(i);
        list.Add(L"%d:%.1fx", sdk, static_cast<double>(GainEntry(sdk)->value));
    }
    return list.Overflow() ? Refuse(STATUS_BUFFER_TOO_SMALL, L"The list does not fit the buffer.") : STATUS_NO_ERROR;
}

ZYRA_ANDOR_INTEGER_GETTER(ReadoutMode, readoutMode_)
ZYRA_ANDOR_INTEGER_SETTER(ReadoutMode, ReadoutModeSet(v))
ZYRA_ANDOR_INTEGER_GETTER(ShutterClosingTime, shutterClosing_)

Status CameraAndor::SetShutterClosingTime(const wchar_t* text) {
    int v = 0;
    const Status status = ParseInteger(text, L"AndorShutterClosingTime", &v);
    if (status != STATUS_NO_ERROR) return status;
    if (v < 0) {
        return Fail(STATUS_INVALID_PARAMETER,
                    L"Shutter closing time (%d) is invalid. Should be greater/equal to zero in ms.", v);
    }
    return ShutterApply(shutterTtlHigh_, shutterSdkMode_, v);
}

ZYRA_ANDOR_INTEGER_GETTER(ShutterTTLHigh, shutterTtlHigh_)
ZYRA_ANDOR_INTEGER_SETTER(ShutterTTLHigh, ShutterApply(v != 0 ? 1 : 0, shutterSdkMode_, shutterClosing_))
ZYRA_ANDOR_INTEGER_GETTER(SkipCleaning, skipCleaning_)
ZYRA_ANDOR_INTEGER_SETTER(SkipCleaning, SkipCleaningSet(v))

Status CameraAndor::GetTrack(const wchar_t* input, wchar_t* value, size_t capacity) {
    int index = 0;
    const Status status = ParseInteger(input, L"AndorTrack", &index);
    if (status != STATUS_NO_ERROR) return status;
    if (index == kListIndex) {
        ListText list(value, capacity);
        for (int i = 0; i < trackCount_; ++i) list.Add(L"%d:%d,%d", i, tracks_[2 * i], tracks_[2 * i + 1]);
        return list.Overflow() ? Refuse(STATUS_BUFFER_TOO_SMALL, L"The list does not fit the buffer.") : STATUS_NO_ERROR;
    }
    if (index < 0 || index >= trackCount_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Invalid track index (%d) (range: [0, %d]).", index, trackCount_ - 1);
    }
    platform::FormatWide(value, capacity, L"%d,%d", tracks_[2 * index], tracks_[2 * index + 1]);
    return STATUS_NO_ERROR;
}

Status CameraAndor::SetTrack(const wchar_t* value) { return TrackAdd(value); }
ZYRA_ANDOR_SILENT_GETTER(TrackClear)
Status CameraAndor::SetTrackClear(const wchar_t*) { return TrackClear(); }
ZYRA_ANDOR_INTEGER_GETTER(TrackCount, trackCount_)
ZYRA_ANDOR_SILENT_GETTER(TrackGap)
ZYRA_ANDOR_INTEGER_SETTER(TrackGap, TrackGapSet(v))
ZYRA_ANDOR_INTEGER_GETTER(VerticalClockVoltageCount, verticalClockVoltageCount_ > 0 ? verticalClockVoltageCount_ : 0)
ZYRA_ANDOR_INTEGER_GETTER(VerticalClockVoltageCurrent, verticalClockVoltage_)
ZYRA_ANDOR_INTEGER_SETTER(VerticalClockVoltageCurrent, VerticalClockVoltageSet(v))

Status CameraAndor::GetVerticalClockVoltageName(const wchar_t* input, wchar_t* value, size_t capacity) {
    int index = 0;
    const Status status = ParseInteger(input, L"AndorVerticalClockVoltageName", &index);
    if (status != STATUS_NO_ERROR) return status;
    if (index == kListIndex) {
        ListText list(value, capacity);
        list.Add(L"0:Normal");
        for (int i = 1; i <= 3; ++i) list.Add(L"%d:+%d", i, i);
        return list.Overflow() ? Refuse(STATUS_BUFFER_TOO_SMALL, L"The list does not fit the buffer.") : STATUS_NO_ERROR;
    }
    if (index < 0 || index > 4) {
        return Fail(STATUS_INVALID_PARAMETER,
                    L"Invalid request for vertical clock voltage (%d). Valid values are between 0 and 4.", index);
    }
    if (index == 0) {
        platform::CopyWide(value, capacity, L"Normal");
    } else {
        platform::FormatWide(value, capacity, L"+%d", index);
    }
    return STATUS_NO_ERROR;
}

Status CameraAndor::GetVerticalSpeedCount(const wchar_t*, wchar_t* value, size_t capacity) {
    andor_i32 count = 0;
    const Status status = Sdk(CountRead(driver_->GetNumberVSSpeeds(&count), &count));
    return status != STATUS_NO_ERROR ? status : PutInteger(value, capacity, count);
}
ZYRA_ANDOR_INTEGER_GETTER(VerticalSpeedCurrent, verticalSpeed_)
ZYRA_ANDOR_INTEGER_SETTER(VerticalSpeedCurrent, VerticalSpeedSet(v))

Status CameraAndor::GetVerticalSpeedName(const wchar_t* input, wchar_t* value, size_t capacity) {
    int index = 0;
    Status status = ParseInteger(input, L"AndorVerticalSpeedName", &index);
    if (status != STATUS_NO_ERROR) return status;
    andor_i32 count = 0;
    if ((status = Sdk(CountRead(driver_->GetNumberVSSpeeds(&count), &count))) != STATUS_NO_ERROR) return status;
    if (count <= 0) return Refuse(STATUS_INVALID_OPERATION, L"No vertical speed choices.");
    float speed = 0.0f;
    if (index == kListIndex) {
        ListText list(value, capacity);
        for (int i = 0; i < count; ++i) {
            if ((status = Sdk(driver_->GetVSSpeed(i, &speed))) != STATUS_NO_ERROR) return status;
            list.Add(L"%d:%.1f", i, static_cast<double>(speed));
        }
        return list.Overflow() ? Refuse(STATUS_BUFFER_TOO_SMALL, L"The list does not fit the buffer.") : STATUS_NO_ERROR;
    }
    if (index < 0 || index >= count) {
        return Fail(STATUS_INVALID_PARAMETER,
                    L"Vertical speed (%d) is outside of the range. The total vertical speed count is %d.", index, count);
    }
    if ((status = Sdk(driver_->GetVSSpeed(index, &speed))) != STATUS_NO_ERROR) return status;
    platform::FormatWide(value, capacity, L"%.1f", static_cast<double>(speed));
    return STATUS_NO_ERROR;
}

#undef ZYRA_ANDOR_INTEGER_SETTER
#undef ZYRA_ANDOR_REAL_SETTER
#undef ZYRA_ANDOR_INTEGER_GETTER
#undef ZYRA_ANDOR_REAL_GETTER
#undef ZYRA_ANDOR_SILENT_GETTER

// ---------------------------------------------------------------- settings document

namespace {

// The names a settings document's Andor elements may carry, sorted by UTF-16
// code units: an attribute's number is its position. CameraID belongs to the
// Camera element; Gain keeps its number free in the shared numbering.
constexpr const wchar_t* kAttributeNames[] = {
    L"ADChannel",         L"AccumulatedCycleTime",
    L"AccumulationCount", L"Amplifier",
    L"BaselineClamp",     L"Binning",
    L"CameraID",          L"ElectronMultiplierGain",
    L"ElectronMultiplierGainMode", L"Exposure",
    L"FanMode",           L"FastKineticVerticalShift",
    L"FastKineticWindowOffset", L"FrameTransfer",
    L"Gain",              L"HorizontalSpeed",
    L"ImageOrientationDriver", L"KineticCycleTime",
    L"MCPGain",           L"PhotonCounting",
    L"PhotonCountingMaximum", L"PhotonCountingMinimum",
    L"PreAmplifierGain",  L"ReadoutMode",
    L"ShutterMode",       L"ShutterTime",
    L"SkipCleaning",      L"TTLLevel",
    L"Temperature",       L"TriggerMode",
    L"VerticalClockVoltage", L"VerticalSpeed",
};

constexpr bool AttributesSorted() {
    for (size_t i = 1; i < std::size(kAttributeNames); ++i) {
        if (WideCompare(kAttributeNames[i - 1], kAttributeNames[i]) >= 0) return false;
    }
    return true;
}
static_assert(AttributesSorted(), "attribute names in code-unit order");
static_assert(std::size(kAttributeNames) == CameraAndor::kAttributeCount, "the numbering the parser keeps slots for");

// Appends to a fixed buffer; what does not fit is cut.
class DocumentText {
public:
    DocumentText(wchar_t* out, size_t capacity) : out_(out), capacity_(capacity) { out_[0] = 0; }
    void Add(const wchar_t* format, ...) {
        if (length_ + 1 >= capacity_) return;
        va_list args;
        va_start(args, format);
        length_ += platform::FormatWideV(out_ + length_, capacity_ - length_, format, args);
        va_end(args);
    }

private:
    wchar_t* out_;
    size_t capacity_;
    size_t length_ = 0;
};

enum AndorAttribute : int {
    ATTRIBUTE_AD_CHANNEL = 0,
    ATTRIBUTE_ACCUMULATED_CYCLE_TIME = 1,
    ATTRIBUTE_ACCUMULATION_COUNT = 2,
    ATTRIBUTE_AMPLIFIER = 3,
    ATTRIBUTE_BASELINE_CLAMP = 4,
    ATTRIBUTE_BINNING = 5,
    ATTRIBUTE_EM_GAIN = 7,
    ATTRIBUTE_EM_GAIN_MODE = 8,
    ATTRIBUTE_EXPOSURE = 9,
    ATTRIBUTE_FAN_MODE = 10,
    ATTRIBUTE_FK_VERTICAL_SHIFT = 11,
    ATTRIBUTE_FK_WINDOW_OFFSET = 12,
    ATTRIBUTE_FRAME_TRANSFER = 13,
    ATTRIBUTE_HORIZONTAL_SPEED = 15,
    ATTRIBUTE_IMAGE_ORIENTATION_DRIVER = 16,
    ATTRIBUTE_KINETIC_CYCLE_TIME = 17,
    ATTRIBUTE_MCP_GAIN = 18,
    ATTRIBUTE_PHOTON_COUNTING = 19,
    ATTRIBUTE_PHOTON_COUNTING_MAXIMUM = 20,
    ATTRIBUTE_PHOTON_COUNTING_MINIMUM = 21,
    ATTRIBUTE_PRE_AMPLIFIER_GAIN = 22,
    ATTRIBUTE_READOUT_MODE = 23,
    ATTRIBUTE_SHUTTER_MODE = 24,
    ATTRIBUTE_SHUTTER_TIME = 25,
    ATTRIBUTE_SKIP_CLEANING = 26,
    ATTRIBUTE_TTL_LEVEL = 27,
    ATTRIBUTE_TEMPERATURE = 28,
    ATTRIBUTE_TRIGGER_MODE = 29,
    ATTRIBUTE_VERTICAL_CLOCK_VOLTAGE = 30,
    ATTRIBUTE_VERTICAL_SPEED = 31,
};

}  // namespace

const wchar_t* CameraAndor::AttributeName(int number) {
    return number >= 0 && number < AttributeCount() ? kAttributeNames[number] : nullptr;
}

int CameraAndor::AttributeCount() { return static_cast<int>(std::size(kAttributeNames)); }

bool CameraAndor::AttributeIsReal(int number) {
    return number == ATTRIBUTE_ACCUMULATED_CYCLE_TIME || number == ATTRIBUTE_EXPOSURE ||
           number == ATTRIBUTE_KINETIC_CYCLE_TIME || number == ATTRIBUTE_TEMPERATURE;
}

// The order the document writes them in, which is the order they are restored in.
const int CameraAndor::kAttributeOrder[] = {
    ATTRIBUTE_AD_CHANNEL,        ATTRIBUTE_AMPLIFIER,           ATTRIBUTE_BINNING,
    ATTRIBUTE_FAN_MODE,          ATTRIBUTE_SHUTTER_MODE,        ATTRIBUTE_SHUTTER_TIME,
    ATTRIBUTE_TEMPERATURE,       ATTRIBUTE_EM_GAIN_MODE,        ATTRIBUTE_EM_GAIN,
    ATTRIBUTE_MCP_GAIN,          ATTRIBUTE_FRAME_TRANSFER,      ATTRIBUTE_HORIZONTAL_SPEED,
    ATTRIBUTE_PRE_AMPLIFIER_GAIN, ATTRIBUTE_READOUT_MODE,       ATTRIBUTE_FK_WINDOW_OFFSET,
    ATTRIBUTE_EXPOSURE,          ATTRIBUTE_TRIGGER_MODE,        ATTRIBUTE_BASELINE_CLAMP,
    ATTRIBUTE_SKIP_CLEANING,     ATTRIBUTE_TTL_LEVEL,           ATTRIBUTE_VERTICAL_CLOCK_VOLTAGE,
    ATTRIBUTE_VERTICAL_SPEED,    ATTRIBUTE_ACCUMULATION_COUNT,  ATTRIBUTE_ACCUMULATED_CYCLE_TIME,
    ATTRIBUTE_KINETIC_CYCLE_TIME, ATTRIBUTE_FK_VERTICAL_SHIFT,  ATTRIBUTE_IMAGE_ORIENTATION_DRIVER,
    ATTRIBUTE_PHOTON_COUNTING_MAXIMUM, ATTRIBUTE_PHOTON_COUNTING_MINIMUM, ATTRIBUTE_PHOTON_COUNTING,
};

int CameraAndor::AttributeOrderCount() { return static_cast<int>(std::size(kAttributeOrder)); }

Status CameraAndor::SettingsGet(wchar_t** document) {
    using W = SettingsDocumentWriter;
    *document = nullptr;
    wchar_t header[W::kHeaderLength + 1] = {};
    W::DocumentHeaderWrite(header, W::kHeaderLength + 1);
    constexpr size_t kAcquisitionCapacity = 2048;
    wchar_t acquisition[kAcquisitionCapacity];
    DocumentText a(acquisition, kAcquisitionCapacity);
    a.Add(L"<%s>\n<Camera CameraID=\"0\"></Camera>\n<Acquisition ", kFamilyKey);
    int shutter = 0;
    const Status shutterStatus = ShutterGet(&shutter);
    if (shutterStatus != STATUS_NO_ERROR) return shutterStatus;
    int binningX = 1, binningY = 1;
    settings_.BinningGet(&binningX, &binningY);
    double exposure = 0.0;
    settings_.ExposureTimeGet(&exposure);
    a.Add(L"%s=\"%d\" ", L"ADChannel", adChannel_);
    a.Add(L"%s=\"%d\" ", L"Amplifier", amplifier_);
    a.Add(L"%s=\"%d\" ", L"Binning", binningX);
    a.Add(L"%s=\"%d\" ", L"FanMode", fanMode_);
    a.Add(L"%s=\"%d\" ", L"ShutterMode", shutter);
    a.Add(L"%s=\"%d\" ", L"ShutterTime", shutterClosing_);
    if (!FixedTemperature()) a.Add(L"%s=\"%.1f\" ", L"Temperature", setPoint_);
    if (EMCapable() && amplifier_ == 0) {
        const AndorConfiguration::Amplifier* chosen = configuration_.AmplifierAt(adChannel_, 0);
        a.Add(L"%s=\"%d\" ", L"ElectronMultiplierGainMode", chosen != nullptr ? chosen->emMode : 0);
        a.Add(L"%s=\"%d\" ", L"ElectronMultiplierGain", chosen != nullptr ? chosen->emGain : 0);
    }
    if (MCPCapable()) a.Add(L"%s=\"%d\" ", L"MCPGain", mcpGain_);
    if (frameTransferAvailable_) a.Add(L"%s=\"%d\" ", L"FrameTransfer", frameTransferOn_ ? 1 : 0);
    a.Add(L"%s=\"%d\" ", L"HorizontalSpeed", horizontalSpeed_);
    a.Add(L"%s=\"%d\" ", L"PreAmplifierGain", preAmpGain_);
    a.Add(L"%s=\"%d\" ", L"ReadoutMode", readoutMode_);
    a.Add(L"%s=\"%d\" ", L"FastKineticWindowOffset", windowOffset_);
    a.Add(L"%s=\"%.6f\" ", L"Exposure", exposure);
    a.Add(L"%s=\"%d\" ", L"TriggerMode", triggerMode_);
    if (ClampCapable()) a.Add(L"%s=\"%d\" ", L"BaselineClamp", baselineClamp_);
    a.Add(L"%s=\"%d\" ", L"SkipCleaning", skipCleaning_);
    a.Add(L"%s=\"%d\" ", L"TTLLevel", shutterTtlHigh_);
    if (verticalClockVoltageCount_ > 0) a.Add(L"%s=\"%d\" ", L"VerticalClockVoltage", verticalClockVoltage_);
    a.Add(L"%s=\"%d\" ", L"VerticalSpeed", verticalSpeed_);
    a.Add(L"%s=\"%d\" ", L"AccumulationCount", accumulations_);
    a.Add(L"%s=\"%.6f\" ", L"AccumulatedCycleTime", accumulatedCycle_);
    a.Add(L"%s=\"%.6f\"", L"KineticCycleTime", kineticCycle_);
    if (fkShiftCount_ > 0) a.Add(L" %s=\"%d\"", L"FastKineticVerticalShift", fkShiftCurrent_);
    a.Add(L" %s=\"%d\"", L"ImageOrientationDriver", settings_.ImageOrientationDriver() ? 1 : 0);
    if (PhotonCapable()) {
        a.Add(L" %s=\"%d\"", L"PhotonCountingMaximum", photonMaximum_);
        a.Add(L" %s=\"%d\"", L"PhotonCountingMinimum", photonMinimum_);
        a.Add(L" %s=\"%d\"", L"PhotonCounting", photonCounting_);
    }
    a.Add(L">\n</Acquisition>\n</%s>\n", kFamilyKey);
    wchar_t footer[W::kFooterLength + 1] = {};
    W::DocumentFooterAppend(footer, W::kFooterLength + 1);
    const wchar_t* pieces[] = {header, acquisition, footer};
    *document = W::DocumentJoin(pieces, std::size(pieces));
    return *document != nullptr ? STATUS_NO_ERROR : STATUS_INSUFFICIENT_MEMORY;
}

Status CameraAndor::AttributeSet(int attribute, const wchar_t* value) {
    if (value == nullptr) value = L"";
    double real = 0.0;
    int v = 0;
    if (AttributeIsReal(attribute)) {
        if (!ParseReal(value, &real)) {
            switch (attribute) {
                case ATTRIBUTE_ACCUMULATED_CYCLE_TIME:
                    return Refuse(STATUS_INVALID_PARAMETER, L"Accumulated cycle time is not a valid floating point value.");
                case ATTRIBUTE_KINETIC_CYCLE_TIME:
                    return Refuse(STATUS_INVALID_PARAMETER, L"Kinetic cycle time is not a valid floating point value.");
                case ATTRIBUTE_EXPOSURE:
                    return Refuse(STATUS_INVALID_PARAMETER, L"Exposure value is not a valid floating point data.");
                default:
                    return Fail(STATUS_INVALID_FORMAT, L"Invalid value (%s) for tag (%s).", value, L"Temperature");
            }
        }
    } else if (AttributeName(attribute) != nullptr && !ParseWholeInteger(value, &v)) {
        return Fail(STATUS_INVALID_FORMAT, L"Invalid value (%s) for tag (%s).", value, AttributeName(attribute));
    }
    switch (attribute) {
        case ATTRIBUTE_AD_CHANNEL: return ADChannelSelect(v);
        case ATTRIBUTE_ACCUMULATED_CYCLE_TIME: return AccumulatedCycleTimeSet(real);
        case ATTRIBUTE_ACCUMULATION_COUNT: return AccumulationCountSet(v);
        case ATTRIBUTE_AMPLIFIER: return AmplifierSelect(v);
        case ATTRIBUTE_BASELINE_CLAMP: return BaselineClampSet(v);
        case ATTRIBUTE_BINNING: return BinningSet(v, v);
        case ATTRIBUTE_EM_GAIN: {
            AndorConfiguration::Amplifier* chosen = nullptr;
            const Status status = EMGainLimits(&chosen);
            return status != STATUS_NO_ERROR ? status : EMGainValueSet(v);
        }
        case ATTRIBUTE_EM_GAIN_MODE: {
            // The document holds the capability's bit number; the mode operation
            // counts the available modes.
            if (v < 0 || v > 3 || ((capabilities_.emGainCapability >> v) & 1) == 0) return EMGainModeSet(EMModeCount());
            int index = 0;
            for (int bit = 0; bit < v; ++bit) index += (capabilities_.emGainCapability >> bit) & 1;
            return EMGainModeSet(index);
        }
        case ATTRIBUTE_EXPOSURE: return settings_.ExposureTimeSet(real);
        case ATTRIBUTE_FAN_MODE:
            // Every document holds the fan mode; without fan control it is what the camera has.
            if (!FanControl() && v == fanMode_) return STATUS_NO_ERROR;
            return FanModeSet(v);
        case ATTRIBUTE_FK_VERTICAL_SHIFT: return FastKineticShiftSet(v);
        case ATTRIBUTE_FK_WINDOW_OFFSET: return WindowOffsetSet(v);
        case ATTRIBUTE_FRAME_TRANSFER:
            if (!frameTransferAvailable_) return Refuse(STATUS_INVALID_OPERATION, L"No frame transfer mode available.");
            return FrameTransferSet(v != 0);
        case ATTRIBUTE_HORIZONTAL_SPEED: return HorizontalSpeedSelect(v);
        case ATTRIBUTE_IMAGE_ORIENTATION_DRIVER: settings_.ImageOrientationDriverSet(v != 0); return STATUS_NO_ERROR;
        case ATTRIBUTE_KINETIC_CYCLE_TIME: return KineticCycleTimeSet(real);
        case ATTRIBUTE_MCP_GAIN: return MCPGainSet(v);
        case ATTRIBUTE_PHOTON_COUNTING: return PhotonCountingSet(v);
        case ATTRIBUTE_PHOTON_COUNTING_MAXIMUM: return PhotonThresholdSet(photonMinimum_, v);
        case ATTRIBUTE_PHOTON_COUNTING_MINIMUM: return PhotonThresholdSet(v, photonMaximum_);
        case ATTRIBUTE_PRE_AMPLIFIER_GAIN: {
            // The document holds the SDK index; the gain operation counts the available gains.
            for (int i = 0, count = GainsAvailable(); i < count; ++i) {
                if (GainSdkIndex(i) == v) return GainGroupSet(i);
            }
            return Fail(STATUS_INVALID_PARAMETER, L"Pre amplifier (%d) is outside of the range ([0, %d]).", v,
                        GainsAvailable() - 1);
        }
        case ATTRIBUTE_READOUT_MODE: return ReadoutModeSet(v);
        case ATTRIBUTE_SHUTTER_MODE: return ShutterSet(v);
        case ATTRIBUTE_SHUTTER_TIME:
            if (v < 0) {
                return Fail(STATUS_INVALID_PARAMETER,
                            L"Shutter closing time (%d) is invalid. Should be greater/equal to zero in ms.", v);
            }
            return ShutterApply(shutterTtlHigh_, shutterSdkMode_, v);
        case ATTRIBUTE_SKIP_CLEANING: return SkipCleaningSet(v);
        case ATTRIBUTE_TTL_LEVEL: return ShutterApply(v != 0 ? 1 : 0, shutterSdkMode_, shutterClosing_);
        case ATTRIBUTE_TEMPERATURE: return TemperatureSetSetpoint(real);
        case ATTRIBUTE_TRIGGER_MODE: return TriggerSet(v);
        case ATTRIBUTE_VERTICAL_CLOCK_VOLTAGE: return VerticalClockVoltageSet(v);
        case ATTRIBUTE_VERTICAL_SPEED: return VerticalSpeedSet(v);
        default: return Fail(STATUS_INVALID_PARAMETER, L"Unknown attibute (%d) from the settings file.", attribute);
    }
}

}  // namespace zyra
