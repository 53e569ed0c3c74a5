// The PVCAM camera's "Roper" setting tags: the table and its two switches
// come from ZYRA_PVCAM_TAGS; what follows them are the tag rules.
#include "backends/pvcam/CameraRoperPVCAM.h"
#include "backends/pvcam/DriverRoperPVCAM.h"
#include "backends/pvcam/PvcamSettings.h"
#include "camera/SettingTags.h"
#include "platform/Text.h"

namespace zyra {
namespace {

// The stringized name joins the wide prefix: the list's SpeedEntry becomes L"RoperSpeedEntry", the
// tag the dialog writes.
#define ZYRA_PVCAM_TAG_NAME(name, get, set) L"Roper" #name,
constexpr const wchar_t* kTagNames[] = {ZYRA_PVCAM_TAGS(ZYRA_PVCAM_TAG_NAME)};
#undef ZYRA_PVCAM_TAG_NAME

// Same list and order as kTagNames, so the row that Find returns selects the matching case in
// TagGet and TagSet.
enum PvcamTag : int { ZYRA_PVCAM_TAGS(ZYRA_TAG_ENUM) };

constexpr TagTable kTags(kTagNames);
// Code-unit order puts every capital before the small letters. A tag added out of place, or twice,
// stops the build here rather than at a lookup.
static_assert(kTags.Unsorted() == kTags.Count(), "PVCAM tags in code-unit order, none twice");
static_assert(kTags.Count() == 36, "the 36 PVCAM tags");

constexpr size_t kInputCapacity = 300;

}  // namespace

int CameraRoperPVCAM::TagCount() { return kTags.Count(); }

const wchar_t* CameraRoperPVCAM::TagName(int index) { return kTags.Name(index); }

// Tag text to integer for the setters; on failure the message quotes the text, with null shown as
// empty because %s needs a string.
Status CameraRoperPVCAM::TagInteger(const wchar_t* text, int* value) {
    if (TagValue::ParseInteger(text, value, TagValue::Rest::Spaces)) return STATUS_NO_ERROR;
    return Fail(STATUS_INVALID_FORMAT, L"Invalid value (%s) for the setting.", text != nullptr ? text : L"");
}

Status CameraRoperPVCAM::TagReal(const wchar_t* text, double* value) {
    if (TagValue::ParseReal(text, value, TagValue::Rest::Spaces, TagValue::Reals::Finite)) return STATUS_NO_ERROR;
    return Fail(STATUS_INVALID_FORMAT, L"Invalid value (%s) for the setting.", text != nullptr ? text : L"");
}

// Reads a setting by tag. The caller's buffer serves twice: it brings in the text a tag may need,
// such as an index, and takes the answer.
Status CameraRoperPVCAM::SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) {
    if (tag == nullptr || tag[0] == 0 || value == nullptr || capacity == 0) {
        return Refuse(STATUS_INVALID_PARAMETER, L"No tag or value specified for retrieving the setting.");
    }
    const int row = kTags.Find(tag);
    if (row < 0) return Fail(STATUS_INVALID_FORMAT, L"Unknown tag: %s.", tag);
    // The copy keeps the incoming text apart from the output, because TagGet may write value while
    // it still needs the input.
    wchar_t input[kInputCapacity];
    platform::CopyWide(input, kInputCapacity, value);
    return TagGet(row, input, value, capacity);
}

// An unknown tag is refused on writing as on reading: nothing was set.
Status CameraRoperPVCAM::SettingSet(const wchar_t* tag, const wchar_t* value) {
    // Null is handled before Find and reported as an empty name. Unlike SettingGet, which answers
    // an unknown tag with STATUS_INVALID_FORMAT, writing answers STATUS_INVALID_PARAMETER.
    if (tag == nullptr) return Fail(STATUS_INVALID_PARAMETER, L"Unknown tag: %s.", L"");
    const int row = kTags.Find(tag);
    if (row < 0) return Fail(STATUS_INVALID_PARAMETER, L"Unknown tag: %s.", tag);
    // A null value goes on as empty text, so the tag's own parser decides what to do with it.
    return TagSet(row, value != nullptr ? value : L"");
}

// The row comes from kTags.Find, already checked as not negative; input and value are separate
// buffers by now.
Status CameraRoperPVCAM::TagGet(int row, const wchar_t* input, wchar_t* value, size_t capacity) {
    switch (row) { ZYRA_PVCAM_TAGS(ZYRA_TAG_GET_CASE) }
    return STATUS_NO_ERROR;
}

// Counterpart of TagGet for writing; text is not null, since SettingSet has replaced a null value.
Status CameraRoperPVCAM::TagSet(int row, const wchar_t* text) {
    switch (row) { ZYRA_PVCAM_TAGS(ZYRA_TAG_SET_CASE) }
    return STATUS_NO_ERROR;
}

