#pragma once
// The Acquisition attributes of a family's settings document: one row per
// attribute in document order, which is also the order a restore applies
// them in. An attribute's number, the one AttributeSet takes, is its place
// among the names sorted by code units; the numbering is computed when the
// table is built.
//
// A family writes X(Name, kind, written, restore) rows (forms below) and
// expands them into the table, the rows' kAttribute<Name> numbering and the
// two switches of its document writer and its AttributeSet. The parser keeps
// a document's values in an AttributeValues store and restores them through
// the family's table, so it names no family.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "camera/SettingTags.h"
#include "core/Status.h"

namespace zyra {

class Camera;

enum class AttributeKind : uint8_t { Integer, Real };

struct AttributeRow {
    const wchar_t* name;
    AttributeKind kind;
    // Reals: digits after the point in the document, at most kMaximumDigits.
    int digits;
    // Whether a restore applies it; the others are only read.
    bool restored;
    // A document that carries it is refused.
    bool refused = false;

    static constexpr int kMaximumDigits = 9;
};

struct AttributeTable {
    // Attributes a family may have: the parser's slots.
    static constexpr int kCapacity = 64;

    const AttributeRow* rows;
    // The number of each row, and the row of each number.
    const int* numbers;
    const int* rowsByNumber;
    int count;
    // Whether the first refusal ends a restore (with the camera's status);
    // otherwise a restore goes on and succeeds.
    bool refusalEndsRestore;
    // The rows in the order a restore applies them, for a family whose
    // settings depend on one another in another order than the document's;
    // none: document order.
    const int* restoreOrder = nullptr;

    // The number of name, or -1.
    int Find(const wchar_t* name) const;
    // The row of number, or -1.
    int RowOf(int number) const { return number >= 0 && number < count ? rowsByNumber[number] : -1; }
    // None outside the table.
    const wchar_t* Name(int number) const;
};

// The numbering of rows, computed at compile time.
template <size_t N>
struct AttributeNumbering {
    static_assert(N <= static_cast<size_t>(AttributeTable::kCapacity), "more attributes than the parser has slots");

    int numbers[N] = {};
    int rowsByNumber[N] = {};
    // The first number whose name repeats the one before it or whose digits
    // are out of range; N when every row is sound.
    int invalid = static_cast<int>(N);

    constexpr explicit AttributeNumbering(const AttributeRow (&rows)[N]) {
        for (size_t i = 0; i < N; ++i) rowsByNumber[i] = static_cast<int>(i);
        std::sort(rowsByNumber, rowsByNumber + N,
                  [&rows](int a, int b) { return WideCompare(rows[a].name, rows[b].name) < 0; });
        for (size_t n = N; n-- > 0;) {
            numbers[rowsByNumber[n]] = static_cast<int>(n);
            const AttributeRow& row = rows[rowsByNumber[n]];
            const bool repeated = n > 0 && WideCompare(rows[rowsByNumber[n - 1]].name, row.name) == 0;
            if (repeated || row.digits < 0 || row.digits > AttributeRow::kMaximumDigits) invalid = static_cast<int>(n);
        }
    }
};

// A value parsed by its row's kind.
struct AttributeNumber {
    int integer = 0;
    double real = 0.0;

    bool Parse(AttributeKind kind, const wchar_t* text, TagValue::Rest rest, TagValue::Reals reals);
};

// A settings-document piece in a fixed buffer; what does not fit is cut.
class DocumentText {
public:
    DocumentText(wchar_t* out, size_t capacity);
    void Add(const wchar_t* format, ...);
    // name="value" in the row's format, after a space unless it is the
    // piece's first attribute.
    void Attribute(const AttributeRow& row, double value);
    // Every row written(row, &value) answers true for, in document order.
    template <class Written>
    void Attributes(const AttributeTable& table, Written written) {
        for (int row = 0; row < table.count; ++row) {
            double value = 0.0;
            if (written(row, &value)) Attribute(table.rows[row], value);
        }
    }

private:
    wchar_t* out_;
    size_t capacity_;
    size_t length_ = 0;
    bool attributes_ = false;
};

// A document's Acquisition values by attribute number, for one family's
// table at a time.
class AttributeValues {
public:
    // Not given: integers below 0, reals not above this.
    static constexpr double kRealNotGiven = -1000.0;
    // Characters of a value text a restore passes, terminator included.
    static constexpr size_t kTextCapacity = 261;

