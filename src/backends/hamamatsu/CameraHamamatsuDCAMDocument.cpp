// The Hamamatsu camera's settings document: the attribute table, the writer
// and AttributeSet come from ZYRA_HAMAMATSU_ATTRIBUTES; what follows them are
// the restores of the attributes with rules of their own.
#include <iterator>

#include "backends/hamamatsu/CameraHamamatsuDCAM.h"
#include "backends/hamamatsu/HamamatsuSettings.h"
#include "camera/SettingsDocumentWriter.h"

namespace zyra {
namespace {

constexpr AttributeRow kRows[] = {ZYRA_HAMAMATSU_ATTRIBUTES(ZYRA_ATTRIBUTE_ROW)};
constexpr AttributeNumbering kNumbering(kRows);
static_assert(kNumbering.invalid == static_cast<int>(std::size(kRows)),
              "Hamamatsu attribute names distinct, digits in range");

enum HamamatsuAttribute : int { ZYRA_HAMAMATSU_ATTRIBUTES(ZYRA_ATTRIBUTE_ENUM) };

#define ZYRA_HAMAMATSU_RESTORE_ROW(name) kAttribute##name,
constexpr int kRestoreOrder[] = {ZYRA_HAMAMATSU_RESTORE_ORDER(ZYRA_HAMAMATSU_RESTORE_ROW)};
#undef ZYRA_HAMAMATSU_RESTORE_ROW

// Every row once.
constexpr bool RestoreOrderComplete() {
    if (std::size(kRestoreOrder) != std::size(kRows)) return false;
    for (size_t row = 0; row < std::size(kRows); ++row) {
        int seen = 0;
        for (int at : kRestoreOrder) seen += at == static_cast<int>(row) ? 1 : 0;
        if (seen != 1) return false;
    }
    return true;
}
static_assert(RestoreOrderComplete(), "the restore order names every attribute once");

}  // namespace

extern const AttributeTable kHamamatsuAttributes = {
    kRows, kNumbering.numbers, kNumbering.rowsByNumber, static_cast<int>(std::size(kRows)), false, kRestoreOrder,
};

Status CameraHamamatsuDCAM::SettingsGet(wchar_t** document) {
    return SettingsDocumentWriter::VendorDocument(
        document, Family().key, identifier_, kHamamatsuAttributes, [this](int row, double* value) { return AttributeWritten(row, value); });
}

bool CameraHamamatsuDCAM::AttributeWritten(int row, double* value) {
    switch (row) { ZYRA_HAMAMATSU_ATTRIBUTES(ZYRA_ATTRIBUTE_WRITE_CASE) }
    return false;
}

Status CameraHamamatsuDCAM::AttributeSet(int attribute, const wchar_t* value) {
    if (value == nullptr) value = L"";
    const int row = kHamamatsuAttributes.RowOf(attribute);
    if (row < 0 || !kRows[row].restored) {
        return Fail(STATUS_INVALID_PARAMETER, L"Attribute (%d) cannot be saved.", attribute);
    }
    AttributeNumber parsed;
    currentTag_ = kRows[row].name;
    if (kRows[row].kind == AttributeKind::Real) {
        // A real needs its leading number.
        if (!TagValue::ParseReal(value, &parsed.real, TagValue::Rest::Anything, TagValue::Reals::Finite)) {
            return Fail(STATUS_INVALID_FORMAT, L"Invalid value (%s) for tag (%s).", value, kRows[row].name);
        }
    } else {
        const Status status = TagInteger(value, &parsed.integer);
        if (status != STATUS_NO_ERROR) return status;
    }
    switch (row) { ZYRA_HAMAMATSU_ATTRIBUTES(ZYRA_ATTRIBUTE_APPLY_CASE) }
    return Fail(STATUS_INVALID_PARAMETER, L"Attribute (%d) cannot be saved.", attribute);
}

Status CameraHamamatsuDCAM::ShutterAttributeSet(int word) {
    const auto w = static_cast<uint32_t>(word);
    if (w != DCAM_SHUTTER_EXPOSURE && w != DCAM_SHUTTER_CLOSED && w != DCAM_SHUTTER_OPEN) {
        return Fail(STATUS_INVALID_PARAMETER, L"Shutter mode (%d) is not supported.", word);
    }
    shutterMode_ = word;
    return STATUS_NO_ERROR;
}

// Documents hold the feature value, not the 1-based gain GainEMRangeSet
// takes: restored as such, within the feature's limits.
Status CameraHamamatsuDCAM::SensitivityAttributeSet(int value) {
    if (!sensitivityAvailable_) return STATUS_INVALID_OPERATION;
    return GainEMRangeSet(value - sensitivityMinimum_ + 1);
}

Status CameraHamamatsuDCAM::SynchronousReadAttributeSet(int value) {
    synchronousReadout_ = value != 0;
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::TemperatureAttributeSet(double value) {
    // A set point outside the limits is not reported.
    TemperatureSetSetpoint(value);
    MessageClear();
    return STATUS_NO_ERROR;
}

}  // namespace zyra