// Stands in as the getter of tags that have none: it takes the getter's arguments, ignores them
// and leaves the caller's buffer untouched.
Status CameraRoperPVCAM::TagWriteOnly(const wchar_t*, wchar_t*, size_t) {
    return Refuse(STATUS_INVALID_PARAMETER, L"The setting can only be written.");
}

// ---------------------------------------------------------------- rules

Status CameraRoperPVCAM::WithinLimits(pvc_u32 id, int v, int* store) {
    // Settable is asked before the limits, so a parameter the camera cannot set gets that answer
    // and not a range error.
    if (!Settable(id)) return NotSettable(id);
    int minimum = 0, maximum = 0;
    // The limits are read from the camera on each call. The second query runs when the first
    // succeeded, and the first failure is returned with store unchanged.
    Status status = Get(id, ATTR_MIN, &minimum);
    if (status == STATUS_NO_ERROR) status = Get(id, ATTR_MAX, &maximum);
    if (status != STATUS_NO_ERROR) return status;
    // Both ends are allowed: with limits 0 and 255, 255 is stored and 256 refused.
    if (v < minimum || v > maximum) {
        return Fail(STATUS_INVALID_PARAMETER, L"Value %d is outside the range [%d, %d].", v, minimum, maximum);
    }
    *store = v;
    return STATUS_NO_ERROR;
}

// Like WithinLimits, but the caller supplies the range and the camera is not asked for it. The
// value is stored after the check, so a refusal keeps the old one.
Status CameraRoperPVCAM::WithinFixed(pvc_u32 id, int v, int minimum, int maximum, int* store) {
    if (!Settable(id)) return NotSettable(id);
    if (v < minimum || v > maximum) {
        return Fail(STATUS_INVALID_PARAMETER, L"Value %d is outside the range [%d, %d].", v, minimum, maximum);
    }
    *store = v;
    return STATUS_NO_ERROR;
}

