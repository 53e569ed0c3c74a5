// The QImaging camera's settings document: the attribute table, the writer
// and AttributeSet come from ZYRA_QIMAGING_ATTRIBUTES.
#include <iterator>

#include "backends/qimaging/CameraQImaging.h"
#include "backends/qimaging/QImagingSettings.h"
#include "camera/SettingsDocumentWriter.h"

namespace zyra {
namespace {

constexpr AttributeRow kRows[] = {ZYRA_QIMAGING_ATTRIBUTES(ZYRA_ATTRIBUTE_ROW)};
constexpr AttributeNumbering kNumbering(kRows);
// The numbering leaves invalid at the row count when no row is bad, so any other value stops the
// build.
static_assert(kNumbering.invalid == static_cast<int>(std::size(kRows)), "QImaging attribute names distinct, digits in range");
// Pins the numbers of the first and last rows: a change to the list that shifts either one stops
// the build.
static_assert(kNumbering.numbers[0] == 0 && kNumbering.numbers[std::size(kRows) - 1] == 2,
              "ADOffset is attribute 0 and CameraID attribute 2");

enum QImagingAttribute : int { ZYRA_QIMAGING_ATTRIBUTES(ZYRA_ATTRIBUTE_ENUM) };

}  // namespace

extern const AttributeTable kQImagingAttributes = {
    kRows, kNumbering.numbers, kNumbering.rowsByNumber, static_cast<int>(std::size(kRows)), true,
};

Status CameraQImaging::SettingsGet(wchar_t** document) {
    return SettingsDocumentWriter::VendorDocument(
        document, Family().key, identifier_, kQImagingAttributes, [this](int row, double* value) { return AttributeWritten(row, value); });
}

bool CameraQImaging::AttributeWritten(int row, double* value) {
    switch (row) { ZYRA_QIMAGING_ATTRIBUTES(ZYRA_ATTRIBUTE_WRITE_CASE) }
    return false;
}

Status CameraQImaging::AttributeSet(int attribute, const wchar_t* value) {
    // Null becomes empty text, so the parser and the messages have a string to read.
    if (value == nullptr) value = L"";
    const int row = kQImagingAttributes.RowOf(attribute);
    // A number without a row and a row not marked restored get the same refusal.
    if (row < 0 || !kRows[row].restored) return Fail(STATUS_INVALID_PARAMETER, L"Unknown attribute: %d.", attribute);
    AttributeNumber parsed;
    // TagReal and TagInteger put currentTag_ in their messages, so it is set before the parse.
    currentTag_ = kRows[row].name;
    // When the parse fails, the same text goes through TagReal or TagInteger, which try it again
    // and choose between INVALID_FORMAT and INVALID_PARAMETER for the answer.
    if (!parsed.Parse(kRows[row].kind, value, TagValue::Rest::Spaces, TagValue::Reals::Finite)) {
        if (kRows[row].kind == AttributeKind::Real) return TagReal(value, &parsed.real);
        return TagInteger(value, &parsed.integer);
    }
    switch (row) { ZYRA_QIMAGING_ATTRIBUTES(ZYRA_ATTRIBUTE_APPLY_CASE) }
    return Fail(STATUS_INVALID_PARAMETER, L"Unknown attribute: %d.", attribute);
}

}  // namespace zyra
