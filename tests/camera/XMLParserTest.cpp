/*
 * Checks the XML parser by writing its callbacks as one line of events and comparing that line
 * with the expected one. ParseBytes runs a Recorder over raw bytes and returns the line together
 * with the parse result, so a refused document also shows how far the parser came. Most documents
 * are encoded as UTF-8 and both UTF-16 byte orders and must give the same outcome in each. The
 * other tests cover refused callbacks, deep nesting, wide text, failed allocation and the
 * conversion of values to wchar_t.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "XMLTestText.h"
#include "camera/SettingsDocumentWriter.h"
#include "camera/XMLParser.h"
#include "core/GuardedBuffer.h"
#include "platform/Seams.h"

using zyra::SettingsDocumentWriter;
using zyra::XML::XMLParser;
using zyra::XML::XMLTokenizer;
using namespace zyra::XML::test;

namespace {

// Writes every callback into one line of events; answers false at event
// number refuseAt.
class Recorder : public XMLParser {
public:
    using XMLParser::XMLParser;

    // Events are appended and never cleared here, so a test that parses twice with one Recorder
    // has to clear them itself.
    std::string events;
    std::wstring lastValue;
    // Events count from 0, so -1 matches none and every callback is accepted.
    int refuseAt = -1;

protected:
    bool StartElement(const char16_t* name) override { return Record("S(" + Printable(name) + ")"); }
    bool Attribute(const char16_t* name, const char16_t* value) override {
        // Room for 299 characters and the terminator; a longer value would be cut in lastValue but
        // still appear whole in events.
        wchar_t wide[300];
        XMLParser::TextToWide(value, wide, 300);
        lastValue = wide;
        return Record("A(" + Printable(name) + "=" + Printable(value) + ")");
    }
    // Comes once per element, after its last attribute and before any text or child, also when the
    // element is empty.
    bool ContentStart() override { return Record("C"); }
    bool Text(const char16_t* text) override { return Record("T(" + Printable(text) + ")"); }
    bool EndElement(const char16_t* name) override { return Record("E(" + Printable(name) + ")"); }

private:
    // The event is written down before the answer is given, so a refused event is still the last
    // one in the line.
    bool Record(const std::string& event) {
        if (!events.empty()) events += " ";
        events += event;
        // The count goes up on every event, refused or not, and continues over a second Parse of
        // the same Recorder.
        return count_++ != refuseAt;
    }
    int count_ = 0;
};

// Comparing both parts at once catches a parser that refuses rightly but too early or too late.
struct Outcome {
    bool parsed;
    std::string events;
    bool operator==(const Outcome&) const = default;
};

// Lets a failed comparison print the result and the events in readable form.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << (o.parsed ? "parsed: " : "refused: ") << o.events;
}

Outcome ParseBytes(const std::string& bytes) {
    Recorder parser(bytes.data(), bytes.size());
    const bool parsed = parser.Parse();
    return {parsed, parser.events};
}

// Nearly every case needs this prolog, because a document without an instruction and a declaration
// is refused before its first element.
const std::u16string kProlog = u"<?xml version=\"1.0\"?>\n<!DOCTYPE zyra>\n";
const std::string kProlog8 = "<?xml version=\"1.0\"?>\n<!DOCTYPE zyra>\n";

// The demonstration camera's document, written as the camera writes it.
const std::u16string kDemoDocument =
    u"<?xml version=\"1.0\"?>\n<!DOCTYPE zyra>\n<ZYRA version=\"2\">\n"
    u"<MorvaneCorporationDemonstration>\n"
    u"<Camera CameraID=\"Demo1\"></Camera>\n"
    u"\n</MorvaneCorporationDemonstration>\n"
    u"</ZYRA>";
// The line feeds between the elements leave no T event: text made of white space alone is not
// reported.
const std::string kDemoEvents =
    "S(ZYRA) A(version=2) C S(MorvaneCorporationDemonstration) C S(Camera) A(CameraID=Demo1) C E(Camera) "
    "E(MorvaneCorporationDemonstration) E(ZYRA)";

const Encoding kEncodings[] = {Encoding::UTF8, Encoding::UTF16LE, Encoding::UTF16BE};

}  // namespace

TEST(XMLParser, DocumentsInEveryEncoding) {
    // This fills the parser's text buffer exactly. The cases below show that 3072 characters pass
    // and one more is refused.
    const std::u16string x3072(XMLTokenizer::kBufferLength, u'x');
    // The capacity includes the terminator, so 255 characters make the longest attribute name that
    // is accepted.
    const std::u16string name255(XMLParser::kAttributeNameCapacity - 1, u'n');
    struct Case {
        const char* label;
        std::u16string text;
        Outcome outcome;
    };
    // The events show when the parser reports. An attribute appears only after its closing quote,
    // so a value cut off at "1 leaves just S(A), while an end tag is reported before its > is
    // seen, so </ZYRA without it still gives E(ZYRA) and is then refused. White space inside text
    // shrinks to one space and is dropped at the ends, but CDATA is passed on as it stands, with
    // &amp; unresolved.
    const Case cases[] = {
        {"the demonstration document", kDemoDocument, {true, kDemoEvents}},
        {"hamamatsu settings",
         kProlog + u"<ZYRA version=\"2\">\n<HamamatsuDCAM>\n<Camera CameraID=\"0\"></Camera>\n"
                   u"<Acquisition TriggerMode=\"1\" Gain=\"3\" Temperature=\"-20.00\">\n</Acquisition>\n"
                   u"</HamamatsuDCAM>\n</ZYRA>",
         {true,
          "S(ZYRA) A(version=2) C S(HamamatsuDCAM) C S(Camera) A(CameraID=0) C E(Camera) S(Acquisition) "
          "A(TriggerMode=1) A(Gain=3) A(Temperature=-20.00) C E(Acquisition) E(HamamatsuDCAM) E(ZYRA)"}},
        {"root without attributes", kProlog + u"<ZYRA></ZYRA>", {true, "S(ZYRA) C E(ZYRA)"}},
        {"prolog alone", kProlog, {true, ""}},
        {"leading space", u" " + kProlog + u"<ZYRA></ZYRA>", {false, ""}},
        {"leading line feed", u"\n" + kProlog + u"<ZYRA></ZYRA>", {false, ""}},
        {"empty-element tag", kProlog + u"<ZYRA><Camera CameraID=\"0\"/></ZYRA>",
         {false, "S(ZYRA) C S(Camera) A(CameraID=0)"}},
        {"the same element with an end tag", kProlog + u"<ZYRA><Camera CameraID=\"0\"></Camera></ZYRA>",
         {true, "S(ZYRA) C S(Camera) A(CameraID=0) C E(Camera) E(ZYRA)"}},
        {"attributes without spaces", kProlog + u"<A a=\"1\"b=\"2\"></A>", {true, "S(A) A(a=1) A(b=2) C E(A)"}},
        {"space around = and in tags", kProlog + u"<A\n v = 'x' ></A >", {true, "S(A) A(v=x) C E(A)"}},
        {"references", kProlog + u"<A v=\"&#x41;&#65;&amp;\">&lt;&#x3e;</A>", {true, "S(A) A(v=AA&) C T(<>) E(A)"}},
        {"unknown entity", kProlog + u"<A v=\"&nbsp;\"></A>", {false, "S(A)"}},
        {"comments between elements", kProlog + u"<!-- a -->\n<ZYRA><!-- b --><A></A>\n<!-- c --></ZYRA><!-- d -->",
         {true, "S(ZYRA) C S(A) C E(A) E(ZYRA)"}},
        {"text and cdata", kProlog + u"<A> one\r\n  two <![CDATA[<b>&amp;]]>x<B></B> </A>",
         {true, "S(A) C T(one two) T(<b>&amp;) T(x) S(B) C E(B) E(A)"}},
        {"end tag names are not compared", kProlog + u"<A></B>", {true, "S(A) C E(B)"}},
        {"several top-level elements", kProlog + u"<A></A>\n<B></B>", {true, "S(A) C E(A) S(B) C E(B)"}},
        {"no declaration", u"<?xml?><A></A>", {false, ""}},
        {"two declarations", kProlog + u"<!DOCTYPE x><A></A>", {false, ""}},
        {"declaration before the instruction", u"<!DOCTYPE zyra><?xml?><A></A>", {false, ""}},
        {"second instruction", kProlog + u"<?x?><A></A>", {false, ""}},
        {"text before the root", kProlog + u"x<A></A>", {false, ""}},
        {"text after the root", kProlog + u"<A></A>x", {false, "S(A) C E(A)"}},
        {"unquoted value", kProlog + u"<A v=1></A>", {false, "S(A)"}},
        {"attribute without value", kProlog + u"<A v></A>", {false, "S(A)"}},
        {"attribute with empty =", kProlog + u"<A v=></A>", {false, "S(A)"}},
        {"value without name", kProlog + u"<A \"x\"></A>", {false, "S(A)"}},
        {"declaration inside an element", kProlog + u"<A><!x></A>", {false, "S(A) C"}},
        {"start tag without name", kProlog + u"< ></A>", {false, ""}},
        {"end tag without name", kProlog + u"<A></>", {false, "S(A) C"}},
        {"junk in an end tag", kProlog + u"<A></A x>", {false, "S(A) C E(A)"}},
        {"attribute name of 255", kProlog + u"<A " + name255 + u"=\"1\"></A>",
         {true, "S(A) A(" + std::string(name255.size(), 'n') + "=1) C E(A)"}},
        {"attribute name of 256", kProlog + u"<A n" + name255 + u"=\"1\"></A>", {false, "S(A)"}},
        {"text of 3072", kProlog + u"<A>" + x3072 + u"</A>", {true, "S(A) C T(" + std::string(3072, 'x') + ") E(A)"}},
        {"text of 3073", kProlog + u"<A>x" + x3072 + u"</A>", {false, "S(A) C"}},
        {"truncated in the prolog", u"<?xml vers", {false, ""}},
        {"truncated before the root ends", kProlog + u"<ZYRA><A></A>", {false, "S(ZYRA) C S(A) C E(A)"}},
        {"truncated in a start tag", kProlog + u"<ZYRA><A v=\"1", {false, "S(ZYRA) C S(A)"}},
        {"truncated in an end tag", kProlog + u"<ZYRA></ZYRA", {false, "S(ZYRA) C E(ZYRA)"}},
        {"truncated after <", kProlog + u"<", {false, ""}},
    };
    // The expected events hold for all encodings, so a failure in just one of them points to the
    // decoding and not to the grammar.
    for (const Case& c : cases) {
        for (Encoding encoding : kEncodings) {
            EXPECT_EQ(ParseBytes(Encode(c.text, encoding)), c.outcome) << c.label << " in " << Name(encoding);
        }
    }
}

TEST(XMLParser, ByteOrderMarks) {
    for (Encoding encoding : kEncodings) {
        for (bool mark : {false, true}) {
            // Byte order is recognised with and without a mark, and the mark itself must not show
            // up as text before the prolog.
            EXPECT_EQ(ParseBytes(Encode(kDemoDocument, encoding, mark)), (Outcome{true, kDemoEvents}))
                << Name(encoding) << (mark ? " with" : " without") << " a mark";
        }
        // Without the end mark the buffer's end ends the text.
        EXPECT_EQ(ParseBytes(Encode(kDemoDocument, encoding, true, false)), (Outcome{true, kDemoEvents}))
            << Name(encoding) << " unterminated";
        // A mark alone satisfies detection, so space after it passes.
        EXPECT_EQ(ParseBytes(Encode(u" " + kDemoDocument, encoding, true)), (Outcome{true, kDemoEvents}))
            << Name(encoding);
        // A mark followed by nothing is refused like any other text without a prolog.
        EXPECT_EQ(ParseBytes(Encode(u"", encoding, true)), (Outcome{false, ""})) << Name(encoding);
    }
}

TEST(XMLParser, RawBytes) {
    struct Case {
        const char* label;
        std::string bytes;
        Outcome outcome;
    };
    // These inputs cannot be written as encoded text. A bad byte in content or in a tag ends the
    // parse, but inside a quoted value it is kept as U+FFFF. The last case keeps 2 * 95 + 1 = 191
    // bytes, which is 95 whole characters and half of the next; the 95th is the m of <Cam, so the
    // shortened name is reported before the parse fails.
    const Case cases[] = {
        {"empty", std::string(1, '\0'), {false, ""}},
        {"malformed UTF-8 in text", kProlog8 + "<A>\xFF</A>", {false, "S(A) C"}},
        {"malformed UTF-8 in a tag", kProlog8 + "<A\xC3\xC3></A>", {false, "S(A)"}},
        {"four-byte character in text", kProlog8 + "<A>\xF0\x9F\x98\x80</A>", {false, "S(A) C"}},
        {"two-byte character in a value", kProlog8 + "<A v=\"\xC3\xA9\"></A>", {true, "S(A) A(v=\\u00E9) C E(A)"}},
        {"U+FFFF in a value is kept", kProlog8 + "<A v=\"\xFF\"></A>", {true, "S(A) A(v=\\uFFFF) C E(A)"}},
        {"UTF-16LE cut inside a character", Encode(kDemoDocument, Encoding::UTF16LE, false, false).substr(0, 2 * 95 + 1),
         {false, "S(ZYRA) A(version=2) C S(MorvaneCorporationDemonstration) C S(Cam)"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseBytes(c.bytes), c.outcome) << c.label;
}

// The fuzzer's seeds are real documents: each parses into a ZYRA root with
// one vendor element holding its Camera element.
TEST(XMLParser, FuzzSeedsAreWellFormed) {
    // The path is taken from the place of this source file at build time, so the source tree must
    // still be there when the test runs. A missing folder makes the iterator throw.
    const auto folder = std::filesystem::path(__FILE__).parent_path() / ".." / "fuzz" / "corpus" / "xml";
    size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        // The extra parentheses keep the compiler from reading this line as a function
        // declaration.
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const Outcome outcome = ParseBytes(bytes);
        EXPECT_TRUE(outcome.parsed) << entry.path();
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix.
        EXPECT_EQ(outcome.events.rfind("S(ZYRA) A(version=2) C S(", 0), 0u) << entry.path();
        EXPECT_NE(outcome.events.find(" C S(Camera) A("), std::string::npos) << entry.path();
        ++seeds;
    }
    // Without a lower bound the test would also pass on an empty folder, where the loop checks
    // nothing.
    EXPECT_GE(seeds, 40u);
}

TEST(XMLParser, ARefusedCallbackEndsTheParse) {
    const std::string bytes = Encode(kDemoDocument, Encoding::UTF8);
    // The demonstration document gives eleven events, numbered 0 to 10, so each callback is
    // refused once.
    for (int refuseAt = 0; refuseAt < 11; ++refuseAt) {
        Recorder parser(bytes.data(), bytes.size());
        parser.refuseAt = refuseAt;
        EXPECT_FALSE(parser.Parse()) << refuseAt;
        // What was recorded must be the beginning of the full line, with no event after the
        // refused one.
        const std::string expected = kDemoEvents.substr(0, parser.events.size());
        EXPECT_EQ(parser.events, expected);
        // One space stands between two events, so the spaces equal the number of the last event.
        // With refuseAt 2 the line is S(ZYRA) A(version=2) C, which has two.
        EXPECT_EQ(std::count(parser.events.begin(), parser.events.end(), ' '), refuseAt) << parser.events;
    }
}

TEST(XMLParser, DeepNestingNeedsNoStack) {
    // With one nested call per element, this depth would be likely to exhaust the stack.
    const size_t depth = 200000;
    std::u16string text = kProlog;
    for (size_t i = 0; i < depth; ++i) text += u"<a>";
    for (size_t i = 0; i < depth; ++i) text += u"</a>";
    const Outcome outcome = ParseBytes(Encode(text, Encoding::UTF8));
    EXPECT_TRUE(outcome.parsed);
    // Each level adds the twelve characters of "S(a) C E(a) ", spread over the way in and the way
    // out. The last event has no space after it, hence the minus one, which gives 2399999.
    EXPECT_EQ(outcome.events.size(), depth * std::string("S(a) C E(a) ").size() - 1);
}

TEST(XMLParser, WideText) {
    // The writer's pieces join to the same text as kDemoDocument, so this test also ties the
    // writer's output to what the parser accepts.
    const wchar_t* pieces[] = {SettingsDocumentWriter::kHeader, L"<MorvaneCorporationDemonstration>\n",
                               L"<Camera CameraID=\"Demo1\"></Camera>\n", L"\n</MorvaneCorporationDemonstration>\n",
                               SettingsDocumentWriter::kFooter};
    wchar_t* document = SettingsDocumentWriter::DocumentJoin(pieces, 5);
    ASSERT_NE(document, nullptr);
    {
        // The inner block destroys the parser before the document it was given is released.
        Recorder parser(document);
        EXPECT_TRUE(parser.Parse());
        EXPECT_EQ(parser.events, kDemoEvents);
        EXPECT_EQ(parser.lastValue, L"Demo1");
        // Only the events are cleared; the event count runs on, which does no harm because
        // refuseAt is still -1.
        parser.events.clear();
        EXPECT_TRUE(parser.Parse()) << "a parser can run again";
        EXPECT_EQ(parser.events, kDemoEvents);
    }
    zyra::GuardedBuffer::Release(document);

    // Characters beyond 16 bits travel as surrogate pairs and come back whole.
    Recorder supplementary(L"\uFEFF<?x?><!y><A v=\"\U0001F600\u00E9\"></A>");
    EXPECT_TRUE(supplementary.Parse());
    // U+1F600 becomes the pair D83D DE00: less 0x10000 it is 0xF600, whose upper ten bits are 0x3D
    // and lower ten bits 0x200.
    EXPECT_EQ(supplementary.events, "S(A) A(v=\\uD83D\\uDE00\\u00E9) C E(A)");
    EXPECT_EQ(supplementary.lastValue, L"\U0001F600\u00E9");

    // 0x110000 is one past the last Unicode character. Where wchar_t has 16 bits the cast turns it
    // into 0, which ends the text inside the open element, so both widths expect the same refusal
    // and the same events.
    const wchar_t outOfRange[] = {L'<', L'?', L'?', L'>', L'<', L'!', L'>', L'<', L'A', L'>',
                                  static_cast<wchar_t>(0x110000), L'<', L'/', L'A', L'>', 0};
    Recorder invalid(outOfRange);
    EXPECT_FALSE(invalid.Parse());
    EXPECT_EQ(invalid.events, "S(A) C");

    // The cast states that null is meant as wide text. Such a parser refuses to parse but does not
    // report a lack of memory, so the two causes can be told apart.
    Recorder none(static_cast<const wchar_t*>(nullptr));
    EXPECT_FALSE(none.Parse());
    EXPECT_FALSE(none.OutOfMemory());

    zyra::platform::SeamGuard guard;
    // The failure is set up before the parser is built because the constructor already allocates:
    // OutOfMemory is true before Parse is called.
    zyra::platform::FailCall(zyra::platform::SystemCall::MemoryAlloc, 12);
    Recorder starved(L"<?x?><!y><A></A>");
    EXPECT_TRUE(starved.OutOfMemory());
    EXPECT_FALSE(starved.Parse());
    EXPECT_EQ(starved.events, "");
}

TEST(XMLParser, TextToWide) {
    wchar_t wide[4];
    // The result tells whether the whole text fitted. Capacity 4 holds three characters and the
    // terminator, so "abcd" gives false and leaves "abc", still terminated.
    EXPECT_TRUE(XMLParser::TextToWide(u"abc", wide, 4));
    EXPECT_STREQ(wide, L"abc");
    EXPECT_FALSE(XMLParser::TextToWide(u"abcd", wide, 4));
    EXPECT_STREQ(wide, L"abc");
    // A pair is one character and is never split: one wide character here,
    // two where wide text is UTF-16 itself.
    if constexpr (sizeof(wchar_t) == 2) {
        // After "ab" and the terminator one place is left, but the pair needs two, so it is
        // dropped whole. With five places it fits.
        EXPECT_FALSE(XMLParser::TextToWide(u"ab\U0001F600", wide, 4));
        EXPECT_STREQ(wide, L"ab");
        wchar_t roomy[5];
        EXPECT_TRUE(XMLParser::TextToWide(u"ab\U0001F600", roomy, 5));
        EXPECT_STREQ(roomy, L"ab\U0001F600");
    } else {
        EXPECT_TRUE(XMLParser::TextToWide(u"ab\U0001F600", wide, 4));
        EXPECT_STREQ(wide, L"ab\U0001F600");
    }
    // A low half before a high half forms no pair, nor does a high half before x. Both are copied
    // as they are and count as one character each.
    const char16_t lone[] = {0xDC00, 0xD800, u'x', 0};
    EXPECT_TRUE(XMLParser::TextToWide(lone, wide, 4));
    EXPECT_EQ(wide[0], 0xDC00);
    EXPECT_EQ(wide[1], 0xD800);
    EXPECT_EQ(wide[2], L'x');
    // Null is treated as empty text: the call succeeds and the old content is replaced.
    EXPECT_TRUE(XMLParser::TextToWide(nullptr, wide, 4));
    EXPECT_STREQ(wide, L"");
    // With capacity 0 not even a terminator can be written, so the answer depends only on whether
    // there was any text to lose.
    EXPECT_FALSE(XMLParser::TextToWide(u"a", wide, 0));
    EXPECT_TRUE(XMLParser::TextToWide(u"", wide, 0));
}
