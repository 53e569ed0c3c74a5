// The QImaging camera's vendor setting tags and setters: the table and its
// two switches come from ZYRA_QIMAGING_TAGS; the choice names, setting rules
// and the settings sent at once follow.
#include <algorithm>
#include <cmath>
#include <cwctype>
#include <iterator>

#include "backends/qimaging/CameraQImaging.h"
#include "backends/qimaging/QImagingSettings.h"
#include "platform/Text.h"

namespace zyra {
namespace {

// The wide prefix and the stringized name are adjacent literals, so they join into one wide
// literal at compile time.
#define ZYRA_QIMAGING_TAG_NAME(name, get, set) L"QImaging" #name,
constexpr const wchar_t* kTagNames[] = {ZYRA_QIMAGING_TAGS(ZYRA_QIMAGING_TAG_NAME)};
#undef ZYRA_QIMAGING_TAG_NAME

// Built from the same list as kTagNames, so a row found by name can be switched on directly.
enum QImagingTag : int { ZYRA_QIMAGING_TAGS(ZYRA_TAG_ENUM) };

constexpr TagTable kTags(kTagNames);
// Unsorted gives the count when no name is out of place; a tag inserted in the wrong position or
// twice stops the build.
static_assert(kTags.Unsorted() == kTags.Count(), "QImaging tags in code-unit order, none twice");
static_assert(std::size(kTagNames) == 39, "39 tags");

constexpr const wchar_t* kUnit = L"Source/CameraQImaging";
constexpr size_t kInputCapacity = 300;

// Whether a text that is not a whole number holds one too large to read.
bool Overflowing(const wchar_t* text) {
    while (*text != 0 && std::iswspace(static_cast<wint_t>(*text))) ++text;
    // At most one sign is skipped, then a single character decides: 99999999999 gives true, abc
    // gives false. Callers ask only after ParseInteger has refused the text.
    if (*text == L'+' || *text == L'-') ++text;
    return std::iswdigit(static_cast<wint_t>(*text)) != 0;
}

// The two refusals of a choice: unavailable when it has no entries, outside when the index is not
// in the list.
struct ChoiceTexts {
    const wchar_t* unavailable;
    const wchar_t* outside;  // %d the index, %d the count
};

// Indexed by ChoiceKind, in the same order as the cases of CodeText and the entries of kInternal
// in ChoiceNameOne. A new kind needs its place in all three.
constexpr ChoiceTexts kChoiceTexts[] = {
    {L"The camera mode cannot be controlled.", L"Camera mode (%d) is outside of range [0, %d)."},
    {L"Cleaning mode cannot be changed/not available on the camera.", L"Clearing mode (%d) is outside of range [0, %d)."},
    {L"The fan mode cannot be controlled/not available on the camera.", L"Fan mode (%d) is outside of range [0, %d)."},
    {L"No information about image format.", L"Image format (%d) is outside of range [0, %d)."},
    {L"Readout port cannot be changed on the camera.", L"Readout port (%d) is outside of range [0, %d)."},
    {L"The readout speed cannot be controlled on the camera.", L"Readout speed (%d) is outside of range [0, %d)."},
    {L"The sync B mode cannot be controlled/not available on the camera.", L"SyncB mode (%d) is outside of range [0, %d)."},
};

// Turns a driver code, not a list index, into its display name. Null means the code has no name
// here, which ChoiceNameOne reports as an error.
const wchar_t* CodeText(int kind, uint32_t code) {
    static constexpr const wchar_t* kCameraModes[] = {L"Standard", L"Real time viewing"};
    static constexpr const wchar_t* kClearing[] = {L"Clear before frame", L"No clearing"};
    static constexpr const wchar_t* kFans[] = {L"One quarter speed", L"Half speed", L"Three quarter speed", L"Full speed"};
    static constexpr const wchar_t* kPorts[] = {L"Normal port", L"EM port"};
    static constexpr const wchar_t* kSpeeds[] = {L"20 MHz", L"10 MHz", L"5 MHz", L"2.5 MHz", L"1 MHz"};
    static constexpr const wchar_t* kSyncB[] = {L"Trigger Mask", L"Exposure Mask"};
    switch (kind) {
        case 0: return code < 2 ? kCameraModes[code] : nullptr;
        case 1: return code < 2 ? kClearing[code] : nullptr;
        // Fan codes start at 1, hence the shift: code 1 is "One quarter speed", code 4 is "Full
        // speed", and code 0 has no name.
        case 2: return code >= 1 && code <= 4 ? kFans[code - 1] : nullptr;
        case 3: return code == 2 ? L"8 bits" : (code == 3 ? L"16 bits" : nullptr);
        case 4: return code < 2 ? kPorts[code] : nullptr;
        case 5: return code < 5 ? kSpeeds[code] : nullptr;
        case 6: return code < 2 ? kSyncB[code] : nullptr;
        default: return nullptr;
    }
}

}  // namespace

int CameraQImaging::TagCount() { return kTags.Count(); }

const wchar_t* CameraQImaging::TagName(int row) { return kTags.Name(row); }

// Reports the tag by number, counted from kFirstTagNumber: row 5 is shown as kFirstTagNumber + 5.
Status CameraQImaging::TagUnserved(int row) {
    return Fail(STATUS_INVALID_PARAMETER, L"Unknown attribute: %d.", kFirstTagNumber + row);
}

Status CameraQImaging::TagInteger(const wchar_t* text, int* value) {
    if (TagValue::ParseInteger(text, value, TagValue::Rest::Spaces)) return STATUS_NO_ERROR;
    // The status separates a text that begins like a number, reported as INVALID_FORMAT, from one
    // that does not, reported as INVALID_PARAMETER.
    return Fail(Overflowing(text) ? STATUS_INVALID_FORMAT : STATUS_INVALID_PARAMETER, L"Invalid value (%s) for tag (%s).",
                text, currentTag_);
}

Status CameraQImaging::TagReal(const wchar_t* text, double* value) {
    if (TagValue::ParseReal(text, value, TagValue::Rest::Spaces, TagValue::Reals::Finite)) return STATUS_NO_ERROR;
    double any = 0.0;
    // The first parse accepts finite values only. Reading again with any real allowed shows why it
    // failed: a text that now comes back infinite is an overflow, and the rest is not a number.
    const bool overflow = TagValue::ParseReal(text, &any, TagValue::Rest::Spaces, TagValue::Reals::Any) && std::isinf(any);
    return Fail(overflow ? STATUS_INVALID_FORMAT : STATUS_INVALID_PARAMETER, L"Invalid value (%s) for tag (%s).", text,
                currentTag_);
}

// Writes a number with a fixed count of decimals. Negative digits select plain %f, which prints
// six, and counts above 9 are held at 9 to stay inside kFormats. With digits 3, 0.5 becomes 0.500;
// with digits 12 it gets nine decimals.
Status CameraQImaging::TagFixed(wchar_t* value, size_t capacity, int digits, double number) {
    static constexpr const wchar_t* kFormats[] = {L"%.0f", L"%.1f", L"%.2f", L"%.3f", L"%.4f",
                                                  L"%.5f", L"%.6f", L"%.7f", L"%.8f", L"%.9f"};
    platform::FormatWide(value, capacity, digits < 0 ? L"%f" : kFormats[std::min(digits, 9)], number);
    return STATUS_NO_ERROR;
}

Status CameraQImaging::SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) {
    // The upper bound catches a negative length that was converted to size_t: -1 becomes a huge
    // value, and the message casts it back so that it prints as -1.
    if (tag == nullptr || value == nullptr || capacity == 0 || capacity > static_cast<size_t>(INTPTR_MAX)) {
        return Fail(STATUS_INVALID_PARAMETER, L"Tag: %p, value: %p, length: %Id.", tag, value,
                    static_cast<intptr_t>(capacity));
    }
    const int row = kTags.Find(tag);
    if (row < 0) return Fail(STATUS_INVALID_PARAMETER, L"Unknown attribute: %d.", kUnknownTagNumber);
    // The caller's buffer brings text in and takes the answer out, so the incoming text is copied
    // before a getter can write over it.
    wchar_t input[kInputCapacity];
    platform::CopyWide(input, kInputCapacity, value);
    // Set before TagGet because the parse errors of TagInteger and TagReal name the tag through
    // this member.
    currentTag_ = kTags.Name(row);
    return TagGet(row, input, value, capacity);
}

