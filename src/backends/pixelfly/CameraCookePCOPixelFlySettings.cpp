// The PixelFly camera's vendor setting tags and settings document: tables
// and switches from ZYRA_PIXELFLY_TAGS and ZYRA_PIXELFLY_ATTRIBUTES, then the
// handlers with rules of their own.
#include <iterator>

#include "backends/pixelfly/CameraCookePCOPixelFly.h"
#include "backends/pixelfly/PixelFlySettings.h"
#include "camera/SettingsDocumentWriter.h"
#include "platform/Text.h"

namespace zyra {
namespace {

#define ZYRA_PIXELFLY_TAG_NAME(name, get, set) L"CookePCOPixelFly" #name,
constexpr const wchar_t* kTagNames[] = {ZYRA_PIXELFLY_TAGS(ZYRA_PIXELFLY_TAG_NAME)};
#undef ZYRA_PIXELFLY_TAG_NAME

enum PixelFlyTag : int { ZYRA_PIXELFLY_TAGS(ZYRA_TAG_ENUM) };

constexpr TagTable kTags(kTagNames);
static_assert(kTags.Unsorted() == kTags.Count(), "PixelFly tags in code-unit order, none twice");

constexpr AttributeRow kRows[] = {ZYRA_PIXELFLY_ATTRIBUTES(ZYRA_ATTRIBUTE_ROW)};
constexpr AttributeNumbering kNumbering(kRows);
static_assert(kNumbering.invalid == static_cast<int>(std::size(kRows)), "PixelFly attribute names distinct");

enum PixelFlyAttribute : int { ZYRA_PIXELFLY_ATTRIBUTES(ZYRA_ATTRIBUTE_ENUM) };

constexpr size_t kInputCapacity = 300;

}  // namespace

// A restore applies what it can and succeeds: a camera without the double
// shutter refuses the flag.
extern const AttributeTable kPixelFlyAttributes = {
    kRows, kNumbering.numbers, kNumbering.rowsByNumber, static_cast<int>(std::size(kRows)), false,
};

int CameraCookePCOPixelFly::TagCount() { return kTags.Count(); }

const wchar_t* CameraCookePCOPixelFly::TagName(int index) { return kTags.Name(index); }

Status CameraCookePCOPixelFly::SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) {
    if (tag == nullptr || tag[0] == 0 || value == nullptr || capacity == 0) {
        return Refuse(STATUS_INVALID_PARAMETER, L"No tag or value specified for retrieving the setting.");
    }
    const int row = kTags.Find(tag);
    if (row < 0) return Fail(STATUS_INVALID_PARAMETER, L"The tag value (%s) is not recognized.", tag);
    wchar_t input[kInputCapacity];
    platform::CopyWide(input, kInputCapacity, value);
    return TagGet(row, input, value, capacity);
}

Status CameraCookePCOPixelFly::SettingSet(const wchar_t* tag, const wchar_t* value) {
    if (tag == nullptr) return Refuse(STATUS_INVALID_PARAMETER, L"No tag specified for the setting.");
    const int row = kTags.Find(tag);
    if (row < 0) return Fail(STATUS_INVALID_PARAMETER, L"The tag value (%s) is not recognized.", tag);
    return TagSet(row, value != nullptr ? value : L"");
}

Status CameraCookePCOPixelFly::TagGet(int row, const wchar_t* input, wchar_t* value, size_t capacity) {
    switch (row) { ZYRA_PIXELFLY_TAGS(ZYRA_TAG_GET_CASE) }
    return STATUS_NO_ERROR;
}

Status CameraCookePCOPixelFly::TagSet(int row, const wchar_t* text) {
    switch (row) { ZYRA_PIXELFLY_TAGS(ZYRA_TAG_SET_CASE) }
    return STATUS_NO_ERROR;
}

Status CameraCookePCOPixelFly::TagInteger(const wchar_t* text, int* value) {
    return TagValue::ParseInteger(text, value, TagValue::Rest::Spaces)
               ? STATUS_NO_ERROR
               : Fail(STATUS_INVALID_FORMAT, L"Cannot convert %s to an integer.", text != nullptr ? text : L"");
}

Status CameraCookePCOPixelFly::TagReal(const wchar_t* text, double* value) {
    return TagValue::ParseReal(text, value, TagValue::Rest::Spaces, TagValue::Reals::Finite)
               ? STATUS_NO_ERROR
               : Fail(STATUS_INVALID_PARAMETER, L"Cannot convert %s to double.", text != nullptr ? text : L"");
}

Status CameraCookePCOPixelFly::DoubleShutterGet(int* on) {
    if (!doubleShutterAvailable_) {
        return Refuse(STATUS_INVALID_OPERATION, L"The camera does not have double shutter support");
    }
    *on = doubleShutterOn_ ? 1 : 0;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOPixelFly::DoubleShutterSet(int on) {
    if (!doubleShutterAvailable_) {
        return Refuse(STATUS_INVALID_OPERATION, L"The camera does not have double shutter support");
    }
    doubleShutterOn_ = on != 0;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOPixelFly::SettingsGet(wchar_t** document) {
    // The identifier is the board number the camera opened by: a decimal text. Every
    // attribute of this element is followed by a blank, the last one too.
    return SettingsDocumentWriter::VendorDocument(
        document, Family().key, identifier_, kPixelFlyAttributes, [this](int row, double* value) { return AttributeWritten(row, value); }, L" ");
}

bool CameraCookePCOPixelFly::AttributeWritten(int row, double* value) {
    switch (row) { ZYRA_PIXELFLY_ATTRIBUTES(ZYRA_ATTRIBUTE_WRITE_CASE) }
    return false;
}

Status CameraCookePCOPixelFly::AttributeSet(int attribute, const wchar_t* value) {
    if (value == nullptr) value = L"";
    const int row = kPixelFlyAttributes.RowOf(attribute);
    AttributeNumber parsed;
    if (row >= 0 && kRows[row].restored &&
        !parsed.Parse(kRows[row].kind, value, TagValue::Rest::Spaces, TagValue::Reals::Finite)) {
        return kRows[row].kind == AttributeKind::Real
                   ? Fail(STATUS_INVALID_PARAMETER, L"Cannot convert %s to double.", value)
                   : Fail(STATUS_INVALID_FORMAT, L"Cannot convert %s to an integer.", value);
    }
    switch (row) { ZYRA_PIXELFLY_ATTRIBUTES(ZYRA_ATTRIBUTE_APPLY_CASE) }
    return Fail(STATUS_INVALID_PARAMETER, L"%d is an invalid attribute.", attribute);
}

}  // namespace zyra
