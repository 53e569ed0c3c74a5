// The PCO SC2 camera's vendor setting tags: the table and its two switches
// come from ZYRA_COOKE_PCO_CAMERA_TAGS; the choice names follow.
#include "backends/pcocamera/CameraCookePCOCamera.h"
#include "backends/pcocamera/CookePCOCameraSettings.h"
#include "platform/Text.h"

namespace zyra {
namespace {

// Adjacent literals join into one wide string, so the row ADCOperation becomes
// L"CookePCOCameraADCOperation".
#define ZYRA_PCO_TAG_NAME(name, get, set) L"CookePCOCamera" #name,
constexpr const wchar_t* kTagNames[] = {ZYRA_COOKE_PCO_CAMERA_TAGS(ZYRA_PCO_TAG_NAME)};
#undef ZYRA_PCO_TAG_NAME

// Built from the same list as kTagNames, so an enumerator equals its name's index and can be
// compared with the row that Find returns.
enum CookePCOCameraTag : int { ZYRA_COOKE_PCO_CAMERA_TAGS(ZYRA_TAG_ENUM) };

constexpr TagTable kTags(kTagNames);
// A new row has to go in at its sorted place, for example PixelRate before PixelRateCount, or the
// build stops here.
static_assert(kTags.Unsorted() == kTags.Count(), "tags in code-unit order, none twice");

constexpr size_t kInputCapacity = 300;

// Entry i stands for i + 1 converters: the settings document likewise writes 1 when adcOperation_
// is 2.
constexpr const wchar_t* kAdcNames[] = {L"1 ADC", L"2 ADC"};
constexpr const wchar_t* kNoiseFilterNames[] = {L"OFF", L"ON", L"ON + Hotpixel"};
constexpr const wchar_t* kSensorFormatNames[] = {L"Standard", L"Extended"};

}  // namespace

int CameraCookePCOCamera::TagCount() { return kTags.Count(); }

const wchar_t* CameraCookePCOCamera::TagName(int index) { return kTags.Name(index); }

Status CameraCookePCOCamera::TagInteger(const wchar_t* text, int* value) {
    return TagValue::ParseInteger(text, value, TagValue::Rest::Spaces) ? STATUS_NO_ERROR
                                                                        : Refuse(STATUS_INVALID_FORMAT, L"");
}

Status CameraCookePCOCamera::TagReal(const wchar_t* text, double* value) {
    return TagValue::ParseReal(text, value, TagValue::Rest::Spaces, TagValue::Reals::Finite)
               ? STATUS_NO_ERROR
               : Refuse(STATUS_INVALID_PARAMETER, L"");
}

// An unknown tag is refused with STATUS_INVALID_FORMAT here, but with STATUS_INVALID_PARAMETER in
// SettingSet.
Status CameraCookePCOCamera::SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) {
    if (tag == nullptr || value == nullptr || capacity == 0) return Refuse(STATUS_INVALID_PARAMETER, L"");
    const int row = kTags.Find(tag);
    if (row < 0) return Refuse(STATUS_INVALID_FORMAT, L"");
    wchar_t input[kInputCapacity];
    // The caller's buffer carries the input, such as a list index, and also receives the answer.
    // The copy lets a getter write to value while its input stays intact.
    platform::CopyWide(input, kInputCapacity, value);
    // Set after the lookup succeeded, so a refused tag leaves the earlier name in place.
    currentTag_ = kTags.Name(row);
    return TagGet(row, input, value, capacity);
}

Status CameraCookePCOCamera::TagGet(int row, const wchar_t* input, wchar_t* value, size_t capacity) {
    switch (row) { ZYRA_COOKE_PCO_CAMERA_TAGS(ZYRA_TAG_GET_CASE) }
    return Refuse(STATUS_INVALID_PARAMETER, L"");
}

// A null tag is refused, while a null value is passed on as empty text and left to the tag's own
// parsing.
Status CameraCookePCOCamera::SettingSet(const wchar_t* tag, const wchar_t* value) {
    if (tag == nullptr) return Refuse(STATUS_INVALID_PARAMETER, L"");
    const int row = kTags.Find(tag);
    // The count tags and the unknown ones are refused alike.
    if (row < 0 || row == kTagADCOperationCount || row == kTagNoiseFilterCount || row == kTagPixelRateCount ||
        row == kTagSensorFormatCount)
        return Refuse(STATUS_INVALID_PARAMETER, L"");
    currentTag_ = kTags.Name(row);
    return TagSet(row, value != nullptr ? value : L"");
}