    // A new store holds nothing given, so a restore without a Camera element
    // applies nothing.
    AttributeValues() { Reset(); }
    // Every slot not given; done at each Camera element.
    void Reset();
    // The value into name's slot; false for a name the table lacks or a
    // value not in the form the writer gives its row's kind.
    bool Store(const AttributeTable& table, const wchar_t* name, const wchar_t* value);
    // The given values of the restored rows through AttributeSet, "%d" and
    // "%.6f" (or the row's digits where it writes more), in the table's restore order.
    Status Restore(const AttributeTable& table, Camera& camera) const;

private:
    int integers_[AttributeTable::kCapacity] = {};
    double reals_[AttributeTable::kCapacity] = {};
};

}  // namespace zyra

// ---------------------------------------------------------------- row forms
//   kind:     INTEGER, or REAL(digits) with the digits the document writes
//   written:  ALWAYS(value), WHEN(condition, value) or NEVER
//   restore:  APPLY(expression on v, the parsed value), NONE: read from a
//             document but never applied (AttributeSet refuses it as unknown),
//             or REFUSED: numbered, but a document that carries it is refused
#define ZYRA_ATTRIBUTE_ROW(name, kind, written, restore) \
    {L"" #name, ZYRA_ATTRIBUTE_KIND_##kind, ZYRA_ATTRIBUTE_RESTORED_##restore},
#define ZYRA_ATTRIBUTE_KIND_INTEGER ::zyra::AttributeKind::Integer, 0
#define ZYRA_ATTRIBUTE_KIND_REAL(digits) ::zyra::AttributeKind::Real, (digits)
#define ZYRA_ATTRIBUTE_RESTORED_APPLY(expression) true
#define ZYRA_ATTRIBUTE_RESTORED_NONE false
#define ZYRA_ATTRIBUTE_RESTORED_REFUSED false, true

#define ZYRA_ATTRIBUTE_ENUM(name, kind, written, restore) kAttribute##name,

// Inside the family's bool (int row, double* value): whether the row is
// written, and its value.
#define ZYRA_ATTRIBUTE_WRITE_CASE(name, kind, written, restore) \
    case kAttribute##name:                                      \
        ZYRA_ATTRIBUTE_WRITTEN_##written;
#define ZYRA_ATTRIBUTE_WRITTEN_ALWAYS(expression) return *value = static_cast<double>(expression), true
#define ZYRA_ATTRIBUTE_WRITTEN_WHEN(condition, expression) \
    return (condition) && (*value = static_cast<double>(expression), true)
#define ZYRA_ATTRIBUTE_WRITTEN_NEVER return false

// Inside the family's AttributeSet, with the text parsed into
// AttributeNumber parsed: a restored row returns its expression; the others
// leave the switch.
#define ZYRA_ATTRIBUTE_APPLY_CASE(name, kind, written, restore) \
    case kAttribute##name: {                                    \
        ZYRA_ATTRIBUTE_V_##kind;                                \
        ZYRA_ATTRIBUTE_DO_##restore;                            \
    }
#define ZYRA_ATTRIBUTE_V_INTEGER [[maybe_unused]] const int v = parsed.integer
#define ZYRA_ATTRIBUTE_V_REAL(digits) [[maybe_unused]] const double v = parsed.real
#define ZYRA_ATTRIBUTE_DO_APPLY(expression) return (expression)
#define ZYRA_ATTRIBUTE_DO_NONE break
#define ZYRA_ATTRIBUTE_DO_REFUSED break
