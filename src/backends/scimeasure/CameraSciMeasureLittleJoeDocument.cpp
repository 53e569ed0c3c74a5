// The Little Joe's settings document: the attribute table, the writer and
// AttributeSet come from ZYRA_SCIMEASURE_ATTRIBUTES.
#include <cerrno>
#include <climits>
#include <cwchar>
#include <iterator>

#include "backends/scimeasure/CameraSciMeasureLittleJoe.h"
#include "backends/scimeasure/SciMeasureSettings.h"
#include "camera/SettingsDocumentWriter.h"

namespace zyra {
namespace {

constexpr AttributeRow kRows[] = {ZYRA_SCIMEASURE_ATTRIBUTES(ZYRA_ATTRIBUTE_ROW)};
constexpr AttributeNumbering kNumbering(kRows);
static_assert(kNumbering.invalid == static_cast<int>(std::size(kRows)) && std::size(kRows) == 59,
              "59 SciMeasure attribute names, distinct");

enum SciMeasureAttribute : int { ZYRA_SCIMEASURE_ATTRIBUTES(ZYRA_ATTRIBUTE_ENUM) };

}  // namespace

// Refusals are ignored: a restore goes on and succeeds.
extern const AttributeTable kSciMeasureAttributes = {
    kRows, kNumbering.numbers, kNumbering.rowsByNumber, static_cast<int>(std::size(kRows)), false,
};

Status CameraSciMeasureLittleJoe::SettingsGet(wchar_t** document) {
    wchar_t unit[16];
    platform::FormatWide(unit, 16, L"%d", unit_);
    return SettingsDocumentWriter::VendorDocument(
        document, L"SciMeasure_RedShirtImaging", unit, kSciMeasureAttributes, [this](int row, double* value) { return AttributeWritten(row, value); });
}

bool CameraSciMeasureLittleJoe::AttributeWritten(int row, double* value) {
    switch (row) { ZYRA_SCIMEASURE_ATTRIBUTES(ZYRA_ATTRIBUTE_WRITE_CASE) }
    return false;
}

Status CameraSciMeasureLittleJoe::AttributeSet(int attribute, const wchar_t* value) {
    if (value == nullptr) value = L"";
    const int row = kSciMeasureAttributes.RowOf(attribute);
    if (row < 0) return STATUS_INVALID_PARAMETER;
    AttributeNumber parsed;
    if (kRows[row].kind == AttributeKind::Real) {
        wchar_t* end = nullptr;
        parsed.real = std::wcstod(value, &end);
        if (end == value) return STATUS_INVALID_PARAMETER;
    } else {
        errno = 0;
        const long long read = std::wcstoll(value, nullptr, 10);
        if (errno == ERANGE || read > INT_MAX || read < INT_MIN) return STATUS_INVALID_FORMAT;
        parsed.integer = static_cast<int>(read);
    }
    switch (row) { ZYRA_SCIMEASURE_ATTRIBUTES(ZYRA_ATTRIBUTE_APPLY_CASE) }
    return STATUS_INVALID_PARAMETER;
}

}  // namespace zyra