Status CameraQImaging::SettingSet(const wchar_t* tag, const wchar_t* value) {
    // A null tag is handled as an unknown one, with the same message.
    const int row = tag != nullptr ? kTags.Find(tag) : -1;
    if (row < 0) return Fail(STATUS_INVALID_PARAMETER, L"Unknown attribute: %d.", kUnknownTagNumber);
    currentTag_ = kTags.Name(row);
    // Setters receive empty text instead of null, so they need no null test of their own.
    return TagSet(row, value != nullptr ? value : L"");
}

Status CameraQImaging::TagGet(int row, const wchar_t* input, wchar_t* value, size_t capacity) {
    switch (row) { ZYRA_QIMAGING_TAGS(ZYRA_TAG_GET_CASE) }
    // Reached when no case returned for the row, so a tag without a getter is reported as unknown.
    // TagSet ends the same way.
    return TagUnserved(row);
}

Status CameraQImaging::TagSet(int row, const wchar_t* text) {
    switch (row) { ZYRA_QIMAGING_TAGS(ZYRA_TAG_SET_CASE) }
    return TagUnserved(row);
}

// ---------------------------------------------------------------- choices

Status CameraQImaging::ChoiceSet(ChoiceKind kind, Choice& choice, int index) {
    // Tested before the range, since an empty choice would otherwise be reported as outside of [0,
    // 0). The kind only picks the messages, so it must belong to the choice passed with it.
    if (choice.count == 0) return Refuse(STATUS_INVALID_OPERATION, kChoiceTexts[kind].unavailable);
    if (index < 0 || index >= choice.count) {
        return Fail(STATUS_INVALID_PARAMETER, kChoiceTexts[kind].outside, index, choice.count);
    }
    // Only the index is kept; nothing is sent to the camera here. ReadoutPortSet and CoolerSet are
    // the setters that send at once.
    choice.index = index;
    return STATUS_NO_ERROR;
}

