// The Sensicam camera's vendor setting tags and settings document: tables
// and switches from ZYRA_SENSICAM_TAGS and ZYRA_SENSICAM_ATTRIBUTES, then the
// handlers with rules of their own.
#include <iterator>

#include "backends/sensicam/CameraCookePCOSensicam.h"
#include "backends/sensicam/SensicamSettings.h"
#include "camera/SettingsDocumentWriter.h"
#include "platform/Text.h"

namespace zyra {
namespace {

#define ZYRA_SENSICAM_TAG_NAME(name, get, set) L"CookePCO" #name,
constexpr const wchar_t* kTagNames[] = {ZYRA_SENSICAM_TAGS(ZYRA_SENSICAM_TAG_NAME)};
#undef ZYRA_SENSICAM_TAG_NAME

enum SensicamTag : int { ZYRA_SENSICAM_TAGS(ZYRA_TAG_ENUM) };

constexpr TagTable kTags(kTagNames);
static_assert(kTags.Unsorted() == kTags.Count(), "Sensicam tags in code-unit order, none twice");

constexpr AttributeRow kRows[] = {ZYRA_SENSICAM_ATTRIBUTES(ZYRA_ATTRIBUTE_ROW)};
constexpr AttributeNumbering kNumbering(kRows);
static_assert(kNumbering.invalid == static_cast<int>(std::size(kRows)), "Sensicam attribute names distinct");

enum SensicamAttribute : int { ZYRA_SENSICAM_ATTRIBUTES(ZYRA_ATTRIBUTE_ENUM) };

constexpr const wchar_t* kEMGainNames[] = {L"2", L"5", L"10", L"20", L"50", L"100", L"200", L"500", L"1000"};
constexpr const wchar_t* kFrameModeNames[] = {L"Sequential", L"Simultaneous"};
constexpr const wchar_t* kSignalOutputNames[] = {L"Busy", L"Exposure"};
constexpr const wchar_t* kTriggerEdgeNames[] = {L"Rising", L"Falling"};

constexpr size_t kInputCapacity = 300;

}  // namespace

// A restore applies every value it can and goes on past a refusal: every
// document holds the EM gain and the trigger edge, which a camera without
// an EM CCD or in trigger mode 0 refuses.
extern const AttributeTable kSensicamAttributes = {
    kRows, kNumbering.numbers, kNumbering.rowsByNumber, static_cast<int>(std::size(kRows)), false,
};

int CameraCookePCOSensicam::TagCount() { return kTags.Count(); }

const wchar_t* CameraCookePCOSensicam::TagName(int index) { return kTags.Name(index); }

Status CameraCookePCOSensicam::SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) {
    if (tag == nullptr || tag[0] == 0) return Refuse(STATUS_INVALID_PARAMETER, L"Did not specify a tag value.");
    if (value == nullptr || capacity == 0) {
        return Refuse(STATUS_INVALID_PARAMETER, L"Did not provide a valid place holder for the return value.");
    }
    const int row = kTags.Find(tag);
    if (row < 0) return Fail(STATUS_INVALID_PARAMETER, L"\"%s\" is an invalid tag.", tag);
    wchar_t input[kInputCapacity];
    platform::CopyWide(input, kInputCapacity, value);
    return TagGet(row, input, value, capacity);
}

Status CameraCookePCOSensicam::SettingSet(const wchar_t* tag, const wchar_t* value) {
    const int row = tag != nullptr ? kTags.Find(tag) : -1;
    if (row < 0) return Fail(STATUS_INVALID_PARAMETER, L"\"%s\" is not a valid tag value.", tag != nullptr ? tag : L"");
    return TagSet(row, value != nullptr ? value : L"");
}

