// The Andor camera's vendor setting tags: the table and its two switches
// come from ZYRA_ANDOR_TAGS; what follows them are the handlers of the tags
// with rules of their own.
#include <algorithm>

#include "backends/andor/AndorSettings.h"
#include "backends/andor/CameraAndor.h"
#include "backends/andor/DriverAndor.h"
#include "platform/Text.h"

namespace zyra {
namespace {

// The one tag list is expanded several times in this file: here into names, then into enumerators,
// and later into the cases of two switches. Each name is joined to the prefix by literal
// concatenation, so an entry Foo becomes L"AndorFoo". The row that Find returns is handed straight
// to those switches, so names and enumerators must keep the same order.
#define ZYRA_ANDOR_TAG_NAME(name, get, set) L"Andor" #name,
constexpr const wchar_t* kTagNames[] = {ZYRA_ANDOR_TAGS(ZYRA_ANDOR_TAG_NAME)};
#undef ZYRA_ANDOR_TAG_NAME

// Taking the enumerators from the same list means a new tag is added in one place, and its row
// number cannot drift from its name.
enum AndorTag : int { ZYRA_ANDOR_TAGS(ZYRA_TAG_ENUM) };

constexpr TagTable kTags(kTagNames);
// A tag inserted out of order or entered twice stops the build here. The order is by code unit,
// not alphabetical, so capitals come before small letters: "AndorADChannelCount" stands before
// "AndorAccumulationCount", because D (68) is less than c (99).
static_assert(kTags.Unsorted() == kTags.Count(), "Andor tags in code-unit order, none twice");

// The index that asks for all choices at once. Most handlers below test for it before their range
// check, which would otherwise refuse it.
constexpr int kListIndex = ChoiceList::kListIndex;
// Characters of a read's input text kept, terminator included.
constexpr size_t kInputCapacity = 300;

}  // namespace

// Gives the answer of the compile-time check at run time, for callers that cannot reach kTags in
// its unnamed namespace.
bool CameraAndor::TagsSorted() { return kTags.Unsorted() == kTags.Count(); }

int CameraAndor::TagCount() { return kTags.Count(); }

const wchar_t* CameraAndor::TagName(int index) { return kTags.Name(index); }

// Names the tag through currentTag_, so it is right only after SettingGet or SettingSet has stored
// the row's name. A null text is shown as an empty one, since it goes to a %s.
Status CameraAndor::TagRefusal(const wchar_t* text) {
    return Fail(STATUS_INVALID_FORMAT, L"Invalid value (%s) for tag (%s).", text != nullptr ? text : L"", currentTag_);
}

// A parse failure becomes STATUS_INVALID_FORMAT with both the text and the tag in the message, so
// handlers can return this status as it is.
Status CameraAndor::TagInteger(const wchar_t* text, int* value) {
    return TagValue::ParseInteger(text, value, TagValue::Rest::Spaces) ? STATUS_NO_ERROR : TagRefusal(text);
}

Status CameraAndor::TagReal(const wchar_t* text, double* value) {
    return TagValue::ParseReal(text, value, TagValue::Rest::Spaces, TagValue::Reals::Finite) ? STATUS_NO_ERROR
                                                                                                : TagRefusal(text);
}

// Closes the list branch of the name handlers. They do not check each Add; the list remembers that
// something did not fit, and that is asked once, here.
Status CameraAndor::ListDone(const ChoiceList& list) {
    return list.Overflow() ? Refuse(STATUS_BUFFER_TOO_SMALL, L"The list does not fit the buffer.") : STATUS_NO_ERROR;
}

// The buffer is read as well as written, whatever the tag, so it must hold a terminated string on
// entry; callers that pass no index clear it first. An unknown tag gives STATUS_INVALID_FORMAT
// here but STATUS_INVALID_PARAMETER in SettingSet, so a caller cannot test both with one code.
Status CameraAndor::SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) {
    if (tag == nullptr || tag[0] == 0 || value == nullptr || capacity == 0) {
        return Refuse(STATUS_INVALID_PARAMETER, L"No tag or value specified for retrieving the setting.");
    }
    const int row = kTags.Find(tag);
    if (row < 0) return Fail(STATUS_INVALID_FORMAT, L"Unknown tag: %s.", tag);
    // A "Name" tag's index comes in the same buffer its answer goes out in.
    wchar_t input[kInputCapacity];
    // The copy must come before the dispatch: a handler is given input and value as separate
    // buffers and may write its answer while the index text is still needed.
    platform::CopyWide(input, kInputCapacity, value);
    // The table's own name is kept rather than the caller's pointer, which may not outlive the
    // call. It must be set before the dispatch, because TagRefusal prints it.
    currentTag_ = kTags.Name(row);
    return TagGet(row, input, value, capacity);
}

