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
static_assert(kNumbering.invalid == static_cast<int>(std::size(kRows)), "QImaging attribute names distinct, digits in range");
static_assert(kNumbering.numbers[0] == 0 && kNumbering.numbers[std::size(kRows) - 1] == 2,
              "ADOffset is attribute 0 and CameraID attribute 2");

enum QImagingAttribute : int { ZYRA_QIMAGING_ATTRIBUTES(ZYRA_ATTRIBUTE_ENUM) };

}  // namespace

extern const AttributeTable kQImagingAttributes = {
    kRows, kNumbering.numbers, kNumbering.rowsByNumber, static_cast<int>(std::size(kRows)), true,
};

Status CameraQImaging::SettingsGet(wchar_t** document) {
    using W = SettingsDocumentWriter;
    *document = nullptr;
    wchar_t header[W::kHeaderLength + 1] = {};
    W::DocumentHeaderWrite(header, W::kHeaderLength + 1);
    constexpr size_t kPartCapacity = 2048;
    wchar_t part[kPartCapacity];
    DocumentText a(part, kPartCapacity);
    a.Add(L"<%s>\n<Camera CameraID=\"%s\"></Camera>\n<Acquisition", Family().key, identifier_);
    DocumentText attributes(part + std::wcslen(part), kPartCapacity - std::wcslen(part));
    attributes.Add(L" ");
    attributes.Attributes(kQImagingAttributes, [this](int row, double* value) { return AttributeWritten(row, value); });
    const size_t used = std::wcslen(part);
    // No attribute: no blank before the element's end.
    if (part[used - 1] == L' ') part[used - 1] = 0;
    DocumentText end(part + std::wcslen(part), kPartCapacity - std::wcslen(part));
    end.Add(L">\n</Acquisition>\n</%s>\n", Family().key);
    wchar_t footer[W::kFooterLength + 1] = {};
    W::DocumentFooterAppend(footer, W::kFooterLength + 1);
    const wchar_t* pieces[] = {header, part, footer};
    *document = W::DocumentJoin(pieces, std::size(pieces));
    return *document != nullptr ? STATUS_NO_ERROR : STATUS_INSUFFICIENT_MEMORY;
}

bool CameraQImaging::AttributeWritten(int row, double* value) {
    switch (row) { ZYRA_QIMAGING_ATTRIBUTES(ZYRA_ATTRIBUTE_WRITE_CASE) }
    return false;
}

Status CameraQImaging::AttributeSet(int attribute, const wchar_t* value) {
    if (value == nullptr) value = L"";
    const int row = kQImagingAttributes.RowOf(attribute);
    if (row < 0 || !kRows[row].restored) return Fail(STATUS_INVALID_PARAMETER, L"Unknown attribute: %d.", attribute);
    AttributeNumber parsed;
    currentTag_ = kRows[row].name;
    if (!parsed.Parse(kRows[row].kind, value, TagValue::Rest::Spaces, TagValue::Reals::Finite)) {
        if (kRows[row].kind == AttributeKind::Real) return TagReal(value, &parsed.real);
        return TagInteger(value, &parsed.integer);
    }
    switch (row) { ZYRA_QIMAGING_ATTRIBUTES(ZYRA_ATTRIBUTE_APPLY_CASE) }
    return Fail(STATUS_INVALID_PARAMETER, L"Unknown attribute: %d.", attribute);
}

}  // namespace zyra
