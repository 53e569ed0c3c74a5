/*
 * Feeds byte strings to the UTF-8 and both UTF-16 readers and checks the 16-bit characters that
 * come back. ReadAll gives a reader its buffer through Reset and collects characters until the
 * first 0, and the tables compare that string with the expected one. Other tests call ReadChar
 * directly where the end of the buffer matters, or Detect where the start of the document decides
 * which encoding applies.
 */
#include <gtest/gtest.h>

#include <string>

#include "XMLTestText.h"
#include "camera/XMLReaderUTF16BE.h"
#include "camera/XMLReaderUTF16LE.h"
#include "camera/XMLReaderUTF8.h"

using namespace zyra::XML;
using namespace zyra::XML::test;

namespace {

// Every character up to and including the first 0, plus one more read to show
// that the end is not consumed.
std::u16string ReadAll(XMLReader& reader, const std::string& bytes) {
    reader.Reset(bytes.data(), bytes.size());
    std::u16string out;
    // The 0 that ends the loop is not appended; the extra read below supplies it, so a correct
    // result ends in exactly one 0.
    for (char16_t c; (c = reader.ReadChar()) != 0;) out += c;
    out += reader.ReadChar();
    return out;
}

std::u16string Utf8(const std::string& bytes) {
    XMLReaderUTF8 reader;
    return ReadAll(reader, bytes);
}

}  // namespace

TEST(XMLReader, Utf8Decoding) {
    struct Case {
        const char* label;
        std::string bytes;
        std::u16string chars;
    };
    // A two-byte character joins five bits of the lead with the low six of the follower: C3 41
    // gives 3 << 6 | 1 = 0xC1. A sequence that fails yields 0xFFFF and uses up its lead byte
    // alone, so in C3 C3 A9 the second C3 still starts a good character.
    const Case cases[] = {
        {"ascii", "<a>", u"<a>"},
        {"two bytes", "\xC3\xA9", u"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"byte-order mark", "\xEF\xBB\xBF", u"\uFEFF"},
        {"U+FFFF itself", "\xEF\xBF\xBF", u"\uFFFF"},
        {"lone continuation", "\x80x", u"\uFFFFx"},
        {"four-byte sequence, byte by byte", "\xF0\x9F\x98\x80", u"\uFFFF\uFFFF\uFFFF\uFFFF"},
        {"follower at or above 0xC0", "\xC3\xC3\xA9", u"\uFFFF\u00E9"},
        {"followers are taken loosely", "\xC3\x41", u"\u00C1"},
        {"lead byte before the end", std::string("\xC3\0x", 3), u"\uFFFF"},
        {"three-byte lead cut by the end", std::string("\xE2\x82\0x", 4), u"\uFFFF\uFFFF"},
        {"overlong zero reads as zero", "\xC0\x80", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8(c.bytes), c.chars + u'\0') << c.label;
}

TEST(XMLReader, Utf8RoundTripsTheSixteenBitRange) {
    std::u16string all;
    for (unsigned c = 1; c <= 0xFFFF; ++c) all += static_cast<char16_t>(c);
    // Encode writes surrogates as three-byte characters of their own, so the whole range can go
    // through. No terminator is added: the last 0 must come from the end of the buffer, which
    // makes 65535 + 1 characters.
    const std::string bytes = Encode(all, Encoding::UTF8, false, false);
    const std::u16string chars = Utf8(bytes);
    ASSERT_EQ(chars.size(), 0x10000u);
    for (unsigned c = 1; c <= 0xFFFF; ++c) ASSERT_EQ(chars[c - 1], c);
}

TEST(XMLReader, Utf16ByteOrders) {
    XMLReaderUTF16LE le;
    XMLReaderUTF16BE be;
    // The length is given because the literal contains zeros. The second pair, 00 D8, is 0xD800 in
    // little-endian order: an unpaired surrogate passes through unchanged.
    const std::string bytes("\x3C\x00\x00\xD8\xAC\x20\x00\x00", 8);
    EXPECT_EQ(ReadAll(le, bytes), (std::u16string{0x003C, 0xD800, 0x20AC, 0}));
    EXPECT_EQ(ReadAll(be, bytes), (std::u16string{0x3C00, 0x00D8, 0xAC20, 0}));
    // A lone last byte is no character.
    EXPECT_EQ(ReadAll(le, std::string("A\0B", 3)), std::u16string(u"A\0", 2));
}

TEST(XMLReader, NeverReadsPastTheBuffer) {
    const char bytes[] = {'a', 'b'};  // no terminator
    XMLReaderUTF8 utf8;
    utf8.Reset(bytes, 2);
    EXPECT_EQ(utf8.ReadChar(), u'a');
    EXPECT_EQ(utf8.ReadChar(), u'b');
    EXPECT_EQ(utf8.ReadChar(), 0);
    const char lead[] = {'\xE2', '\x82'};
    // The third byte of the sequence is missing, so the lead must give 0xFFFF without a look
    // beyond the two bytes.
    utf8.Reset(lead, 2);
    EXPECT_EQ(utf8.ReadChar(), 0xFFFF);
    XMLReaderUTF16BE be;
    be.Reset(bytes, 1);
    EXPECT_EQ(be.ReadChar(), 0);
    be.Reset(nullptr, 0);
    EXPECT_EQ(be.ReadChar(), 0);
}

TEST(XMLReader, DetectSkipsTheMarkOrMatchesThePrefix) {
    struct Case {
        const char* label;
        std::string bytes;
        bool utf8, be, le;
        char16_t first;  // of the reader that detected
    };
    const Case cases[] = {
        {"utf-8 mark", "\xEF\xBB\xBF<?x", true, false, false, u'<'},
        {"utf-8 prefix", "<?x", true, false, false, u'<'},
        {"utf-16le mark", std::string("\xFF\xFE<\0?\0\0\0", 8), false, false, true, u'<'},
        {"utf-16le prefix", std::string("<\0?\0\0\0", 6), false, false, true, u'<'},
        {"utf-16be mark", std::string("\xFE\xFF\0<\0?\0\0", 8), false, true, false, u'<'},
        {"utf-16be prefix", std::string("\0<\0?\0\0", 6), false, true, false, u'<'},
        {"a mark alone is enough", "\xEF\xBB\xBF  x", true, false, false, u' '},
        {"leading space", " <?x", false, false, false, 0},
        {"half the prefix", "<x", false, false, false, 0},
        {"empty", std::string("\0", 1), false, false, false, 0},
    };
    for (const Case& c : cases) {
        XMLReaderUTF8 utf8;
        XMLReaderUTF16BE be;
        XMLReaderUTF16LE le;
        // Same order as expected below. All three readers see each input, so one that accepts
        // another's encoding fails too.
        XMLReader* readers[] = {&utf8, &be, &le};
        const bool expected[] = {c.utf8, c.be, c.le};
        for (int i = 0; i < 3; ++i) {
            readers[i]->Reset(c.bytes.data(), c.bytes.size());
            ASSERT_EQ(readers[i]->Detect(u"<?"), expected[i]) << c.label << ", reader " << i;
            if (expected[i]) {
                EXPECT_EQ(readers[i]->ReadChar(), c.first) << c.label << ": the mark is skipped, the prefix is not";
                // Detecting again finds the prefix where the mark was.
                EXPECT_EQ(readers[i]->Detect(u"<?"), c.first == u'<') << c.label;
            }
        }
    }
}
