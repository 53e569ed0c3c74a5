// The Little Joe's vendor setting tags (SciMeasureSettings.h): the sorted
// name table with each tag's number, and what reading and writing each does.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iterator>

#include "backends/scimeasure/CameraSciMeasureLittleJoe.h"
#include "backends/scimeasure/SciMeasureSettings.h"
#include "platform/Text.h"

namespace zyra {
namespace {

#define ZYRA_SCIMEASURE_TAG_NAME(name, number) L"SciMeasure" #name,
#define ZYRA_SCIMEASURE_TAG_NUMBER(name, number) number,
constexpr const wchar_t* kTagNames[] = {ZYRA_SCIMEASURE_TAGS(ZYRA_SCIMEASURE_TAG_NAME)};
constexpr int kTagNumbers[] = {ZYRA_SCIMEASURE_TAGS(ZYRA_SCIMEASURE_TAG_NUMBER)};
constexpr TagTable kTags(kTagNames);
static_assert(kTags.Unsorted() == kTags.Count() && std::size(kTagNames) == 76, "76 tags in code-unit order");

constexpr int kTagUnknown = 6;
constexpr int kListIndex = ChoiceList::kListIndex;

// A decimal integer as the C library reads it: blanks and a sign, digits up
// to the first other character, none giving 0; 15 when it overflows.
Status Integer(const wchar_t* text, int* value) {
    errno = 0;
    const long long read = std::wcstoll(text, nullptr, 10);
    if (errno == ERANGE || read > INT_MAX || read < INT_MIN) return STATUS_INVALID_FORMAT;
    *value = static_cast<int>(read);
    return STATUS_NO_ERROR;
}

}  // namespace

int CameraSciMeasureLittleJoe::TagCount() { return kTags.Count(); }
const wchar_t* CameraSciMeasureLittleJoe::TagName(int index) { return kTags.Name(index); }
bool CameraSciMeasureLittleJoe::TagsSorted() { return kTags.Unsorted() == kTags.Count(); }

Status CameraSciMeasureLittleJoe::SettingGet(const wchar_t* tag, wchar_t* value, size_t capacity) {
    if (tag == nullptr || value == nullptr || capacity < 1) return STATUS_INVALID_PARAMETER;
    const int row = kTags.Find(tag);
    return TagGet(row >= 0 ? kTagNumbers[row] : kTagUnknown, value, capacity);
}

Status CameraSciMeasureLittleJoe::SettingSet(const wchar_t* tag, const wchar_t* value) {
    if (tag == nullptr || value == nullptr) return STATUS_INVALID_PARAMETER;
    // The per-module delay tags: the name followed by the module number.
    for (const auto& [name, clamp] : {std::pair{L"SciMeasureDelayClamp", true}, std::pair{L"SciMeasureDelaySample", false}}) {
        const wchar_t* found = std::wcsstr(tag, name);
        if (found == nullptr) continue;
        constexpr int kEveryModule = -1;
        int module = kEveryModule;
        if (std::wcscmp(tag, name) != 0) {
            const size_t length = std::wcslen(name);
            module = std::wcslen(tag) > length ? static_cast<int>(std::wcstol(tag + length, nullptr, 10)) : 0;
            // A module number below 0 names no module (and not every one).
            if (module < 0) module = INT_MAX;
        }
        int v = 0;
        if (const Status parsed = Integer(value, &v); parsed != STATUS_NO_ERROR) return parsed;
        return DelayValueSet(clamp, module, v);
    }
    const int row = kTags.Find(tag);
    return TagSet(row >= 0 ? kTagNumbers[row] : kTagUnknown, tag, value);
}

Status CameraSciMeasureLittleJoe::DelayValueSet(bool clamp, int module, int value) {
    int* delays = clamp ? clampDelays_ : sampleDelays_;
    if (delays == nullptr) return STATUS_INVALID_OPERATION;
    if (value < 0 || value > 255 || module >= moduleCount_) return STATUS_INVALID_PARAMETER;
    if (module < 0) {
        for (int m = 0; m < moduleCount_; ++m) delays[m] = value;
    } else {
        delays[module] = value;
    }
    return STATUS_NO_ERROR;
}

int CameraSciMeasureLittleJoe::DelayValue(bool clamp, int module) const {
    const int* delays = clamp ? clampDelays_ : sampleDelays_;
    return delays != nullptr && module >= 0 && module < moduleCount_ ? delays[module] : -1;
}

Status CameraSciMeasureLittleJoe::OffsetRestore(int channel, int value) {
    if (channel < channelCount_) channelOffsets_[channel] = value;
    return STATUS_NO_ERROR;
}

Status CameraSciMeasureLittleJoe::SerialTag(const char* command, bool query, wchar_t* value, size_t capacity) {
    if (!query) return SerialSend(command);
    char reply[kResponseCapacity + 1] = {};
    if (const Status status = SerialQuery(command, reply, sizeof reply); status != STATUS_NO_ERROR) return status;
    platform::AnsiToWide(value, capacity, reply);
    return STATUS_NO_ERROR;
}

Status CameraSciMeasureLittleJoe::TypeTextGet(wchar_t* value, size_t capacity) {
    char reply[kResponseCapacity + 1] = {};
    if (const Status status = SerialQuery("@CTF?", reply, sizeof reply); status != STATUS_NO_ERROR) return status;
    const char* quote = std::strchr(reply, '\'');
    if (quote == nullptr) {
        wchar_t wide[kResponseCapacity + 1];
        platform::AnsiToWide(wide, std::size(wide), reply);
        return Fail(STATUS_DRIVER_ERROR, L"The response (%s) to @CTF? is invalid.", wide);
    }
    const char* end = std::strchr(quote + 1, '\r');
    if (end == nullptr || static_cast<size_t>(end - quote - 1) + 1 > capacity) return STATUS_INVALID_PARAMETER;
    char text[kResponseCapacity + 1] = {};
    std::memcpy(text, quote + 1, static_cast<size_t>(end - quote - 1));
    platform::AnsiToWide(value, capacity, text);
    return STATUS_NO_ERROR;
}

Status CameraSciMeasureLittleJoe::ListDone(const ChoiceList& list) {
    return list.Overflow() ? Refuse(STATUS_BUFFER_TOO_SMALL, L"The list does not fit the buffer.") : STATUS_NO_ERROR;
}

Status CameraSciMeasureLittleJoe::ChannelOffsetGet(const wchar_t* input, wchar_t* value, size_t capacity) {
    int index = 0;
    if (const Status parsed = Integer(input, &index); parsed != STATUS_NO_ERROR) return parsed;
    if (index == kListIndex) {
        if (channelCount_ == 0) return STATUS_INVALID_OPERATION;
        // A list cut to the buffer would pass for the whole one: refused whole instead.
        ChoiceList list(value, capacity);
        for (int i = 0; i < channelCount_; ++i) list.Add(L"%d:%d", i, channelOffsets_[i]);
        return ListDone(list);
    }
    if (index < 0 || index >= channelCount_) return STATUS_INVALID_PARAMETER;
    return TagValue::PutInteger(value, capacity, channelOffsets_[index]);
}

Status CameraSciMeasureLittleJoe::TagGet(int number, wchar_t* value, size_t capacity) {
    int n = 0;
    char command[32];
    switch (number) {
        case 11: return TagValue::PutInteger(value, capacity, accumulationCount_);
        case 12: return TagValue::PutInteger(value, capacity, kAccumulationMaximum);
        case 13: return TagValue::PutInteger(value, capacity, 1);
        case 14: return TagValue::PutInteger(value, capacity, channelCount_);
        case 15: return ChannelOffsetGet(value, value, capacity);
        case 16: return TagValue::PutInteger(value, capacity, kOffsetMaximum);
        case 17: return TagValue::PutInteger(value, capacity, 0);
        case 22: platform::FormatWide(value, capacity, L"%f", minimumFrameInterval_); return STATUS_NO_ERROR;
        case 23: return TagValue::PutInteger(value, capacity, kGainGroupCount);
        case 24: return TagValue::PutInteger(value, capacity, programIndex_ / kModeCount);
        case 25:
            if (const Status parsed = Integer(value, &n); parsed != STATUS_NO_ERROR) return parsed;
            if (n == kListIndex) {
                ChoiceList list(value, capacity);
                for (int g = 0; g < kGainGroupCount; ++g) list.Add(L"%d:%s", g, kGainNames[g]);
                return ListDone(list);
            }
            if (n < 0 || n >= kGainGroupCount) return STATUS_INVALID_PARAMETER;
            return TagValue::PutText(value, capacity, kGainNames[n]);
        case 27: {
            char narrow[kResponseCapacity + 1];
            platform::WideToAnsi(narrow, sizeof narrow, value);
            value[0] = 0;
            return SerialTag(narrow, true, value, capacity);
        }
        case 28: return TypeTextGet(value, capacity);
        case 62: return TagValue::PutInteger(value, capacity, kModeCount);
        case 63: return TagValue::PutInteger(value, capacity, programIndex_ % kModeCount);
        case 64:
            if (const Status parsed = Integer(value, &n); parsed != STATUS_NO_ERROR) return parsed;
            if (n < 0 || n >= kModeCount) return STATUS_INVALID_PARAMETER;
            ModeDescription(kModeCount * (programIndex_ / kModeCount) + n, value, capacity);
            return STATUS_NO_ERROR;
        case 85: return TagValue::PutInteger(value, capacity, programIndex_);
        default:
            break;
    }
    if (number >= 30 && number <= 61) {
        // The USR tags follow the names' order: USR0, USR1, USR10 … USR19, USR2, …
        for (int row = 0; row < kTags.Count(); ++row) {
            if (kTagNumbers[row] == number) {
                n = static_cast<int>(std::wcstol(kTags.Name(row) + std::wcslen(L"SciMeasureLittleJoeUSR"), nullptr, 10));
            }
        }
        std::snprintf(command, sizeof command, "@USR? %d", n);
        return SerialTag(command, true, value, capacity);
    }
    return STATUS_INVALID_PARAMETER;
}

Status CameraSciMeasureLittleJoe::TagSet(int number, const wchar_t* tag, const wchar_t* value) {
    int v = 0;
    auto integer = [&]() { return Integer(value, &v); };
    switch (number) {
        case 11:
            if (const Status s = integer(); s != STATUS_NO_ERROR) return s;
            return AccumulationCountSet(v);
        case 22: {
            wchar_t* end = nullptr;
            const double seconds = std::wcstod(value, &end);
            if (end == value || !(seconds >= 0.0)) return STATUS_INVALID_PARAMETER;
            minimumFrameInterval_ = seconds;
            return STATUS_NO_ERROR;
        }
        case 24:
            if (const Status s = integer(); s != STATUS_NO_ERROR) return s;
            if (v < 0 || v >= kGainGroupCount) return STATUS_INVALID_PARAMETER;
            if (v == programIndex_ / kModeCount) return STATUS_NO_ERROR;
            return ProgramSelect(programIndex_ % kModeCount + kModeCount * v);
        case 26:
            if (const Status s = integer(); s != STATUS_NO_ERROR) return s;
            invert_ = v != 0 ? 1 : 0;
            return STATUS_NO_ERROR;
        case 27: {
            char narrow[kResponseCapacity + 1];
            platform::WideToAnsi(narrow, sizeof narrow, value);
            return SerialSend(narrow);
        }
        case 63:
            if (const Status s = integer(); s != STATUS_NO_ERROR) return s;
            if (v < 0 || v >= kModeCount) return STATUS_INVALID_PARAMETER;
            if (v == programIndex_ % kModeCount) return STATUS_NO_ERROR;
            return ProgramSelect(v + kModeCount * (programIndex_ / kModeCount));
        case 85:
            if (const Status s = integer(); s != STATUS_NO_ERROR) return s;
            return ProgramSelect(v);
        case 86:
            if (const Status s = integer(); s != STATUS_NO_ERROR) return s;
            return TriggerSet(v);
        default:
            break;
    }
    if (number >= 65 && number <= 84) {
        if (const Status s = integer(); s != STATUS_NO_ERROR) return s;
        return ChannelOffsetSet(number - 65, v);
    }
    if (number >= 30 && number <= 61) {
        const int program = static_cast<int>(std::wcstol(tag + std::wcslen(L"SciMeasureLittleJoeUSR"), nullptr, 10));
        char text[kResponseCapacity + 1];
        platform::WideToAnsi(text, sizeof text, value);
        char command[kResponseCapacity + 32];
        std::snprintf(command, sizeof command, "@USR %d; %s", program, text);
        return SerialSend(command);
    }
    return STATUS_INVALID_PARAMETER;
}

}  // namespace zyra
