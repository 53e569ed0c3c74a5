// The PVCAM camera's settings document: the attribute table, the writer and
// AttributeSet come from ZYRA_PVCAM_ATTRIBUTES.
#include <iterator>

#include "backends/pvcam/CameraRoperPVCAM.h"
#include "backends/pvcam/PvcamSettings.h"
#include "camera/SettingsDocumentWriter.h"
#include "platform/Text.h"

namespace zyra {
namespace {

// Rows stand in the list's order, and the enum and both switches below index by that same order.
constexpr AttributeRow kRows[] = {ZYRA_PVCAM_ATTRIBUTES(ZYRA_ATTRIBUTE_ROW)};
constexpr AttributeNumbering kNumbering(kRows);
static_assert(kNumbering.invalid == static_cast<int>(std::size(kRows)), "PVCAM attribute names distinct");

// Expanded from the list that fills kRows, so each enumerator equals its attribute's row; a
// hand-written enum could drift from the table.
enum PvcamAttribute : int { ZYRA_PVCAM_ATTRIBUTES(ZYRA_ATTRIBUTE_ENUM) };

// The numbers the restore of older documents used.
static_assert(kNumbering.numbers[kAttributeAntiBlooming] == 1 && kNumbering.numbers[kAttributeCCDHeight] == 4 &&
                  kNumbering.numbers[kAttributeExposure] == 12 && kNumbering.numbers[kAttributeIntensifierGain] == 16 &&
                  kNumbering.numbers[kAttributeReadoutPort] == 26 && kNumbering.numbers[kAttributeTemperature] == 35 &&
                  kNumbering.numbers[kAttributeTriggerMode] == 37,
              "the PVCAM attribute numbers");

}  // namespace

// A const at namespace scope has internal linkage by default; extern lets other files link to this
// table.
extern const AttributeTable kRoperPVCAMAttributes = {
    kRows, kNumbering.numbers, kNumbering.rowsByNumber, static_cast<int>(std::size(kRows)), true,
};

Status CameraRoperPVCAM::SettingsGet(wchar_t** document) {
    wchar_t name[kNameCapacity];
    platform::AnsiToWide(name, kNameCapacity, cameraName_);
    return SettingsDocumentWriter::VendorDocument(
        document, Family().key, name, kRoperPVCAMAttributes, [this](int row, double* value) { return AttributeWritten(row, value); });
}

// Fills in one row's value for the writer's callback; a row that no case returns for gives false.
bool CameraRoperPVCAM::AttributeWritten(int row, double* value) {
    switch (row) { ZYRA_PVCAM_ATTRIBUTES(ZYRA_ATTRIBUTE_WRITE_CASE) }
    return false;
}

// The setpoint is a real, as written: its decimals, and a setpoint below 0 °C,
// come back.
Status CameraRoperPVCAM::AttributeSet(int attribute, const wchar_t* value) {
    // Null becomes empty text, so the parser and the %s below get a real string.
    if (value == nullptr) value = L"";
    // The document's number is not the row: exposure is number 12 wherever it stands in kRows. A
    // negative row skips the parse, matches no case and ends as the unknown attribute.
    const int row = kRoperPVCAMAttributes.RowOf(attribute);
    AttributeNumber parsed;
    if (row >= 0 && !parsed.Parse(kRows[row].kind, value, TagValue::Rest::Spaces, TagValue::Reals::Finite)) {
        // Exposure has its own status and message; other rows that do not parse report name and
        // value.
        if (row == kAttributeExposure) {
            return Refuse(STATUS_INVALID_PARAMETER, L"Exposure value is not a valid floating point data.");
        }
        return Fail(STATUS_INVALID_FORMAT, L"Invalid value (%s) for attribute (%s).", value, kRows[row].name);
    }
    switch (row) { ZYRA_PVCAM_ATTRIBUTES(ZYRA_ATTRIBUTE_APPLY_CASE) }
    return Fail(STATUS_INVALID_PARAMETER, L"Unknown attibute (%d) from the settings file.", attribute);
}

}  // namespace zyra
