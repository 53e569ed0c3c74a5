/*
 * Looks up tag names by binary search, converts tag values between text and numbers, and joins the
 * choices of a tag into one string. The parsers write their output only after all checks have
 * passed, so a caller's default survives a refusal. Lookup relies on a table sorted by
 * WideCompare, the comparison the search itself uses.
 */
#include "camera/SettingTags.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cwchar>

#include "platform/Text.h"

namespace zyra {

int TagTable::Find(const wchar_t* name) const {
    if (name == nullptr) return -1;
    const wchar_t* const* end = names_ + count_;
    const wchar_t* const* found = std::lower_bound(
        names_, end, name, [](const wchar_t* row, const wchar_t* wanted) { return WideCompare(row, wanted) < 0; });
    // lower_bound gives the first row not below name, which can be the end or a greater name, so
    // equality still has to be checked.
    return found != end && WideCompare(*found, name) == 0 ? static_cast<int>(found - names_) : -1;
}

namespace TagValue {
namespace {

bool RestAccepted(const wchar_t* end, Rest rest) {
    switch (rest) {
        case Rest::Nothing:
            break;
        case Rest::Spaces:
            while (*end == L' ') ++end;
            break;
        case Rest::Anything:
            return true;
    }
    // After the permitted spaces the text has to end: with Rest::Spaces a number followed by
    // blanks passes, but one followed by a tab or a letter does not.
    return *end == 0;
}

}  // namespace

bool ParseInteger(const wchar_t* text, int* value, Rest rest) {
    if (text == nullptr) return false;
    wchar_t* end = nullptr;
    // wcstol sets errno on overflow but does not clear it on success, so an older ERANGE would
    // refuse a good number.
    errno = 0;
    const long parsed = std::wcstol(text, &end, 10);
    // Where long has 64 bits, 3000000000 parses without ERANGE and only the INT_MAX test refuses
    // it.
    if (end == text || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX || !RestAccepted(end, rest)) {
        return false;
    }
    *value = static_cast<int>(parsed);
    return true;
}

bool ParseReal(const wchar_t* text, double* value, Rest rest, Reals reals) {
    if (text == nullptr) return false;
    wchar_t* end = nullptr;
    errno = 0;
    const double parsed = std::wcstod(text, &end);
    const bool outOfRange = errno == ERANGE;
    if (end == text || !RestAccepted(end, rest)) return false;
    // NaN would pass every range check a caller makes.
    if (reals != Reals::Any && !std::isfinite(parsed)) return false;
    // An underflowing number such as 1e-400 is finite, so only the saved errno result can refuse
    // it.
    if (reals == Reals::InRange && outOfRange) return false;
    *value = parsed;
    return true;
}

// Digits are required on both sides of a point: -3.5 passes as a real, while .5 and 3. do not.
bool IsWrittenDecimal(const wchar_t* text, bool real) {
    if (text == nullptr) return false;
    const auto digits = [&text] {
        const wchar_t* start = text;
        while (*text >= L'0' && *text <= L'9') ++text;
        return text != start;
    };
    if (*text == L'-') ++text;
    if (!digits()) return false;
    if (real && *text == L'.') {
        ++text;
        if (!digits()) return false;
    }
    return *text == 0;
}

Status PutInteger(wchar_t* value, size_t capacity, int number) {
    platform::FormatWide(value, capacity, L"%d", number);
    return STATUS_NO_ERROR;
}

Status PutReal(wchar_t* value, size_t capacity, double number) {
    platform::FormatWide(value, capacity, L"%.6f", number);
    return STATUS_NO_ERROR;
}

Status PutText(wchar_t* value, size_t capacity, const wchar_t* text) {
    platform::CopyWide(value, capacity, text);
    return STATUS_NO_ERROR;
}

}  // namespace TagValue

ChoiceList::ChoiceList(wchar_t* out, size_t capacity) : out_(out), capacity_(capacity) {
    if (capacity_ > 0) out_[0] = 0;
}

void ChoiceList::Add(const wchar_t* format, ...) {
    wchar_t entry[kEntryCapacity];
    const size_t separator = length_ > 0 ? 1 : 0;
    va_list args;
    va_start(args, format);
    const size_t n = platform::FormatWideV(entry, kEntryCapacity, format, args);
    va_end(args);
    // The sum includes the separator and the terminator: with capacity 8 and "abc" stored, "def"
    // needs 3 + 1 + 3 + 1 = 8 and fits. Once overflow_ is set, later shorter entries are dropped
    // too, so the list cannot continue after a gap.
    if (overflow_ || length_ + separator + n + 1 > capacity_) {
        overflow_ = true;
        return;
    }
    if (separator) out_[length_++] = L';';
    std::wmemcpy(out_ + length_, entry, n + 1);
    length_ += n;
}

}  // namespace zyra
