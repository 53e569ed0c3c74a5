#pragma once
// Splits a settings document into the tokens of the small XML subset the
// settings parser understands. Text mode collects character data; a start
// or end tag switches to tag mode until its ">" or "/>".
#include <cstddef>
#include <string_view>

#include "camera/XMLReaderUTF16BE.h"
#include "camera/XMLReaderUTF16LE.h"
#include "camera/XMLReaderUTF8.h"
#include "core/ModuleObject.h"

namespace zyra::XML {

class XMLTokenizer : public ModuleObject {
public:
    enum Token {
        TOKEN_ERROR = 0,
        TOKEN_END = 1,
        TOKEN_START_TAG = 2,
        TOKEN_TAG_CLOSE = 3,
        TOKEN_END_TAG = 4,
        TOKEN_EMPTY_TAG_CLOSE = 5,
        TOKEN_EQUALS = 6,
        TOKEN_PROCESSING_INSTRUCTION = 7,
        TOKEN_DECLARATION = 8,
        TOKEN_NAME = 9,
        TOKEN_STRING = 10,
        TOKEN_TEXT = 11,
    };

    static constexpr size_t kBufferLength = 3072;
    // Reference names are shorter than this.
    static constexpr size_t kEntityNameLength = 32;

    struct NamedEntity {
        std::u16string_view name;
        char16_t character;
    };
    // Sorted by name: looked up by binary search.
    static constexpr NamedEntity kEntities[] = {
        {u"alarm", 0x00B6},
        {u"alarm_muted", 0x00F7},
        {u"amp", u'&'},
        {u"apos", u'\''},
        {u"gt", u'>'},
        {u"logo", 0x00AC},
        {u"lt", u'<'},
        {u"mu", 0x00B5},
        {u"quot", u'"'},
        {u"subscript_two", 0x00A5},
        {u"superscript_five", 0x00A3},
        {u"superscript_four", 0x00A2},
        {u"superscript_minus", 0x00A4},
        {u"v_bar", 0x00A6},
    };
    // The character of a named entity, 0 for an unknown name.
    static char16_t EntityCharacter(std::u16string_view name);

    XMLTokenizer() = default;
    XMLTokenizer(const XMLTokenizer&) = delete;
    XMLTokenizer& operator=(const XMLTokenizer&) = delete;

    // Starts over on text[bytes] (see XMLReader for where the text ends).
    void Reset(const void* text, size_t bytes);
    // Finds the encoding: the first reader that sees a byte-order mark or
    // `prefix` becomes current. Then reads the first character, in text mode.
    // False when no reader fits; every later token is then TOKEN_ERROR.
    bool Begin(const char16_t* prefix = u"<?");

    // The next token. After TOKEN_ERROR every further token is TOKEN_ERROR.
    Token Next();

    // The name, value or text of the last token, terminated; valid until the
    // next call.
    const char16_t* Buffer() const { return buffer_; }
    size_t Length() const { return length_; }
    Token Kind() const { return kind_; }
    bool InTag() const { return inTag_; }
    // Lines seen so far, from 1; nothing reports it, it serves diagnosis.
    unsigned Line() const { return line_; }

private:
    static constexpr size_t kTextLimit = kBufferLength;
    static constexpr size_t kValueLimit = kBufferLength - 1;

    void Advance();
    Token Finish(Token kind);
    Token Fail() { return Finish(TOKEN_ERROR); }
    // Appends unless the buffer already holds `limit` characters.
    bool Store(char16_t c, size_t limit);

    Token TagToken();
    Token QuotedValue();
    Token Name();
    Token TextToken();
    Token FinishText();
    // After "<" with nothing collected. Continue means a comment was skipped.
    enum class Markup { Token, Continue };
    Markup AfterLessThan(Token& token);
    bool SkipComment();
    Token CDataSection();
    Token Declaration();
    Token ProcessingInstruction();
    // After "&": decodes the reference and appends its character.
    bool Reference(size_t limit);

    char16_t buffer_[kBufferLength + 1] = {};
    Token kind_ = TOKEN_ERROR;
    char16_t current_ = 0;
    bool inTag_ = false;
    unsigned line_ = 1;
    XMLReader* reader_ = &utf16be_;
    XMLReaderUTF8 utf8_;
    XMLReaderUTF16BE utf16be_;
    XMLReaderUTF16LE utf16le_;
    size_t length_ = 0;
    // False before a successful Begin and after an error.
    bool ready_ = false;
};

}  // namespace zyra::XML