Status CameraAndor::SettingSet(const wchar_t* tag, const wchar_t* value) {
    if (tag == nullptr) return Fail(STATUS_INVALID_PARAMETER, L"Unknown tag: %s.", L"");
    const int row = kTags.Find(tag);
    if (row < 0) return Fail(STATUS_INVALID_PARAMETER, L"Unknown tag: %s.", tag);
    currentTag_ = kTags.Name(row);
    // A null value is passed on as empty text, so handlers always get a string. Tags that need no
    // value are set the same way, as the dialog does with AndorTrackClear.
    return TagSet(row, value != nullptr ? value : L"");
}

// The row must come from Find. A row that no case takes ends in STATUS_NO_ERROR with value
// untouched.
Status CameraAndor::TagGet(int row, const wchar_t* input, wchar_t* value, size_t capacity) {
    switch (row) { ZYRA_ANDOR_TAGS(ZYRA_TAG_GET_CASE) }
    return STATUS_NO_ERROR;
}

Status CameraAndor::TagSet(int row, const wchar_t* text) {
    switch (row) { ZYRA_ANDOR_TAGS(ZYRA_TAG_SET_CASE) }
    return STATUS_NO_ERROR;
}

// ---------------------------------------------------------------- handlers

Status CameraAndor::ADChannelNameGet(int index, wchar_t* value, size_t capacity) {
    if (index == kListIndex) {
        if (adCount_ <= 0) return Refuse(STATUS_INVALID_OPERATION, L"No AD channel.");
        ChoiceList list(value, capacity);
        // The number before the colon is the index to ask with, and the one after it counts from
        // 1: channel 0 with a depth of 14 is listed as "0:1, 14 bits". Asked for alone, the same
        // channel reads "1, 14 bits".
        for (int c = 0; c < adCount_; ++c) list.Add(L"%d:%d, %d bits", c, c + 1, *configuration_.BitDepth(c));
        return ListDone(list);
    }
    // This check also guards the dereference of BitDepth below, which is done without a null test.
    if (index < 0 || index >= adCount_) {
        return Fail(STATUS_INVALID_PARAMETER, L"ADC channel (%d) is outside of the range ([0, %d]).", index,
                    adCount_ - 1);
    }
    platform::FormatWide(value, capacity, L"%d, %d bits", index + 1, *configuration_.BitDepth(index));
    return STATUS_NO_ERROR;
}

Status CameraAndor::AmplifierNameGet(int index, wchar_t* value, size_t capacity) {
    constexpr const wchar_t* kEM = L"Electron Multiplication";
    constexpr const wchar_t* kConventional = L"Conventional";
    if (amplifierCount_ <= 0) return Refuse(STATUS_INVALID_PARAMETER, L"There is no amplifier for the camera.");
    // With a single amplifier the index is not looked at. Even a request for the list gets the
    // bare name, without a "0:" before it.
    if (amplifierCount_ == 1) return TagValue::PutText(value, capacity, EMCapable() ? kEM : kConventional);
    if (index == kListIndex) {
        ChoiceList list(value, capacity);
        list.Add(L"0:%s", kEM);
        list.Add(L"1:%s", kConventional);
        return ListDone(list);
    }
    if (index != 0 && index != 1) {
        return Fail(STATUS_INVALID_PARAMETER, L"Invalid amplifier type (%d). Available choices are 0 or 1.", index);
    }
    return TagValue::PutText(value, capacity, index == 0 ? kEM : kConventional);
}

Status CameraAndor::AmplifierIsEMGet(int index, wchar_t* value, size_t capacity) {
    // Here the list index does not ask for a list but stands for the amplifier in use. The range
    // check follows the substitution, so it also catches an amplifier_ that is negative or too
    // large.
    if (index == kListIndex) index = amplifier_;
    if (index < 0 || index >= amplifierCount_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Amplifier (%d) is outside of the range ([0, %d]).", index,
                    amplifierCount_ - 1);
    }
    // Amplifier 0 is the electron multiplying one, but only on a camera that has it. On other
    // cameras index 0 gives 0 as well.
    return TagValue::PutInteger(value, capacity, EMCapable() && index == 0 ? 1 : 0);
}

Status CameraAndor::BaselineClampGet(int* state) {
    // A refusal leaves *state unwritten. The answer is the value kept in this object, not one
    // asked from the SDK.
    if (!ClampCapable()) return Refuse(STATUS_INVALID_OPERATION, L"Cannot set baseline clamp.");
    *state = baselineClamp_;
    return STATUS_NO_ERROR;
}

