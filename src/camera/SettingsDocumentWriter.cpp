/*
 * Builds an XML settings document as text pieces in buffers the caller supplies, then joins them
 * into one allocated string. The vendor and Acquisition elements are each opened by one call and
 * closed together by another, with attributes written in between. Nothing here checks that
 * sequence, so the caller must pass the pieces to the join in document order.
 */
#include "camera/SettingsDocumentWriter.h"

#include <cwchar>

#include "core/GuardedBuffer.h"
#include "platform/Text.h"

namespace zyra {

using platform::FormatWide;

void SettingsDocumentWriter::DocumentHeaderWrite(wchar_t* text, size_t capacity) {
    // The extra one is the terminator; a buffer too small for the whole header is left untouched.
    if (text == nullptr || capacity < kHeaderLength + 1) return;
    std::wmemcpy(text, kHeader, kHeaderLength + 1);
}

void SettingsDocumentWriter::DocumentFooterAppend(wchar_t* text, size_t capacity) {
    if (text == nullptr) return;
    const size_t length = std::wcslen(text);
    // The strict comparison reserves the terminator's place; a footer that does not fit whole is
    // not appended.
    if (length + kFooterLength < capacity) std::wmemcpy(text + length, kFooter, kFooterLength + 1);
}

void SettingsDocumentWriter::VendorStartWrite(const wchar_t* name, wchar_t* piece, size_t capacity) {
    FormatWide(piece, capacity, L"<%s>\n", name);
}

namespace {

// XML has no form for most control characters, not even a reference: a
// document holding one is not well-formed. Tab and the line ends it keeps.
bool XmlCharacter(wchar_t c) {
    if (c < 0x20) return c == L'\t' || c == L'\n' || c == L'\r';
    return c != 0xFFFE && c != 0xFFFF;
}

}  // namespace

void SettingsDocumentWriter::CameraIdWrite(const wchar_t* identifier, wchar_t* piece, size_t capacity) {
    if (piece == nullptr || capacity == 0) return;
    size_t length = 0;
    const auto put = [&](const wchar_t* text, bool filtered) {
        // One place stays free for the terminator, so a capacity of 4 stores at most 3 characters
        // and the rest is cut.
        for (; *text != 0 && length + 1 < capacity; ++text)
            if (!filtered || XmlCharacter(*text)) piece[length++] = *text;
    };
    put(L"<Camera CameraID=\"", false);
    put(identifier != nullptr ? identifier : L"", true);
    put(L"\"></Camera>\n", false);
    piece[length] = 0;
}

void SettingsDocumentWriter::AcquisitionStartWrite(wchar_t* piece, size_t capacity) {
    platform::CopyWide(piece, capacity, L"<Acquisition ");
}

void SettingsDocumentWriter::IntegerAttributeWrite(const wchar_t* name, int value, const wchar_t* separator,
                                                   wchar_t* piece, size_t capacity) {
    FormatWide(piece, capacity, L"%s=\"%d\"%s", name, value, separator);
}

void SettingsDocumentWriter::RealAttributeWrite(const wchar_t* name, double value, const wchar_t* separator,
                                                wchar_t* piece, size_t capacity) {
    // Six decimals are kept: 0.01 becomes 0.010000.
    FormatWide(piece, capacity, L"%s=\"%.6f\"%s", name, value, separator);
}

void SettingsDocumentWriter::AcquisitionEndWrite(const wchar_t* vendorName, wchar_t* piece, size_t capacity) {
    // The leading bracket ends the start tag that AcquisitionStartWrite left open; vendorName must
    // match the name given to VendorStartWrite.
    FormatWide(piece, capacity, L">\n</Acquisition>\n</%s>\n", vendorName);
}

wchar_t* SettingsDocumentWriter::DocumentJoin(const wchar_t* const* pieces, size_t count) {
    size_t total = 0;
    // Null pieces count as empty here and are skipped again when copying, so both passes agree on
    // the size.
    for (size_t i = 0; i < count; ++i) total += pieces[i] ? std::wcslen(pieces[i]) : 0;
    auto* document = GuardedBuffer::AllocateArray<wchar_t>(total + 1);
    if (document == nullptr) return nullptr;
    wchar_t* end = document;
    for (size_t i = 0; i < count; ++i) {
        if (pieces[i] == nullptr) continue;
        const size_t length = std::wcslen(pieces[i]);
        std::wmemcpy(end, pieces[i], length);
        end += length;
    }
    *end = 0;
    return document;
}

}  // namespace zyra