Status CameraQImaging::ChoiceNameOne(ChoiceKind kind, const Choice& choice, int index, wchar_t* text, size_t capacity) {
    // For these two kinds the text is emptied before the checks, so a refusal leaves an empty
    // string. The other kinds leave the buffer as it was when a check fails. The buffer must hold
    // at least one character.
    if (kind == kImageFormat || kind == kSyncB) text[0] = 0;
    if (choice.count == 0) {
        // The port has its own wording when its name is asked for, different from the one
        // ChoiceSet and ReadoutPortSet use.
        return Refuse(STATUS_INVALID_OPERATION, kind == kReadoutPort
                                                    ? L"Readout port cannot be changed/no information on the camera."
                                                    : kChoiceTexts[kind].unavailable);
    }
    if (index < 0 || index >= choice.count) {
        return Fail(STATUS_INVALID_PARAMETER, kChoiceTexts[kind].outside, index, choice.count);
    }
    // The index is a position in the camera's list and the code is the driver's value at that
    // position. If the format codes are 2 and 3, index 1 gives code 3 and the name "16 bits".
    const uint32_t code = choice.codes[index];
    const wchar_t* name = CodeText(kind, code);
    if (name != nullptr) return TagValue::PutText(text, capacity, name);
    // The driver offered a code that CodeText cannot name. Speed, camera mode and fan report a
    // driver error, the other kinds an internal error.
    switch (kind) {
        case kReadoutSpeed:
            return Fail(STATUS_DRIVER_ERROR, L"An unknown readout speed (%d) set in the driver.", static_cast<int>(code));
        case kCameraMode:
            return Fail(STATUS_DRIVER_ERROR, L"An unknown camera mode (%d) set in the driver.", static_cast<int>(code));
        case kFan:
            return Fail(STATUS_DRIVER_ERROR, L"An unknown fan mode (%d) set in the driver.", static_cast<int>(code));
        default: {
            // The null entries at 0, 2 and 5 belong to camera mode, fan and readout speed, which
            // have returned in the cases above. Moving one of those cases into the default needs a
            // format here first.
            static constexpr const wchar_t* kInternal[] = {
                nullptr, L"Clearing mode: %Id. File: %s, line: %Id.", nullptr, L"Image format: %Id. File: %s, line: %Id.",
                L"Readout port: %Id. File: %s, line: %Id.", nullptr, L"Sync B mode: %Id. File: %s, line: %Id."};
            return Fail(STATUS_INTERNAL_ERROR, kInternal[kind], static_cast<intptr_t>(code), kUnit,
                        static_cast<intptr_t>(__LINE__));
        }
    }
}

