/*
 * Checks how an XML settings document is built from pieces written into fixed wide-character
 * buffers and then joined into one allocated text. Capacities count the terminator, but two rules
 * apply when room is short: header and footer are written whole or not at all, while the other
 * pieces are cut. A joined document belongs to the caller, who gives it back through
 * GuardedBuffer::Release. The last test runs the whole chain through VendorDocument.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "camera/SettingsDocumentWriter.h"
#include "core/GuardedBuffer.h"
#include "platform/Seams.h"

using zyra::SettingsDocumentWriter;
using W = SettingsDocumentWriter;

TEST(SettingsDocumentWriter, HeaderAndFooterNeedRoomForTheirTerminator) {
    EXPECT_EQ(std::wcslen(W::kHeader), W::kHeaderLength);
    wchar_t text[64];
    std::wcscpy(text, L"unchanged");
    // The header is 57 characters long, so 58 is the smallest capacity that also holds the
    // terminator.
    W::DocumentHeaderWrite(text, 57);
    EXPECT_STREQ(text, L"unchanged");
    W::DocumentHeaderWrite(text, 58);
    EXPECT_STREQ(text, W::kHeader);

    wchar_t footer[8] = L"";
    W::DocumentFooterAppend(footer, 7);
    EXPECT_STREQ(footer, L"");
    W::DocumentFooterAppend(footer, 8);
    EXPECT_STREQ(footer, L"</ZYRA>");
}

TEST(SettingsDocumentWriter, PiecesAreCutAtTheirCapacity) {
    wchar_t piece[60];
    W::IntegerAttributeWrite(L"ADChannel", -3, L" ", piece, 60);
    EXPECT_STREQ(piece, L"ADChannel=\"-3\" ");
    W::RealAttributeWrite(L"Exposure", 0.01, L"", piece, 60);
    EXPECT_STREQ(piece, L"Exposure=\"0.010000\"");
    W::VendorStartWrite(L"AndorTechnology", piece, 60);
    EXPECT_STREQ(piece, L"<AndorTechnology>\n");
    W::AcquisitionStartWrite(piece, 60);
    EXPECT_STREQ(piece, L"<Acquisition ");
    W::AcquisitionEndWrite(L"HamamatsuDCAM", piece, 60);
    EXPECT_STREQ(piece, L">\n</Acquisition>\n</HamamatsuDCAM>\n");
    // 18 characters before the identifier, 28 of its own and 12 after it make 58, and the
    // terminator fills the 59. One more identifier character costs only the final line end.
    W::CameraIdWrite(L"0123456789012345678901234567", piece, 59);
    EXPECT_STREQ(piece, L"<Camera CameraID=\"0123456789012345678901234567\"></Camera>\n");
    W::CameraIdWrite(L"01234567890123456789012345678", piece, 59);
    EXPECT_EQ(std::wcslen(piece), 58u) << "one character too many is cut";
}

// An identifier is the user's text: what XML cannot hold is left out, so the
// saved document stays well-formed; tab and line ends XML keeps.
TEST(SettingsDocumentWriter, AnIdentifierLosesTheCharactersXmlCannotHold) {
    struct Case {
        const wchar_t* identifier;
        const wchar_t* written;
    } cases[] = {
        {L"cam\x01"
         L"1",
         L"cam1"},
        {L"\x1b[31mred\x7f", L"[31mred\x7f"},
        {L"a\tb\nc\rd", L"a\tb\nc\rd"},
        {L"\x1f\x08\x0b\x0c", L""},
        {L"x\xfffey\xffff", L"xy"},
        {L"caf\x00e9", L"caf\x00e9"},
    };
    for (const Case& c : cases) {
        wchar_t piece[80];
        W::CameraIdWrite(c.identifier, piece, 80);
        EXPECT_EQ(std::wstring(piece), std::wstring(L"<Camera CameraID=\"") + c.written + L"\"></Camera>\n")
            << c.written;
    }
    wchar_t piece[22];
    // The 18 characters of the opening leave room for three more and the terminator. The two
    // dropped characters must not use up that room, or only the a would fit.
    W::CameraIdWrite(
        L"\x01\x02"
        L"abcdef",
        piece, 22);
    EXPECT_STREQ(piece, L"<Camera CameraID=\"abc") << "cut after what is left out";
}

TEST(SettingsDocumentWriter, JoinConcatenatesIntoAGuardedBuffer) {
    // A null piece counts towards the 4 and adds nothing, just like an empty one.
    const wchar_t* pieces[] = {L"<a>", L"", nullptr, L"</a>"};
    wchar_t* document = W::DocumentJoin(pieces, 4);
    ASSERT_NE(document, nullptr);
    EXPECT_STREQ(document, L"<a></a>");
    zyra::GuardedBuffer::Release(document);

    // When the allocation fails the join returns null, so a caller has to check before reading.
    zyra::platform::SeamGuard guard;
    zyra::platform::FailCall(zyra::platform::SystemCall::MemoryAlloc, 12);
    EXPECT_EQ(W::DocumentJoin(pieces, 4), nullptr);
}

TEST(SettingsDocumentWriter, AVendorDocumentLeavesOutWhatXmlCannotHoldInTheIdentifier) {
    // A table of no rows needs no arrays, and the Acquisition tag then closes without a space.
    const zyra::AttributeTable none = {nullptr, nullptr, nullptr, 0, true};
    wchar_t* document = nullptr;
    ASSERT_EQ(W::VendorDocument(&document, L"Vendor", L"cam\x01" L"2", none, [](int, double*) { return false; }),
              zyra::STATUS_NO_ERROR);
    EXPECT_EQ(std::wstring(document), std::wstring(W::kHeader) +
                                          L"<Vendor>\n<Camera CameraID=\"cam2\"></Camera>\n<Acquisition>\n"
                                          L"</Acquisition>\n</Vendor>\n</ZYRA>");
    zyra::GuardedBuffer::Release(document);
}
