/*
 * Turns attribute names into numbers and carries attribute values between cameras and settings
 * documents. DocumentText appends formatted attributes to a fixed buffer. In the other direction
 * AttributeValues marks its slots as not given, Store checks and keeps a document's values, and
 * Restore formats them as text again for the camera's AttributeSet. Store and Restore must be
 * given the same table, because the slots follow its numbering.
 */
#include "camera/AttributeTable.h"

#include <cstdarg>
#include <iterator>

#include "camera/Camera.h"
#include "platform/Text.h"

namespace zyra {

// Binary search over numbers, not rows: rowsByNumber lists the rows in name order, so the middle
// position is itself the attribute's number. The comparison must be the one the numbering was
// sorted with.
int AttributeTable::Find(const wchar_t* name) const {
    int low = 0;
    int high = count;
    while (low < high) {
        const int middle = (low + high) / 2;
        const int order = WideCompare(rows[rowsByNumber[middle]].name, name);
        if (order == 0) return middle;
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return -1;
}

const wchar_t* AttributeTable::Name(int number) const {
    const int row = RowOf(number);
    return row >= 0 ? rows[row].name : nullptr;
}

bool AttributeNumber::Parse(AttributeKind kind, const wchar_t* text, TagValue::Rest rest, TagValue::Reals reals) {
    // Only the member of the given kind is parsed into; the other keeps its value.
    return kind == AttributeKind::Real ? TagValue::ParseReal(text, &real, rest, reals)
                                       : TagValue::ParseInteger(text, &integer, rest);
}

// ---------------------------------------------------------------- writing

DocumentText::DocumentText(wchar_t* out, size_t capacity) : out_(out), capacity_(capacity) { out_[0] = 0; }

void DocumentText::Add(const wchar_t* format, ...) {
    // Once only the terminator would fit, further pieces are dropped.
    if (length_ + 1 >= capacity_) return;
    va_list args;
    va_start(args, format);
    length_ += platform::FormatWideV(out_ + length_, capacity_ - length_, format, args);
    va_end(args);
}

void DocumentText::Attribute(const AttributeRow& row, double value) {
    static constexpr const wchar_t* kReal[AttributeRow::kMaximumDigits + 1] = {
        L"%s%s=\"%.0f\"", L"%s%s=\"%.1f\"", L"%s%s=\"%.2f\"", L"%s%s=\"%.3f\"",
        L"%s%s=\"%.4f\"", L"%s%s=\"%.5f\"", L"%s%s=\"%.6f\"", L"%s%s=\"%.7f\"",
        L"%s%s=\"%.8f\"", L"%s%s=\"%.9f\"",
    };
    const wchar_t* separator = attributes_ ? L" " : L"";
    attributes_ = true;
    if (row.kind == AttributeKind::Integer) {
        Add(L"%s%s=\"%d\"", separator, row.name, static_cast<int>(value));
    } else {
        // The digits index the format directly, so they must lie within 0 to kMaximumDigits; with
        // 2 digits, 0.5 is written as 0.50.
        Add(kReal[row.digits], separator, row.name, value);
    }
}

// ---------------------------------------------------------------- restoring

void AttributeValues::Reset() {
    std::fill(std::begin(integers_), std::end(integers_), -1);
    std::fill(std::begin(reals_), std::end(reals_), kRealNotGiven);
}

bool AttributeValues::Store(const AttributeTable& table, const wchar_t* name, const wchar_t* value) {
    const int number = table.Find(name);
    if (number < 0) return false;
    // A value the writer never produces ("0x10", "0.5abc", " 7") is as
    // unknown as a name it never writes.
    if (table.rows[table.RowOf(number)].refused) return false;
    const bool real = table.rows[table.RowOf(number)].kind == AttributeKind::Real;
    if (!TagValue::IsWrittenDecimal(value, real)) return false;
    if (real) return TagValue::ParseReal(value, &reals_[number], TagValue::Rest::Nothing, TagValue::Reals::Finite);
    return TagValue::ParseInteger(value, &integers_[number]);
}

Status AttributeValues::Restore(const AttributeTable& table, Camera& camera) const {
    for (int at = 0; at < table.count; ++at) {
        // A restore order must hold count entries, each a row index rather than an attribute
        // number.
        const int row = table.restoreOrder != nullptr ? table.restoreOrder[at] : at;
        if (!table.rows[row].restored) continue;
        const int number = table.numbers[row];
        wchar_t text[kTextCapacity];
        if (table.rows[row].kind == AttributeKind::Real) {
            // Written as a negation so that a NaN is skipped along with the not-given mark.
            if (!(reals_[number] > kRealNotGiven)) continue;
            // A value written with more digits keeps them.
            static constexpr const wchar_t* kFormats[] = {L"%.7f", L"%.8f", L"%.9f"};
            const int digits = table.rows[row].digits;
            // 8 digits pick the second format, "%.8f"; 6 or fewer all use "%.6f", so 0.5 is passed
            // as 0.500000.
            platform::FormatWide(text, kTextCapacity, digits > 6 ? kFormats[digits - 7] : L"%.6f", reals_[number]);
        } else {
            // Any negative integer counts as not given, so a document cannot restore one.
            if (integers_[number] < 0) continue;
            platform::FormatWide(text, kTextCapacity, L"%d", integers_[number]);
        }
        const Status status = camera.AttributeSet(number, text);
        // Attributes applied before the refusal stay applied; nothing is rolled back.
        if (status != STATUS_NO_ERROR && table.refusalEndsRestore) return status;
    }
    return STATUS_NO_ERROR;
}

}  // namespace zyra