// Gives one name, or with kListIndex the whole list as index:name entries. A clearing choice with
// codes 0 and 1 yields the entries "0:Clear before frame" and "1:No clearing".
Status CameraQImaging::ChoiceName(ChoiceKind kind, const Choice& choice, int index, wchar_t* text, size_t capacity) {
    if (index != ChoiceList::kListIndex) return ChoiceNameOne(kind, choice, index, text, capacity);
    ChoiceList list(text, capacity);
    for (int i = 0; i < choice.count; ++i) {
        wchar_t name[ChoiceList::kEntryCapacity];
        const Status status = ChoiceNameOne(kind, choice, i, name, ChoiceList::kEntryCapacity);
        // One code without a name fails the whole list with that entry's own error.
        if (status != STATUS_NO_ERROR) return status;
        list.Add(L"%d:%s", i, name);
    }
    // With no entries the loop did nothing, so index 0 is asked for just to get the kind's
    // "unavailable" refusal.
    if (choice.count == 0) return ChoiceNameOne(kind, choice, 0, text, capacity);
    return list.Overflow() ? Refuse(STATUS_BUFFER_TOO_SMALL, L"The list does not fit the buffer.") : STATUS_NO_ERROR;
}

// The name methods share one signature, which lets the dialog's ChoiceFill take any of them as a
// member pointer.
Status CameraQImaging::CameraModeName(int i, wchar_t* t, size_t c) { return ChoiceName(kCameraMode, cameraMode_, i, t, c); }
Status CameraQImaging::ClearingModeName(int i, wchar_t* t, size_t c) { return ChoiceName(kClearing, clearing_, i, t, c); }
Status CameraQImaging::FanModeName(int i, wchar_t* t, size_t c) { return ChoiceName(kFan, fan_, i, t, c); }
Status CameraQImaging::ImageFormatName(int i, wchar_t* t, size_t c) { return ChoiceName(kImageFormat, format_, i, t, c); }
Status CameraQImaging::ReadoutPortName(int i, wchar_t* t, size_t c) { return ChoiceName(kReadoutPort, port_, i, t, c); }
Status CameraQImaging::ReadoutSpeedName(int i, wchar_t* t, size_t c) { return ChoiceName(kReadoutSpeed, speed_, i, t, c); }
Status CameraQImaging::SyncBModeName(int i, wchar_t* t, size_t c) { return ChoiceName(kSyncB, syncB_, i, t, c); }

