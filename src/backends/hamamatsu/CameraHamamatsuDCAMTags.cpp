// The Hamamatsu camera's vendor setting tags: the table and its two switches
// come from ZYRA_HAMAMATSU_TAGS; what follows them are the handlers of the
// tags with rules of their own.
#include <cerrno>
#include <cwchar>

#include "backends/hamamatsu/CameraHamamatsuDCAM.h"
#include "backends/hamamatsu/HamamatsuSettings.h"

namespace zyra {
namespace {

#define ZYRA_HAMAMATSU_TAG_NAME(name, get, set) L"Hamamatsu" #name,
constexpr const wchar_t* kTagNames[] = {ZYRA_HAMAMATSU_TAGS(ZYRA_HAMAMATSU_TAG_NAME)};
#undef ZYRA_HAMAMATSU_TAG_NAME

enum HamamatsuTag : int { ZYRA_HAMAMATSU_TAGS(ZYRA_TAG_ENUM) };

constexpr TagTable kTags(kTagNames);
static_assert(kTags.Unsorted() == kTags.Count(), "Hamamatsu tags in code-unit order, none twice");
static_assert(kTags.Count() == 25);

// A tag's token is its row after the first ten; an unknown tag's is 6.
constexpr int kFirstToken = 11;
constexpr int kUnknownToken = 6;

}  // namespace

bool CameraHamamatsuDCAM::TagsSorted() { return kTags.Unsorted() == kTags.Count(); }
int CameraHamamatsuDCAM::TagCount() { return kTags.Count(); }
const wchar_t* CameraHamamatsuDCAM::TagName(int index) { return kTags.Name(index); }

Status CameraHamamatsuDCAM::TagInteger(const wchar_t* text, int* value) {
    if (text == nullptr) text = L"";
    if (TagValue::ParseInteger(text, value, TagValue::Rest::Anything)) return STATUS_NO_ERROR;
    // A number the parse refused is too large; anything else is no number at all.
    wchar_t* end = nullptr;
    errno = 0;
    std::wcstol(text, &end, 10);
    if (end != text) return Fail(STATUS_INVALID_FORMAT, L"Invalid value (%s) for tag (%s).", text, currentTag_);
    *value = 0;
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) {
    if (tag == nullptr || value == nullptr || capacity == 0 || capacity > INT32_MAX) {
        return Fail(STATUS_INVALID_PARAMETER, L"Getting parameter with tag: %p, value: %p, length: %I32d",
                    static_cast<const void*>(tag), static_cast<const void*>(value), static_cast<int32_t>(capacity));
    }
    const int row = kTags.Find(tag);
    if (row < 0) {
        return Fail(STATUS_INVALID_PARAMETER, L"Getting parameter with invalid tag (%s - token %d).\n", tag,
                    kUnknownToken);
    }
    currentTag_ = kTags.Name(row);
    return TagGet(row, value, value, capacity);
}

Status CameraHamamatsuDCAM::SettingSet(const wchar_t* tag, const wchar_t* value) {
    const int row = tag != nullptr ? kTags.Find(tag) : -1;
    if (row < 0) {
        return Fail(STATUS_INVALID_PARAMETER, L"Parameter (%s: token %d) cannot be set.", tag != nullptr ? tag : L"",
                    kUnknownToken);
    }
    currentTag_ = kTags.Name(row);
    return TagSet(row, value != nullptr ? value : L"");
}

Status CameraHamamatsuDCAM::TagGet(int row, const wchar_t* input, wchar_t* value, size_t capacity) {
    switch (row) { ZYRA_HAMAMATSU_TAGS(ZYRA_TAG_GET_CASE) }
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::TagSet(int row, const wchar_t* text) {
    switch (row) { ZYRA_HAMAMATSU_TAGS(ZYRA_TAG_SET_CASE) }
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::TagReadOnly() {
    return Fail(STATUS_INVALID_PARAMETER, L"Parameter (%s: token %d) cannot be set.", currentTag_,
                kTags.Find(currentTag_) + kFirstToken);
}

Status CameraHamamatsuDCAM::TagUnreadable(const wchar_t*, wchar_t*, size_t) {
    return Fail(STATUS_INVALID_PARAMETER, L"Getting parameter with invalid tag (%s - token %d).\n", currentTag_,
                kTags.Find(currentTag_) + kFirstToken);
}

template <int Which>
Status CameraHamamatsuDCAM::SubarrayTag(const wchar_t*, wchar_t* value, size_t capacity) {
    Subarray s{};
    const Status status = SubarrayInquiry(binningX_, &s);
    if (status != STATUS_NO_ERROR) return status;
    const bool h = horizontalSubarray_, v = verticalSubarray_;
    // Increments and maxima of a direction without a sub-array write nothing.
    switch (Which) {
        case kHorizontalIncrement:
            return h ? TagValue::PutInteger(value, capacity, s.horizontalPosition) : STATUS_NO_ERROR;
        case kHorizontalMaximum:
            return h ? TagValue::PutInteger(value, capacity, s.horizontalMaximum) : STATUS_NO_ERROR;
        case kHorizontalWidthIncrement: return TagValue::PutInteger(value, capacity, s.horizontalSize);
        case kHorizontalWidthMinimum: return TagValue::PutInteger(value, capacity, h ? s.horizontalSize : 0);
        case kVerticalHeightIncrement: return TagValue::PutInteger(value, capacity, s.verticalSize);
        case kVerticalHeightMinimum: return TagValue::PutInteger(value, capacity, v ? s.verticalSize : 0);
        case kVerticalIncrement:
            return v ? TagValue::PutInteger(value, capacity, s.verticalPosition) : STATUS_NO_ERROR;
        case kVerticalMaximum:
            return v ? TagValue::PutInteger(value, capacity, s.verticalMaximum) : STATUS_NO_ERROR;
        default: return STATUS_NO_ERROR;
    }
}

Status CameraHamamatsuDCAM::LightModeMaximumGet(int* value) {
    if (!lightModeAvailable_) return Refuse(STATUS_INVALID_PARAMETER, L"");
    *value = lightModeMaximum_;
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::LightModeMinimumGet(int* value) {
    if (!lightModeAvailable_) return Refuse(STATUS_INVALID_PARAMETER, L"");
    *value = lightModeMinimum_;
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::OffsetMaximumGet(int* value) {
    if (!offsetAvailable_) return Refuse(STATUS_INVALID_PARAMETER, L"");
    *value = offsetMaximum_;
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::OffsetMinimumGet(int* value) {
    if (!offsetAvailable_) return Refuse(STATUS_INVALID_PARAMETER, L"");
    *value = offsetMinimum_;
    return STATUS_NO_ERROR;
}

Status CameraHamamatsuDCAM::CoolingTagSet(int on) {
    if (!coolingControllable_) return STATUS_INVALID_OPERATION;
    return CoolingSwitch(on != 0);
}

}  // namespace zyra