// Counts the gains from lower to upper with both ends included: limits of 2 and 300 give 300 - 2 +
// 1 = 299. A missing entry, an upper limit of 0 or less, or limits in reverse order give 0. A
// negative amplifier_ is read as amplifier 0.
int CameraAndor::EMGainSteps() {
    const AndorConfiguration::Amplifier* chosen = configuration_.AmplifierAt(adChannel_, std::max(amplifier_, 0));
    return chosen == nullptr || chosen->emUpper <= 0 || chosen->emUpper < chosen->emLower
               ? 0
               : chosen->emUpper - chosen->emLower + 1;
}

int CameraAndor::EMGainValue() {
    // The gain is taken from amplifier 0 whichever amplifier is in use, because that is the
    // electron multiplying one. Without an entry the gain reads 0.
    const AndorConfiguration::Amplifier* chosen = configuration_.AmplifierAt(adChannel_, 0);
    return chosen != nullptr ? chosen->emGain : 0;
}

Status CameraAndor::EMGainUpperGet(int* gain) {
    AndorConfiguration::Amplifier* chosen = nullptr;
    // EMGainLimits both finds the entry and supplies the refusal, so chosen may be dereferenced
    // only after STATUS_NO_ERROR.
    const Status status = EMGainLimits(&chosen);
    if (status == STATUS_NO_ERROR) *gain = chosen->emUpper;
    return status;
}

Status CameraAndor::EMGainLowerGet(int* gain) {
    AndorConfiguration::Amplifier* chosen = nullptr;
    const Status status = EMGainLimits(&chosen);
    if (status == STATUS_NO_ERROR) *gain = chosen->emLower;
    return status;
}

Status CameraAndor::EMGainModeNameGet(int index, wchar_t* value, size_t capacity) {
    static constexpr const wchar_t* kNames[4] = {L"EM gain 8 Bits", L"EM gain 12 Bits", L"EM gain linear 12 Bits",
                                                 L"EM gain real 12 Bits"};
    const int count = EMModeCount();
    if (index == kListIndex) {
        if (count == 0) {
            return Fail(STATUS_INVALID_OPERATION, L"No EM gain mode available (mode count is %d).", count);
        }
        ChoiceList list(value, capacity);
        // Modes are numbered without gaps although the capability bits may have them: n advances
        // only on a set bit. With bits 1 and 3 set, the list is "0:EM gain 12 Bits" and "1:EM gain
        // real 12 Bits".
        for (int bit = 0, n = 0; bit < 4; ++bit) {
            if (((capabilities_.emGainCapability >> bit) & 1) != 0) list.Add(L"%d:%s", n++, kNames[bit]);
        }
        return ListDone(list);
    }
    if (index < 0 || index >= count) {
        return Fail(STATUS_INVALID_PARAMETER, L"EM gain mode (%d) is outside of the range ([0, %d]).", index,
                    count - 1);
    }
    for (int bit = 0, n = 0; bit < 4; ++bit) {
        // The order of the two tests matters: n++ runs only for a set bit, so n counts the modes
        // the camera has. With bits 1 and 3 set and index 1, bit 1 compares 0 with 1 and bit 3
        // compares 1 with 1, which picks kNames[3]. The numbering must stay the same as in the
        // list above.
        if (((capabilities_.emGainCapability >> bit) & 1) != 0 && n++ == index) {
            platform::CopyWide(value, capacity, kNames[bit]);
        }
    }
    return STATUS_NO_ERROR;
}

Status CameraAndor::FanModeGet(int* mode) {
    if (!FanControl()) return Refuse(STATUS_INVALID_OPERATION, L"No fan control.");
    *mode = fanMode_;
    return STATUS_NO_ERROR;
}

Status CameraAndor::FanModeNameGet(int index, wchar_t* value, size_t capacity) {
    const int count = FanModeCount();
    if (count == 0) return Refuse(STATUS_INVALID_OPERATION, L"No fan control.");
    static constexpr const wchar_t* kThree[3] = {L"Full", L"Low", L"Off"};
    static constexpr const wchar_t* kTwo[2] = {L"Full", L"Off"};
    // The meaning of an index depends on the count: 1 is "Low" with three modes and "Off" with
    // two. Any count but 3 uses the two-entry table, so FanModeCount may return only 0, 2 or 3.
    const wchar_t* const* names = count == 3 ? kThree : kTwo;
    if (index == kListIndex) {
        ChoiceList list(value, capacity);
        for (int i = 0; i < count; ++i) list.Add(L"%d:%s", i, names[i]);
        return ListDone(list);
    }
    if (index < 0 || index >= count) {
        return Fail(STATUS_INVALID_PARAMETER,
                    count == 3 ? L"Invalid fan mode (%d). Valid range 0 or 1 or 2." : L"Invalid fan mode (%d). Valid range 0 or 1.",
                    index);
    }
    return TagValue::PutText(value, capacity, names[index]);
}

