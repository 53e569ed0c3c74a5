/*
 * Runs the tokenizer over UTF-8 texts and compares its tokens with a written form such as
 * "<|name:a|>|end". Tokens resets the tokenizer, begins with an empty prefix and calls Next until
 * the end or an error, while Render writes out the current token after each step. The remaining
 * tests use the tokenizer directly to check what a token string can't show: state after an error,
 * the exact buffer contents, line numbers and the entity table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "XMLTestText.h"
#include "camera/XMLTokenizer.h"

using zyra::XML::XMLTokenizer;
using zyra::XML::test::Printable;

namespace {

std::string Render(const XMLTokenizer& t) {
    const std::string text = Printable(t.Buffer());
    switch (t.Kind()) {
        case XMLTokenizer::TOKEN_ERROR: return "error";
        case XMLTokenizer::TOKEN_END: return "end";
        case XMLTokenizer::TOKEN_START_TAG: return "<";
        case XMLTokenizer::TOKEN_TAG_CLOSE: return ">";
        case XMLTokenizer::TOKEN_END_TAG: return "</";
        case XMLTokenizer::TOKEN_EMPTY_TAG_CLOSE: return "/>";
        case XMLTokenizer::TOKEN_EQUALS: return "=";
        case XMLTokenizer::TOKEN_PROCESSING_INSTRUCTION: return "pi:" + text;
        case XMLTokenizer::TOKEN_DECLARATION: return "decl:" + text;
        case XMLTokenizer::TOKEN_NAME: return "name:" + text;
        case XMLTokenizer::TOKEN_STRING: return "str:" + text;
        case XMLTokenizer::TOKEN_TEXT: return "text:" + text;
    }
    return "?";
}

// Tokens of a UTF-8 text up to the end or the first error, joined by "|".
// An empty prefix lets the text start anywhere.
std::string Tokens(const std::string& utf8, XMLTokenizer* tokenizer = nullptr) {
    XMLTokenizer local;
    // A caller that passes its own tokenizer can go on to inspect its kind and line, or call Next
    // again.
    XMLTokenizer& t = tokenizer != nullptr ? *tokenizer : local;
    // The added 1 takes in the zero that c_str() puts after the text.
    t.Reset(utf8.c_str(), utf8.size() + 1);
    if (!t.Begin(u"")) return "undetected";
    std::string out;
    for (;;) {
        const XMLTokenizer::Token kind = t.Next();
        if (!out.empty()) out += "|";
        out += Render(t);
        if (kind == XMLTokenizer::TOKEN_END || kind == XMLTokenizer::TOKEN_ERROR) return out;
    }
}

}  // namespace

TEST(XMLTokenizer, Tokens) {
    struct Case {
        const char* label;
        std::string text;
        std::string tokens;
    };
    // In the first case the space, CR and LF after the first a become one space, the tab and the
    // space after it stay, and the run before the end tag is dropped. Numeric references keep
    // their low 16 bits: 65601 - 65536 = 65 gives A, while 0x10000 wraps to 0 and is an error.
    // Only the last two closing characters before > belong to a closing mark, so ]]]> leaves one
    // bracket in the CDATA text. The backslash in ?\?> keeps the compiler from seeing a trigraph.
    const Case cases[] = {
        {"white space collapses, tabs stay", "  a \r\n\t b\t \n</a>", "text:a \\u0009 b|</|name:a|>|end"},
        {"text at the end", "abc  ", "text:abc|end"},
        {"tag", "<a b=\"1\"c='2'>", "<|name:a|name:b|=|str:1|name:c|=|str:2|>|end"},
        {"empty-element close", "<a />", "<|name:a|/>|end"},
        {"space and line ends inside a tag", "<a\r\n b = \"x\ny\"\t>", "<|name:a|name:b|=|str:x\\u000Ay|>|end"},
        {"other quote inside a value", "<a b='say \"hi\"'>", "<|name:a|name:b|=|str:say \"hi\"|>|end"},
        {"name characters", "<_x:y-z.1>", "<|name:_x:y-z.1|>|end"},
        {"end tag", "</ a >x", "</|name:a|>|text:x|end"},
        {"pi", "<?xml version=\"1.0\"?\?>", "pi:xml version=\"1.0\"?|end"},
        {"declaration", "<!DOCTYPE zyra>\n<a>", "decl:DOCTYPE zyra|<|name:a|>|end"},
        {"comment is skipped", "a<!-- x -- <b> --->b", "text:a|text:b|end"},
        {"comment then space", "<!---->  <a>", "<|name:a|>|end"},
        {"cdata is unchanged", "<![CDATA[ <a>&amp;\r\n ]]]>x", "text: <a>&amp;\\u000D\\u000A ]|text:x|end"},
        {"numeric references", "&#x41;&#65;&#x4a;&#x4A;&#x10041;&#65601;", "text:AAJJAA|end"},
        {"named references", "<a v='&amp;&lt;&gt;&quot;&apos;&mu;&v_bar;'>",
         "<|name:a|name:v|=|str:&<>\"'\\u00B5\\u00A6|>|end"},
        {"reference giving a space", "&#32;a", "text: a|end"},
        {"U+FFFF is kept in a value", "<a v='\xEF\xBF\xBF'>", "<|name:a|name:v|=|str:\\uFFFF|>|end"},
        {"< then end of input", "<", "<|end"},
        // Lexical errors.
        {"unknown entity", "&nbsp;", "error"},
        {"reference without semicolon", "&amp x", "error"},
        {"reference to nothing", "& x", "error"},
        {"upper-case X", "&#X41;", "error"},
        {"hex digits then junk", "&#x4g;", "error"},
        {"decimal reference without digits", "&#;", "error"},
        {"reference to character 0", "<a v='x&#0;y'>", "<|name:a|name:v|=|error"},
        {"reference wrapping to 0", "&#x10000;", "error"},
        {"entity name of 32 characters", "&" + std::string(32, 'a') + ";", "error"},
        {"U+FFFF in text", "a\xEF\xBF\xBF", "error"},
        {"U+FFFE in a tag", "<a \xEF\xBF\xBE>", "<|name:a|error"},
        {"malformed UTF-8 in text", "a\xFF", "error"},
        {"slash without >", "<a / >", "<|name:a|error"},
        {"name starting with a digit", "<1a>", "<|error"},
        {"unterminated value", "<a b='x>", "<|name:a|name:b|=|error"},
        {"unterminated comment", "<!-- x --", "error"},
        {"comment needs two dashes", "<!-x-->", "error"},
        {"comment needs --> to close", "<!-->", "error"},
        {"misspelt cdata", "<![CDAT[x]]>", "error"},
        {"unterminated cdata", "<![CDATA[x]]", "error"},
        {"unterminated declaration", "<!DOCTYPE", "error"},
        {"unterminated pi", "<?xml ?", "error"},
    };
    for (const Case& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << c.label;
}

TEST(XMLTokenizer, ErrorsAndFailedDetectionAreFinal) {
    XMLTokenizer t;
    EXPECT_EQ(Tokens("<1>x", &t), "<|error");
    // Characters are still left after the bad name, yet Next must not resume with them.
    EXPECT_EQ(t.Next(), XMLTokenizer::TOKEN_ERROR);
    EXPECT_EQ(t.Next(), XMLTokenizer::TOKEN_ERROR);

    const std::string text = " <?x?>";
    t.Reset(text.c_str(), text.size() + 1);
    // The leading space means the text does not start with the prefix. Without a successful Begin,
    // Next has only errors to give.
    EXPECT_FALSE(t.Begin(u"<?"));
    EXPECT_EQ(t.Next(), XMLTokenizer::TOKEN_ERROR);

    // The same tokenizer works again here, so Reset must also clear the error left by the failed
    // Begin.
    EXPECT_EQ(Tokens("", &t), "end");
    EXPECT_EQ(t.Next(), XMLTokenizer::TOKEN_END) << "the end stays the end";
}

TEST(XMLTokenizer, BufferLimits) {
    const size_t n = XMLTokenizer::kBufferLength;  // 3072
    auto many = [](size_t count) { return std::string(count, 'x'); };
    struct Case {
        const char* label;
        std::string text;
        bool fits;
    };
    // Text may fill all 3072 characters, but names, values, CDATA, declarations and instructions
    // stop at 3071. A reference counts as the one character it stands for. Three spaces after 3071
    // characters collapse to one and just fit before being removed, whereas a space and a tab both
    // count and make 3073. Comments take no room, so even ten times the limit passes.
    const Case cases[] = {
        {"text of 3072", many(n), true},
        {"text of 3073", many(n + 1), false},
        {"text of 3071 and a reference", many(n - 1) + "&amp;", true},
        {"text of 3072 and a reference", many(n) + "&amp;", false},
        {"trailing spaces count until removed", many(n - 1) + "   ", true},
        {"trailing spaces past the buffer", many(n - 1) + " \t", false},
        {"name of 3071", "<" + many(n - 1) + ">", true},
        {"name of 3072", "<" + many(n) + ">", false},
        {"value of 3071", "<a v='" + many(n - 1) + "'>", true},
        {"value of 3072", "<a v='" + many(n) + "'>", false},
        {"value of 3070 and a reference", "<a v='" + many(n - 2) + "&lt;'>", true},
        {"value of 3071 and a reference", "<a v='" + many(n - 1) + "&lt;'>", false},
        {"cdata of 3071", "<![CDATA[" + many(n - 1) + "]]>", true},
        {"cdata of 3072", "<![CDATA[" + many(n) + "]]>", false},
        {"cdata of 3071 ending in a bracket", "<![CDATA[" + many(n - 2) + "]]]>", true},
        {"cdata of 3072 ending in a bracket", "<![CDATA[" + many(n - 1) + "]]]>", false},
        {"declaration of 3071", "<!" + many(n - 1) + ">", true},
        {"declaration of 3072", "<!" + many(n) + ">", false},
        {"pi of 3071", "<?" + many(n - 1) + "?>", true},
        {"pi of 3072", "<?" + many(n) + "?>", false},
        {"long comment", "<!--" + many(10 * n) + "-->x", true},
    };
    for (const Case& c : cases) {
        const std::string tokens = Tokens(c.text);
        // The texts hold nothing that spells "error", so finding that word means the tokenizer
        // refused the input.
        EXPECT_EQ(tokens.find("error") == std::string::npos, c.fits) << c.label;
    }
    // A full buffer is still terminated.
    const std::string text = many(n - 1) + "&amp;<";
    XMLTokenizer t;
    // Tokens would run on to the end, so this goes step by step and stops while the text token is
    // still in the buffer. The text is 3071 letters and one reference, 3072 in all, and the < ends
    // it.
    t.Reset(text.c_str(), text.size() + 1);
    ASSERT_TRUE(t.Begin(u""));
    ASSERT_EQ(t.Next(), XMLTokenizer::TOKEN_TEXT);
    EXPECT_EQ(t.Length(), n);
    EXPECT_EQ(t.Buffer()[n - 1], u'&');
    EXPECT_EQ(t.Buffer()[n], 0);
}

TEST(XMLTokenizer, CountsLinesEverywhere) {
    XMLTokenizer t;
    // CR LF, LF in a value, CR, LF in a comment, LF, CR LF in CDATA, LF CR.
    Tokens("<a\r\n b='x\ny'>\r<!--\n-->\n<![CDATA[\r\n]]>\n\r</a>", &t);
    EXPECT_EQ(t.Kind(), XMLTokenizer::TOKEN_END);
    // Counting starts at 1 and the eight breaks listed above bring it to 9. CR LF is one break,
    // but LF CR is two, which takes the count from 7 to 9 just before the end tag.
    EXPECT_EQ(t.Line(), 9u);
    t.Reset("", 1);
    // Reset alone restores the count, before any Begin.
    EXPECT_EQ(t.Line(), 1u);
}

TEST(XMLTokenizer, EntityTableIsSortedAndSearchable) {
    const auto& table = XMLTokenizer::kEntities;
    EXPECT_TRUE(std::is_sorted(std::begin(table), std::end(table),
                               [](const auto& a, const auto& b) { return a.name < b.name; }));
    // Comparing neighbours finds every duplicate only because the table is sorted; the sort check
    // itself lets equal names pass.
    EXPECT_EQ(std::adjacent_find(std::begin(table), std::end(table),
                                 [](const auto& a, const auto& b) { return a.name == b.name; }),
              std::end(table));
    for (const auto& entry : table) {
        // Strictly less: a name as long as the limit could never be matched, as the 32-character
        // case above ends in an error.
        EXPECT_LT(entry.name.size(), XMLTokenizer::kEntityNameLength);
        EXPECT_EQ(XMLTokenizer::EntityCharacter(entry.name), entry.character);
        // Each 16-bit character of the name is narrowed to a char, which keeps its value for ASCII
        // names.
        const std::string reference = "&" + std::string(entry.name.begin(), entry.name.end()) + ";";
        const char16_t character[] = {entry.character, 0};
        EXPECT_EQ(Tokens(reference), "text:" + Printable(character) + "|end");
    }
    EXPECT_EQ(XMLTokenizer::EntityCharacter(u"alarm"), 0x00B6);
    EXPECT_EQ(XMLTokenizer::EntityCharacter(u"superscript_minus"), 0x00A4);
    // 0 means that the name is unknown. "alar" is the start of a real name, so a partial match
    // must not count.
    EXPECT_EQ(XMLTokenizer::EntityCharacter(u"nbsp"), 0);
    EXPECT_EQ(XMLTokenizer::EntityCharacter(u"alar"), 0);
    EXPECT_EQ(XMLTokenizer::EntityCharacter(u"zzz"), 0);
    EXPECT_EQ(XMLTokenizer::EntityCharacter(u""), 0);
}
