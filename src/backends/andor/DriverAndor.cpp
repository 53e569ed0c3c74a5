#include "backends/andor/DriverAndor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "drivers/DriverLibrary.h"
#include "platform/Registry.h"
#include "platform/StringTable.h"
#include "platform/SystemError.h"
#include "platform/Text.h"
#include "platform/WorkingDirectory.h"

namespace zyra {
namespace {

struct CodeName {
    int code;
    const wchar_t* name;
};

// Sorted by code: looked up by binary search.
constexpr CodeName kCodeNames[] = {
    {20001, L"DRV_ERROR_CODES"},
    {20003, L"DRV_VXDNOTINSTALLED"},
    {20004, L"DRV_ERROR_SCAN"},
    {20005, L"DRV_ERROR_CHECK_SUM"},
    {20006, L"DRV_ERROR_FILELOAD"},
    {20007, L"DRV_UNKNOWN_FUNCTION"},
    {20008, L"DRV_ERROR_VXD_INIT"},
    {20009, L"DRV_ERROR_ADDRESS"},
    {20010, L"DRV_ERROR_PAGELOCK"},
    {20011, L"DRV_ERROR_PAGEUNLOCK"},
    {20012, L"DRV_ERROR_BOARDTEST"},
    {20013, L"DRV_ERROR_ACK"},
    {20014, L"DRV_ERROR_UP_FIFO"},
    {20015, L"DRV_ERROR_PATTERN"},
    {20017, L"DRV_ACQUISITION_ERRORS"},
    {20018, L"DRV_ACQ_BUFFER"},
    {20019, L"DRV_ACQ_DOWNFIFO_FULL"},
    {20020, L"DRV_PROC_UNKONWN_INSTRUCTION"},
    {20021, L"DRV_ILLEGAL_OP_CODE"},
    {20022, L"DRV_KINETIC_TIME_NOT_MET"},
    {20023, L"DRV_ACCUM_TIME_NOT_MET"},
    {20024, L"DRV_NO_NEW_DATA"},
    {20026, L"DRV_SPOOLERROR"},
    {20027, L"DRV_SPOOLSETUPERROR"},
    {20028, L"DRV_FILESIZELIMITERROR"},
    {20033, L"DRV_TEMPERATURE_CODES"},
    {20034, L"DRV_TEMPERATURE_OFF"},
    {20035, L"DRV_TEMPERATURE_NOT_STABILIZED"},
    {20036, L"DRV_TEMPERATURE_STABILIZED"},
    {20037, L"DRV_TEMPERATURE_NOT_REACHED"},
    {20038, L"DRV_TEMPERATURE_OUT_RANGE"},
    {20039, L"DRV_TEMPERATURE_NOT_SUPPORTED"},
    {20040, L"DRV_TEMPERATURE_DRIFT"},
    {20049, L"DRV_GENERAL_ERRORS"},
    {20050, L"DRV_INVALID_AUX"},
    {20051, L"DRV_COF_NOTLOADED"},
    {20052, L"DRV_FPGAPROG"},
    {20053, L"DRV_FLEXERROR"},
    {20054, L"DRV_GPIBERROR"},
    {20055, L"DRV_EEPROMVERSIONERROR"},
    {20064, L"DRV_DATATYPE"},
    {20065, L"DRV_DRIVER_ERRORS"},
    {20066, L"DRV_P1INVALID"},
    {20067, L"DRV_P2INVALID"},
    {20068, L"DRV_P3INVALID"},
    {20069, L"DRV_P4INVALID"},
    {20070, L"DRV_INIERROR"},
    {20071, L"DRV_COFERROR"},
    {20072, L"DRV_ACQUIRING"},
    {20073, L"DRV_IDLE"},
    {20074, L"DRV_TEMPCYCLE"},
    {20075, L"DRV_NOT_INITIALIZED"},
    {20076, L"DRV_P5INVALID"},
    {20077, L"DRV_P6INVALID"},
    {20078, L"DRV_INVALID_MODE"},
    {20079, L"DRV_INVALID_FILTER"},
    {20080, L"DRV_I2CERRORS"},
    {20081, L"DRV_I2CDEVNOTFOUND"},
    {20082, L"DRV_I2CTIMEOUT"},
    {20083, L"DRV_P7INVALID"},
    {20089, L"DRV_USBERROR"},
    {20090, L"DRV_IOCERROR"},
    {20091, L"DRV_VRMVERSIONERROR"},
    {20093, L"DRV_USB_INTERRUPT_ENDPOINT_ERROR"},
    {20115, L"DRV_ERROR_MAP"},
    {20116, L"DRV_ERROR_UNMAP"},
    {20117, L"DRV_ERROR_MDL"},
    {20118, L"DRV_ERROR_UNMDL"},
    {20119, L"DRV_ERROR_BUFFSIZE"},
    {20121, L"DRV_ERROR_NOHANDLE"},
    {20130, L"DRV_GATING_NOT_AVAILABLE"},
    {20131, L"DRV_FPGA_VOLTAGE_ERROR"},
    {20990, L"DRV_ERROR_NOCAMERA"},
    {20991, L"DRV_NOT_SUPPORTED"},
    {20992, L"DRV_NOT_AVAILABLE"},
};

constexpr bool CodesSorted() {
    for (size_t i = 1; i < std::size(kCodeNames); ++i) {
        if (kCodeNames[i - 1].code >= kCodeNames[i].code) return false;
    }
    return true;
}
static_assert(CodesSorted(), "codes in increasing order");

constexpr uint32_t kStringDriverKey = 1001;

// The SDK's folder as Initialize takes it: the library path up to its last '\'.
void DirectoryOfPath(const char* path, char (&directory)[Driver::kPathCapacity]) {
    std::snprintf(directory, sizeof directory, "%s", path != nullptr ? path : "");
    char* last = std::strrchr(directory, '\\');
    if (last != nullptr) *last = 0;
}

}  // namespace

DriverAndor::~DriverAndor() { DriverAndor::Close(); }

bool DriverAndor::Open() {
    if (LibraryPath() != nullptr) Close();
    cameraCount_ = 0;
    if (!PathValuesMigrate()) return false;
    char directory[kPathCapacity] = {};
    if (!LibraryPathFind(kLibraryAndor.value, kLibraryAndor.file, platform::kKeyQueryValue, directory,
                         sizeof directory)) {
        return false;
    }
    wchar_t saved[kPathCapacity];
    if (!platform::WorkingDirectoryGet(saved, kPathCapacity)) {
        StatusTextSet(L"Cannot obtain the current working directory! Please report to the vendor.");
        return false;
    }
    if (directory[0] == 0) {
        StatusTextSet(L"The version of Andor driver is not supported! Please report to the vendor.");
        return false;
    }
    const uint32_t switchError = platform::WorkingDirectorySet(directory);
    if (switchError != 0) {
        StatusTextFormat(L"Cannot switch to Andor directory (%S, %d)! You may not have Andor software installed. If "
                         L"the directory exists, please report to the vendor.",
                         directory, static_cast<int>(switchError));
        return false;
    }
    if (!LibraryLoad(library_, kLibraryAndor.loadFailed)) {
        platform::WorkingDirectorySetWide(saved);
        return false;
    }
    if (!EntryPointsResolve(library_, kTextEntryPointMissingAndor,
        EntryPointSlot{"SetExposureTime", &setExposureTime_},
        EntryPointSlot{"SetNumberAccumulations", &setNumberAccumulations_},
        EntryPointSlot{"SetNumberKinetics", &setNumberKinetics_},
        EntryPointSlot{"SetKineticCycleTime", &setKineticCycleTime_},
        EntryPointSlot{"SetAcquisitionMode", &setAcquisitionMode_},
        EntryPointSlot{"SetBaselineClamp", &setBaselineClamp_},
        EntryPointSlot{"SetReadMode", &setReadMode_},
        EntryPointSlot{"GetAcquisitionTimings", &getAcquisitionTimings_},
        EntryPointSlot{"StartAcquisition", &startAcquisition_},
        EntryPointSlot{"AbortAcquisition", &abortAcquisition_},
        EntryPointSlot{"GetAcquiredData", &getAcquiredData_},
        EntryPointSlot{"GetStatus", &getStatus_},
        EntryPointSlot{"SetTriggerMode", &setTriggerMode_},
        EntryPointSlot{"Initialize", &initialize_},
        EntryPointSlot{"ShutDown", &shutDown_},
        EntryPointSlot{"SetTemperature", &setTemperature_},
        EntryPointSlot{"GetTemperature", &getTemperature_},
        EntryPointSlot{"GetTemperatureRange", &getTemperatureRange_},
        EntryPointSlot{"CoolerON", &coolerON_},
        EntryPointSlot{"CoolerOFF", &coolerOFF_},
        EntryPointSlot{"SetShutter", &setShutter_},
        EntryPointSlot{"GetDetector", &getDetector_},
        EntryPointSlot{"GetSoftwareVersion", &getSoftwareVersion_},
        EntryPointSlot{"GetHardwareVersion", &getHardwareVersion_},
        EntryPointSlot{"SetImage", &setImage_},
        EntryPointSlot{"SetGain", &setGain_},
        EntryPointSlot{"GetAcquisitionProgress", &getAcquisitionProgress_},
        EntryPointSlot{"GetNumberADChannels", &getNumberADChannels_},
        EntryPointSlot{"SetADChannel", &setADChannel_},
        EntryPointSlot{"GetNumberHSSpeeds", &getNumberHSSpeeds_},
        EntryPointSlot{"GetHSSpeed", &getHSSpeed_},
        EntryPointSlot{"SetHSSpeed", &setHSSpeed_},
        EntryPointSlot{"GetNumberVSSpeeds", &getNumberVSSpeeds_},
        EntryPointSlot{"GetVSSpeed", &getVSSpeed_},
        EntryPointSlot{"SetVSSpeed", &setVSSpeed_},
        EntryPointSlot{"GetNumberPreAmpGains", &getNumberPreAmpGains_},
        EntryPointSlot{"GetPreAmpGain", &getPreAmpGain_},
        EntryPointSlot{"SetPreAmpGain", &setPreAmpGain_},
        EntryPointSlot{"SetVSAmplitude", &setVSAmplitude_},
        EntryPointSlot{"SetEMCCDGain", &setEMCCDGain_},
        EntryPointSlot{"GetCapabilities", &getCapabilities_},
        EntryPointSlot{"SetFanMode", &setFanMode_},
        EntryPointSlot{"GetMostRecentImage", &getMostRecentImage_},
        EntryPointSlot{"GetNumberNewImages", &getNumberNewImages_},
        EntryPointSlot{"GetImages", &getImages_},
        EntryPointSlot{"GetBitDepth", &getBitDepth_},
        EntryPointSlot{"SetOutputAmplifier", &setOutputAmplifier_},
        EntryPointSlot{"GetNumberAmp", &getNumberAmp_},
        EntryPointSlot{"IsPreAmpGainAvailable", &isPreAmpGainAvailable_},
        EntryPointSlot{"SetFrameTransferMode", &setFrameTransferMode_},
        EntryPointSlot{"SetAccumulationCycleTime", &setAccumulationCycleTime_},
        EntryPointSlot{"SetFastKineticsEx", &setFastKineticsEx_},
        EntryPointSlot{"SetRandomTracks", &setRandomTracks_},
        EntryPointSlot{"SetMultiTrack", &setMultiTrack_},
        EntryPointSlot{"SetSingleTrack", &setSingleTrack_},
        EntryPointSlot{"GetNumberVSAmplitudes", &getNumberVSAmplitudes_},
        EntryPointSlot{"GetFastestRecommendedVSSpeed", &getFastestRecommendedVSSpeed_},
        EntryPointSlot{"GetEMGainRange", &getEMGainRange_},
        EntryPointSlot{"SetEMGainMode", &setEMGainMode_},
        EntryPointSlot{"GetNumberFKVShiftSpeeds", &getNumberFKVShiftSpeeds_},
        EntryPointSlot{"GetFKVShiftSpeedF", &getFKVShiftSpeedF_},
        EntryPointSlot{"SetFKVShiftSpeed", &setFKVShiftSpeed_},
        EntryPointSlot{"SetPhotonCounting", &setPhotonCounting_},
        EntryPointSlot{"SetPhotonCountingThreshold", &setPhotonCountingThreshold_},
        EntryPointSlot{"SetFastExtTrigger", &setFastExtTrigger_},
        EntryPointSlot{"SetImageFlip", &setImageFlip_},
        EntryPointSlot{"GetSizeOfCircularBuffer", &getSizeOfCircularBuffer_},
        EntryPointSlot{"PrepareAcquisition", &prepareAcquisition_})) {
        platform::WorkingDirectorySetWide(saved);
        return false;
    }
    char sdkDirectory[kPathCapacity];
    DirectoryOfPath(LibraryPath(), sdkDirectory);
    const andor_code initialized = Initialize(sdkDirectory);
    platform::WorkingDirectorySetWide(saved);
    if (initialized != DRV_SUCCESS) {
        StatusTextFormat(L"No camera available! Initialize (%S) failed with error %d (0x%X)", sdkDirectory,
                         static_cast<int>(initialized), static_cast<unsigned>(initialized));
        return false;
    }
    ShutDown();
    StatusTextSet(L"Working!");
    cameraCount_ = 1;
    return true;
}

bool DriverAndor::Close() {
    cameraCount_ = 0;
    return CloseCommon(library_);
}

bool DriverAndor::IsDriverAndor() const { return true; }

int DriverAndor::CameraCountGet() { return 1; }

bool DriverAndor::CameraNameGet(int, wchar_t* buffer, int length) {
    if (buffer != nullptr && length > 0) platform::CopyWide(buffer, static_cast<size_t>(length), kFamilyKey);
    StatusTextSet(L"");
    return true;
}

void DriverAndor::ErrorMessageSet(int code, const wchar_t* entryPoint) {
    const wchar_t* name = entryPoint != nullptr ? entryPoint : L"";
    if (code == DRV_SUCCESS) {
        StatusTextFormat(L"No error from driver call %s", name);
        return;
    }
    const auto* end = std::end(kCodeNames);
    const auto* found =
        std::lower_bound(std::begin(kCodeNames), end, code, [](const CodeName& e, int c) { return e.code < c; });
    if (found != end && found->code == code) {
        StatusTextFormat(L"Return code %s from driver call %s", found->name, name);
    } else {
        StatusTextFormat(L"Unknown error. %s", name);
    }
}

bool DriverAndor::DirectoryRead(char* directory, size_t capacity) {
    if (directory == nullptr || capacity == 0) return false;
    std::snprintf(directory, capacity, "%s", kDefaultDirectory);
    char keyText[kPathCapacity];
    if (platform::StringLoadAnsi(kStringDriverKey, keyText, sizeof keyText) == 0) return false;
    platform::RegistryKey key = nullptr;
    if (platform::RegistryKeyOpen(platform::RegistryLocalMachine(), keyText,
                                  platform::kKeyQueryValue | platform::RegistryViewFlag(), &key) != 0) {
        return true;
    }
    char value[kPathCapacity] = {};
    uint32_t size = sizeof value - 1;
    if (platform::RegistryValueQuery(key, kLibraryAndor.value, nullptr, value, &size) == 0) {
        value[std::min<size_t>(size, sizeof value - 1)] = 0;
        std::snprintf(directory, capacity, "%s", value);
    }
    platform::RegistryKeyClose(key);
    return true;
}

andor_code DriverAndor::Checked(andor_code code, const wchar_t* entryPoint) {
    if (code != DRV_SUCCESS) ErrorMessageSet(static_cast<int>(code), entryPoint);
    return code;
}

// ---------------------------------------------------------------- the entry points

andor_code DriverAndor::SetExposureTime(float seconds) {
    return Checked(setExposureTime_(seconds), L"SetExposureTime");
}

andor_code DriverAndor::SetNumberAccumulations(andor_i32 count) {
    return Checked(setNumberAccumulations_(count), L"SetNumberAccumulations");
}

andor_code DriverAndor::SetNumberKinetics(andor_i32 count) {
    return Checked(setNumberKinetics_(count), L"SetNumberKinetics");
}

andor_code DriverAndor::SetKineticCycleTime(float seconds) {
    return Checked(setKineticCycleTime_(seconds), L"SetKineticCycleTime");
}

andor_code DriverAndor::SetAcquisitionMode(andor_i32 mode) {
    return Checked(setAcquisitionMode_(mode), L"SetAcquisitionMode");
}

andor_code DriverAndor::SetBaselineClamp(andor_i32 state) {
    return Checked(setBaselineClamp_(state), L"SetBaselineClamp");
}

andor_code DriverAndor::SetReadMode(andor_i32 mode) {
    return Checked(setReadMode_(mode), L"SetReadMode");
}

andor_code DriverAndor::GetAcquisitionTimings(float* exposure, float* accumulate, float* kinetic) {
    return Checked(getAcquisitionTimings_(exposure, accumulate, kinetic), L"GetAcquisitionTimings");
}

andor_code DriverAndor::StartAcquisition() {
    return Checked(startAcquisition_(), L"StartAcquisition");
}

andor_code DriverAndor::AbortAcquisition() {
    return Checked(abortAcquisition_(), L"AbortAcquisition");
}

andor_code DriverAndor::GetAcquiredData(andor_i32* pixels, andor_u32 size) {
    return Checked(getAcquiredData_(pixels, size), L"GetAcquiredData");
}

andor_code DriverAndor::SetTriggerMode(andor_i32 mode) {
    return Checked(setTriggerMode_(mode), L"SetTriggerMode");
}

andor_code DriverAndor::Initialize(const char* directory) {
    return Checked(initialize_(directory), L"Initialize");
}

andor_code DriverAndor::SetTemperature(andor_i32 degrees) {
    return Checked(setTemperature_(degrees), L"SetTemperature");
}

andor_code DriverAndor::GetTemperatureRange(andor_i32* minimum, andor_i32* maximum) {
    return Checked(getTemperatureRange_(minimum, maximum), L"GetTemperatureRange");
}

andor_code DriverAndor::CoolerON() {
    return Checked(coolerON_(), L"CoolerON");
}

andor_code DriverAndor::CoolerOFF() {
    return Checked(coolerOFF_(), L"CoolerOFF");
}

andor_code DriverAndor::SetShutter(andor_i32 ttl, andor_i32 mode, andor_i32 closingMs, andor_i32 openingMs) {
    return Checked(setShutter_(ttl, mode, closingMs, openingMs), L"SetShutter");
}

andor_code DriverAndor::GetDetector(andor_i32* width, andor_i32* height) {
    return Checked(getDetector_(width, height), L"GetDetector");
}

andor_code DriverAndor::GetSoftwareVersion(andor_u32* eprom, andor_u32* cofFile, andor_u32* driverRevision, andor_u32* driverVersion, andor_u32* libraryRevision, andor_u32* libraryVersion) {
    return Checked(getSoftwareVersion_(eprom, cofFile, driverRevision, driverVersion, libraryRevision, libraryVersion), L"GetSoftwareVersion");
}

andor_code DriverAndor::GetHardwareVersion(andor_u32* board, andor_u32* decode, andor_u32* reserved1, andor_u32* reserved2, andor_u32* firmwareVersion, andor_u32* firmwareBuild) {
    return Checked(getHardwareVersion_(board, decode, reserved1, reserved2, firmwareVersion, firmwareBuild), L"GetHardwareVersion");
}

andor_code DriverAndor::SetImage(andor_i32 hbin, andor_i32 vbin, andor_i32 hstart, andor_i32 hend, andor_i32 vstart, andor_i32 vend) {
    return Checked(setImage_(hbin, vbin, hstart, hend, vstart, vend), L"SetImage");
}

andor_code DriverAndor::SetGain(andor_i32 gain) {
    return Checked(setGain_(gain), L"SetGain");
}

andor_code DriverAndor::GetAcquisitionProgress(andor_i32* accumulations, andor_i32* series) {
    return Checked(getAcquisitionProgress_(accumulations, series), L"GetAcquisitionProgress");
}

andor_code DriverAndor::GetNumberADChannels(andor_i32* count) {
    return Checked(getNumberADChannels_(count), L"GetNumberADChannels");
}

andor_code DriverAndor::SetADChannel(andor_i32 channel) {
    return Checked(setADChannel_(channel), L"SetADChannel");
}

andor_code DriverAndor::GetNumberHSSpeeds(andor_i32 channel, andor_i32 type, andor_i32* count) {
    return Checked(getNumberHSSpeeds_(channel, type, count), L"GetNumberHSSpeeds");
}

andor_code DriverAndor::GetHSSpeed(andor_i32 channel, andor_i32 type, andor_i32 index, float* speed) {
    return Checked(getHSSpeed_(channel, type, index, speed), L"GetHSSpeed");
}

andor_code DriverAndor::SetHSSpeed(andor_i32 type, andor_i32 index) {
    return Checked(setHSSpeed_(type, index), L"SetHSSpeed");
}

andor_code DriverAndor::GetNumberVSSpeeds(andor_i32* count) {
    return Checked(getNumberVSSpeeds_(count), L"GetNumberVSSpeeds");
}

andor_code DriverAndor::GetVSSpeed(andor_i32 index, float* microseconds) {
    return Checked(getVSSpeed_(index, microseconds), L"GetVSSpeed");
}

andor_code DriverAndor::SetVSSpeed(andor_i32 index) {
    return Checked(setVSSpeed_(index), L"SetVSSpeed");
}

andor_code DriverAndor::GetNumberPreAmpGains(andor_i32* count) {
    return Checked(getNumberPreAmpGains_(count), L"GetNumberPreAmpGains");
}

andor_code DriverAndor::GetPreAmpGain(andor_i32 index, float* gain) {
    return Checked(getPreAmpGain_(index, gain), L"GetPreAmpGain");
}

andor_code DriverAndor::SetPreAmpGain(andor_i32 index) {
    return Checked(setPreAmpGain_(index), L"SetPreAmpGain");
}

andor_code DriverAndor::SetVSAmplitude(andor_i32 index) {
    return Checked(setVSAmplitude_(index), L"SetVSAmplitude");
}

andor_code DriverAndor::SetEMCCDGain(andor_i32 gain) {
    return Checked(setEMCCDGain_(gain), L"SetEMCCDGain");
}

andor_code DriverAndor::GetCapabilities(AndorCapabilities* capabilities) {
    return Checked(getCapabilities_(capabilities), L"GetCapabilities");
}

andor_code DriverAndor::SetFanMode(andor_i32 mode) {
    return Checked(setFanMode_(mode), L"SetFanMode");
}

andor_code DriverAndor::GetMostRecentImage(andor_i32* pixels, andor_u32 size) {
    return Checked(getMostRecentImage_(pixels, size), L"GetMostRecentImage");
}

andor_code DriverAndor::GetImages(andor_i32 first, andor_i32 last, andor_i32* pixels, andor_u32 size, andor_i32* validFirst, andor_i32* validLast) {
    return Checked(getImages_(first, last, pixels, size, validFirst, validLast), L"GetImages");
}

andor_code DriverAndor::GetBitDepth(andor_i32 channel, andor_i32* depth) {
    return Checked(getBitDepth_(channel, depth), L"GetBitDepth");
}

andor_code DriverAndor::SetOutputAmplifier(andor_i32 amplifier) {
    return Checked(setOutputAmplifier_(amplifier), L"SetOutputAmplifier");
}

andor_code DriverAndor::GetNumberAmp(andor_i32* count) {
    return Checked(getNumberAmp_(count), L"GetNumberAmp");
}

andor_code DriverAndor::IsPreAmpGainAvailable(andor_i32 channel, andor_i32 amplifier, andor_i32 speedIndex, andor_i32 gainIndex, andor_i32* status) {
    return Checked(isPreAmpGainAvailable_(channel, amplifier, speedIndex, gainIndex, status), L"IsPreAmpGainAvailable");
}

andor_code DriverAndor::SetFrameTransferMode(andor_i32 mode) {
    return Checked(setFrameTransferMode_(mode), L"SetFrameTransferMode");
}

andor_code DriverAndor::SetAccumulationCycleTime(float seconds) {
    return Checked(setAccumulationCycleTime_(seconds), L"SetAccumulationCycleTime");
}

andor_code DriverAndor::SetFastKineticsEx(andor_i32 exposedRows, andor_i32 seriesLength, float seconds, andor_i32 mode, andor_i32 hbin, andor_i32 vbin, andor_i32 offset) {
    return Checked(setFastKineticsEx_(exposedRows, seriesLength, seconds, mode, hbin, vbin, offset), L"SetFastKineticsEx");
}

andor_code DriverAndor::SetRandomTracks(andor_i32 count, const andor_i32* limits) {
    return Checked(setRandomTracks_(count, limits), L"SetRandomTracks");
}

andor_code DriverAndor::SetMultiTrack(andor_i32 count, andor_i32 height, andor_i32 offset, andor_i32* bottom, andor_i32* gap) {
    return Checked(setMultiTrack_(count, height, offset, bottom, gap), L"SetMultiTrack");
}

andor_code DriverAndor::SetSingleTrack(andor_i32 centre, andor_i32 height) {
    return Checked(setSingleTrack_(centre, height), L"SetSingleTrack");
}

andor_code DriverAndor::GetNumberVSAmplitudes(andor_i32* count) {
    return Checked(getNumberVSAmplitudes_(count), L"GetNumberVSAmplitudes");
}

andor_code DriverAndor::GetFastestRecommendedVSSpeed(andor_i32* index, float* microseconds) {
    return Checked(getFastestRecommendedVSSpeed_(index, microseconds), L"GetFastestRecommendedVSSpeed");
}

andor_code DriverAndor::GetEMGainRange(andor_i32* low, andor_i32* high) {
    return Checked(getEMGainRange_(low, high), L"GetEMGainRange");
}

andor_code DriverAndor::SetEMGainMode(andor_i32 mode) {
    return Checked(setEMGainMode_(mode), L"SetEMGainMode");
}

andor_code DriverAndor::GetNumberFKVShiftSpeeds(andor_i32* count) {
    return Checked(getNumberFKVShiftSpeeds_(count), L"GetNumberFKVShiftSpeeds");
}

andor_code DriverAndor::GetFKVShiftSpeedF(andor_i32 index, float* microseconds) {
    return Checked(getFKVShiftSpeedF_(index, microseconds), L"GetFKVShiftSpeedF");
}

andor_code DriverAndor::SetFKVShiftSpeed(andor_i32 index) {
    return Checked(setFKVShiftSpeed_(index), L"SetFKVShiftSpeed");
}

andor_code DriverAndor::SetPhotonCounting(andor_i32 state) {
    return Checked(setPhotonCounting_(state), L"SetPhotonCounting");
}

andor_code DriverAndor::SetPhotonCountingThreshold(andor_i32 minimum, andor_i32 maximum) {
    return Checked(setPhotonCountingThreshold_(minimum, maximum), L"SetPhotonCountingThreshold");
}

andor_code DriverAndor::SetFastExtTrigger(andor_i32 mode) {
    return Checked(setFastExtTrigger_(mode), L"SetFastExtTrigger");
}

andor_code DriverAndor::SetImageFlip(andor_i32 horizontal, andor_i32 vertical) {
    return Checked(setImageFlip_(horizontal, vertical), L"SetImageFlip");
}

andor_code DriverAndor::GetSizeOfCircularBuffer(andor_i32* images) {
    return Checked(getSizeOfCircularBuffer_(images), L"GetSizeOfCircularBuffer");
}

andor_code DriverAndor::PrepareAcquisition() {
    return Checked(prepareAcquisition_(), L"PrepareAcquisition");
}

andor_code DriverAndor::ShutDown() { return shutDown_(); }

andor_code DriverAndor::GetTemperature(andor_i32* degrees) {
    const andor_code code = getTemperature_(degrees);
    switch (code) {
        case DRV_SUCCESS:
        case DRV_TEMPERATURE_OFF:
        case DRV_TEMPERATURE_STABILIZED:
        case DRV_TEMPERATURE_NOT_REACHED:
        case DRV_TEMPERATURE_DRIFT:
            return code;
        default:
            return Checked(code, L"GetTemperature");
    }
}

andor_code DriverAndor::GetStatus(andor_i32* status) {
    const andor_code code = Checked(getStatus_(status), L"GetStatus");
    if (code == DRV_SUCCESS && status != nullptr && *status == DRV_ACQ_DOWNFIFO_FULL) {
        StatusTextFormat(L"The driver reported in GetStatus (status = %d) (DRV_ACQ_DOWNFIFO_FULL).",
                         static_cast<int>(*status));
    }
    return code;
}

andor_code DriverAndor::GetNumberNewImages(andor_i32* first, andor_i32* last) {
    const andor_code code = getNumberNewImages_(first, last);
    if (code == DRV_NO_NEW_DATA) return code;
    Checked(code, L"GetNumberNewImages");
    if (code == DRV_SUCCESS && first != nullptr && last != nullptr && *last < *first) {
        StatusTextFormat(L"The driver reported (GetNumberNewImages) the first (%d) and last (%d) image incorrectly.",
                         static_cast<int>(*first), static_cast<int>(*last));
    }
    return code;
}

}  // namespace zyra