Status CameraAndor::FastKineticShiftSpeedGet(const wchar_t*, wchar_t* value, size_t capacity) {
    if (fkShiftCount_ <= 0) {
        return Fail(STATUS_INVALID_OPERATION,
                    L"Cannot set fast kinetic vertical shift. The total shift count is (%d).", fkShiftCount_);
    }
    float speed = 0.0f;
    const Status status = Sdk(driver_->GetFKVShiftSpeedF(fkShiftCurrent_, &speed));
    if (status == STATUS_NO_ERROR) platform::FormatWide(value, capacity, L"%.3f", static_cast<double>(speed));
    return status;
}

// Entries here carry no "index:" in front, unlike the horizontal and vertical speed lists. With no
// speeds at all the list request succeeds with nothing added, while a numbered request fails the
// range check.
Status CameraAndor::FastKineticShiftSpeedAt(int index, wchar_t* value, size_t capacity) {
    float speed = 0.0f;
    Status status = STATUS_NO_ERROR;
    if (index == kListIndex) {
        ChoiceList list(value, capacity);
        for (int i = 0; i < fkShiftCount_; ++i) {
            if ((status = Sdk(driver_->GetFKVShiftSpeedF(i, &speed))) != STATUS_NO_ERROR) return status;
            list.Add(L"%.3f", static_cast<double>(speed));
        }
        return ListDone(list);
    }
    if (index < 0 || index >= fkShiftCount_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Invalid index of fast kinetic vertical speed (%d) (range: [0, %d]).",
                    index, fkShiftCount_ - 1);
    }
    if ((status = Sdk(driver_->GetFKVShiftSpeedF(index, &speed))) != STATUS_NO_ERROR) return status;
    platform::FormatWide(value, capacity, L"%.3f", static_cast<double>(speed));
    return STATUS_NO_ERROR;
}

Status CameraAndor::HorizontalSpeedCountGet(int* count) { return HorizontalSpeedCountAt(adChannel_, amplifier_, count); }

// Channel and amplifier are parameters so that the dialog can ask about a pair the camera is not
// set to yet.
Status CameraAndor::HorizontalSpeedCountAt(int channel, int amplifier, int* count) {
    andor_i32 speeds = 0;
    // CountRead gets the address of speeds rather than its value, so it sees what the driver wrote
    // whatever order the arguments are evaluated in.
    const Status status = Sdk(CountRead(driver_->GetNumberHSSpeeds(channel, amplifier, &speeds), &speeds));
    if (status == STATUS_NO_ERROR) *count = speeds;
    return status;
}

Status CameraAndor::HorizontalSpeedAt(int channel, int amplifier, int index, double* speed) {
    float value = 0.0f;
    const Status status = Sdk(driver_->GetHSSpeed(channel, amplifier, index, &value));
    if (status == STATUS_NO_ERROR) *speed = value;
    return status;
}

Status CameraAndor::HorizontalSpeedNameGet(int index, wchar_t* value, size_t capacity) {
    int count = 0;
    // The count is asked from the driver on every read, for the channel and amplifier in use, so
    // the range check follows a change of either.
    Status status = HorizontalSpeedCountGet(&count);
    if (status != STATUS_NO_ERROR) return status;
    if (count <= 0) return Refuse(STATUS_INVALID_OPERATION, L"No horizontal speed choices");
    float speed = 0.0f;
    if (index == kListIndex) {
        ChoiceList list(value, capacity);
        for (int i = 0; i < count; ++i) {
            if ((status = Sdk(driver_->GetHSSpeed(adChannel_, amplifier_, i, &speed))) != STATUS_NO_ERROR) return status;
            list.Add(L"%d:%.6f", i, static_cast<double>(speed));
        }
        return ListDone(list);
    }
    if (index < 0 || index >= count) {
        return Fail(STATUS_INVALID_PARAMETER,
                    L"Horizontal speed (%d) is outside of the range. The total horizontal speed count is %d.", index,
                    count);
    }
    if ((status = Sdk(driver_->GetHSSpeed(adChannel_, amplifier_, index, &speed))) != STATUS_NO_ERROR) return status;
    platform::FormatWide(value, capacity, L"%.6f", static_cast<double>(speed));
    return STATUS_NO_ERROR;
}