Status CameraCookePCOCamera::TagSet(int row, const wchar_t* text) {
    switch (row) { ZYRA_COOKE_PCO_CAMERA_TAGS(ZYRA_TAG_SET_CASE) }
    return Refuse(STATUS_INVALID_PARAMETER, L"");
}

// When the camera lacks the feature, the call is refused and value stays unwritten, so callers
// have to look at the status first.
Status CameraCookePCOCamera::SwitchGet(bool available, bool flag, int* value) {
    if (!available) return Refuse(STATUS_INVALID_OPERATION, L"");
    *value = flag ? 1 : 0;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOCamera::DoubleImageGet(int* value) { return SwitchGet(HasDoubleImage(), doubleImage_, value); }
Status CameraCookePCOCamera::IRSensitivityGet(int* value) {
    return SwitchGet(HasIRSensitivity(), irSensitivity_, value);
}
Status CameraCookePCOCamera::OffsetGet(int* value) { return SwitchGet(HasOffsetRegulation(), offset_, value); }

// The input text has no use here, hence the unnamed parameter; the signature is the one the CUSTOM
// rows call.
Status CameraCookePCOCamera::ExposureDelayGet(const wchar_t*, wchar_t* value, size_t capacity) {
    return TagValue::PutReal(value, capacity, exposureDelay_);
}

// One entry, or with the list index every entry as "i:name" joined by ";".
// A list the buffer cannot hold is refused whole: a cut list would read as
// complete.
Status CameraCookePCOCamera::Choice(int index, int count, const wchar_t* const* names, wchar_t* value,
                                    size_t capacity) {
    // With two ADC names the list reads "0:1 ADC;1:2 ADC". This test precedes the range check,
    // which would otherwise judge the list index as an ordinary entry.
    if (index == ChoiceList::kListIndex) {
        ChoiceList list(value, capacity);
        for (int i = 0; i < count; ++i) list.Add(L"%d:%s", i, names[i]);
        return list.Overflow() ? Refuse(STATUS_BUFFER_TOO_SMALL, L"The list does not fit the buffer.")
                               : STATUS_NO_ERROR;
    }
    if (index < 0 || index >= count) return Refuse(STATUS_INVALID_PARAMETER, L"");
    platform::CopyWide(value, capacity, names[index]);
    return STATUS_NO_ERROR;
}

Status CameraCookePCOCamera::AdcOperationName(int index, wchar_t* value, size_t capacity) {
    // The cap keeps the index inside the two-entry table: a camera reporting 4 converters still
    // offers two choices, and one reporting 0 has every single index refused.
    return Choice(index, std::min(adcCount_, 2), kAdcNames, value, capacity);
}

Status CameraCookePCOCamera::NoiseFilterName(int index, wchar_t* value, size_t capacity) {
    // The 3 has to agree with the table's length, the NoiseFilterCount tag and the count the
    // settings dialog passes.
    return Choice(index, 3, kNoiseFilterNames, value, capacity);
}

Status CameraCookePCOCamera::SensorFormatName(int index, wchar_t* value, size_t capacity) {
    return Choice(index, 2, kSensorFormatNames, value, capacity);
}

// Formats the camera's rates on each call, so a rate of 10000000 is named "10000000". Both local
// arrays hold four entries, the size of dwPixelRate, so PixelRateCount must not exceed 4. The
// names point into rates, which is sound because Choice copies the text out before this method
// returns.
Status CameraCookePCOCamera::PixelRateName(int index, wchar_t* value, size_t capacity) {
    wchar_t rates[4][16];
    const wchar_t* names[4];
    const int count = PixelRateCount();
    for (int i = 0; i < count; ++i) {
        platform::FormatWide(rates[i], 16, L"%d", static_cast<int>(description_.dwPixelRate[i]));
        names[i] = rates[i];
    }
    return Choice(index, count, names, value, capacity);
}

}  // namespace zyra
