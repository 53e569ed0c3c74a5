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
    using W = SettingsDocumentWriter;
    *document = nullptr;
    wchar_t header[W::kHeaderLength + 1] = {};
    W::DocumentHeaderWrite(header, W::kHeaderLength + 1);
    constexpr size_t kAcquisitionCapacity = 4096;
    wchar_t acquisition[kAcquisitionCapacity];
    DocumentText a(acquisition, kAcquisitionCapacity);
    a.Add(L"<SciMeasure_RedShirtImaging>\n<Camera %s=\"%d\"></Camera>\n<Acquisition ", L"CameraID", unit_);
    a.Attributes(kSciMeasureAttributes, [this](int row, double* value) { return AttributeWritten(row, value); });
    a.Add(L">\n</Acquisition>\n</SciMeasure_RedShirtImaging>\n");
    wchar_t footer[W::kFooterLength + 1] = {};
    W::DocumentFooterAppend(footer, W::kFooterLength + 1);
    const wchar_t* pieces[] = {header, acquisition, footer};
    *document = W::DocumentJoin(pieces, std::size(pieces));
    return *document != nullptr ? STATUS_NO_ERROR : STATUS_INSUFFICIENT_MEMORY;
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