Status CameraAndor::PhotonCountingGet(int* state) {
    if (!PhotonCapable()) return Refuse(STATUS_INVALID_OPERATION, L"The camera cannot perform photon counting.");
    *state = photonCounting_;
    return STATUS_NO_ERROR;
}

Status CameraAndor::PreAmplifierGainNameGet(int index, wchar_t* value, size_t capacity) {
    // A single index is answered by GainGroupGetLabel; only the list is built here.
    if (index != kListIndex) return GainGroupGetLabel(index, value, capacity);
    const int count = GainsAvailable();
    if (count == 0) return Refuse(STATUS_INVALID_OPERATION, L"No preamplifier.");
    ChoiceList list(value, capacity);
    for (int i = 0; i < count; ++i) {
        // The loop runs over the gains that are available, but the number printed is the SDK's
        // index, so the list may have gaps. If only SDK gains 0 and 2 were available, the entries
        // would begin with "0:" and "2:".
        const int sdk = GainSdkIndex(i);
        list.Add(L"%d:%.1fx", sdk, static_cast<double>(GainEntry(sdk)->value));
    }
    return ListDone(list);
}

Status CameraAndor::TrackGet(int index, wchar_t* value, size_t capacity) {
    if (index == kListIndex) {
        ChoiceList list(value, capacity);
        // Each track takes two neighbouring elements, first row then last row, so track 1 is
        // tracks_[2] and tracks_[3]. The dialog splits the "start,end" text at its comma, so the
        // format must stay in step with it.
        for (int i = 0; i < trackCount_; ++i) list.Add(L"%d:%d,%d", i, tracks_[2 * i], tracks_[2 * i + 1]);
        return ListDone(list);
    }
    if (index < 0 || index >= trackCount_) {
        return Fail(STATUS_INVALID_PARAMETER, L"Invalid track index (%d) (range: [0, %d]).", index, trackCount_ - 1);
    }
    platform::FormatWide(value, capacity, L"%d,%d", tracks_[2 * index], tracks_[2 * index + 1]);
    return STATUS_NO_ERROR;
}

Status CameraAndor::VerticalClockVoltageNameGet(int index, wchar_t* value, size_t capacity) {
    if (index == kListIndex) {
        ChoiceList list(value, capacity);
        list.Add(L"0:Normal");
        for (int i = 1; i <= 3; ++i) list.Add(L"%d:+%d", i, i);
        return ListDone(list);
    }
    if (index < 0 || index > 4) {
        return Fail(STATUS_INVALID_PARAMETER,
                    L"Invalid request for vertical clock voltage (%d). Valid values are between 0 and 4.", index);
    }
    if (index == 0) return TagValue::PutText(value, capacity, L"Normal");
    platform::FormatWide(value, capacity, L"+%d", index);
    return STATUS_NO_ERROR;
}

Status CameraAndor::VerticalSpeedCountGet(int* count) {
    andor_i32 speeds = 0;
    const Status status = Sdk(CountRead(driver_->GetNumberVSSpeeds(&speeds), &speeds));
    if (status == STATUS_NO_ERROR) *count = speeds;
    return status;
}

Status CameraAndor::VerticalSpeedNameGet(int index, wchar_t* value, size_t capacity) {
    int count = 0;
    // A driver failure is returned as it is; only a successful count of zero is reported as having
    // no choices.
    Status status = VerticalSpeedCountGet(&count);
    if (status != STATUS_NO_ERROR) return status;
    if (count <= 0) return Refuse(STATUS_INVALID_OPERATION, L"No vertical speed choices.");
    float speed = 0.0f;
    if (index == kListIndex) {
        ChoiceList list(value, capacity);
        for (int i = 0; i < count; ++i) {
            if ((status = Sdk(driver_->GetVSSpeed(i, &speed))) != STATUS_NO_ERROR) return status;
            list.Add(L"%d:%.1f", i, static_cast<double>(speed));
        }
        return ListDone(list);
    }
    if (index < 0 || index >= count) {
        return Fail(STATUS_INVALID_PARAMETER,
                    L"Vertical speed (%d) is outside of the range. The total vertical speed count is %d.", index, count);
    }
    if ((status = Sdk(driver_->GetVSSpeed(index, &speed))) != STATUS_NO_ERROR) return status;
    platform::FormatWide(value, capacity, L"%.1f", static_cast<double>(speed));
    return STATUS_NO_ERROR;
}

}  // namespace zyra