// For parameters with a lower bound of 0 and no upper check here; store keeps its old value on
// refusal.
Status CameraRoperPVCAM::AtLeastZero(pvc_u32 id, int v, int* store) {
    if (!Settable(id)) return NotSettable(id);
    if (v < 0) return Fail(STATUS_INVALID_PARAMETER, L"Value %d is below 0.", v);
    *store = v;
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::ADCOffsetSet(int v) { return WithinLimits(PARAM_ADC_OFFSET, v, &user_.adcOffset); }

// The tag is a switch: 0 stores 1, any other number stores 2. The value goes to user_; nothing is
// sent from here.
Status CameraRoperPVCAM::AntiBloomingSet(int v) {
    if (!Settable(PARAM_ANTI_BLOOMING)) return NotSettable(PARAM_ANTI_BLOOMING);
    user_.antiBlooming = v != 0 ? 2 : 1;
    return STATUS_NO_ERROR;
}

// The document holds PVCAM's own values (1 inactive, 2 active), which come
// back as they were; any other value follows the tag's rule.
Status CameraRoperPVCAM::AntiBloomingRestore(int v) {
    if (!Settable(PARAM_ANTI_BLOOMING)) return NotSettable(PARAM_ANTI_BLOOMING);
    // Passing these through AntiBloomingSet would turn a saved 1 into 2, since 1 is not zero.
    // Other values still go there: 0 gives 1, and 5 gives 2.
    if (v == 1 || v == 2) {
        user_.antiBlooming = v;
        return STATUS_NO_ERROR;
    }
    return AntiBloomingSet(v);
}

// The tag takes 0 for the negative edge and any other number for the positive one; user_ holds
// PVCAM's constant, not the tag's number.
Status CameraRoperPVCAM::EdgeTriggerSet(int v) {
    if (!Settable(PARAM_EDGE_TRIGGER)) return NotSettable(PARAM_EDGE_TRIGGER);
    user_.triggerEdge = v == 0 ? EDGE_TRIG_NEG : EDGE_TRIG_POS;
    return STATUS_NO_ERROR;
}

// As for anti-blooming: PVCAM's values 2 and 3 come back as written.
Status CameraRoperPVCAM::TriggerEdgeRestore(int v) {
    if (!Settable(PARAM_EDGE_TRIGGER)) return NotSettable(PARAM_EDGE_TRIGGER);
    // Both constants are nonzero, so EdgeTriggerSet would read a saved negative edge as positive.
    // They are therefore stored directly.
    if (v == EDGE_TRIG_POS || v == EDGE_TRIG_NEG) {
        user_.triggerEdge = v;
        return STATUS_NO_ERROR;
    }
    return EdgeTriggerSet(v);
}

Status CameraRoperPVCAM::SensorSizeStore(pvc_u32 id, int v) {
    // Changes the remembered size without sending it, and needs the custom chip switched on first.
    // PARAM_SER_SIZE goes to the width; any other id goes to the height.
    if (customChip_ == 0) return Refuse(STATUS_INVALID_OPERATION, L"The custom chip is not on.");
    int maximum = 0;
    const Status status = Get(id, ATTR_MAX, &maximum);
    if (status != STATUS_NO_ERROR) return status;
    if (v < 1 || v > maximum) return Fail(STATUS_INVALID_PARAMETER, L"Value %d is outside the range [1, %d].", v, maximum);
    (id == PARAM_SER_SIZE ? sensorWidth_ : sensorHeight_) = v;
    return STATUS_NO_ERROR;
}

// Same range rule as SensorSizeStore, but the value also goes to the camera, and customChip_ is
// not looked at.
Status CameraRoperPVCAM::SensorSizeSend(pvc_u32 id, int v) {
    int maximum = 0;
    Status status = Get(id, ATTR_MAX, &maximum);
    if (status != STATUS_NO_ERROR) return status;
    if (v < 1 || v > maximum) return Fail(STATUS_INVALID_PARAMETER, L"Value %d is outside the range [1, %d].", v, maximum);
    // The camera is set first, so a refused size leaves sensorWidth_ and sensorHeight_ as they
    // were.
    if ((status = Set(id, v)) != STATUS_NO_ERROR) return status;
    (id == PARAM_SER_SIZE ? sensorWidth_ : sensorHeight_) = v;
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::ClearModeSet(int v) {
    // The values 0 to 5 match the six entries of the dialog's clear-mode list, which sends the
    // position less one.
    return WithinFixed(PARAM_CLEAR_MODE, v, 0, 5, &user_.clearMode);
}

Status CameraRoperPVCAM::ClockingModeSet(int v, bool restoring) {
    if (!Settable(PARAM_PMODE)) return NotSettable(PARAM_PMODE);
    // A tag may use the four values the dialog offers; a restored document may hold any from 0 to
    // 9. So 7 comes back from a document but is refused as a tag.
    const bool valid = restoring ? (v >= 0 && v <= 9) : (v == 0 || v == 1 || v == 4 || v == 5);
    if (!valid) return Fail(STATUS_INVALID_PARAMETER, L"Clocking mode %d is not available.", v);
    user_.clockingMode = v;
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::CustomChipSet(int v) {
    if (!Settable(PARAM_CUSTOM_CHIP)) return NotSettable(PARAM_CUSTOM_CHIP);
    const int on = v != 0 ? 1 : 0;
    // The camera is switched before the member: after a refusal customChip_ still tells the old
    // state, which SensorSizeStore and CustomChipValue rely on.
    const Status status = Set(PARAM_CUSTOM_CHIP, on);
    if (status != STATUS_NO_ERROR) return status;
    customChip_ = on;
    // Switching off drops any custom size and returns to the defaults; switching on leaves the
    // current size alone.
    if (on == 0) {
        sensorWidth_ = defaultWidth_;
        sensorHeight_ = defaultHeight_;
    }
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::CustomTimingSet(int v) {
    if (!Settable(PARAM_CUSTOM_TIMING)) return NotSettable(PARAM_CUSTOM_TIMING);
    const int on = v != 0 ? 1 : 0;
    const Status status = Set(PARAM_CUSTOM_TIMING, on);
    // Changed after the camera has accepted it, because ShiftTimeSet takes this flag as leave to
    // store a shift time.
    if (status == STATUS_NO_ERROR) customTiming_ = on;
    return status;
}

Status CameraRoperPVCAM::CustomChipValue(pvc_u32 id, int v, int* store, bool requireOn) {
    // The caller chooses whether the custom chip must be on; with requireOn false just the
    // camera's limits apply.
    if (requireOn && customChip_ == 0) return Refuse(STATUS_INVALID_OPERATION, L"The custom chip is not on.");
    return WithinLimits(id, v, store);
}

Status CameraRoperPVCAM::ShiftTimeSet(pvc_u32 id, int v, int* store) {
    // Shift times need custom timing, so CustomTimingSet has to come first, also when several
    // settings are applied in a row.
    if (customTiming_ == 0) return Refuse(STATUS_INVALID_OPERATION, L"The custom timing is not on.");
    if (!Settable(id)) return NotSettable(id);
    int minimum = 0, maximum = 0, increment = 0;
    Status status = Get(id, ATTR_MIN, &minimum);
    if (status == STATUS_NO_ERROR) status = Get(id, ATTR_MAX, &maximum);
    if (status == STATUS_NO_ERROR) status = Get(id, ATTR_INCREMENT, &increment);
    if (status != STATUS_NO_ERROR) return status;
    // Steps count from the minimum, not from 0: with minimum 5 and increment 10, 15 passes because
    // 10 % 10 is 0, and 20 fails because 15 % 10 is 5. An increment of 0 means no step rule, and
    // testing it first avoids a division by zero.
    if (v < minimum || v > maximum || (increment != 0 && (v - minimum) % increment != 0)) {
        return Fail(STATUS_INVALID_PARAMETER, L"Shift time %d is outside the range [%d, %d] in steps of %d.", v, minimum,
                    maximum, increment);
    }
    *store = v;
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::EMMaximumSet(int v) {
    if (v <= 0) return Fail(STATUS_INVALID_FORMAT, L"Invalid EM gain maximum (%d).", v);
    emMaximum_ = v;
    // Keeps the factor at or below the maximum: with a factor of 300, a new maximum of 200 lowers
    // it to 200. Raising the maximum leaves the factor alone.
    if (emFactor_ > emMaximum_) emFactor_ = emMaximum_;
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::LogicOutputSet(int v) {
    // Strict, unlike the switches that take any nonzero number as on: 2 is refused here.
    if (v != 0 && v != 1) return Fail(STATUS_INVALID_PARAMETER, L"Logic output %d is not 0 or 1.", v);
    user_.logicOutput = v;
    return STATUS_NO_ERROR;
}

Status CameraRoperPVCAM::SkipSerialCleaningSet(int v) {
    if (!Settable(PARAM_SKIP_SREG_CLEAN)) return NotSettable(PARAM_SKIP_SREG_CLEAN);
    const int on = v != 0 ? 1 : 0;
    // Sent at once, and remembered when the camera took it, so user_ does not claim a state the
    // camera refused.
    const Status status = Set(PARAM_SKIP_SREG_CLEAN, on);
    if (status == STATUS_NO_ERROR) user_.skipSerialCleaning = on;
    return status;
}

// Takes no value, since it refuses whatever is asked.
Status CameraRoperPVCAM::SpectraSet() {
    return Refuse(STATUS_INVALID_OPERATION, L"The camera does not take spectra.");
}

Status CameraRoperPVCAM::ParallelDistanceGet(int* value) {
    // Reading needs the parameter to be available, not settable; the refusal still uses the
    // NotSettable answer.
    if (!Available(PARAM_PIX_PAR_DIST)) return NotSettable(PARAM_PIX_PAR_DIST);
    return Get(PARAM_PIX_PAR_DIST, ATTR_CURRENT, value);
}

Status CameraRoperPVCAM::SerialDistanceGet(int* value) {
    if (!Available(PARAM_PIX_SER_DIST)) return NotSettable(PARAM_PIX_SER_DIST);
    return Get(PARAM_PIX_SER_DIST, ATTR_CURRENT, value);
}

// Gives one entry's text for an index, or the whole numbered list for ChoiceList::kListIndex. Both
// ways share the lambda, so an entry reads the same in either.
Status CameraRoperPVCAM::SpeedEntryName(int index, wchar_t* value, size_t capacity) {
    const auto name = [this](int i, wchar_t* text, size_t size) -> Status {
        int bitDepth = 0, pixelTime = 0, portValue = 0;
        const Status status = SpeedEntryQuery(i, &bitDepth, &pixelTime, &portValue);
        if (status != STATUS_NO_ERROR) return status;
        int port = 0;
        // PVCAM reports the port by its value, while the text shows its position in ports_. Were
        // ports_ to hold values 3 and 7, a portValue of 7 would show as port 1. Without a match it
        // stays 0.
        for (int p = 0; p < portCount_; ++p) {
            if (ports_[p].value == portValue) port = p;
        }
        wchar_t rate[32];
        RateText(pixelTime, rate, 32);
        platform::FormatWide(text, size, L"Port %d, %d, %s", port, bitDepth, rate);
        return STATUS_NO_ERROR;
    };
    if (index != ChoiceList::kListIndex) {
        wchar_t text[ChoiceList::kEntryCapacity];
        const Status status = name(index, text, ChoiceList::kEntryCapacity);
        // PutText is reached for a good entry; a failed query returns its own status and leaves
        // value as it was.
        return status != STATUS_NO_ERROR ? status : TagValue::PutText(value, capacity, text);
    }
    int count = 0;
    Status status = SpeedEntryCountGet(&count);
    if (status != STATUS_NO_ERROR) return status;
    ChoiceList list(value, capacity);
    for (int i = 0; i < count; ++i) {
        wchar_t text[ChoiceList::kEntryCapacity];
        // One refused entry ends the call, so a list missing an entry is not reported as success.
        if ((status = name(i, text, ChoiceList::kEntryCapacity)) != STATUS_NO_ERROR) return status;
        list.Add(L"%d:%s", i, text);
    }
    // Overflow is asked once after the loop, which covers every entry added.
    return list.Overflow() ? Refuse(STATUS_BUFFER_TOO_SMALL, L"The list does not fit the buffer.") : STATUS_NO_ERROR;
}

}  // namespace zyra
