// The Andor camera's settings document: the attribute table, the writer and
// AttributeSet come from ZYRA_ANDOR_ATTRIBUTES; what follows them are the
// values and restores of the attributes with rules of their own.
#include <iterator>

#include "backends/andor/AndorSettings.h"
#include "backends/andor/CameraAndor.h"
#include "camera/SettingsDocumentWriter.h"

namespace zyra {
namespace {

// One attribute list expands into these rows, the enum and the switch cases below, so an
// enumerator equals its row's index and `switch (row)` can use it directly.
constexpr AttributeRow kRows[] = {ZYRA_ANDOR_ATTRIBUTES(ZYRA_ATTRIBUTE_ROW)};
constexpr AttributeNumbering kNumbering(kRows);
// `invalid` equals the row count only when no row was rejected, so a bad entry in the list stops
// the build.
static_assert(kNumbering.invalid == static_cast<int>(std::size(kRows)), "Andor attribute names distinct, digits in range");

enum AndorAttribute : int { ZYRA_ANDOR_ATTRIBUTES(ZYRA_ATTRIBUTE_ENUM) };

}  // namespace

// A namespace-scope const has internal linkage by default; `extern` lets other source files link
// to the table.
extern const AttributeTable kAndorAttributes = {
    kRows, kNumbering.numbers, kNumbering.rowsByNumber, static_cast<int>(std::size(kRows)), true,
};

Status CameraAndor::SettingsGet(wchar_t** document) {
    using W = SettingsDocumentWriter;
    *document = nullptr;
    // A shutter mode the document cannot name refuses the document.
    int shutter = 0;
    // Asked before anything is written, because ShutterModeWritten drops the status and could not
    // report a failure from inside the attribute writer.
    const Status shutterStatus = ShutterGet(&shutter);
    if (shutterStatus != STATUS_NO_ERROR) return shutterStatus;
    wchar_t header[W::kHeaderLength + 1] = {};
    W::DocumentHeaderWrite(header, W::kHeaderLength + 1);
    constexpr size_t kAcquisitionCapacity = 2048;
    wchar_t acquisition[kAcquisitionCapacity];
    DocumentText a(acquisition, kAcquisitionCapacity);
    a.Add(L"<%s>\n<Camera CameraID=\"0\"></Camera>\n<Acquisition ", Family().key);
    a.Attributes(kAndorAttributes, [this](int row, double* value) { return AttributeWritten(row, value); });
    a.Add(L">\n</Acquisition>\n</%s>\n", Family().key);
    wchar_t footer[W::kFooterLength + 1] = {};
    W::DocumentFooterAppend(footer, W::kFooterLength + 1);
    const wchar_t* pieces[] = {header, acquisition, footer};
    *document = W::DocumentJoin(pieces, std::size(pieces));
    return *document != nullptr ? STATUS_NO_ERROR : STATUS_INSUFFICIENT_MEMORY;
}

bool CameraAndor::AttributeWritten(int row, double* value) {
    switch (row) { ZYRA_ANDOR_ATTRIBUTES(ZYRA_ATTRIBUTE_WRITE_CASE) }
    return false;
}

// Finds the row, parses the text by the row's kind, then runs that row's apply case. A null value
// is handled as empty text.
Status CameraAndor::AttributeSet(int attribute, const wchar_t* value) {
    if (value == nullptr) value = L"";
    const int row = kAndorAttributes.RowOf(attribute);
    AttributeNumber parsed;
    // The row test comes first because an unknown attribute has no entry in kRows to index; it
    // skips parsing and ends at the last refusal.
    if (row >= 0 &&
        !parsed.Parse(kRows[row].kind, value, TagValue::Rest::Spaces, TagValue::Reals::Finite)) {
        switch (row) {
            case kAttributeAccumulatedCycleTime:
                return Refuse(STATUS_INVALID_PARAMETER, L"Accumulated cycle time is not a valid floating point value.");
            case kAttributeKineticCycleTime:
                return Refuse(STATUS_INVALID_PARAMETER, L"Kinetic cycle time is not a valid floating point value.");
            case kAttributeExposure:
                return Refuse(STATUS_INVALID_PARAMETER, L"Exposure value is not a valid floating point data.");
            default:
                return Fail(STATUS_INVALID_FORMAT, L"Invalid value (%s) for tag (%s).", value, kRows[row].name);
        }
    }
    // Matching cases must return, since falling out of the switch reports the attribute as
    // unknown.
    switch (row) { ZYRA_ANDOR_ATTRIBUTES(ZYRA_ATTRIBUTE_APPLY_CASE) }
    return Fail(STATUS_INVALID_PARAMETER, L"Unknown attibute (%d) from the settings file.", attribute);
}

// ---------------------------------------------------------------- values

int CameraAndor::HorizontalBinning() {
    int x = 1, y = 1;
    settings_.BinningGet(&x, &y);
    return x;
}

// Falls back to 0 if ShutterGet stores nothing; SettingsGet has already turned away a failing
// read.
int CameraAndor::ShutterModeWritten() {
    int mode = 0;
    ShutterGet(&mode);
    return mode;
}

double CameraAndor::ExposureSeconds() {
    double seconds = 0.0;
    settings_.ExposureTimeGet(&seconds);
    return seconds;
}

// amplifier_ starts at -1, so EM values stay out until amplifier 0 is selected.
bool CameraAndor::EMWritten() const { return EMCapable() && amplifier_ == 0; }

// Reads amplifier 0 of the current AD channel, the one EMWritten requires, and gives 0 when the
// configuration has no such entry.
int CameraAndor::EMModeBit() {
    const AndorConfiguration::Amplifier* chosen = configuration_.AmplifierAt(adChannel_, 0);
    return chosen != nullptr ? chosen->emMode : 0;
}

// ---------------------------------------------------------------- restores

Status CameraAndor::FanModeRestore(int mode) {
    // Every document holds the fan mode; without fan control it is what the camera has.
    if (!FanControl() && mode == fanMode_) return STATUS_NO_ERROR;
    return FanModeSet(mode);
}

// Converts a bit number to a position among the set bits. An unsupported bit passes EMModeCount()
// instead of a position, leaving the answer to EMGainModeSet.
Status CameraAndor::EMGainModeRestore(int bit) {
    // The document holds the capability's bit number; the mode operation
    // counts the available modes.
    if (bit < 0 || bit > 3 || ((capabilities_.emGainCapability >> bit) & 1) == 0) return EMGainModeSet(EMModeCount());
    int index = 0;
    // Counts the set bits below the wanted one: with capability binary 1101, bit 3 gives index 2,
    // while bit 1 never gets here.
    for (int b = 0; b < bit; ++b) index += (capabilities_.emGainCapability >> b) & 1;
    return EMGainModeSet(index);
}

// The limits are fetched first, and a failure there returns before the gain is touched.
Status CameraAndor::EMGainRestore(int gain) {
    AndorConfiguration::Amplifier* chosen = nullptr;
    const Status status = EMGainLimits(&chosen);
    return status != STATUS_NO_ERROR ? status : EMGainValueSet(gain);
}

// Searches for the position holding this SDK index: if indexes 0 and 2 are available, 2 becomes
// GainGroupSet(1) and 1 is refused. Availability follows the current selection, so the result
// depends on what was selected before this call.
Status CameraAndor::PreAmplifierGainRestore(int sdkIndex) {
    // The document holds the SDK index; the gain operation counts the available gains.
    for (int i = 0, count = GainsAvailable(); i < count; ++i) {
        if (GainSdkIndex(i) == sdkIndex) return GainGroupSet(i);
    }
    return Fail(STATUS_INVALID_PARAMETER, L"Pre amplifier (%d) is outside of the range ([0, %d]).", sdkIndex,
                GainsAvailable() - 1);
}

}  // namespace zyra
