/*
 * Runs a Spectral Instruments camera whose controller holds numbered readout modes: the code finds
 * them, selects one and reads back its configuration and format blocks. CameraOpen goes from
 * interrupt and port through CheckLink and ModesList to ModeSet, which fills configuration_ and
 * format_. ConfigurationBuild and FormatBuild copy these and lay the set point and geometry over
 * them, so a mode must be read before either result means anything. currentMode_ mirrors the
 * controller's selection, and connected_ is shared with the base class by address. Gains and
 * triggers are refused.
 */
#include "backends/spectral/CameraSpectralPDCIG4.h"

#include <iterator>

#include "backends/spectral/FamilySpectral.h"
#include "camera/AttributeTable.h"
#include "camera/SettingTags.h"
#include "camera/SettingsDocumentWriter.h"
#include "platform/Text.h"

namespace zyra {
namespace {

constexpr int kEchoAttempts = 5;
constexpr uint32_t kModeExistsMark = 0x55;

// "SI" + name, sorted by code units.
constexpr const wchar_t* kTagNames[] = {
    L"SIBackplateTemperature", L"SIBaudRate",      L"SIConfiguration",  L"SIPrescanParallel",
    L"SIPrescanSerial",        L"SIReadoutParameter", L"SIVacuumPressure",
};
// The order must match kTagNames, because the switches compare these values with the position
// kTags.Find returns. A new name needs its enumerator at the same place.
enum G4Tag : int {
    kTagBackplateTemperature,
    kTagBaudRate,
    kTagConfiguration,
    kTagPrescanParallel,
    kTagPrescanSerial,
    kTagReadoutParameter,
    kTagVacuumPressure,
};
constexpr TagTable kTags(kTagNames);
static_assert(kTags.Unsorted() == kTags.Count(), "G4 tags in code-unit order, none twice");

// clang-format off
#define ZYRA_SPECTRAL_G4_ATTRIBUTES(X)                                              \
    X(BaudRate, INTEGER, NEVER,                  NONE)                              \
    X(Exposure, REAL(3), ALWAYS(exposureTime_),  APPLY(ExposureTimeSet(v)))         \
    X(Mode,     INTEGER, ALWAYS(currentMode_),   APPLY(ModeSet(v)))
// clang-format on

constexpr AttributeRow kRows[] = {ZYRA_SPECTRAL_G4_ATTRIBUTES(ZYRA_ATTRIBUTE_ROW)};
constexpr AttributeNumbering kNumbering(kRows);
static_assert(kNumbering.invalid == static_cast<int>(std::size(kRows)), "G4 attribute names distinct");
// Built from the same macro as kRows, so an enumerator equals its row's position, as kRestoreOrder
// and AttributeSet need.
enum G4Attribute : int { ZYRA_SPECTRAL_G4_ATTRIBUTES(ZYRA_ATTRIBUTE_ENUM) };
// The mode first: selecting one leaves the exposure as it is.
constexpr int kRestoreOrder[] = {kAttributeMode, kAttributeExposure, kAttributeBaudRate};
static_assert(std::size(kRestoreOrder) == std::size(kRows), "every row in the restore order");

}  // namespace

// A const object at namespace scope is otherwise local to its file; extern lets other files refer
// to the table.
extern const AttributeTable kSpectralG4Attributes = {
    kRows, kNumbering.numbers, kNumbering.rowsByNumber, static_cast<int>(std::size(kRows)), false, kRestoreOrder,
};

// The base is constructed before connected_, so it may keep the address here but must not read the
// flag in its own constructor.
CameraSpectralPDCIG4::CameraSpectralPDCIG4(const ModuleResources* module, DriverSpectralPDCI* driver, int baudRate)
    : CameraSpectralCommon(module, driver, kFamilySpectralPDCI, baudRate, &connected_,
                           L"Source/CameraSpectralPDCIG4") {}

// Closing happens here, while connected_ still exists for the base that points at it. The
// qualified name states what a destructor does anyway: no further override is called.
CameraSpectralPDCIG4::~CameraSpectralPDCIG4() { CameraSpectralPDCIG4::CameraClose(); }

int CameraSpectralPDCIG4::TagCount() { return kTags.Count(); }
const wchar_t* CameraSpectralPDCIG4::TagName(int index) { return kTags.Name(index); }

// ---------------------------------------------------------------- open and close

Status CameraSpectralPDCIG4::CameraOpen() {
    if (State() != CAMERA_CLOSED) return STATUS_NO_ERROR;
    // Written as a negated range test so that a NaN, which fails both comparisons, is also
    // replaced by the minimum.
    if (!(setPoint_ >= setPointMinimum_ && setPoint_ <= setPointMaximum_)) setPoint_ = setPointMinimum_;
    // A failure here leaves nothing to undo. From this point on, every failing exit has to call
    // remove_isr itself.
    if (const Status status = InterruptInstall(); status != STATUS_NO_ERROR) return status;
    driver_->init_com(baudRate_, 0, 8, 1, 10000);
    // Raised before CheckLink makes the first exchange; both failure branches below lower it
    // again.
    connected_ = true;
    if (CheckLink() != STATUS_NO_ERROR) {
        driver_->remove_isr();
        connected_ = false;
        return STATUS_OPEN_FAILED;
    }
    // The search for modes leaves the last one selected, and with a single
    // mode ModeSet (0) would find it current and read nothing: mode 0 is
    // selected and both its blocks read whatever the search left.
    Status status = ModesList();
    if (status == STATUS_NO_ERROR) {
        currentMode_ = -1;
        status = ModeSet(0);
    }
    if (status != STATUS_NO_ERROR) {
        driver_->remove_isr();
        connected_ = false;
        return status;
    }
    // Prescans set through the tags last only until the next open.
    prescanSerial_ = prescanParallel_ = 0;
    ROIClear();
    TemperaturePowerOnCooling();
    // Reached only after the link check and the mode read succeeded, so a failed open does not
    // mark the camera open and can be tried again.
    StateSet(CAMERA_OPEN);
    errorKind_ = 0;
    return STATUS_NO_ERROR;
}

void CameraSpectralPDCIG4::CameraClose() {
    CameraSpectralCommon::CameraClose();
    connected_ = false;
}

Status CameraSpectralPDCIG4::CheckLink() {
    bool woken = false;
    // Stops at the first '_' that succeeds, so a controller that answers at once gets one and a
    // silent one gets five.
    for (int attempt = 0; attempt < kEchoAttempts && !woken; ++attempt) woken = link_.SendCommand('_') == STATUS_NO_ERROR;
    // Without a successful '_' the 'B' is not sent at all; either failure leads to a reset of the
    // DSP.
    if (!woken || link_.CommandAcknowledged('B') != STATUS_NO_ERROR) driver_->reset_dsp();
    bool exists = false;
    // The verdict is whether this exchange completes, after a reset or not. The value of exists is
    // ignored here; a controller without mode 0 is turned down later by ModeSet (0).
    return ModeExists(0, &exists);
}

// Shares the command 'V' with ModeSelect; the first word tells them apart, 2 to ask and 0 to
// select. On failure exists is false, so callers must look at the status before taking that as an
// answer.
Status CameraSpectralPDCIG4::ModeExists(int mode, bool* exists) {
    *exists = false;
    if (const Status status = link_.SendCommand('V'); status != STATUS_NO_ERROR) return status;
    link_.SendWord(2, 1);
    link_.SendWord(static_cast<uint32_t>(mode), 1);
    uint32_t words[3] = {};
    // All three words are taken off the link although only the first is used, since the
    // acknowledgement comes after them. A first word of 0x00550003 gives 0x55 after the shift and
    // mask, so the mode exists.
    for (uint32_t& word : words) {
        if (const Status status = link_.ReceiveWord(&word); status != STATUS_NO_ERROR) return status;
    }
    if (const Status status = link_.ReceiveAcknowledge(); status != STATUS_NO_ERROR) return status;
    *exists = ((words[0] >> 16) & 0xFF) == kModeExistsMark;
    return STATUS_NO_ERROR;
}

Status CameraSpectralPDCIG4::ModeSelect(int mode) {
    // Only the upper bound is tested: ModesList counts up from 0 and ModeSet has already refused
    // negative indexes.
    if (mode > 15) return STATUS_INVALID_PARAMETER;
    if (mode == currentMode_) return STATUS_NO_ERROR;
    if (const Status status = link_.SendCommand('V'); status != STATUS_NO_ERROR) return status;
    for (uint32_t word : {0u, static_cast<uint32_t>(mode), 0xFFFFu, 0xFFFFFFu, 0xFFFFFFu}) link_.SendWord(word, 1);
    if (const Status status = link_.ReceiveAcknowledge(); status != STATUS_NO_ERROR) return status;
    // Changed only after the acknowledgement, so a refused selection is not mistaken for the
    // current mode by the shortcut above.
    currentMode_ = mode;
    return STATUS_NO_ERROR;
}

Status CameraSpectralPDCIG4::ModesList() {
    // The list is kept once found, also across a close and reopen. A count of zero is not
    // remembered and starts the search again.
    if (modeCount_ > 0) return STATUS_NO_ERROR;
    int count = 0;
    for (int mode = 0; mode < kModesMaximum; ++mode) {
        bool exists = false;
        if (const Status status = ModeExists(mode, &exists); status != STATUS_NO_ERROR) return status;
        // The first missing mode ends the search, which keeps list index and mode number equal.
        // With modes 0, 1 and 2 present and 3 missing the count is 3, and mode 4 is not asked
        // about.
        if (!exists) break;
        Block format;
        // The format read returns the selected mode's block, so each mode has to be selected to be
        // labelled.
        if (const Status status = ModeSelect(mode); status != STATUS_NO_ERROR) return status;
        if (const Status status = link_.ReadFormat(format); status != STATUS_NO_ERROR) return status;
        // Format words 10 and 11 of 40 and 2 give the label "DSI: 40 * 100ns, 2".
        platform::FormatWide(modeLabels_[count], kModeLabelCapacity, L"DSI: %d * 100ns, %d",
                             static_cast<int>(format[10]), static_cast<int>(format[11]));
        ++count;
    }
    // Stored only at the end, so an error midway leaves the count at zero and the next call
    // searches again from mode 0.
    modeCount_ = count;
    return STATUS_NO_ERROR;
}

Status CameraSpectralPDCIG4::ModeGetCount(int* count) {
    if (const Status status = ModesList(); status != STATUS_NO_ERROR) return status;
    *count = modeCount_;
    return STATUS_NO_ERROR;
}

Status CameraSpectralPDCIG4::ModeGet(int index, wchar_t* text, size_t capacity) {
    if (const Status status = ModesList(); status != STATUS_NO_ERROR) return status;
    if (index < 0 || index >= modeCount_) return STATUS_INVALID_PARAMETER;
    platform::CopyWide(text, capacity, modeLabels_[index]);
    return STATUS_NO_ERROR;
}

Status CameraSpectralPDCIG4::ModeGetCurrent(int* index) {
    *index = currentMode_;
    return STATUS_NO_ERROR;
}

Status CameraSpectralPDCIG4::ModeSet(int index) {
    if (const Status status = ModesList(); status != STATUS_NO_ERROR) return status;
    if (index < 0 || index >= modeCount_) return STATUS_INVALID_PARAMETER;
    // Choosing the current mode again does not reread its blocks, which is why CameraOpen clears
    // currentMode_ first.
    if (index == currentMode_) return STATUS_NO_ERROR;
    // Read into locals so that both reads must succeed before either stored block changes;
    // configuration_ and format_ then belong to the same mode.
    Block configuration, format;
    if (const Status status = ModeSelect(index); status != STATUS_NO_ERROR) return status;
    if (const Status status = link_.ReadConfiguration(configuration, false); status != STATUS_NO_ERROR) return status;
    if (const Status status = link_.ReadFormat(format); status != STATUS_NO_ERROR) return status;
    std::copy(std::begin(configuration), std::end(configuration), configuration_);
    std::copy(std::begin(format), std::end(format), format_);
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- blocks and readout

void CameraSpectralPDCIG4::ConfigurationBuild(Block& block) const {
    std::copy(std::begin(configuration_), std::end(configuration_), block);
    // Word 14 is replaced in the copy only; configuration_ keeps what the controller reported.
    block[14] = SetPointWord();
}

void CameraSpectralPDCIG4::FormatBuild(Block& block) const {
    std::copy(std::begin(format_), std::end(format_), block);
    // Has to follow the copy, which would otherwise overwrite the geometry with the mode's own
    // words.
    FormatGeometry(block, static_cast<int>(configuration_[5]), static_cast<int>(configuration_[8]));
}

Status CameraSpectralPDCIG4::ReadoutStalled() {
    // In this file only CameraOpen raises the flag again, and it does so only from the closed
    // state, so the camera must be closed first.
    connected_ = false;
    return link_.Fail(kSpectralDisconnected);
}

// ---------------------------------------------------------------- camera operations

Status CameraSpectralPDCIG4::DialogCamera(int* canceled) {
    if (canceled != nullptr) *canceled = 0;
    return STATUS_NO_ERROR;
}

Status CameraSpectralPDCIG4::SettingsApplyDefaults() {
    // Changes the stored value only; it enters the configuration block when ConfigurationBuild
    // next runs.
    setPoint_ = setPointMinimum_;
    return STATUS_NO_ERROR;
}

Status CameraSpectralPDCIG4::GainGetCount(int* count) {
    *count = 0;
    return STATUS_NO_ERROR;
}
Status CameraSpectralPDCIG4::GainGroupGetCount(int* count) { return GainGetCount(count); }
// With a count of zero no index is valid, so setters report a bad parameter while the getters
// below report an invalid operation.
Status CameraSpectralPDCIG4::GainSet(int) { return STATUS_INVALID_PARAMETER; }
Status CameraSpectralPDCIG4::GainGroupSet(int) { return STATUS_INVALID_PARAMETER; }
Status CameraSpectralPDCIG4::GainGet(int, wchar_t*, size_t) { return STATUS_INVALID_OPERATION; }
Status CameraSpectralPDCIG4::GainGroupGetLabel(int, wchar_t*, size_t) { return STATUS_INVALID_OPERATION; }
Status CameraSpectralPDCIG4::GainGroupGetValue(int, double*) { return STATUS_INVALID_OPERATION; }

bool CameraSpectralPDCIG4::TriggerModeAvailable(int) { return false; }
Status CameraSpectralPDCIG4::TriggerSet(int) { return STATUS_INVALID_PARAMETER; }

// ---------------------------------------------------------------- setting tags

Status CameraSpectralPDCIG4::TagInteger(const wchar_t* text, int* value) {
    return TagValue::ParseInteger(text, value, TagValue::Rest::Spaces) ? STATUS_NO_ERROR : STATUS_INVALID_FORMAT;
}

// Text that is no integer gives STATUS_INVALID_FORMAT, while "-3" parses and gives
// STATUS_INVALID_PARAMETER. In both cases the old prescan stays.
Status CameraSpectralPDCIG4::PrescanSet(int* prescan, const wchar_t* text) {
    int value = 0;
    if (const Status status = TagInteger(text, &value); status != STATUS_NO_ERROR) return status;
    if (value < 0) return STATUS_INVALID_PARAMETER;
    *prescan = value;
    return STATUS_NO_ERROR;
}

Status CameraSpectralPDCIG4::SettingSet(const wchar_t* tag, const wchar_t* value) {
    if (tag == nullptr || value == nullptr) return STATUS_INVALID_PARAMETER;
    switch (kTags.Find(tag)) {
        case kTagPrescanParallel:
            return PrescanSet(&prescanParallel_, value);
        case kTagPrescanSerial:
            return PrescanSet(&prescanSerial_, value);
        default:
            return STATUS_INVALID_PARAMETER;
    }
}

Status CameraSpectralPDCIG4::SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) {
    if (tag == nullptr || value == nullptr || capacity == 0) return STATUS_INVALID_PARAMETER;
    uint32_t word = 0;
    Block block;
    switch (kTags.Find(tag)) {
        case kTagBackplateTemperature:
            if (const Status status = StatusWord(1, &word); status != STATUS_NO_ERROR) return status;
            // The word counts tenths of a kelvin: 2981 becomes 298.1 K and is written as "24.95"
            // degrees Celsius.
            platform::FormatWide(value, capacity, L"%.2f", word * 0.1 - 273.15);
            return STATUS_NO_ERROR;
        case kTagVacuumPressure:
            if (const Status status = StatusWord(2, &word); status != STATUS_NO_ERROR) return status;
            platform::FormatWide(value, capacity, L"%.3f",
                                 DriverSpectralPDCI::VacuumPressure(static_cast<int>(word)));
            return STATUS_NO_ERROR;
        case kTagConfiguration:
            // The text shows the block as it is built now, with the current set point, not as the
            // mode was read.
            ConfigurationBuild(block);
            return BlockText(block, value, capacity);
        case kTagReadoutParameter:
            FormatBuild(block);
            return BlockText(block, value, capacity);
        default:
            return STATUS_INVALID_PARAMETER;
    }
}

// ---------------------------------------------------------------- the document

Status CameraSpectralPDCIG4::SettingsGet(wchar_t** document) {
    using W = SettingsDocumentWriter;
    *document = nullptr;
    wchar_t header[W::kHeaderLength + 1] = {};
    W::DocumentHeaderWrite(header, W::kHeaderLength + 1);
    wchar_t acquisition[512];
    platform::FormatWide(acquisition, std::size(acquisition),
                         L"<SpectralInstrumentsPDCIG4>\n<Camera BaudRate=\"%d\"></Camera>\n<Acquisition "
                         L"Exposure=\"%.3f\" Mode=\"%d\">\n</Acquisition>\n</SpectralInstrumentsPDCIG4>\n",
                         baudRate_, exposureTime_, currentMode_);
    wchar_t footer[W::kFooterLength + 1] = {};
    W::DocumentFooterAppend(footer, W::kFooterLength + 1);
    const wchar_t* pieces[] = {header, acquisition, footer};
    *document = W::DocumentJoin(pieces, std::size(pieces));
    // DocumentJoin's null result is reported as lack of memory. The joined text is not released
    // here.
    return *document != nullptr ? STATUS_NO_ERROR : STATUS_INSUFFICIENT_MEMORY;
}

Status CameraSpectralPDCIG4::AttributeSet(int attribute, const wchar_t* value) {
    if (value == nullptr) value = L"";
    const int row = kSpectralG4Attributes.RowOf(attribute);
    AttributeNumber parsed;
    // An unknown attribute has row -1, skips the parse, matches no case and ends at the final
    // return.
    if (row >= 0 && !parsed.Parse(kRows[row].kind, value, TagValue::Rest::Anything, TagValue::Reals::Finite)) {
        return kRows[row].kind == AttributeKind::Real ? STATUS_INVALID_PARAMETER : STATUS_INVALID_FORMAT;
    }
    // The cases are generated from the attribute rows, so adding a row to the macro also adds its
    // case here.
    switch (row) { ZYRA_SPECTRAL_G4_ATTRIBUTES(ZYRA_ATTRIBUTE_APPLY_CASE) }
    return STATUS_INVALID_PARAMETER;
}

}  // namespace zyra