Status CameraCookePCOSensicam::TagGet(int row, const wchar_t* input, wchar_t* value, size_t capacity) {
    switch (row) { ZYRA_SENSICAM_TAGS(ZYRA_TAG_GET_CASE) }
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::TagSet(int row, const wchar_t* text) {
    switch (row) { ZYRA_SENSICAM_TAGS(ZYRA_TAG_SET_CASE) }
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::TagInteger(const wchar_t* text, int* value) {
    return TagValue::ParseInteger(text, value, TagValue::Rest::Spaces)
               ? STATUS_NO_ERROR
               : Fail(STATUS_INVALID_FORMAT, L"Cannot convert %s to an integer.", text != nullptr ? text : L"");
}

Status CameraCookePCOSensicam::TagReal(const wchar_t* text, double* value) {
    return TagValue::ParseReal(text, value, TagValue::Rest::Spaces, TagValue::Reals::Finite)
               ? STATUS_NO_ERROR
               : Fail(STATUS_INVALID_PARAMETER, L"Cannot convert %s to double.", text != nullptr ? text : L"");
}

Status CameraCookePCOSensicam::ReadOnly(int row) {
    return Fail(STATUS_INVALID_PARAMETER, L"\"%s\" is not a valid tag value.", kTags.Name(row));
}

Status CameraCookePCOSensicam::NameAnswer(const wchar_t* input, wchar_t* value, size_t capacity,
                                          const wchar_t* const* names, int count, const wchar_t* refusal) {
    if (count == 0) return Refuse(STATUS_INVALID_OPERATION, L"The setting is not available in the current mode.");
    int index = 0;
    const Status parsed = TagInteger(input, &index);
    if (parsed != STATUS_NO_ERROR) return parsed;
    if (index == ChoiceList::kListIndex) {
        ChoiceList list(value, capacity);
        for (int i = 0; i < count; ++i) list.Add(L"%d:%s", i, names[i]);
        return list.Overflow() ? Refuse(STATUS_BUFFER_TOO_SMALL, L"The list does not fit the buffer.") : STATUS_NO_ERROR;
    }
    if (index < 0 || index >= count) return Refuse(STATUS_INVALID_PARAMETER, refusal);
    return TagValue::PutText(value, capacity, names[index]);
}

// ---------------------------------------------------------------- tag handlers

Status CameraCookePCOSensicam::DelayGet(const wchar_t*, wchar_t* value, size_t capacity) {
    platform::FormatWide(value, capacity, L"%.3f", delay_);
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::DelaySet(const wchar_t* text) {
    double seconds = 0.0;
    const Status parsed = TagReal(text, &seconds);
    return parsed != STATUS_NO_ERROR ? parsed : DelayValueSet(seconds);
}

Status CameraCookePCOSensicam::DelayValueSet(double seconds) {
    if (!(seconds >= 0.0)) return Refuse(STATUS_INVALID_PARAMETER, L"The delay should be greater than 0.0s.");
    if (!(seconds <= 1000.0)) return Refuse(STATUS_INVALID_PARAMETER, L"The delay should be less than 1000s.");
    delay_ = seconds;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::EMGainGet(int* index) {
    if (!EMCCD()) return Refuse(STATUS_INVALID_OPERATION, L"The camera has no electron-multiplying CCD.");
    *index = emGain_;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::EMGainSet(int index) {
    if (!EMCCD()) return Refuse(STATUS_INVALID_OPERATION, L"The camera has no electron-multiplying CCD.");
    if (index < 0 || index >= kEMGainCount) {
        return Refuse(STATUS_INVALID_PARAMETER, L"The valid EM gain modes are between 0 and 8.");
    }
    emGain_ = index;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::EMGainNameGet(const wchar_t* input, wchar_t* value, size_t capacity) {
    return NameAnswer(input, value, capacity, kEMGainNames, EMCCD() ? kEMGainCount : 0,
                      L"The valid EM gain modes are between 0 and 8.");
}

Status CameraCookePCOSensicam::FrameModeGet(int* mode) {
    if (FrameModeCount() == 0) return Refuse(STATUS_INVALID_OPERATION, L"No frame mode in trigger mode 2.");
    *mode = frameMode_;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::FrameModeSet(int mode) {
    if (FrameModeCount() == 0) return Refuse(STATUS_INVALID_OPERATION, L"No frame mode in trigger mode 2.");
    if (mode < 0 || mode > 1) {
        return Refuse(STATUS_INVALID_PARAMETER, L"The valid frame modes are 0 (sequential) or 1 (simultanuos).");
    }
    frameMode_ = mode;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::FrameModeNameGet(const wchar_t* input, wchar_t* value, size_t capacity) {
    return NameAnswer(input, value, capacity, kFrameModeNames, FrameModeCount(),
                      L"The valid frame modes are 0 (sequential) or 1 (simultanuos).");
}

Status CameraCookePCOSensicam::SignalOutputSet(int output) {
    if (output < 0 || output >= SignalOutputCount()) {
        return Refuse(STATUS_INVALID_PARAMETER, triggerMode_ == 0
                                                    ? L"The valid signal output mode should be 0 (busy) or 1 (exposure)."
                                                    : L"The valid signal output mode should be 0 (busy).");
    }
    signalOutput_ = output;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::SignalOutputNameGet(const wchar_t* input, wchar_t* value, size_t capacity) {
    return NameAnswer(input, value, capacity, kSignalOutputNames, SignalOutputCount(),
                      triggerMode_ == 0 ? L"The valid signal output mode should be 0 (busy) or 1 (exposure)."
                                        : L"The valid signal output mode should be 0 (busy).");
}

Status CameraCookePCOSensicam::TriggerEdgeGet(int* edge) {
    if (TriggerEdgeCount() == 0) return Refuse(STATUS_INVALID_OPERATION, L"No trigger edge in trigger mode 0.");
    *edge = triggerEdge_;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::TriggerEdgeSet(int edge) {
    if (TriggerEdgeCount() == 0) return Refuse(STATUS_INVALID_OPERATION, L"No trigger edge in trigger mode 0.");
    if (edge < 0 || edge > 1) {
        return Refuse(STATUS_INVALID_PARAMETER, L"The valid trigger edge mode should be 0 (rising) or 1 (falling).");
    }
    triggerEdge_ = edge;
    return STATUS_NO_ERROR;
}

Status CameraCookePCOSensicam::TriggerEdgeNameGet(const wchar_t* input, wchar_t* value, size_t capacity) {
    return NameAnswer(input, value, capacity, kTriggerEdgeNames, TriggerEdgeCount(),
                      L"The valid trigger edge mode should be 0 (rising) or 1 (falling).");
}

// ---------------------------------------------------------------- the document

Status CameraCookePCOSensicam::SettingsGet(wchar_t** document) {
    // The identifier is the board number the camera opened, digits only.
    return SettingsDocumentWriter::VendorDocument(
        document, Family().key, identifier_, kSensicamAttributes, [this](int row, double* value) { return AttributeWritten(row, value); });
}

bool CameraCookePCOSensicam::AttributeWritten(int row, double* value) {
    switch (row) { ZYRA_SENSICAM_ATTRIBUTES(ZYRA_ATTRIBUTE_WRITE_CASE) }
    return false;
}

Status CameraCookePCOSensicam::AttributeSet(int attribute, const wchar_t* value) {
    if (value == nullptr) value = L"";
    const int row = kSensicamAttributes.RowOf(attribute);
    AttributeNumber parsed;
    if (row >= 0 && !parsed.Parse(kRows[row].kind, value, TagValue::Rest::Spaces, TagValue::Reals::Finite)) {
        return kRows[row].kind == AttributeKind::Real
                   ? Fail(STATUS_INVALID_PARAMETER, L"Cannot convert %s to double.", value)
                   : Fail(STATUS_INVALID_FORMAT, L"Cannot convert %s to an integer.", value);
    }
    switch (row) { ZYRA_SENSICAM_ATTRIBUTES(ZYRA_ATTRIBUTE_APPLY_CASE) }
    return Fail(STATUS_INVALID_PARAMETER, L"%d is an invalid attribute.", attribute);
}

}  // namespace zyra