// Each setter pairs the same kind and member as its name method above. The readout port is left
// out because changing it involves the driver.
Status CameraQImaging::CameraModeSet(int index) { return ChoiceSet(kCameraMode, cameraMode_, index); }
Status CameraQImaging::ClearingModeSet(int index) { return ChoiceSet(kClearing, clearing_, index); }
Status CameraQImaging::FanModeSet(int index) { return ChoiceSet(kFan, fan_, index); }
Status CameraQImaging::ImageFormatSet(int index) { return ChoiceSet(kImageFormat, format_, index); }
Status CameraQImaging::ReadoutSpeedSet(int index) { return ChoiceSet(kReadoutSpeed, speed_, index); }
Status CameraQImaging::SyncBModeSet(int index) { return ChoiceSet(kSyncB, syncB_, index); }

Status CameraQImaging::ReadoutPortSet(int index) {
    // Choosing the current port again succeeds without driver traffic. The count is tested too, so
    // a camera without ports is still refused when the index happens to match.
    if (port_.count > 0 && index == port_.index) return STATUS_NO_ERROR;
    if (port_.count == 0) return Refuse(STATUS_INVALID_OPERATION, kChoiceTexts[kReadoutPort].unavailable);
    if (index < 0 || index >= port_.count) {
        return Fail(STATUS_INVALID_PARAMETER, kChoiceTexts[kReadoutPort].outside, index, port_.count);
    }
    // The change is made on a copy, so if the driver refuses it, stored_ and port_ still describe
    // the port in use.
    QCamSettings block = stored_;
    // The send is skipped when the parameter cannot be set. Either failure is returned as
    // DEVICE_ERROR, whatever status Vendor gave.
    if (Vendor(driver_->QCam_SetParam(&block, qprmReadoutPort, port_.codes[index])) != STATUS_NO_ERROR ||
        Vendor(driver_->QCam_SendSettingsToCam(handle_, &block)) != STATUS_NO_ERROR) {
        return STATUS_DEVICE_ERROR;
    }
    // Both members are updated only after the send succeeded, so they stay in step with each
    // other.
    port_.index = index;
    stored_ = block;
    // The speed choice is read again for the new port. The port has already changed by now, so an
    // error from here does not mean the old port is still selected.
    return SpeedRead();
}

// ---------------------------------------------------------------- values

Status CameraQImaging::AdcOffsetSet(int value) {
    // Limits that are both 0 mark a camera without offset control. Otherwise both limits are
    // themselves allowed values.
    if (adcMinimum_ == 0 && adcMaximum_ == 0) return Refuse(STATUS_INVALID_OPERATION, L"The ADC offset cannot be controlled on the camera.");
    if (value < adcMinimum_ || value > adcMaximum_) {
        return Fail(STATUS_INVALID_PARAMETER, L"ADC offset value (%d) is outside of the range [%d, %d].", value,
                    adcMinimum_, adcMaximum_);
    }
    adcOffset_ = value;
    return STATUS_NO_ERROR;
}

Status CameraQImaging::BlackoutSet(int on) {
    if (!blackoutAvailable_) return Refuse(STATUS_INVALID_OPERATION, L"Blackout cannot be controlled/not available on the camera.");
    // Any nonzero value counts as on, here and in the other switches.
    blackoutOn_ = on != 0;
    return STATUS_NO_ERROR;
}

Status CameraQImaging::HighSensitivitySet(int on) {
    if (!highSensitivityAvailable_) {
        return Refuse(STATUS_INVALID_OPERATION, L"High sensitivity cannot be controlled/not available on the camera.");
    }
    highSensitivityOn_ = on != 0;
    return STATUS_NO_ERROR;
}

Status CameraQImaging::CoolerSet(int on) {
    if (!coolerPresent_) return Refuse(STATUS_INVALID_OPERATION, L"The camera does not have a cooler.");
    coolerOn_ = on != 0;
    // Works on a copy of the stored block with the cooler parameter changed, and sends it at once.
    // The status returned is that of the send.
    QCamSettings block = stored_;
    driver_->QCam_SetParam(&block, qprmCoolerActive, coolerOn_ ? 1 : 0);
    return Vendor(driver_->QCam_SendSettingsToCam(handle_, &block));
}

