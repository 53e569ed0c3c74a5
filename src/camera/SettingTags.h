#pragma once
// What every family's vendor setting tags share: the sorted tag table and
// its one binary search, the number parsing and formatting of tag values
// (also used by the settings parser and the dialogs, each with its own rules
// of what a number text may hold), and the list a "Name" tag answers for
// index 5000.
//
// A family writes one row per tag, X(Name, getter, setter), in code-unit
// order, and expands them into a name table and two switches (see the row
// forms below), so a tag is written once. The forms expand inside the
// family's TagGet (row, input, value, capacity) and TagSet (row, text); the
// family also supplies TagInteger (text, int*) and TagReal (text, double*),
// its parse with its own refusal.
#include <cstddef>
#include <cstdint>

#include "core/Status.h"

namespace zyra {

// Code-unit order, the order tag and attribute tables are sorted in.
constexpr int WideCompare(const wchar_t* a, const wchar_t* b) {
    for (; *a != 0 && *a == *b; ++a, ++b) {
    }
    return *a == *b ? 0 : (static_cast<uint32_t>(*a) < static_cast<uint32_t>(*b) ? -1 : 1);
}

// A family's tag names, sorted by code units; a tag's row is its position.
class TagTable {
public:
    template <size_t N>
    constexpr explicit TagTable(const wchar_t* const (&names)[N]) : names_(names), count_(static_cast<int>(N)) {}

    // The first row out of order (or repeated), Count() when sorted.
    constexpr int Unsorted() const {
        for (int i = 1; i < count_; ++i) {
            if (WideCompare(names_[i - 1], names_[i]) >= 0) return i;
        }
        return count_;
    }
    // The row of name, or -1.
    int Find(const wchar_t* name) const;
    constexpr int Count() const { return count_; }
    // None outside the table.
    constexpr const wchar_t* Name(int row) const { return row >= 0 && row < count_ ? names_[row] : nullptr; }

private:
    const wchar_t* const* names_;
    int count_;
};

// Number texts. Every parse takes the C library's leading white space and a
// sign, refuses a text without a number and a number out of range, and
// leaves *value unchanged when it refuses.
namespace TagValue {

// What may follow the number.
enum class Rest : uint8_t {
    Nothing,
    Spaces,
    // Anything: the number is the text's leading part.
    Anything,
};

// Which reals are taken.
enum class Reals : uint8_t {
    // Whatever the library reads, infinities and NaN included.
    Any,
    Finite,
    // Finite, and neither overflowing nor underflowing.
    InRange,
};

// A decimal integer.
bool ParseInteger(const wchar_t* text, int* value, Rest rest = Rest::Nothing);
bool ParseReal(const wchar_t* text, double* value, Rest rest, Reals reals);

// Only what "%d" and "%.<digits>f" write: an optional minus and decimal
// digits, for a real optionally a point and more digits. No spaces, sign,
// exponent, hexadecimal, infinity or NaN, nothing after the number.
bool IsWrittenDecimal(const wchar_t* text, bool real);

// "%d" and "%.6f"; 0.
Status PutInteger(wchar_t* value, size_t capacity, int number);
Status PutReal(wchar_t* value, size_t capacity, double number);
Status PutText(wchar_t* value, size_t capacity, const wchar_t* text);

}  // namespace TagValue

// The answer of a "Name" tag read with kListIndex: entries joined by ";",
// refused whole (Overflow) when the caller's buffer cannot hold them.
class ChoiceList {
public:
    static constexpr int kListIndex = 5000;
    // Characters one entry may take, terminator included.
    static constexpr size_t kEntryCapacity = 300;

    ChoiceList(wchar_t* out, size_t capacity);
    void Add(const wchar_t* format, ...);
    bool Overflow() const { return overflow_; }

private:
    wchar_t* out_;
    size_t capacity_;
    size_t length_ = 0;
    bool overflow_ = false;
};

}  // namespace zyra

// ---------------------------------------------------------------- row forms
// Getters, inside TagGet:
//   INT(expression), REAL(expression), TEXT(expression)  the value
//   INT_FROM(f)  Status f(int*) gives the integer
//   INDEX(f)     the input text is an index: Status f(int index, value, capacity)
//   CUSTOM(f)    Status f(input, value, capacity)
//   SILENT       0, the value left as it is
// Setters, inside TagSet:
//   SET_INT(expression), SET_REAL(expression)  the text parsed as v, then the expression
//   SET(expression)   the expression on the text as it came
//   NONE              read-only: a write does nothing and answers 0
// The family passes these to its rows: ZYRA_<F>_TAGS(ZYRA_TAG_ENUM) for the
// rows' kTag<Name> numbering, then the two cases inside its switches.
#define ZYRA_TAG_ENUM(name, get, set) kTag##name,
#define ZYRA_TAG_GET_CASE(name, get, set) \
    case kTag##name:                      \
        ZYRA_TAG_READ_##get;
#define ZYRA_TAG_SET_CASE(name, get, set) \
    case kTag##name:                      \
        ZYRA_TAG_WRITE_##set;

#define ZYRA_TAG_READ_INT(expression) return ::zyra::TagValue::PutInteger(value, capacity, (expression))
#define ZYRA_TAG_READ_REAL(expression) return ::zyra::TagValue::PutReal(value, capacity, (expression))
#define ZYRA_TAG_READ_TEXT(expression) return ::zyra::TagValue::PutText(value, capacity, (expression))
#define ZYRA_TAG_READ_INT_FROM(f)                                                                            \
    {                                                                                                        \
        int number = 0;                                                                                      \
        const ::zyra::Status read = f(&number);                                                              \
        return read != ::zyra::STATUS_NO_ERROR ? read : ::zyra::TagValue::PutInteger(value, capacity, number); \
    }
#define ZYRA_TAG_READ_INDEX(f)                                                         \
    {                                                                                  \
        int index = 0;                                                                 \
        const ::zyra::Status parsed = TagInteger(input, &index);                       \
        return parsed != ::zyra::STATUS_NO_ERROR ? parsed : f(index, value, capacity); \
    }
#define ZYRA_TAG_READ_CUSTOM(f) return f(input, value, capacity)
#define ZYRA_TAG_READ_SILENT return ::zyra::STATUS_NO_ERROR

#define ZYRA_TAG_WRITE_SET_INT(expression)                                    \
    {                                                                         \
        int v = 0;                                                            \
        const ::zyra::Status parsed = TagInteger(text, &v);                   \
        return parsed != ::zyra::STATUS_NO_ERROR ? parsed : (expression);     \
    }
#define ZYRA_TAG_WRITE_SET_REAL(expression)                                   \
    {                                                                         \
        double v = 0.0;                                                       \
        const ::zyra::Status parsed = TagReal(text, &v);                      \
        return parsed != ::zyra::STATUS_NO_ERROR ? parsed : (expression);     \
    }
#define ZYRA_TAG_WRITE_SET(expression) return (expression)
#define ZYRA_TAG_WRITE_NONE return ::zyra::STATUS_NO_ERROR
