// The PCO SC2 camera's settings document: the attribute table, the writer
// and AttributeSet come from ZYRA_COOKE_PCO_CAMERA_ATTRIBUTES.
#include <iterator>

#include "backends/pcocamera/CameraCookePCOCamera.h"
#include "backends/pcocamera/CookePCOCameraSettings.h"
#include "camera/SettingsDocumentWriter.h"

namespace zyra {
namespace {

constexpr AttributeRow kRows[] = {ZYRA_COOKE_PCO_CAMERA_ATTRIBUTES(ZYRA_ATTRIBUTE_ROW)};
constexpr AttributeNumbering kNumbering(kRows);
// The list has 13 rows, so invalid has to come out as 13, one past the last row index; another
// value stops the build.
static_assert(kNumbering.invalid == static_cast<int>(std::size(kRows)), "attribute names distinct, digits in range");

// Expanded from the same list as kRows, so a row added or moved there changes the table and these
// numbers together.
enum CookePCOCameraAttribute : int { ZYRA_COOKE_PCO_CAMERA_ATTRIBUTES(ZYRA_ATTRIBUTE_ENUM) };

}  // namespace

// Refusals of a restore are ignored: the rest of the document still applies.
extern const AttributeTable kCookePCOCameraAttributes = {
    kRows, kNumbering.numbers, kNumbering.rowsByNumber, static_cast<int>(std::size(kRows)), false,
};

Status CameraCookePCOCamera::SettingsGet(wchar_t** document) {
    return SettingsDocumentWriter::VendorDocument(
        document, Family().key, identifier_, kCookePCOCameraAttributes, [this](int row, double* value) { return AttributeWritten(row, value); });
}

bool CameraCookePCOCamera::AttributeWritten(int row, double* value) {
    switch (row) { ZYRA_COOKE_PCO_CAMERA_ATTRIBUTES(ZYRA_ATTRIBUTE_WRITE_CASE) }
    return false;
}

Status CameraCookePCOCamera::AttributeSet(int attribute, const wchar_t* value) {
    if (value == nullptr) value = L"";
    const int row = kCookePCOCameraAttributes.RowOf(attribute);
    AttributeNumber parsed;
    // The row test has to come first, because kRows[row] with a negative row would read before the
    // table. Text that does not parse as the row's kind is refused before the switch, so no setter
    // sees it. Integer rows fail with STATUS_INVALID_FORMAT and the others with
    // STATUS_INVALID_PARAMETER, the same split as TagInteger and TagReal.
    if (row >= 0 && !parsed.Parse(kRows[row].kind, value, TagValue::Rest::Spaces, TagValue::Reals::Finite))
        return Refuse(kRows[row].kind == AttributeKind::Integer ? STATUS_INVALID_FORMAT : STATUS_INVALID_PARAMETER, L"");
    switch (row) { ZYRA_COOKE_PCO_CAMERA_ATTRIBUTES(ZYRA_ATTRIBUTE_APPLY_CASE) }
    return Refuse(STATUS_INVALID_PARAMETER, L"");
}

}  // namespace zyra
