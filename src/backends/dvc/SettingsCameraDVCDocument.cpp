// The DVC camera's settings document: the attribute table, the writer and
// AttributeApply come from ZYRA_DVC_ATTRIBUTES; what follows them are the
// values and restores of the rows with rules of their own.
#include <iterator>

#include "backends/dvc/DVCSettings.h"
#include "backends/dvc/FamilyDVC.h"
#include "backends/dvc/SettingsCameraDVC.h"
#include "camera/SettingsDocumentWriter.h"

namespace zyra {
namespace {

constexpr AttributeRow kRows[] = {ZYRA_DVC_ATTRIBUTES(ZYRA_ATTRIBUTE_ROW)};
constexpr AttributeNumbering kNumbering(kRows);
static_assert(kNumbering.invalid == static_cast<int>(std::size(kRows)), "DVC attribute names distinct, digits in range");

enum DVCAttribute : int { ZYRA_DVC_ATTRIBUTES(ZYRA_ATTRIBUTE_ENUM) };

}  // namespace

// A restore applies what it can: a refused value leaves the others to come.
extern const AttributeTable kDVCAttributes = {
    kRows, kNumbering.numbers, kNumbering.rowsByNumber, static_cast<int>(std::size(kRows)), false,
};

Status SettingsCameraDVC::DocumentGet(wchar_t** document) {
    using W = SettingsDocumentWriter;
    *document = nullptr;
    wchar_t header[W::kHeaderLength + 1] = {};
    W::DocumentHeaderWrite(header, W::kHeaderLength + 1);
    wchar_t vendor[64];
    W::VendorStartWrite(kFamilyKeyDVC, vendor, std::size(vendor));
    // The name may hold up to 259 characters, each written as up to 6.
    constexpr size_t kCameraCapacity = 64 + 6 * kIdentifierCapacity;
    wchar_t camera[kCameraCapacity];
    W::CameraIdWrite(identifier_, camera, kCameraCapacity);
    constexpr size_t kAcquisitionCapacity = 1024;
    wchar_t acquisition[kAcquisitionCapacity];
    DocumentText a(acquisition, kAcquisitionCapacity);
    a.Add(L"<Acquisition ");
    a.Attributes(kDVCAttributes, [this](int row, double* value) { return AttributeWritten(row, value); });
    wchar_t end[64];
    W::AcquisitionEndWrite(kFamilyKeyDVC, end, std::size(end));
    wchar_t footer[W::kFooterLength + 1] = {};
    W::DocumentFooterAppend(footer, W::kFooterLength + 1);
    const wchar_t* pieces[] = {header, vendor, camera, acquisition, end, footer};
    *document = W::DocumentJoin(pieces, std::size(pieces));
    return *document != nullptr ? STATUS_NO_ERROR : STATUS_INSUFFICIENT_MEMORY;
}

bool SettingsCameraDVC::AttributeWritten(int row, double* value) {
    switch (row) { ZYRA_DVC_ATTRIBUTES(ZYRA_ATTRIBUTE_WRITE_CASE) }
    return false;
}

Status SettingsCameraDVC::AttributeApply(int attribute, const wchar_t* value) {
    if (value == nullptr) value = L"";
    const int row = kDVCAttributes.RowOf(attribute);
    if (row < 0) return STATUS_NO_ERROR;
    AttributeNumber parsed;
    if (!parsed.Parse(kRows[row].kind, value, TagValue::Rest::Spaces, TagValue::Reals::Finite)) {
        switch (row) {
            case kAttributeExposure:
                return Refuse(STATUS_DRIVER_INVALID_PARAMETER, L"Exposure value is not a valid floating point data.");
            case kAttributeGain:
                return Refuse(STATUS_DRIVER_INVALID_PARAMETER, L"Analog gain value is not a valid floating point data.");
            case kAttributeIntensifierGain:
                return Refuse(STATUS_DRIVER_INVALID_PARAMETER,
                              L"Intensifier gain value is not a valid floating point data.");
            case kAttributeOffset:
                return Refuse(STATUS_DRIVER_INVALID_PARAMETER, L"Offset is not a valid floating point data.");
            case kAttributePreamplifierExposure:
                return Refuse(STATUS_DRIVER_INVALID_PARAMETER,
                              L"Preamplifier disable exposure is not a valid floating point data.");
            default:
                // An integer that is no number or does not fit 32 bits.
                return STATUS_INVALID_FORMAT;
        }
    }
    switch (row) { ZYRA_DVC_ATTRIBUTES(ZYRA_ATTRIBUTE_APPLY_CASE) }
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- the rows' values and restores

int SettingsCameraDVC::BinningXCurrent() {
    int x = 1, y = 1;
    BinningGet(&x, &y);
    return x;
}

int SettingsCameraDVC::BinningYCurrent() {
    int x = 1, y = 1;
    BinningGet(&x, &y);
    return y;
}

// The document keeps the gain the library has, whatever its answer.
double SettingsCameraDVC::GainRead() {
    double gain = GainRequested();
    GainGet(&gain);
    return gain;
}

bool SettingsCameraDVC::IntensifierRanged() {
    double value = 0.0;
    return IntensifierGetValue(&value) == STATUS_NO_ERROR;
}

double SettingsCameraDVC::IntensifierStored() {
    double value = 0.0;
    IntensifierGetValue(&value);
    return value;
}

int SettingsCameraDVC::TriggerCurrent() {
    int mode = 0;
    TriggerGet(&mode);
    return mode;
}

// A camera that bins only symmetrically takes each axis as both: restored
// one at a time, (2, 2) would otherwise pass through a refused (2, 1).
Status SettingsCameraDVC::BinningRestoreX(int x) {
    return AxisBinning() ? BinningSet(x, BinningYCurrent()) : BinningSet(x, x);
}

Status SettingsCameraDVC::BinningRestoreY(int y) {
    return AxisBinning() ? BinningSet(BinningXCurrent(), y) : BinningSet(y, y);
}

Status SettingsCameraDVC::PreamplifierRestore(double seconds) {
    const Status status = SettingRealSet(kHandlePreamplifierExposure, seconds);
    if (status != STATUS_NO_ERROR) return status;
    return SettingBooleanSet(kHandlePreamplifierEnable, 0);
}

}  // namespace zyra