Status CameraQImaging::EMGainSet(int value) {
    // Equal limits leave nothing to choose, which is how a missing EM gain shows.
    if (emMinimum_ == emMaximum_) return Refuse(STATUS_INVALID_OPERATION, L"The EM gain is not available on the camera.");
    // The sign is tested before the casts, because -1 would turn into 4294967295 as an unsigned
    // value.
    if (value < 0 || static_cast<uint32_t>(value) < emMinimum_ || static_cast<uint32_t>(value) > emMaximum_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Gain value (%d) is outside of range [%d, %d].", value,
                    static_cast<int>(emMinimum_), static_cast<int>(emMaximum_));
    }
    emGain_ = static_cast<uint32_t>(value);
    return STATUS_NO_ERROR;
}

// Common rule of the three delays, all in seconds. The outside text must take three reals, in the
// order value, minimum, maximum. On refusal the target keeps its old value.
Status CameraQImaging::DelaySet(double seconds, double minimum, double maximum, double* value, const wchar_t* unavailable,
                                const wchar_t* outside) {
    if (minimum == maximum) return Refuse(STATUS_INVALID_OPERATION, unavailable);
    // Written as a negated "inside" test so that NaN is refused: its comparisons are all false,
    // and a test for below or above would let it through.
    if (!(seconds >= minimum && seconds <= maximum)) return Fail(STATUS_INVALID_PARAMETER, outside, seconds, minimum, maximum);
    *value = seconds;
    return STATUS_NO_ERROR;
}

Status CameraQImaging::TriggerDelaySet(double seconds) {
    return DelaySet(seconds, triggerDelayMinimum_, triggerDelayMaximum_, &triggerDelay_,
                    L"The trigger delay cannot be controlled on the camera.",
                    L"Trigger delay (%.6f) is outside of range [%.6f, %.6f].");
}

Status CameraQImaging::OpenDelaySet(double seconds) {
    return DelaySet(seconds, openDelayMinimum_, openDelayMaximum_, &openDelay_,
                    L"Shutter open delay cannot be changed/not available on the camera.",
                    L"Shutter open delay (%.6f) is outside of range [%.6f, %.6f].");
}

Status CameraQImaging::CloseDelaySet(double seconds) {
    return DelaySet(seconds, closeDelayMinimum_, closeDelayMaximum_, &closeDelay_,
                    L"Shutter close delay cannot be changed/not available on the camera.",
                    L"Shutter close delay (%.6f) is outside of range [%.6f, %.6f].");
}

// The pulse can be set only while PulseReadable holds, which the message ties to trigger modes 2
// and 4. The mode therefore has to be set first.
Status CameraQImaging::TriggerPulseSet(int on) {
    if (!PulseReadable()) {
        return Refuse(STATUS_INVALID_OPERATION, L"Set the trigger mode to either trigger exposure (2) or trigger start "
                                                L"and stop (4) before setting trigger pulse.");
    }
    triggerPulse_ = on != 0;
    return STATUS_NO_ERROR;
}

// Needs the same trigger modes as the setter. On refusal the output is left untouched.
Status CameraQImaging::TriggerPulseGet(int* on) {
    if (!PulseReadable()) {
        return Refuse(STATUS_INVALID_OPERATION, L"Set the trigger mode to either trigger exposure (2) or trigger start "
                                                L"& stop (4) before accessing trigger pulse.");
    }
    *on = triggerPulse_ ? 1 : 0;
    return STATUS_NO_ERROR;
}

// Like TriggerPulseSet, but outside the fitting trigger modes the value is dropped and the call
// still succeeds, so a restore does not fail over a setting that does not apply.
Status CameraQImaging::TriggerPulseRestore(int on) {
    if (PulseReadable()) triggerPulse_ = on != 0;
    return STATUS_NO_ERROR;
}

}  // namespace zyra
