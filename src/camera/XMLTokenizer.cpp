/*
 * Cuts the character stream into tokens with one character of look-ahead, current_. Reset comes
 * first, then Begin picks the reader and loads current_, and Next hands over to TagToken or
 * TextToken depending on inTag_. A token's method starts on its first unread character and leaves
 * current_ on the one after the token, which the next call relies on. Text gathers in the single
 * buffer_ through Store, and Finish terminates it; a failure clears ready_, which makes the error
 * last until a new Begin succeeds.
 */
#include "camera/XMLTokenizer.h"

#include <algorithm>

namespace zyra::XML {
namespace {

constexpr char16_t kNonCharacterFFFE = 0xFFFE;
// XMLReaderUTF8 answers this value for bytes it cannot decode, so refusing it in text and between
// the parts of a tag also stops badly encoded input there.
constexpr char16_t kNonCharacterFFFF = 0xFFFF;

bool IsLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool IsNameStart(char16_t c) {
    return IsLetter(c) || c == u'_' || c == u':';
}

bool IsNameChar(char16_t c) {
    return IsLetter(c) || IsDigit(c) || c == u'-' || c == u'.' || c == u':' || c == u'_';
}

bool IsTagSpace(char16_t c) {
    return c == u'\t' || c == u' ' || c == u'\n' || c == u'\r';
}

int HexValue(char16_t c) {
    if (IsDigit(c)) return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

char16_t XMLTokenizer::EntityCharacter(std::u16string_view name) {
    const auto* end = std::end(kEntities);
    const auto* found = std::lower_bound(std::begin(kEntities), end, name,
                                         [](const NamedEntity& e, std::u16string_view n) { return e.name < n; });
    // lower_bound gives the first name not less than the wanted one, which may be a different name
    // or the end, so equality is still checked.
    return found != end && found->name == name ? found->character : 0;
}

void XMLTokenizer::Reset(const void* text, size_t bytes) {
    utf8_.Reset(text, bytes);
    utf16be_.Reset(text, bytes);
    utf16le_.Reset(text, bytes);
    reader_ = &utf16be_;
    buffer_[0] = 0;
    length_ = 0;
    kind_ = TOKEN_ERROR;
    // Advance takes this as the previous character, so a line feed at the very start of the new
    // text is counted.
    current_ = 0;
    inTag_ = false;
    line_ = 1;
    ready_ = false;
}

bool XMLTokenizer::Begin(const char16_t* prefix) {
    XMLReader* const candidates[] = {&utf8_, &utf16be_, &utf16le_};
    // UTF-8 can be tried first: "<?" in UTF-16 has a zero byte before or after the "<", which ends
    // the text for the UTF-8 reader before the prefix is matched.
    for (XMLReader* candidate : candidates) {
        if (candidate->Detect(prefix)) {
            reader_ = candidate;
            ready_ = true;
            inTag_ = false;
            Advance();
            return true;
        }
    }
    return false;
}

void XMLTokenizer::Advance() {
    const char16_t previous = current_;
    current_ = reader_->ReadChar();
    // CR LF counts as one line: the CR is counted and the LF after it is not.
    if (current_ == u'\r' || (current_ == u'\n' && previous != u'\r')) ++line_;
}

XMLTokenizer::Token XMLTokenizer::Finish(Token kind) {
    if (kind == TOKEN_ERROR) {
        ready_ = false;
        length_ = 0;
    }
    // length_ is at most kTextLimit, 3072, and buffer_ has 3073 places, so the terminator fits
    // even after the longest text.
    buffer_[length_] = 0;
    kind_ = kind;
    return kind;
}

bool XMLTokenizer::Store(char16_t c, size_t limit) {
    // A full buffer is reported rather than cut, and the callers turn that into an error token.
    if (length_ >= limit) return false;
    buffer_[length_++] = c;
    return true;
}

XMLTokenizer::Token XMLTokenizer::Next() {
    if (!ready_) return Fail();
    length_ = 0;
    return inTag_ ? TagToken() : TextToken();
}

XMLTokenizer::Token XMLTokenizer::TagToken() {
    while (IsTagSpace(current_)) Advance();
    switch (current_) {
        case 0:
            // The input may end inside a tag. This is no error here; the caller has to refuse it.
            return Finish(TOKEN_END);
        case u'"':
        case u'\'':
            return QuotedValue();
        case u'/':
            Advance();
            if (current_ != u'>') return Fail();
            Advance();
            // Text mode has to be back before the next call, as what follows the tag is character
            // data.
            inTag_ = false;
            return Finish(TOKEN_EMPTY_TAG_CLOSE);
        case u'=':
            Advance();
            return Finish(TOKEN_EQUALS);
        case u'>':
            Advance();
            inTag_ = false;
            return Finish(TOKEN_TAG_CLOSE);
        case kNonCharacterFFFE:
        case kNonCharacterFFFF:
            return Fail();
        default:
            return Name();
    }
}

XMLTokenizer::Token XMLTokenizer::QuotedValue() {
    const char16_t quote = current_;
    Advance();
    // Only a raw quote of the opening kind ends the value. The other kind is stored, and so is a
    // quote written as a reference, because Reference puts it straight into the buffer.
    while (current_ != quote) {
        if (current_ == 0) return Fail();
        if (current_ == u'&') {
            Advance();
            if (!Reference(kValueLimit)) return Fail();
            continue;
        }
        if (!Store(current_, kValueLimit)) return Fail();
        Advance();
    }
    Advance();
    return Finish(TOKEN_STRING);
}

XMLTokenizer::Token XMLTokenizer::Name() {
    // Refusing a bad first character here means a name token holds at least one character.
    if (!IsNameStart(current_)) return Fail();
    while (IsNameChar(current_)) {
        if (!Store(current_, kValueLimit)) return Fail();
        Advance();
    }
    return Finish(TOKEN_NAME);
}

XMLTokenizer::Token XMLTokenizer::TextToken() {
    for (;;) {
        switch (current_) {
            case 0:
                return length_ > 0 ? FinishText() : Finish(TOKEN_END);
            case u' ':
            case u'\n':
            case u'\r':
                // Runs of line ends and spaces collapse into one space.
                if (length_ > 0 && buffer_[length_ - 1] != u' ' && !Store(u' ', kTextLimit)) return Fail();
                Advance();
                break;
            case u'\t':
                // Tabs inside the text are kept one by one, unlike spaces.
                if (length_ > 0 && !Store(u'\t', kTextLimit)) return Fail();
                Advance();
                break;
            case u'&':
                Advance();
                if (!Reference(kTextLimit)) return Fail();
                break;
            case u'<': {
                // The "<" stays in current_, so the next call finds it with an empty buffer and
                // handles the markup. A comment within text therefore splits it: "a<!--x-->b"
                // gives the texts "a" and "b".
                if (length_ > 0) return FinishText();
                Token token = TOKEN_ERROR;
                if (AfterLessThan(token) == Markup::Token) return token;
                break;
            }
            case kNonCharacterFFFE:
            case kNonCharacterFFFF:
                return Fail();
            default:
                if (!Store(current_, kTextLimit)) return Fail();
                Advance();
                break;
        }
    }
}

XMLTokenizer::Token XMLTokenizer::FinishText() {
    while (length_ > 0 && (buffer_[length_ - 1] == u' ' || buffer_[length_ - 1] == u'\t')) --length_;
    // The text can be empty here, when it consisted only of spaces or tabs written as references.
    return Finish(TOKEN_TEXT);
}

XMLTokenizer::Markup XMLTokenizer::AfterLessThan(Token& token) {
    Advance();
    switch (current_) {
        case u'!':
            Advance();
            if (current_ == u'-') {
                if (SkipComment()) return Markup::Continue;
                token = Fail();
            } else if (current_ == u'[') {
                token = CDataSection();
            } else {
                token = Declaration();
            }
            return Markup::Token;
        case u'?':
            token = ProcessingInstruction();
            return Markup::Token;
        case u'/':
            Advance();
            inTag_ = true;
            token = Finish(TOKEN_END_TAG);
            return Markup::Token;
        default:
            inTag_ = true;
            // current_ already holds the first character after the "<" and is left for the name
            // token.
            token = Finish(TOKEN_START_TAG);
            return Markup::Token;
    }
}

bool XMLTokenizer::SkipComment() {
    // On the first "-" of "<!--".
    Advance();
    if (current_ != u'-') return false;
    // The two dashes that open the comment do not count towards its end, so "<!-->" is still open.
    unsigned dashes = 0;
    for (;;) {
        Advance();
        if (current_ == 0) return false;
        // More than two dashes also close the comment, as in "--->".
        if (current_ == u'>' && dashes >= 2) break;
        dashes = current_ == u'-' ? dashes + 1 : 0;
    }
    Advance();
    return true;
}

XMLTokenizer::Token XMLTokenizer::CDataSection() {
    // On the "[" of "<![".
    for (const char16_t* expected = u"CDATA["; *expected != 0; ++expected) {
        Advance();
        if (current_ != *expected) return Fail();
    }
    // Closing brackets are held back until it is clear they do not end the section.
    size_t brackets = 0;
    for (;;) {
        Advance();
        if (current_ == 0) return Fail();
        if (current_ == u']') {
            ++brackets;
            continue;
        }
        const bool closes = current_ == u'>' && brackets >= 2;
        if (closes) brackets -= 2;
        // Testing the whole run at once lets the loop below write without checks. length_ never
        // exceeds kValueLimit in this method, so the subtraction cannot wrap. For "]]]>" the count
        // is 3, two brackets end the section and one is stored.
        if (brackets > kValueLimit - length_) return Fail();
        for (; brackets > 0; --brackets) buffer_[length_++] = u']';
        if (closes) break;
        if (!Store(current_, kValueLimit)) return Fail();
    }
    Advance();
    // The content arrives as ordinary text, but with its spaces, "&" and "<" exactly as written.
    return Finish(TOKEN_TEXT);
}

XMLTokenizer::Token XMLTokenizer::Declaration() {
    // On the character after "<!".
    while (current_ != u'>') {
        // The first ">" ends the declaration, even within quotes; "<!DOCTYPE zyra>" gives "DOCTYPE
        // zyra".
        if (current_ == 0 || !Store(current_, kValueLimit)) return Fail();
        Advance();
    }
    Advance();
    return Finish(TOKEN_DECLARATION);
}

XMLTokenizer::Token XMLTokenizer::ProcessingInstruction() {
    // On the "?" of "<?".
    bool question = false;
    for (;;) {
        Advance();
        if (current_ == 0) return Fail();
        if (current_ == u'>' && question) break;
        if (question && !Store(u'?', kValueLimit)) return Fail();
        question = current_ == u'?';
        if (!question && !Store(current_, kValueLimit)) return Fail();
    }
    Advance();
    return Finish(TOKEN_PROCESSING_INSTRUCTION);
}

bool XMLTokenizer::Reference(size_t limit) {
    // On the character after "&". Values are 16 bits wide: higher digits shift out.
    char16_t value = 0;
    if (current_ == u'#') {
        Advance();
        if (current_ == u'x') {
            Advance();
            // "&#x41;" goes from 4 to (4 << 4) | 1 = 0x41, the letter A. HexValue's -1 ends the
            // loop at the first character that is no digit.
            for (int digit; (digit = HexValue(current_)) >= 0; Advance())
                value = static_cast<char16_t>((value << 4) | digit);
        } else {
            for (; IsDigit(current_); Advance()) value = static_cast<char16_t>(value * 10 + (current_ - u'0'));
        }
    } else {
        char16_t name[kEntityNameLength];
        size_t length = 0;
        if (!IsNameStart(current_)) return false;
        for (; IsNameChar(current_); Advance()) {
            // The longest name accepted has 31 characters.
            if (length == kEntityNameLength - 1) return false;
            name[length++] = current_;
        }
        value = EntityCharacter(std::u16string_view(name, length));
    }
    if (current_ != u';') return false;
    Advance();
    // A zero would cut the name, value or text it lands in.
    if (value == 0) return false;
    // The character skips the caller's switch, so "&lt;" becomes plain text and cannot open a tag.
    return Store(value, limit);
}

}  // namespace zyra::XML
