/*
 * Turns a settings document into a run of callbacks. The wide constructor first converts its text
 * to a UTF-16 copy, while the byte constructor only points at the caller's memory; Parse then
 * drives the tokeniser over either one. StartTag and EndTag take over after the opening token of a
 * tag and hand control back once its ">" is read. Callbacks run while parsing goes on, so a
 * subclass may already have seen part of a document that Parse ends up refusing.
 */
#include "camera/XMLParser.h"

#include <cstdint>
#include <string>

#include "core/GuardedBuffer.h"

namespace zyra::XML {
namespace {

using Token = XMLTokenizer::Token;

constexpr uint32_t kLastCodePoint = 0x10FFFF;
constexpr uint32_t kFirstSupplementary = 0x10000;

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Units of UTF-16 that `c` takes.
size_t Units(wchar_t c) {
    // Where wchar_t has 16 bits this cannot hold, so both halves of a pair count as one unit each.
    const uint32_t code = static_cast<uint32_t>(c);
    return code >= kFirstSupplementary && code <= kLastCodePoint ? 2 : 1;
}

}  // namespace

XMLParser::XMLParser(const wchar_t* text) {
    if (text == nullptr) return;
    // Counting with the same Units test as the copy loop gives the exact size, so that loop cannot
    // run past the buffer; the one extra unit is for the terminator.
    size_t units = 0;
    for (const wchar_t* p = text; *p != 0; ++p) units += Units(*p);
    copy_ = GuardedBuffer::AllocateArray<char16_t>(units + 1);
    if (copy_ == nullptr) {
        outOfMemory_ = true;
        return;
    }
    char16_t* out = copy_;
    for (const wchar_t* p = text; *p != 0; ++p) {
        const uint32_t code = static_cast<uint32_t>(*p);
        if (Units(*p) == 2) {
            // U+1F600 gives the offset 0xF600, hence 0xD83D (0xF600 >> 10 is 0x3D) and 0xDE00 (the
            // low ten bits are 0x200).
            const uint32_t offset = code - kFirstSupplementary;
            *out++ = static_cast<char16_t>(0xD800 | (offset >> 10));
            *out++ = static_cast<char16_t>(0xDC00 | (offset & 0x3FF));
        } else {
            // Beyond the code space: a non-character the tokeniser refuses.
            *out++ = static_cast<char16_t>(code > kLastCodePoint ? 0xFFFF : code);
        }
    }
    *out = 0;
    text_ = copy_;
    bytes_ = (units + 1) * sizeof(char16_t);
}

XMLParser::XMLParser(const void* text, size_t bytes) : text_(text), bytes_(text == nullptr ? 0 : bytes) {}

XMLParser::~XMLParser() {
    if (copy_ != nullptr) GuardedBuffer::Release(copy_);
}

bool XMLParser::TextToWide(const char16_t* text, wchar_t* buffer, size_t capacity) {
    // There is no room even for a terminator, so the buffer stays untouched; capacity - 1 below
    // would wrap around.
    if (capacity == 0) return text == nullptr || *text == 0;
    size_t length = 0;
    if (text != nullptr) {
        while (*text != 0) {
            if (length == capacity - 1) break;
            uint32_t code = *text;
            // text[1] is readable because *text is not the terminator. A surrogate without its
            // partner passes through as a single unit.
            const bool pair = IsHighSurrogate(static_cast<char16_t>(code)) && IsLowSurrogate(text[1]);
            if constexpr (sizeof(wchar_t) == 2) {
                // Wide text is UTF-16 itself: a pair stays a pair, and is not
                // cut in two at the end of the buffer.
                if (pair && length + 2 > capacity - 1) break;
                buffer[length++] = static_cast<wchar_t>(*text++);
                if (pair) buffer[length++] = static_cast<wchar_t>(*text++);
                continue;
            }
            ++text;
            // 0xD83D 0xDE00 becomes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            if (pair) code = kFirstSupplementary + ((code - 0xD800) << 10) + (*text++ - 0xDC00);
            buffer[length++] = static_cast<wchar_t>(code);
        }
    }
    buffer[length] = 0;
    return text == nullptr || *text == 0;
}

bool XMLParser::Parse() {
    tokenizer_.Reset(text_, bytes_);
    // Begin leaves the "<?" unread. A text accepted for its byte-order mark alone still has to
    // open with a processing instruction.
    if (!tokenizer_.Begin(u"<?")) return false;
    if (tokenizer_.Next() != XMLTokenizer::TOKEN_PROCESSING_INSTRUCTION) return false;
    if (tokenizer_.Next() != XMLTokenizer::TOKEN_DECLARATION) return false;
    // End tags are not matched against their start tags, so nesting needs
    // only a count; no recursion, however deep the document.
    size_t depth = 0;
    for (;;) {
        const Token token = tokenizer_.Next();
        // Outside the elements only a start tag or the end is accepted, so a stray end tag fails
        // here and depth cannot drop below zero.
        if (depth == 0) {
            if (token == XMLTokenizer::TOKEN_END) return true;
            if (token != XMLTokenizer::TOKEN_START_TAG || !StartTag()) return false;
            depth = 1;
            continue;
        }
        switch (token) {
            case XMLTokenizer::TOKEN_START_TAG:
                if (!StartTag()) return false;
                ++depth;
                break;
            case XMLTokenizer::TOKEN_TEXT:
                if (!Text(tokenizer_.Buffer())) return false;
                break;
            case XMLTokenizer::TOKEN_END_TAG:
                if (!EndTag()) return false;
                --depth;
                break;
            default:
                return false;
        }
    }
}

bool XMLParser::StartTag() {
    if (tokenizer_.Next() != XMLTokenizer::TOKEN_NAME || !StartElement(tokenizer_.Buffer())) return false;
    for (;;) {
        switch (tokenizer_.Next()) {
            case XMLTokenizer::TOKEN_NAME: {
                // The value token reuses the tokeniser's buffer.
                const size_t length = tokenizer_.Length();
                if (length >= kAttributeNameCapacity) return false;
                // length + 1 takes the terminator along; it fits because longer names were refused
                // just above.
                std::char_traits<char16_t>::copy(attributeName_, tokenizer_.Buffer(), length + 1);
                if (tokenizer_.Next() != XMLTokenizer::TOKEN_EQUALS) return false;
                if (tokenizer_.Next() != XMLTokenizer::TOKEN_STRING) return false;
                if (!Attribute(attributeName_, tokenizer_.Buffer())) return false;
                break;
            }
            case XMLTokenizer::TOKEN_TAG_CLOSE:
                return ContentStart();
            default:
                // Including "/>": every element needs its end tag.
                return false;
        }
    }
}

bool XMLParser::EndTag() {
    // EndElement has to run before the ">" is read, since the next token empties the buffer that
    // holds the name.
    if (tokenizer_.Next() != XMLTokenizer::TOKEN_NAME || !EndElement(tokenizer_.Buffer())) return false;
    return tokenizer_.Next() == XMLTokenizer::TOKEN_TAG_CLOSE;
}

}  // namespace zyra::XML
