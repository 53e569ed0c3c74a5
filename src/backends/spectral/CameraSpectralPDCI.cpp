/*
 * Runs a camera on one interface board: opening finds three files, uploads the bin file to the
 * controller, reads back two 32-word blocks and fills the camera's fields from them. The str file
 * then tells which optional parameters the controller has, and the set file lists the readout
 * speeds. Settings arrive as tags or as numbered attributes and mostly change fields, which
 * ConfigurationBuild and FormatBuild lay over the blocks read at opening. Opening must therefore
 * come first, since the speed table and the optional parameters exist from then on. SettingsGet
 * writes the same fields out as an XML document.
 */
#include "backends/spectral/CameraSpectralPDCI.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <new>

#include "backends/spectral/DialogCameraSpectralPDCI.h"
#include "backends/spectral/FamilySpectral.h"
#include "camera/AttributeTable.h"
#include "camera/SettingTags.h"
#include "camera/SettingsDocumentWriter.h"
#include "platform/FileInformation.h"
#include "platform/InitializationFile.h"
#include "platform/Text.h"

namespace zyra {
namespace {

constexpr int kSendFileBlock = 250;
constexpr int kValueCapacity = 260;
constexpr double kSetPointDefault = 20.0;

// The position of a name here is the row that Find returns, and TagSetRow and TagGetRow compare
// that row with the enumerators below. A new tag therefore goes into both lists at the same place.
constexpr const wchar_t* kTagNames[] = {
    L"SIADCOffset1",
    L"SIADCOffset2",
    L"SIADCOffset3",
    L"SIADCOffset4",
    L"SIADCPortCount",
    L"SIAttenuation",
    L"SIBackplateTemperature",
    L"SIBaudRate",
    L"SIBinFile",
    L"SIConfigurationSpare22",
    L"SIConfigurationSpare23",
    L"SIConfigurationSpare24",
    L"SIConfigurationSpare25",
    L"SIConfigurationSpare26",
    L"SIConfigurationSpare27",
    L"SIConfigurationSpare28",
    L"SIConfigurationSpare29",
    L"SIConfigurationSpare30",
    L"SIConfigurationSpare31",
    L"SIContinuousClearDisabled",
    L"SIDefaultGain",
    L"SIDefaultTemperature",
    L"SIDigitalOffset1",
    L"SIDigitalOffset2",
    L"SIDigitalOffset3",
    L"SIDigitalOffset4",
    L"SIDigitalPortCount",
    L"SIExposure",
    L"SIGain",
    L"SIMPP",
    L"SIMultiplePorts",
    L"SINumberOfPorts",
    L"SIParallelRegisterPhasing",
    L"SIParallelRegisterSplit",
    L"SIParallelShiftDelay",
    L"SIPortSelected",
    L"SIPrescanParallel",
    L"SIPrescanSerial",
    L"SIReadoutSpare17",
    L"SIReadoutSpare18",
    L"SIReadoutSpare19",
    L"SIReadoutSpare20",
    L"SIReadoutSpare21",
    L"SIReadoutSpare22",
    L"SIReadoutSpare23",
    L"SIReadoutSpare24",
    L"SIReadoutSpare25",
    L"SIReadoutSpare26",
    L"SIReadoutSpare27",
    L"SIReadoutSpeed",
    L"SIRegisterParallelSize",
    L"SIRegisterSerialSize",
    L"SISerialRegisterPhasing",
    L"SISerialRegisterSplit",
    L"SIShutterCloseDelay",
    L"SIShutterControlOutput",
    L"SISpeedMode",
    L"SISpeedModeCount",
    L"SITemperature",
    L"SITriggerPole",
    L"SITriggerType",
    L"SIVacuumPressure",
    L"SIWindowHeater",
};
// One enumerator for each name above, in the same order. The spares and the offsets must also stay
// consecutive, because TagSetRow turns a row into an array index or a port by subtraction.
enum PdciTag : int {
    kTagADCOffset1,
    kTagADCOffset2,
    kTagADCOffset3,
    kTagADCOffset4,
    kTagADCPortCount,
    kTagAttenuation,
    kTagBackplateTemperature,
    kTagBaudRate,
    kTagBinFile,
    kTagConfigurationSpare22,
    kTagConfigurationSpare23,
    kTagConfigurationSpare24,
    kTagConfigurationSpare25,
    kTagConfigurationSpare26,
    kTagConfigurationSpare27,
    kTagConfigurationSpare28,
    kTagConfigurationSpare29,
    kTagConfigurationSpare30,
    kTagConfigurationSpare31,
    kTagContinuousClearDisabled,
    kTagDefaultGain,
    kTagDefaultTemperature,
    kTagDigitalOffset1,
    kTagDigitalOffset2,
    kTagDigitalOffset3,
    kTagDigitalOffset4,
    kTagDigitalPortCount,
    kTagExposure,
    kTagGain,
    kTagMPP,
    kTagMultiplePorts,
    kTagNumberOfPorts,
    kTagParallelRegisterPhasing,
    kTagParallelRegisterSplit,
    kTagParallelShiftDelay,
    kTagPortSelected,
    kTagPrescanParallel,
    kTagPrescanSerial,
    kTagReadoutSpare17,
    kTagReadoutSpare18,
    kTagReadoutSpare19,
    kTagReadoutSpare20,
    kTagReadoutSpare21,
    kTagReadoutSpare22,
    kTagReadoutSpare23,
    kTagReadoutSpare24,
    kTagReadoutSpare25,
    kTagReadoutSpare26,
    kTagReadoutSpare27,
    kTagReadoutSpeed,
    kTagRegisterParallelSize,
    kTagRegisterSerialSize,
    kTagSerialRegisterPhasing,
    kTagSerialRegisterSplit,
    kTagShutterCloseDelay,
    kTagShutterControlOutput,
    kTagSpeedMode,
    kTagSpeedModeCount,
    kTagTemperature,
    kTagTriggerPole,
    kTagTriggerType,
    kTagVacuumPressure,
    kTagWindowHeater,
};
constexpr TagTable kTags(kTagNames);
// Code-unit order puts capitals before small letters, so SIMPP stands before SIMultiplePorts
// because P is below u. The check covers the names alone and does not notice an enumerator that is
// out of step.
static_assert(kTags.Count() == 63 && kTags.Unsorted() == kTags.Count(), "63 tags in code-unit order, none twice");

constexpr const wchar_t kSpeedModePrefix[] = L"SISpeedMode";
// The array has 12 elements with its terminator, so the length is 11 and tag + 11 points at the
// digits of a numbered speed tag.
constexpr size_t kSpeedModePrefixLength = std::size(kSpeedModePrefix) - 1;

// Restore order; numbers follow the sorted names.
// clang-format off
#define ZYRA_SPECTRAL_PDCI_ATTRIBUTES(X)                                                                   \
    X(ADCOffset1,              INTEGER, NEVER, APPLY(ADCOffsetSet(1, v)))                                  \
    X(ADCOffset2,              INTEGER, NEVER, APPLY(ADCOffsetSet(2, v)))                                  \
    X(SpeedMode,               INTEGER, NEVER, APPLY(SpeedModeSet(v)))                                     \
    X(Attenuation,             INTEGER, NEVER, APPLY(Stored(&attenuation_, v)))                            \
    X(DigitalOffset1,          INTEGER, NEVER, APPLY(DigitalOffsetSet(1, v)))                              \
    X(DigitalOffset2,          INTEGER, NEVER, APPLY(DigitalOffsetSet(2, v)))                              \
    X(DigitalOffset3,          INTEGER, NEVER, APPLY(DigitalOffsetSet(3, v)))                              \
    X(DigitalOffset4,          INTEGER, NEVER, APPLY(DigitalOffsetSet(4, v)))                              \
    X(ContinuousClearDisabled, INTEGER, NEVER, APPLY(Flag(&continuousClear_, v != 0)))                     \
    X(Exposure,                REAL(3), NEVER, APPLY(ExposureTimeSet(v)))                                  \
    X(MPP,                     INTEGER, NEVER, APPLY(Flag(&mpp_, v != 0)))                                 \
    X(ParallelShiftDelay,      INTEGER, NEVER, APPLY(GeometrySet(Geometry::ShiftDelay, v)))                \
    X(PrescanParallel,         INTEGER, NEVER, APPLY(NotNegative(&prescanParallel_, v)))                   \
    X(PrescanSerial,           INTEGER, NEVER, APPLY(NotNegative(&prescanSerial_, v)))                     \
    X(ReadoutMode,             INTEGER, NEVER, NONE)                                                       \
    X(ReadoutPort,             INTEGER, NEVER, NONE)                                                       \
    X(ReadoutSpeed,            INTEGER, NEVER, APPLY(Stored(&readoutSpeed_, v)))                           \
    X(ShutterCloseDelay,       INTEGER, NEVER, APPLY(ShutterCloseDelaySet(v)))                             \
    X(ShutterControlOutput,    INTEGER, NEVER, APPLY(ShutterControlOutputSet(v)))                          \
    X(ShutterMode,             INTEGER, NEVER, APPLY(ShutterSet(v)))                                       \
    X(Temperature,             REAL(2), NEVER, APPLY(TemperatureSetSetpoint(v)))                           \
    X(TriggerType,             INTEGER, NEVER, APPLY(TriggerTypeSet(v)))                                   \
    X(TriggerPole,             INTEGER, NEVER, APPLY(TriggerPoleSet(v)))                                   \
    X(WindowHeater,            INTEGER, NEVER, APPLY(Flag(&windowHeater_, v != 0)))                        \
    X(BaudRate,                INTEGER, NEVER, NONE)                                                       \
    X(BinFile,                 INTEGER, NEVER, NONE)                                                       \
    X(Gain,                    INTEGER, NEVER, NONE)                                                       \
    X(SetFile,                 INTEGER, NEVER, NONE)                                                       \
    X(StrFile,                 INTEGER, NEVER, NONE)                                                       \
    X(VacuumPressure,          REAL(3), NEVER, NONE)
// clang-format on

constexpr AttributeRow kRows[] = {ZYRA_SPECTRAL_PDCI_ATTRIBUTES(ZYRA_ATTRIBUTE_ROW)};
constexpr AttributeNumbering kNumbering(kRows);
static_assert(kNumbering.invalid == static_cast<int>(std::size(kRows)), "attribute names distinct");
// Row numbers of the same list that fills kRows, so AttributeSet can switch on them. The order of
// the list matters: SpeedModeSet overwrites attenuation and readout speed, so SpeedMode stands
// before Attenuation and ReadoutSpeed, and a restored document keeps its own values for both.
enum PdciAttribute : int { ZYRA_SPECTRAL_PDCI_ATTRIBUTES(ZYRA_ATTRIBUTE_ENUM) };
static_assert(std::size(kRows) == 30, "30 attributes");

// Takes any integer unchecked. It returns a status so that a plain field fits the same tables and
// switch cases as the setters that can refuse a value.
Status Stored(int* field, int value) {
    *field = value;
    return STATUS_NO_ERROR;
}
// A template because the fields differ in type. The callers reduce the number to a truth value
// first, so a text of 5 ends up in an integer field as 1.
template <class T>
Status Flag(T* field, bool on) {
    *field = on;
    return STATUS_NO_ERROR;
}
// A refused value leaves the field as it was.
Status NotNegative(int* field, int value) {
    if (value < 0) return STATUS_INVALID_PARAMETER;
    *field = value;
    return STATUS_NO_ERROR;
}

// A name as an XML attribute value.
void Escaped(const wchar_t* text, wchar_t* out, size_t capacity) {
    // Length counts the characters written so far, without the terminator.
    size_t length = 0;
    for (; *text != 0; ++text) {
        wchar_t single[2] = {*text, 0};
        const wchar_t* piece = single;
        switch (*text) {
            case L'&': piece = L"&amp;"; break;
            case L'<': piece = L"&lt;"; break;
            case L'>': piece = L"&gt;"; break;
            case L'"': piece = L"&quot;"; break;
            default: break;
        }
        const size_t n = std::wcslen(piece);
        // Stops before a piece that would not fit together with the terminator, so a cut text ends
        // between pieces and never inside an entity. The name A&B becomes A&amp;B, seven
        // characters and the terminator.
        if (length + n >= capacity) break;
        std::wmemcpy(out + length, piece, n);
        length += n;
    }
    out[length] = 0;
}

// A str-file parameter: present unless its text says it is a spare or not used.
bool Present(const char* text) { return std::strstr(text, "Spare") == nullptr && std::strstr(text, "Not Used") == nullptr; }

}  // namespace

// A const object at namespace scope is local to its source file by default; extern makes this
// table visible to the others.
extern const AttributeTable kSpectralPDCIAttributes = {
    kRows, kNumbering.numbers, kNumbering.rowsByNumber, static_cast<int>(std::size(kRows)), false,
};

CameraSpectralPDCI::CameraSpectralPDCI(const ModuleResources* module, DriverSpectralPDCI* driver,
                                       const wchar_t* binFile, const wchar_t* setFile, const wchar_t* strFile,
                                       int baudRate)
    : CameraSpectralCommon(module, driver, kFamilySpectralPDCI, baudRate, nullptr, L"Source/CameraSpectralPDCI") {
    // A null name is stored as an empty one, so the later code can read these buffers without a
    // null check.
    platform::CopyWide(binFile_, kFileCapacity, binFile != nullptr ? binFile : L"");
    // FileLocate may later put a folder in front of binFile_. This copy keeps the name as the
    // caller gave it, which CameraMatches compares and SettingsGet writes.
    platform::CopyWide(binFileGiven_, kFileCapacity, binFile_);
    platform::CopyWide(setFile_, kFileCapacity, setFile != nullptr ? setFile : L"");
    platform::CopyWide(strFile_, kFileCapacity, strFile != nullptr ? strFile : L"");
    // The three limits belong together: at steps of 0.001 the maximum is 16777215 steps, the
    // largest number that 24 bits hold.
    exposureMaximum_ = 16777.215;
    exposureMinimum_ = 0.0;
    exposureResolution_ = 0.001;
    gainIndex_ = 3;
}

// Closes here because the speed table belongs to this class. Virtual calls made by the base
// destructor no longer reach this level, and the qualified name says which version runs.
CameraSpectralPDCI::~CameraSpectralPDCI() { CameraSpectralPDCI::CameraClose(); }

int CameraSpectralPDCI::TagCount() { return kTags.Count(); }
const wchar_t* CameraSpectralPDCI::TagName(int index) { return kTags.Name(index); }

// ---------------------------------------------------------------- open and close

Status CameraSpectralPDCI::FileLocate(wchar_t (&file)[kFileCapacity], uint16_t missingKind) {
    // Checks that the file exists and may rewrite the caller's name: one without a folder is
    // looked for in directory_, the folder of the driver library. With directory_ empty, the name
    // is used as given. The result stays in the member buffer, so later reads use the path that
    // was found.
    char narrow[kFileCapacity * 3];
    platform::WideToAnsi(narrow, sizeof narrow, file);
    if (!platform::PathHasFolder(narrow) && directory_[0] != 0) {
        // Large enough for both parts, the separator and the terminator, so snprintf cannot cut
        // the path.
        char joined[sizeof directory_ + sizeof narrow + 1];
        std::snprintf(joined, sizeof joined, "%s\\%s", directory_, narrow);
        platform::AnsiToWide(file, kFileCapacity, joined);
        // Converted back from the stored name, so the path checked below is the one that was kept,
        // even if the copy into file had to shorten it.
        platform::WideToAnsi(narrow, sizeof narrow, file);
    }
    platform::FileAttributeData data;
    // A folder of that name counts as missing too.
    if (platform::FileAttributesGet(narrow, &data) != 0 || (data.attributes & platform::kFileAttributeDirectory) != 0) {
        return link_.Fail(missingKind);
    }
    return STATUS_NO_ERROR;
}

Status CameraSpectralPDCI::CameraOpen() {
    // Opening a camera that is already open succeeds and changes nothing. The state becomes open
    // on the last step below, so an attempt that fails can be repeated.
    if (State() != CAMERA_CLOSED) return STATUS_NO_ERROR;
    directory_[0] = 0;
    if (const char* path = driver_->LibraryPath(); path != nullptr) {
        std::snprintf(directory_, sizeof directory_, "%s", path);
        // The later of the two separators ends the folder. A library path with neither leaves
        // directory_ empty, and FileLocate then adds nothing to the names.
        char* last = std::max(std::strrchr(directory_, '\\'), std::strrchr(directory_, '/'));
        if (last != nullptr) {
            *last = 0;
        } else {
            directory_[0] = 0;
        }
    }
    // The set and str files are looked for before the interrupt handler is installed, so a missing
    // one needs no clean-up.
    if (const Status status = FileLocate(setFile_, kSpectralSetFileNotFound); status != STATUS_NO_ERROR) return status;
    if (const Status status = FileLocate(strFile_, kSpectralStrFileNotFound); status != STATUS_NO_ERROR) return status;
    // Written as a negated range test so that a set point that is not a number also falls back to
    // the minimum, since every comparison with it is false.
    if (!(setPoint_ >= setPointMinimum_ && setPoint_ <= setPointMaximum_)) setPoint_ = setPointMinimum_;
    if (const Status status = InterruptInstall(); status != STATUS_NO_ERROR) return status;
    // The serial link must be set up before OpenController, whose upload and block reads talk to
    // the controller.
    driver_->init_com(baudRate_, 0, 8, 1, 10000);
    // From here every failure gives the interrupt handler back.
    if (const Status status = OpenController(); status != STATUS_NO_ERROR) {
        driver_->remove_isr();
        return status;
    }
    gainCount_ = kGainCount;
    TemperaturePowerOnCooling();
    // Format words 17 to 27 and configuration words 22 to 31 are kept as editable spares. The
    // build methods write all of them back, so they have to start from what the controller
    // reported.
    for (int i = 0; i < 11; ++i) readoutSpares_[i] = static_cast<int>(format_[17 + i]);
    for (int i = 0; i < 10; ++i) configurationSpares_[i] = static_cast<int>(configuration_[22 + i]);
    StateSet(CAMERA_OPEN);
    return STATUS_NO_ERROR;
}

// Uploads the bin file, reads both blocks and derives the fields from them. The order matters: the
// str file step takes values from configuration_, and the speed chosen at the end comes from the
// set file. It does not undo the interrupt installation on failure; CameraOpen does.
Status CameraSpectralPDCI::OpenController() {
    if (const Status status = FileLocate(binFile_, kSpectralBinFileNotFound); status != STATUS_NO_ERROR) return status;
    char bin[kFileCapacity * 3];
    platform::WideToAnsi(bin, sizeof bin, binFile_);
    // Each result of the upload gets its own error kind, which DeviceErrorText later turns into
    // text. A result not listed here becomes the undefined kind.
    switch (driver_->sendfile(kSendFileBlock, bin)) {
        case SPECINST_OK:
            break;
        case SPECINST_FILE_NOT_FOUND:
            return link_.Fail(kSpectralBinFileMissing);
        case SPECINST_FILE_NO_COMMUNICATION:
            return link_.Fail(kSpectralNoCommunication);
        case SPECINST_FILE_RETRIES_FAILED:
            return link_.Fail(kSpectralTransmitFailed);
        default:
            return link_.Fail(kSpectralUndefined);
    }
    // Read into local blocks first, so a failure in either read leaves the stored pair as it was
    // and the two never come from different attempts.
    Block configuration, format;
    if (const Status status = link_.ReadConfiguration(configuration, true); status != STATUS_NO_ERROR) return status;
    if (const Status status = link_.ReadFormat(format); status != STATUS_NO_ERROR) return status;
    std::copy(std::begin(configuration), std::end(configuration), configuration_);
    std::copy(std::begin(format), std::end(format), format_);
    if (const Status status = StrFileRead(); status != STATUS_NO_ERROR) return status;
    if (const Status status = SetFileRead(); status != STATUS_NO_ERROR) return status;
    // The word numbers used here are the ones ConfigurationBuild writes. A field moved to another
    // word has to move in both places, or the next block sent would put the value where it does
    // not belong.
    const uint32_t* c = configuration_;
    registerSerialSize_ = static_cast<int>(c[5]);
    serialPhasing_ = static_cast<int>(c[3]);
    serialSplit_ = static_cast<int>(c[4]);
    registerParallelSize_ = static_cast<int>(c[8]);
    parallelPhasing_ = static_cast<int>(c[6]);
    parallelSplit_ = static_cast<int>(c[7]);
    numberOfPorts_ = static_cast<int>(c[10]);
    portSelected_ = static_cast<int>(c[17]);
    parallelShiftDelay_ = static_cast<int>(c[9]);
    shutterCloseDelay_ = static_cast<int>(c[11]);
    // A binning word of 0 becomes 1, because the columns and rows are found by dividing the region
    // by the binning.
    binningX_ = std::max(1, static_cast<int>(format_[2]));
    binningY_ = std::max(1, static_cast<int>(format_[6]));
    continuousClear_ = format_[9] != 0;
    for (int i = 0; i < 4; ++i) {
        // The word goes through a signed 32-bit type, so 0xFFFFFFFF is read as -1. FormatBuild
        // casts the other way and restores the same bits.
        digitalOffsets_[i] = static_cast<int32_t>(format_[12 + i]);
        adcOffsets_[i] = static_cast<int>(format_[28 + i]);
    }
    prescanSerial_ = prescanParallel_ = 0;
    // Comes after the sizes and splits are stored, because the full region depends on how the
    // register is divided.
    ROIClear();
    // A set file without speeds leaves nothing to read out with.
    return SpeedModeSet(0);
}

// Learns from the str file which optional parameters this controller has, then takes their values
// from configuration_. It must run after that block has been stored. The parameter numbers in the
// file's keys are the word numbers in the blocks.
Status CameraSpectralPDCI::StrFileRead() {
    char path[kFileCapacity * 3];
    platform::WideToAnsi(path, sizeof path, strFile_);
    auto parameter = [&](const char* section, const char* key, bool* present) -> Status {
        char text[kValueCapacity];
        // A key that is not there ends the opening with the str file's error kind. A key whose
        // text marks it as a spare or not used is no error; it just counts as not present.
        if (platform::IniValueGet(path, section, key, text, sizeof text) == platform::IniLookup::KeyMissing) {
            return link_.Fail(kSpectralStrFileNotFound);
        }
        *present = Present(text);
        return STATUS_NO_ERROR;
    };
    bool present[5] = {};
    for (int i = 0; i < 5; ++i) {
        char key[64];
        // Covers configuration parameters 17 to 21, so present[0] belongs to parameter 17 and
        // present[4] to parameter 21.
        std::snprintf(key, sizeof key, "Configuration Parameter %d", 17 + i);
        if (const Status status = parameter("Configuration", key, &present[i]); status != STATUS_NO_ERROR) return status;
    }
    auto counted = [&](int first, int* count) -> Status {
        *count = 0;
        // Counts the ports in use from the first one up to the first gap. With parameters 12 and
        // 13 present, 14 a spare and 15 present, the count is 2. The loop still looks up all four
        // keys, so a missing one is an error even after the gap.
        bool counting = true;
        for (int i = 0; i < 4; ++i) {
            char key[64];
            std::snprintf(key, sizeof key, "Readout & Format Parameter %d", first + i);
            bool here = false;
            if (const Status status = parameter("Readout & Format", key, &here); status != STATUS_NO_ERROR) return status;
            counting = counting && here;
            if (counting) ++*count;
        }
        return STATUS_NO_ERROR;
    };
    // Parameters 12 to 15 are the digital offsets and 28 to 31 the ADC offsets, the same format
    // words that FormatBuild fills. The two counts then limit which ports the offset setters
    // accept.
    if (const Status status = counted(12, &digitalPortCount_); status != STATUS_NO_ERROR) return status;
    if (const Status status = counted(28, &adcPortCount_); status != STATUS_NO_ERROR) return status;
    multiplePorts_ = present[0];
    windowHeaterPresent_ = present[1];
    if (windowHeaterPresent_) windowHeater_ = static_cast<int>(configuration_[18]);
    // The value 2 marks an option the controller lacks. OptionSet refuses to change such an
    // option, and ConfigurationBuild leaves its word alone.
    shutterControlOutput_ = present[2] ? static_cast<int>(configuration_[19]) : 2;
    triggerType_ = present[3] ? static_cast<int>(configuration_[20]) : 2;
    triggerPole_ = present[4] ? static_cast<int>(configuration_[21]) : 2;
    return STATUS_NO_ERROR;
}

// Fills the speed table from the set file. A key that cannot be found is reported with the same
// error kind as a missing file.
Status CameraSpectralPDCI::SetFileRead() {
    char path[kFileCapacity * 3];
    platform::WideToAnsi(path, sizeof path, setFile_);
    constexpr const char* kSection = "Readout Speed Info";
    auto number = [&](const char* key, int* value) -> Status {
        char text[kValueCapacity];
        if (platform::IniValueGet(path, kSection, key, text, sizeof text) != platform::IniLookup::Found) {
            return link_.Fail(kSpectralSetFileNotFound);
        }
        char* end = nullptr;
        const long parsed = std::strtol(text, &end, 10);
        *value = static_cast<int>(parsed);
        return STATUS_NO_ERROR;
    };
    int count = 0;
    if (const Status status = number("Readout Speeds Available", &count); status != STATUS_NO_ERROR) return status;
    // Bounds the count before it becomes an array size. A count of 0 passes here, but
    // SpeedModeSet(0) then refuses it and the opening fails.
    if (count < 0 || count > 4096) return link_.Fail(kSpectralSetFileNotFound);
    // A table of the same length is reused and its entries overwritten. Otherwise the old one goes
    // first, with pointer and count cleared together, so a failed allocation leaves a valid empty
    // table.
    if (count != speedCount_) {
        delete[] speeds_;
        speeds_ = nullptr;
        speedCount_ = 0;
        if (count > 0) {
            speeds_ = new (std::nothrow) Speed[static_cast<size_t>(count)];
            if (speeds_ == nullptr) return STATUS_INSUFFICIENT_MEMORY;
        }
        // Set once the memory is there, because the count is what the index checks elsewhere rely
        // on.
        speedCount_ = count;
    }
    // Keys are numbered from 0, so a count of 3 reads entries 0 to 2, each with a rate, a sample
    // time and an attenuation.
    for (int i = 0; i < count; ++i) {
        char key[64];
        std::snprintf(key, sizeof key, "Readout Speed %d", i);
        if (const Status status = number(key, &speeds_[i].hertz); status != STATUS_NO_ERROR) return status;
        std::snprintf(key, sizeof key, "DSI Sample Time %d", i);
        if (const Status status = number(key, &speeds_[i].sampleTime); status != STATUS_NO_ERROR) return status;
        std::snprintf(key, sizeof key, "Attenuation %d", i);
        if (const Status status = number(key, &speeds_[i].attenuation); status != STATUS_NO_ERROR) return status;
    }
    return STATUS_NO_ERROR;
}

void CameraSpectralPDCI::CameraClose() {
    // The common part shuts down the acquisition and the driver first; the speed table goes
    // afterwards. With pointer and count cleared, a second call does no harm and each speed index
    // is refused until the next opening.
    CameraSpectralCommon::CameraClose();
    delete[] speeds_;
    speeds_ = nullptr;
    speedCount_ = 0;
}

// The identifier is compared with the bin file name as it was given, not with the path FileLocate
// may have made of it.
bool CameraSpectralPDCI::CameraMatches(int vendorIndex, const wchar_t* identifier) {
    // One interface board: without an identifier any open camera of the family is the one.
    return vendorIndex == Family().matchesIndex && State() != CAMERA_CLOSED &&
           (identifier == nullptr || std::wcscmp(identifier, binFileGiven_) == 0);
}

Status CameraSpectralPDCI::DialogCamera(int* canceled) {
    wchar_t detail[kDetailCapacity];
    const Status status = DialogCameraSpectralPDCI::Show(*this, canceled, detail, kDetailCapacity);
    return status == STATUS_NO_ERROR ? status : Refuse(status, detail);
}

Status CameraSpectralPDCI::DeviceErrorText(wchar_t* text, size_t capacity) {
    if (text == nullptr || capacity == 0) return STATUS_INVALID_PARAMETER;
    // Three error kinds concern a file, and their text has a place for its name. The name shown is
    // the one FileLocate left, with the folder it searched. Other kinds go to the common text.
    const wchar_t* file = errorKind_ == kSpectralBinFileNotFound   ? binFile_
                          : errorKind_ == kSpectralStrFileNotFound ? strFile_
                          : errorKind_ == kSpectralSetFileNotFound ? setFile_
                                                                   : nullptr;
    if (file == nullptr) return CameraSpectralCommon::DeviceErrorText(text, capacity);
    platform::FormatWide(text, capacity, SpectralErrorText(errorKind_), file);
    return STATUS_NO_ERROR;
}

Status CameraSpectralPDCI::SettingsApplyDefaults() {
    // Until a str file has been read, the three options count as absent, which is what 2 means.
    triggerType_ = triggerPole_ = shutterControlOutput_ = 2;
    continuousClear_ = true;
    readoutSpeed_ = 1;
    windowHeater_ = 1;
    // Lets DigitalOffsetSet accept all four ports before a camera is open. ADC offsets are refused
    // meanwhile, because multiplePorts_ is cleared below. Opening replaces both with what the str
    // file says.
    digitalPortCount_ = 4;
    shutterCloseDelay_ = 1;
    automaticDelay_ = true;
    multiplePorts_ = windowHeaterPresent_ = false;
    std::fill(std::begin(digitalOffsets_), std::end(digitalOffsets_), 0);
    std::fill(std::begin(adcOffsets_), std::end(adcOffsets_), 0);
    shutterMode_ = 0;
    // Changes the field alone and sends nothing. CameraOpen checks the value against the limits
    // before it is used.
    setPoint_ = kSetPointDefault;
    parallelShiftDelay_ = 60;
    prescanSerial_ = prescanParallel_ = 0;
    // Inside the four gain entries, unlike the index the older camera set.
    gainIndex_ = kGainCount - 1;
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- settings the camera keeps

Status CameraSpectralPDCI::SpeedModeSet(int index) {
    if (index < 0 || index >= speedCount_) return STATUS_INVALID_PARAMETER;
    // The readout speed sent to the controller is the sample time of the entry, not its rate in
    // hertz; the rate serves the label in SpeedText. Choosing a speed also discards an attenuation
    // set earlier.
    readoutSpeed_ = speeds_[index].sampleTime;
    attenuation_ = speeds_[index].attenuation;
    speedChosen_ = index;
    return STATUS_NO_ERROR;
}

Status CameraSpectralPDCI::SpeedText(int index, wchar_t* text, size_t capacity) const {
    if (index < 0 || index >= speedCount_) return STATUS_INVALID_PARAMETER;
    // The attenuation can be changed after a speed was chosen, so the chosen entry shows the
    // current value and the others show theirs from the set file. A rate of 100000 with
    // attenuation 3 gives "100 kHz, 3"; the division drops any part of a kilohertz.
    const int attenuation = index == speedChosen_ ? attenuation_ : speeds_[index].attenuation;
    platform::FormatWide(text, capacity, L"%d kHz, %d", speeds_[index].hertz / 1000, attenuation);
    return STATUS_NO_ERROR;
}

Status CameraSpectralPDCI::DigitalOffsetSet(int port, int value) {
    // Ports count from 1, while the array starts at 0. The range is that of a signed 16-bit
    // number.
    if (port < 1 || port > digitalPortCount_ || value < -32768 || value > 32767) return STATUS_INVALID_PARAMETER;
    digitalOffsets_[port - 1] = value;
    return STATUS_NO_ERROR;
}

Status CameraSpectralPDCI::ADCOffsetSet(int port, int value) {
    // Tested before the port and the value, so a controller without multiple ports answers with an
    // invalid operation whatever the arguments are.
    if (!multiplePorts_) return STATUS_INVALID_OPERATION;
    if (port < 1 || port > adcPortCount_ || value < 0 || value > 65535) return STATUS_INVALID_PARAMETER;
    adcOffsets_[port - 1] = value;
    return STATUS_NO_ERROR;
}

Status CameraSpectralPDCI::ShutterCloseDelaySet(int milliseconds) {
    if (milliseconds <= 0) return STATUS_INVALID_PARAMETER;
    shutterCloseDelay_ = milliseconds;
    return STATUS_NO_ERROR;
}

// A controller without the parameter (2) keeps it absent.
Status CameraSpectralPDCI::OptionSet(int* option, int value) {
    // Refuses 2 as a new value as well, so an option that is present cannot be turned into an
    // absent one here.
    if (*option == 2 || (value != 0 && value != 1)) return STATUS_INVALID_PARAMETER;
    *option = value;
    return STATUS_NO_ERROR;
}

int CameraSpectralPDCI::GeometryGet(Geometry which) const {
    switch (which) {
        case Geometry::SerialSize: return registerSerialSize_;
        case Geometry::SerialPhasing: return serialPhasing_;
        case Geometry::SerialSplit: return serialSplit_;
        case Geometry::ParallelSize: return registerParallelSize_;
        case Geometry::ParallelPhasing: return parallelPhasing_;
        case Geometry::ParallelSplit: return parallelSplit_;
        case Geometry::ShiftDelay: return parallelShiftDelay_;
        case Geometry::Ports: return numberOfPorts_;
        case Geometry::PortSelected: return portSelected_;
    }
    return 0;
}

Status CameraSpectralPDCI::GeometrySet(Geometry which, int value) {
    // Checked before the switch, so a refused value changes nothing. The upper limit of 4095
    // applies to the shift delay alone.
    if (value < 0 || (which == Geometry::ShiftDelay && value > 4095)) return STATUS_INVALID_PARAMETER;
    // Sizes, splits and the port mode change the shape of the full frame; phasing, the shift delay
    // and the selected port do not.
    bool reshapes = true;
    switch (which) {
        case Geometry::SerialSize: registerSerialSize_ = value; break;
        case Geometry::SerialSplit: serialSplit_ = value; break;
        case Geometry::ParallelSize: registerParallelSize_ = value; break;
        case Geometry::ParallelSplit: parallelSplit_ = value; break;
        case Geometry::Ports: numberOfPorts_ = value; break;
        case Geometry::SerialPhasing: serialPhasing_ = value; reshapes = false; break;
        case Geometry::ParallelPhasing: parallelPhasing_ = value; reshapes = false; break;
        case Geometry::ShiftDelay: parallelShiftDelay_ = value; reshapes = false; break;
        case Geometry::PortSelected: portSelected_ = value; reshapes = false; break;
    }
    // A full-frame region follows the new shape, otherwise it would still describe the old one. A
    // region chosen by the user is left alone.
    if (reshapes && fullFrame_) ROIClear();
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- camera operations

Status CameraSpectralPDCI::GainGetCount(int* count) {
    *count = gainCount_;
    return STATUS_NO_ERROR;
}
Status CameraSpectralPDCI::GainGroupGetCount(int* count) { return GainGetCount(count); }
Status CameraSpectralPDCI::GainGroupGet(int* index) {
    *index = gainIndex_;
    return STATUS_NO_ERROR;
}
Status CameraSpectralPDCI::GainGroupSet(int index) {
    // Tests the constant rather than gainCount_, which CameraOpen fills, so a gain can be chosen
    // before the camera is open. The labels and values below test gainCount_ instead.
    if (index < 0 || index >= kGainCount) return STATUS_INVALID_PARAMETER;
    gainIndex_ = index;
    return STATUS_NO_ERROR;
}
Status CameraSpectralPDCI::GainSet(int index) { return GainGroupSet(index); }
Status CameraSpectralPDCI::GainGroupGetLabel(int index, wchar_t* text, size_t capacity) {
    if (index < 0 || index >= gainCount_) return STATUS_INVALID_OPERATION;
    // Labels count from 1, so index 0 reads "1", and GainGroupGetValue returns the matching
    // number.
    platform::FormatWide(text, capacity, L"%d", index + 1);
    return STATUS_NO_ERROR;
}
Status CameraSpectralPDCI::GainGet(int index, wchar_t* name, size_t capacity) {
    return GainGroupGetLabel(index, name, capacity);
}
Status CameraSpectralPDCI::GainGroupGetValue(int index, double* value) {
    if (index < 0 || index >= gainCount_) return STATUS_INVALID_OPERATION;
    *value = index + 1;
    return STATUS_NO_ERROR;
}

bool CameraSpectralPDCI::TriggerModeAvailable(int mode) { return mode == 0 || mode == 2; }

char CameraSpectralPDCI::StartLetter() const {
    // Trigger mode 2 has a start command of its own; for mode 0 the common part chooses the
    // letter.
    if (triggerMode_ == 2) return 'U';
    return CameraSpectralCommon::StartLetter();
}

// ---------------------------------------------------------------- blocks

void CameraSpectralPDCI::ConfigurationBuild(Block& block) const {
    // Starts from the block read at opening, so words without a field, such as 0 to 2, 12, 13 and
    // 15, go back as the controller reported them. Only the copy is changed.
    std::copy(std::begin(configuration_), std::end(configuration_), block);
    block[3] = static_cast<uint32_t>(serialPhasing_);
    block[4] = static_cast<uint32_t>(serialSplit_);
    block[5] = static_cast<uint32_t>(registerSerialSize_);
    block[6] = static_cast<uint32_t>(parallelPhasing_);
    block[7] = static_cast<uint32_t>(parallelSplit_);
    block[8] = static_cast<uint32_t>(registerParallelSize_);
    block[9] = static_cast<uint32_t>(parallelShiftDelay_);
    block[10] = static_cast<uint32_t>(numberOfPorts_);
    block[11] = static_cast<uint32_t>(shutterCloseDelay_);
    block[14] = SetPointWord();
    block[16] = mpp_ ? 1 : 0;
    block[17] = static_cast<uint32_t>(portSelected_);
    // The words of parameters the str file marks as absent keep the controller's own contents
    // instead of a placeholder such as 2.
    if (windowHeaterPresent_) block[18] = static_cast<uint32_t>(windowHeater_);
    if (shutterControlOutput_ != 2) block[19] = static_cast<uint32_t>(shutterControlOutput_);
    if (triggerType_ != 2) block[20] = static_cast<uint32_t>(triggerType_);
    if (triggerPole_ != 2) block[21] = static_cast<uint32_t>(triggerPole_);
    // Ten spares from word 22 on reach word 31, the last of the block.
    for (int i = 0; i < 10; ++i) block[22 + i] = static_cast<uint32_t>(configurationSpares_[i]);
}

void CameraSpectralPDCI::FormatBuild(Block& block) const {
    std::copy(std::begin(format_), std::end(format_), block);
    // Must follow the copy, which would otherwise overwrite the region, binning and exposure
    // words. The sizes passed are the current fields, so a change made through GeometrySet takes
    // effect here.
    FormatGeometry(block, registerSerialSize_, registerParallelSize_);
    block[9] = continuousClear_ ? 1 : 0;
    block[10] = static_cast<uint32_t>(readoutSpeed_);
    block[11] = static_cast<uint32_t>(attenuation_);
    // All four words are written whatever the port count is. A negative offset keeps its two's
    // complement bits, so -1 is sent as 0xFFFFFFFF.
    for (int i = 0; i < 4; ++i) block[12 + i] = static_cast<uint32_t>(digitalOffsets_[i]);
    // Without multiple ports, words 28 to 31 stay as read. With them, the first two are written in
    // any case, and the third and fourth when the str file counted that many ports.
    if (multiplePorts_) {
        block[28] = static_cast<uint32_t>(adcOffsets_[0]);
        block[29] = static_cast<uint32_t>(adcOffsets_[1]);
        if (adcPortCount_ >= 3) block[30] = static_cast<uint32_t>(adcOffsets_[2]);
        if (adcPortCount_ == 4) block[31] = static_cast<uint32_t>(adcOffsets_[3]);
    }
    for (int i = 0; i < 11; ++i) block[17 + i] = static_cast<uint32_t>(readoutSpares_[i]);
}

// ---------------------------------------------------------------- setting tags

Status CameraSpectralPDCI::TagInteger(const wchar_t* text, int* value) {
    // Spaces may follow the number, but other text after it is a format error.
    return TagValue::ParseInteger(text, value, TagValue::Rest::Spaces) ? STATUS_NO_ERROR : STATUS_INVALID_FORMAT;
}

Status CameraSpectralPDCI::SettingSet(const wchar_t* tag, const wchar_t* value) {
    if (tag == nullptr || value == nullptr) return STATUS_INVALID_PARAMETER;
    const int row = kTags.Find(tag);
    if (row < 0) return STATUS_INVALID_PARAMETER;
    return TagSetRow(row, value);
}

Status CameraSpectralPDCI::TagSetRow(int row, const wchar_t* text) {
    // These tags can be recognised but not set here. They are turned away before the text is
    // parsed, so the answer is an invalid parameter even when the value is not a number.
    switch (row) {
        case kTagExposure: case kTagGain: case kTagDefaultGain: case kTagDefaultTemperature: case kTagTemperature:
        case kTagBinFile: case kTagBaudRate: case kTagADCPortCount: case kTagBackplateTemperature:
        case kTagMultiplePorts: case kTagSpeedModeCount: case kTagVacuumPressure:
        // The digital port count comes from the str file.
        case kTagDigitalPortCount:
            return STATUS_INVALID_PARAMETER;
        default:
            break;
    }
    int v = 0;
    if (const Status status = TagInteger(text, &v); status != STATUS_NO_ERROR) return status;
    // The distance from the first spare is the array index: SIConfigurationSpare24 gives 2, and
    // ConfigurationBuild writes that entry to word 24. The readout spares work the same way from
    // word 17.
    if (row >= kTagConfigurationSpare22 && row <= kTagConfigurationSpare31) {
        return Stored(&configurationSpares_[row - kTagConfigurationSpare22], v);
    }
    if (row >= kTagReadoutSpare17 && row <= kTagReadoutSpare27) return Stored(&readoutSpares_[row - kTagReadoutSpare17], v);
    // Adding 1 turns the distance into a port number, so SIDigitalOffset3 reaches the setter as
    // port 3. The setters then apply their own port and range checks.
    if (row >= kTagDigitalOffset1 && row <= kTagDigitalOffset4) return DigitalOffsetSet(row - kTagDigitalOffset1 + 1, v);
    if (row >= kTagADCOffset1 && row <= kTagADCOffset4) return ADCOffsetSet(row - kTagADCOffset1 + 1, v);
    switch (row) {
        case kTagMPP: return Flag(&mpp_, v != 0);
        // The tag says disabled while the field says enabled, so a value of 0 stores true.
        case kTagContinuousClearDisabled: return Flag(&continuousClear_, v == 0);
        case kTagReadoutSpeed: return Stored(&readoutSpeed_, v);
        case kTagParallelShiftDelay: return GeometrySet(Geometry::ShiftDelay, v);
        case kTagPrescanSerial: return NotNegative(&prescanSerial_, v);
        case kTagPrescanParallel: return NotNegative(&prescanParallel_, v);
        case kTagAttenuation: return Stored(&attenuation_, v);
        case kTagShutterCloseDelay: return ShutterCloseDelaySet(v);
        case kTagShutterControlOutput: return ShutterControlOutputSet(v);
        // Replaces the readout speed and the attenuation too, so a caller that wants its own
        // values for those has to set them after this tag.
        case kTagSpeedMode: return SpeedModeSet(v);
        case kTagTriggerPole: return TriggerPoleSet(v);
        case kTagTriggerType: return TriggerTypeSet(v);
        case kTagWindowHeater: return Flag(&windowHeater_, v != 0);
        case kTagRegisterParallelSize: return GeometrySet(Geometry::ParallelSize, v);
        case kTagRegisterSerialSize: return GeometrySet(Geometry::SerialSize, v);
        case kTagParallelRegisterSplit: return GeometrySet(Geometry::ParallelSplit, v);
        case kTagSerialRegisterSplit: return GeometrySet(Geometry::SerialSplit, v);
        case kTagNumberOfPorts: return GeometrySet(Geometry::Ports, v);
        case kTagParallelRegisterPhasing: return GeometrySet(Geometry::ParallelPhasing, v);
        case kTagSerialRegisterPhasing: return GeometrySet(Geometry::SerialPhasing, v);
        case kTagPortSelected: return GeometrySet(Geometry::PortSelected, v);
        default: return STATUS_INVALID_PARAMETER;
    }
}

Status CameraSpectralPDCI::SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) {
    if (tag == nullptr || value == nullptr || capacity == 0) return STATUS_INVALID_PARAMETER;
    // "SISpeedMode<n>": speed n.
    if (std::wcsncmp(tag, kSpeedModePrefix, kSpeedModePrefixLength) == 0 && std::wcscmp(tag, L"SISpeedModeCount") != 0) {
        // Numbered speed tags are not in the name table and are taken apart here: SISpeedMode2
        // asks for the text of entry 2. The count tag shares the prefix and is left to the table.
        int index = 0;
        // Nothing may follow the digits, so SISpeedMode2x is refused.
        if (!TagValue::ParseInteger(tag + kSpeedModePrefixLength, &index, TagValue::Rest::Nothing)) {
            return STATUS_INVALID_PARAMETER;
        }
        return SpeedText(index, value, capacity);
    }
    const int row = kTags.Find(tag);
    if (row < 0) return STATUS_INVALID_PARAMETER;
    return TagGetRow(row, tag, value, capacity);
}

Status CameraSpectralPDCI::TagGetRow(int row, const wchar_t*, wchar_t* value, size_t capacity) {
    auto integer = [&](int number) { return TagValue::PutInteger(value, capacity, number); };
    uint32_t word = 0;
    Block block;
    switch (row) {
        case kTagMPP: return integer(mpp_ ? 1 : 0);
        case kTagDigitalPortCount: return integer(digitalPortCount_);
        case kTagADCPortCount: return integer(adcPortCount_);
        case kTagMultiplePorts: return integer(multiplePorts_ ? 1 : 0);
        case kTagSpeedModeCount: return integer(speedCount_);
        // For the two trigger options and the window heater, the answer tells whether the
        // controller has the parameter, not what it is set to. An option set to 0 therefore reads
        // as 1.
        case kTagTriggerPole: return integer(triggerPole_ != 2 ? 1 : 0);
        case kTagTriggerType: return integer(triggerType_ != 2 ? 1 : 0);
        case kTagWindowHeater: return integer(windowHeaterPresent_ ? 1 : 0);
        case kTagRegisterParallelSize: return integer(registerParallelSize_);
        case kTagRegisterSerialSize: return integer(registerSerialSize_);
        case kTagParallelRegisterSplit: return integer(parallelSplit_);
        case kTagSerialRegisterSplit: return integer(serialSplit_);
        case kTagNumberOfPorts: return integer(numberOfPorts_);
        case kTagParallelRegisterPhasing: return integer(parallelPhasing_);
        case kTagSerialRegisterPhasing: return integer(serialPhasing_);
        case kTagPortSelected: return integer(portSelected_);
        case kTagBackplateTemperature:
            // Asks the controller for its status at the time of the call, so this tag and the
            // vacuum pressure can fail where the others just report a field.
            if (const Status status = StatusWord(1, &word); status != STATUS_NO_ERROR) return status;
            // The word counts tenths of a kelvin: 2531 is 253.1 K and comes out as -20.05.
            platform::FormatWide(value, capacity, L"%.2f", word * 0.1 - 273.15);
            return STATUS_NO_ERROR;
        case kTagVacuumPressure:
            if (const Status status = StatusWord(2, &word); status != STATUS_NO_ERROR) return status;
            platform::FormatWide(value, capacity, L"%.3f", DriverSpectralPDCI::VacuumPressure(static_cast<int>(word)));
            return STATUS_NO_ERROR;
        default:
            (void)block;
            return STATUS_INVALID_PARAMETER;
    }
}

// ---------------------------------------------------------------- the document

Status CameraSpectralPDCI::SettingsGet(wchar_t** document) {
    using W = SettingsDocumentWriter;
    *document = nullptr;
    // Builds the document from four pieces: header, camera, acquisition and footer. The result
    // pointer is null until the join, so a failure before that leaves the caller with null.
    wchar_t header[W::kHeaderLength + 1] = {};
    W::DocumentHeaderWrite(header, W::kHeaderLength + 1);
    // Each name may grow sixfold when escaped.
    wchar_t bin[kFileCapacity * 6], set[kFileCapacity * 6], str[kFileCapacity * 6];
    // The bin file is written as it was given. The set and str names are written as they stand,
    // which after opening can include the folder FileLocate added.
    Escaped(binFileGiven_, bin, std::size(bin));
    Escaped(setFile_, set, std::size(set));
    Escaped(strFile_, str, std::size(str));
    // Three names of six times the file capacity make the 18; the other 200 characters hold the
    // fixed markup and the baud rate.
    constexpr size_t kCameraCapacity = kFileCapacity * 18 + 200;
    wchar_t* camera = new (std::nothrow) wchar_t[kCameraCapacity];
    if (camera == nullptr) return STATUS_INSUFFICIENT_MEMORY;
    platform::FormatWide(camera, kCameraCapacity,
                         L"<SpectralInstrumentsPDCI>\n<Camera BinFile=\"%s\" SetFile=\"%s\" StrFile=\"%s\" "
                         L"BaudRate=\"%d\"></Camera>\n",
                         bin, set, str, baudRate_);
    wchar_t acquisition[1024];
    DocumentText a(acquisition, std::size(acquisition));
    // The attribute names match the names in the attribute list, so a new entry needs the same
    // spelling in both. Exposure has three decimals because its resolution is 0.001.
    a.Add(L"<Acquisition MPP=\"%d\" ContinuousClearDisabled=\"%d\" SpeedMode=\"%d\" ReadoutSpeed=\"%d\" "
          L"ShutterMode=\"%d\" ShutterCloseDelay=\"%d\" Exposure=\"%.3f\" Attenuation=\"%d\" Temperature=\"%.1f\" "
          L"ShutterControlOutput=\"%d\" TriggerPole=\"%d\" TriggerType=\"%d\" WindowHeater=\"%d\" "
          L"ParallelShiftDelay=\"%d\" DigitalOffset1=\"%d\"",
          mpp_ ? 1 : 0, continuousClear_ ? 1 : 0, speedChosen_, readoutSpeed_, shutterMode_, shutterCloseDelay_,
          exposureTime_, attenuation_, setPoint_, shutterControlOutput_, triggerPole_, triggerType_, windowHeater_,
          parallelShiftDelay_, digitalOffsets_[0]);
    // The first digital offset is always written, the others for ports the controller has: a count
    // of 3 adds DigitalOffset2 and DigitalOffset3.
    for (int port = 2; port <= 4; ++port) {
        if (digitalPortCount_ > port - 1) a.Add(L" DigitalOffset%d=\"%d\"", port, digitalOffsets_[port - 1]);
    }
    // Two offsets are written because the attribute list has entries for ADC ports 1 and 2.
    if (multiplePorts_) a.Add(L" ADCOffset1=\"%d\" ADCOffset2=\"%d\"", adcOffsets_[0], adcOffsets_[1]);
    a.Add(L">\n</Acquisition>\n</SpectralInstrumentsPDCI>\n");
    wchar_t footer[W::kFooterLength + 1] = {};
    W::DocumentFooterAppend(footer, W::kFooterLength + 1);
    const wchar_t* pieces[] = {header, camera, acquisition, footer};
    *document = W::DocumentJoin(pieces, std::size(pieces));
    // The camera piece is an input to the join and must live until it has returned.
    delete[] camera;
    return *document != nullptr ? STATUS_NO_ERROR : STATUS_INSUFFICIENT_MEMORY;
}

Status CameraSpectralPDCI::AttributeSet(int attribute, const wchar_t* value) {
    // A null value is treated as empty text, so the comparisons and the parser below always get a
    // string.
    if (value == nullptr) value = L"";
    const int row = kSpectralPDCIAttributes.RowOf(attribute);
    // These two rows are handled as text, before any parsing. The bin file is listed as an integer
    // attribute, and a path would fail the number check below.
    switch (row) {
        case kAttributeBinFile:
            platform::CopyWide(binFile_, kFileCapacity, value);
            return STATUS_NO_ERROR;
        case kAttributeBaudRate:
            // 38400 is the serial rate that older documents name 39400.
            for (const wchar_t* rate : {L"9600", L"19200", L"38400", L"39400", L"57600"}) {
                // The text must equal one of the listed rates exactly. This is a check alone;
                // baudRate_ keeps the value the camera was built with.
                if (std::wcscmp(value, rate) == 0) return STATUS_NO_ERROR;
            }
            return STATUS_INVALID_PARAMETER;
        default:
            break;
    }
    AttributeNumber parsed;
    // More lenient than the tags: text after the number is ignored, but a real number must be
    // finite. An unknown attribute has a negative row, skips the parsing and ends at the last
    // return.
    if (row >= 0 && !parsed.Parse(kRows[row].kind, value, TagValue::Rest::Anything, TagValue::Reals::Finite)) {
        // A bad real number is reported as an invalid parameter, a bad integer as an invalid
        // format.
        return kRows[row].kind == AttributeKind::Real ? STATUS_INVALID_PARAMETER : STATUS_INVALID_FORMAT;
    }
    // The list gives Gain no setter of its own, so it is applied here, ahead of the generated
    // cases.
    if (row == kAttributeGain) return GainSet(parsed.integer);
    switch (row) { ZYRA_SPECTRAL_PDCI_ATTRIBUTES(ZYRA_ATTRIBUTE_APPLY_CASE) }
    return STATUS_INVALID_PARAMETER;
}

}  // namespace zyra
