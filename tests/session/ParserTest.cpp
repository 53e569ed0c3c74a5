// The settings parser against a real session: which documents open which
// camera, which are refused, and that a refused one leaves nothing open.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SessionFixture.h"
#include "backends/morvane/CameraMorvaneDemo.h"
#include "session/Parser.h"
#include "core/GuardedBuffer.h"

namespace zyra::test {
namespace {

// Feeds settings documents and open strings to the parser, partly through a session and partly
// through a Parser of its own, and checks the status, the camera's identifier and what the session
// still holds. Small helpers wrap a camera fragment in a valid header and vendor element, so a
// case spells out only the part under test. Documents for the demonstration family can really open
// a camera; for other vendors the tests expect a format or driver error. A session refuses a
// second open demonstration camera, so tests that open several in turn use a new session for each.
const std::wstring kHeader = L"<?xml version=\"1.0\"?>\n<!DOCTYPE zyra>\n<ZYRA version=\"2\">\n";

// The fragment is inserted as it stands, without escaping, so callers must pass markup that is
// already escaped, or deliberately broken.
std::wstring Demo(const std::wstring& camera) {
    return kHeader + L"<MorvaneCorporationDemonstration>\n" + camera + L"\n</MorvaneCorporationDemonstration>\n</ZYRA>";
}

// Like Demo, but with the vendor element chosen by the caller, which lets a case name a family
// without a back-end or one that documents may not open.
std::wstring Vendor(const std::wstring& element, const std::wstring& camera) {
    return kHeader + L"<" + element + L">\n" + camera + L"</" + element + L">\n</ZYRA>";
}

TEST(ParserElements, StructuralAndFamilyElementsAreFoundAndNothingElse) {
    // Checks the table's own order, apart from the lookups below; equal neighbours would pass,
    // since only a descending pair breaks is_sorted.
    EXPECT_TRUE(std::is_sorted(std::begin(Parser::kStructuralElements), std::end(Parser::kStructuralElements),
                               [](const auto& a, const auto& b) { return a.name < b.name; }));
    for (const auto& e : Parser::kStructuralElements) {
        EXPECT_EQ(Parser::ElementFind(e.name).kind, e.kind);
        // Structural elements belong to no camera family, so callers must look at kind before they
        // use family.
        EXPECT_EQ(Parser::ElementFind(e.name).family, nullptr);
    }
    // Maps element names to catalogue positions. Two names may share one family: both Spectral
    // Instruments elements lead to position 12. The -1 of the refused element is only a label for
    // the failure message and is not compared.
    const struct {
        std::u16string_view name;
        int position;
        Parser::ElementKind kind;
    } kVendors[] = {
        {u"AndorTechnology", 0, Parser::ELEMENT_VENDOR},
        {u"CookePCOSensicam", 2, Parser::ELEMENT_VENDOR},
        {u"DigitalCamcorder", 5, Parser::ELEMENT_VENDOR},
        {u"Jenoptik", 8, Parser::ELEMENT_VENDOR},
        {u"RoperScientificIncEasyDll", -1, Parser::ELEMENT_VENDOR_REFUSED},
        {u"SciMeasure_RedShirtImaging", 11, Parser::ELEMENT_VENDOR},
        {u"SpectralInstrumentsPDCI", 12, Parser::ELEMENT_VENDOR},
        {u"SpectralInstrumentsPDCIG4", 12, Parser::ELEMENT_VENDOR},
        {u"MorvaneCorporationDemonstration", 13, Parser::ELEMENT_VENDOR},
    };
    for (const auto& v : kVendors) {
        const Parser::Element e = Parser::ElementFind(v.name);
        EXPECT_EQ(e.kind, v.kind) << v.position;
        // Only accepted vendors are checked for a family; the assertion stops the test before a
        // null one is dereferenced.
        if (v.kind == Parser::ELEMENT_VENDOR) {
            ASSERT_NE(e.family, nullptr) << v.position;
            EXPECT_EQ(e.family->position, v.position);
        }
    }
    // The lookup takes whole names, with case and punctuation: lower-case "zyra", a slash in place
    // of the underscore, and "AndorTechnology" with one more letter all find nothing.
    for (std::u16string_view unknown : {u"zyra", u"Cameras", u"", u"SciMeasure/RedShirtImaging", u"AndorTechnologyX",
                                        u"AVT"}) {
        EXPECT_EQ(Parser::ElementFind(unknown).kind, Parser::ELEMENT_NONE);
    }
}

TEST(ParserElements, TheOpenStringTriesElevenKeyedFamiliesInItsFixedOrder) {
    // Catalogue positions in the order the open string tries them; 1, 5 and 8 are absent, as
    // camera strings cannot select them. The order decides ties between keys that share a
    // beginning: "Cooke" fits several, and position 2 is tried before 3 and 4.
    const int kOrder[] = {10, 2, 3, 4, 6, 7, 13, 0, 11, 9, 12};
    int rank = 0;
    for (; const CameraFamily* family = Parser::OpenStringFamily(rank); ++rank) {
        // Guards the index into kOrder: a twelfth family would stop the test here instead of
        // reading past the array.
        ASSERT_LT(rank, 11);
        EXPECT_EQ(family->position, kOrder[rank]) << rank;
        EXPECT_NE(family->key, nullptr);
    }
    // The loop also ends early if a family is missing, so the final rank shows that the list is
    // not too short.
    EXPECT_EQ(rank, 11);
}

// One row of the table below. A null identifier and STATUS_NO_ERROR can stand together: a document
// that names no family succeeds without a camera, so callers must check the pointer as well as the
// status.
struct DocumentCase {
    const char* name;
    std::wstring text;
    Status status;
    // The demonstration camera's identifier after success; none: no camera.
    const wchar_t* identifier;
};

using ParserDocuments = SessionFixture;

TEST_F(ParserDocuments, EdgeCases) {
    const std::wstring camera = L"<Camera CameraID=\"d1\"></Camera>";
    // Each row differs from an accepted document in one respect. Both numeric references give "A",
    // since hexadecimal 41 is 4 * 16 + 1 = 65. In the row without spaces the expected identifier
    // is "2", the value after Other, not the "1" after CameraID. A byte-order mark may come before
    // the declaration, but a blank or line end may not. An Acquisition element is accepted only
    // once the camera has been read.
    const DocumentCase cases[] = {
        {"as written", Demo(camera), STATUS_NO_ERROR, L"d1"},
        {"byte-order mark", L"\xFEFF" + Demo(camera), STATUS_NO_ERROR, L"d1"},
        {"leading whitespace", L" " + Demo(camera), STATUS_INVALID_FORMAT, nullptr},
        {"leading line end", L"\n" + Demo(camera), STATUS_INVALID_FORMAT, nullptr},
        {"empty-element camera", Demo(L"<Camera CameraID=\"d1\"/>"), STATUS_INVALID_FORMAT, nullptr},
        {"no camera id", Demo(L"<Camera></Camera>"), STATUS_NO_ERROR, L""},
        {"attributes without spaces", Demo(L"<Camera CameraID=\"1\"Other='2'></Camera>"), STATUS_NO_ERROR, L"2"},
        {"hexadecimal reference", Demo(L"<Camera CameraID=\"&#x41;\"></Camera>"), STATUS_NO_ERROR, L"A"},
        {"decimal reference", Demo(L"<Camera CameraID=\"&#65;\"></Camera>"), STATUS_NO_ERROR, L"A"},
        {"named references", Demo(L"<Camera CameraID=\"&amp;&lt;&mu;\"></Camera>"), STATUS_NO_ERROR, L"&<\x00B5"},
        {"unknown entity", Demo(L"<Camera CameraID=\"&nbsp;\"></Camera>"), STATUS_INVALID_FORMAT, nullptr},
        {"comment between elements",
         kHeader + L"<!-- saved by hand -->\n<MorvaneCorporationDemonstration><!-- x -->" + camera +
             L"</MorvaneCorporationDemonstration></ZYRA>",
         STATUS_NO_ERROR, L"d1"},
        {"text is ignored", Demo(L"<Camera CameraID=\"d1\">text</Camera>"), STATUS_NO_ERROR, L"d1"},
        {"version 1",
         L"<?xml version=\"1.0\"?><!DOCTYPE zyra><ZYRA version=\"1\"><MorvaneCorporationDemonstration>" + camera +
             L"</MorvaneCorporationDemonstration></ZYRA>",
         STATUS_NO_ERROR, L"d1"},
        {"version 3",
         L"<?xml version=\"1.0\"?><!DOCTYPE zyra><ZYRA version=\"3\"><MorvaneCorporationDemonstration>" + camera +
             L"</MorvaneCorporationDemonstration></ZYRA>",
         STATUS_INVALID_FORMAT, nullptr},
        {"other root attribute", L"<?xml version=\"1.0\"?><!DOCTYPE zyra><ZYRA release=\"2\"></ZYRA>",
         STATUS_INVALID_FORMAT, nullptr},
        {"root without attributes",
         L"<?xml version=\"1.0\"?><!DOCTYPE zyra><ZYRA><MorvaneCorporationDemonstration>" + camera +
             L"</MorvaneCorporationDemonstration></ZYRA>",
         STATUS_NO_ERROR, L"d1"},
        {"no family named", L"<?xml version=\"1.0\"?><!DOCTYPE zyra><ZYRA version=\"2\"></ZYRA>", STATUS_NO_ERROR,
         nullptr},
        {"no declaration", L"<?xml version=\"1.0\"?><ZYRA version=\"2\"></ZYRA>", STATUS_INVALID_FORMAT, nullptr},
        {"acquisition before camera",
         kHeader + L"<MorvaneCorporationDemonstration><Acquisition></Acquisition>" + camera +
             L"</MorvaneCorporationDemonstration></ZYRA>",
         STATUS_INVALID_FORMAT, nullptr},
        {"acquisition after camera",
         kHeader + L"<MorvaneCorporationDemonstration>" + camera +
             L"<Acquisition Gain=\"1\"></Acquisition></MorvaneCorporationDemonstration></ZYRA>",
         STATUS_NO_ERROR, L"d1"},
        {"vendor attributes ignored",
         kHeader + L"<MorvaneCorporationDemonstration Model=\"x\">" + camera + L"</MorvaneCorporationDemonstration></ZYRA>",
         STATUS_NO_ERROR, L"d1"},
        {"unknown element", Demo(camera + L"<Lens></Lens>"), STATUS_INVALID_FORMAT, nullptr},
        {"camera outside a vendor", kHeader + camera + L"</ZYRA>", STATUS_INVALID_FORMAT, nullptr},
        {"vendor without camera", Vendor(L"MorvaneCorporationDemonstration", L""), STATUS_INVALID_FORMAT, nullptr},
        {"easy dll", Vendor(L"RoperScientificIncEasyDll", L""), STATUS_INVALID_FORMAT, nullptr},
        {"jenoptik", Vendor(L"Jenoptik", L"<Camera></Camera>"), STATUS_INVALID_FORMAT, nullptr},
        {"camcorder", Vendor(L"DigitalCamcorder", L"<Camera CameraID=\"0\"></Camera>"), STATUS_INVALID_FORMAT,
         nullptr},
        // Families whose back-end is missing: the open fails at the driver.
        {"hamamatsu", Vendor(L"HamamatsuDCAM", L"<Camera CameraID=\"0\"></Camera>"), STATUS_DRIVER_ACCESS_FAILED,
         nullptr},
        {"andor", Vendor(L"AndorTechnology", L"<Camera CameraID=\"0\"></Camera>"), STATUS_DRIVER_ACCESS_FAILED,
         nullptr},
        {"scimeasure", Vendor(L"SciMeasure_RedShirtImaging", L"<Camera CameraID=\"0\"></Camera>"),
         STATUS_DRIVER_ACCESS_FAILED, nullptr},
        {"spectral",
         Vendor(L"SpectralInstrumentsPDCI",
                L"<Camera BinFile=\"a.bin\" SetFile=\"a.set\" StrFile=\"a.str\" BaudRate=\"57600\"></Camera>"),
         STATUS_DRIVER_ACCESS_FAILED, nullptr},
        {"spectral g4", Vendor(L"SpectralInstrumentsPDCIG4", L"<Camera BaudRate=\"115200\"></Camera>"),
         STATUS_DRIVER_ACCESS_FAILED, nullptr},
        {"spectral g4 baud not a number", Vendor(L"SpectralInstrumentsPDCIG4", L"<Camera BaudRate=\"fast\"></Camera>"),
         STATUS_INVALID_FORMAT, nullptr},
        {"unknown camera attribute", Vendor(L"HamamatsuDCAM", L"<Camera Unit=\"0\"></Camera>"), STATUS_INVALID_FORMAT,
         nullptr},
    };
    for (const DocumentCase& c : cases) {
        // A new session for each row: a demonstration camera left open by an earlier row would
        // turn the next success into STATUS_ALREADY_OPEN.
        Session session(nullptr, nullptr);
        Camera* camera = nullptr;
        EXPECT_EQ(session.CameraOpenFromDocument(c.text.c_str(), &camera), c.status) << c.name;
        // The status is also kept in the session, and both must agree, on success as well as on
        // failure.
        EXPECT_EQ(session.LastStatus(), c.status) << c.name;
        // Fatal, because the branch below picks its checks by the pointer and compares with
        // c.identifier, which must not be null when there is a camera.
        ASSERT_EQ(camera != nullptr, c.identifier != nullptr) << c.name;
        if (camera != nullptr) {
            // The downcast holds because the rows that expect an identifier all name the
            // demonstration vendor.
            EXPECT_STREQ(static_cast<CameraMorvaneDemo*>(camera)->Identifier(), c.identifier) << c.name;
            EXPECT_EQ(session.CamerasHeld(), 1u) << c.name;
        } else {
            // Also covers the row that succeeds without naming a family: no camera means that no
            // driver wrapper is held either.
            EXPECT_EQ(session.CamerasHeld(), 0u) << c.name;
            EXPECT_EQ(session.DriversHeld(), 0u) << c.name;
        }
    }
}

TEST_F(ParserDocuments, EncodedBytesInEveryEncoding) {
    const std::string document =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE zyra>\n<ZYRA version=\"2\">\n<MorvaneCorporationDemonstration>\n"
        "<Camera CameraID=\"bytes\"></Camera>\n</MorvaneCorporationDemonstration>\n</ZYRA>";
    // Widens each character to two bytes by adding a zero byte, which is enough because the
    // document is plain ASCII: '<' (3C) becomes 00 3C in big-endian order and 3C 00 in
    // little-endian. The two zero bytes at the end are a UTF-16 terminator and count towards the
    // size given to the parser.
    auto utf16 = [&](bool big, bool mark) {
        std::string out = mark ? (big ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (char c : document) out += big ? std::string{'\0', c} : std::string{c, '\0'};
        return out + std::string(2, '\0');
    };
    const std::pair<const char*, std::string> encodings[] = {
        {"utf8", document},
        {"utf8 mark", "\xEF\xBB\xBF" + document},
        {"utf16le", utf16(false, false)},
        {"utf16le mark", utf16(false, true)},
        {"utf16be", utf16(true, false)},
        {"utf16be mark", utf16(true, true)},
    };
    for (const auto& [name, bytes] : encodings) {
        Session session(nullptr, nullptr);
        // Takes bytes and a length, so the encoding has to be found from the content, with or
        // without a mark. The parser is declared after the session it uses and is therefore
        // destroyed first.
        Parser parser(&session, bytes.data(), bytes.size());
        ASSERT_TRUE(parser.Parse()) << name;
        ASSERT_NE(parser.CameraGet(), nullptr) << name;
        EXPECT_STREQ(static_cast<CameraMorvaneDemo*>(parser.CameraGet())->Identifier(), L"bytes") << name;
        // A parser that was given a document refuses to open from a string, even after its camera
        // has opened.
        EXPECT_FALSE(parser.OpenFromString()) << name;
    }
}

TEST_F(ParserDocuments, SavedDocumentOpensTheSameCamera) {
    // Every family whose back-end is built writes a document that reads back.
    const wchar_t* const identifiers[] = {L"", L"Demo1", L"a \"quoted\" <b> & c", L"\x00B5m stage"};
    // Quotes, angle brackets and the ampersand must be escaped when written and restored when
    // read; the micro sign checks a character outside ASCII.
    for (const wchar_t* identifier : identifiers) {
        Session writer(nullptr, nullptr);
        Camera* camera = nullptr;
        ASSERT_EQ(writer.CameraOpenFromString((std::wstring(L"Morvane,") + identifier).c_str(), &camera),
                  STATUS_NO_ERROR);
        wchar_t* document = nullptr;
        // The document is allocated for the caller, who has to give it back through
        // GuardedBuffer::Release.
        ASSERT_EQ(camera->SettingsGet(&document), STATUS_NO_ERROR);

        // The writer's camera is still open, so reading the document back in the same session
        // would be refused as a duplicate.
        Session reader(nullptr, nullptr);
        Camera* again = nullptr;
        EXPECT_EQ(reader.CameraOpenFromDocument(document, &again), STATUS_NO_ERROR) << identifier;
        // Released before the fatal check below, so that a failed reopen does not leak the
        // document.
        GuardedBuffer::Release(document);
        ASSERT_NE(again, nullptr);
        wchar_t name[64];
        again->CameraGetName(name, 64);
        EXPECT_STREQ(name, L"MorvaneCorporationDemonstration");
        EXPECT_STREQ(static_cast<CameraMorvaneDemo*>(again)->Identifier(), identifier);
        EXPECT_TRUE(again->CameraIsVendor(1));
    }
}

TEST_F(ParserDocuments, RefusedDocumentClosesTheCameraItOpened) {
    Camera* camera = nullptr;
    // The camera opens at </Camera>, then the document fails.
    EXPECT_EQ(session_->CameraOpenFromDocument(Demo(L"<Camera CameraID=\"x\"></Camera><Lens></Lens>").c_str(), &camera),
              STATUS_INVALID_FORMAT);
    EXPECT_EQ(camera, nullptr);
    // The refused camera is removed from the session, not just closed: a closed camera that stayed
    // would still count here.
    EXPECT_EQ(session_->CamerasHeld(), 0u);
    EXPECT_EQ(session_->DriversHeld(), 0u);
    // Nothing blocks the next open.
    EXPECT_EQ(session_->CameraOpenFromString(L"Morvane", &camera), STATUS_NO_ERROR);

    // A refused document leaves cameras opened before it alone.
    EXPECT_EQ(session_->CameraOpenFromDocument(Demo(L"<Camera></Camera>").c_str(), &camera), STATUS_ALREADY_OPEN);
    EXPECT_EQ(session_->CamerasHeld(), 1u);
    EXPECT_EQ(session_->DriversHeld(), 1u);
    // CamerasHeld counts closed cameras too, so this check adds that the survivor is still open.
    EXPECT_EQ(OpenCameras(), 1u);
}

TEST_F(ParserDocuments, CamerasTheDocumentDidNotKeepAreClosed) {
    // The second root forgets the first camera; the second vendor element
    // then opens one again.
    const std::wstring twice = Demo(L"<Camera CameraID=\"one\"></Camera>") + L"<ZYRA>" +
                               L"<MorvaneCorporationDemonstration><Camera CameraID=\"two\"></Camera>"
                               L"</MorvaneCorporationDemonstration></ZYRA>";
    Camera* camera = nullptr;
    // The first camera is still open when the second asks: refused, and both are gone.
    EXPECT_EQ(session_->CameraOpenFromDocument(twice.c_str(), &camera), STATUS_ALREADY_OPEN);
    // The refusal takes the first camera along, although that one had opened without error.
    EXPECT_EQ(session_->CamerasHeld(), 0u);

    // A root that forgets its camera and names no other: success without a
    // camera, and the forgotten one is closed.
    const std::wstring forgotten = Demo(L"<Camera CameraID=\"one\"></Camera>") + L"<ZYRA></ZYRA>";
    EXPECT_EQ(session_->CameraOpenFromDocument(forgotten.c_str(), &camera), STATUS_NO_ERROR);
    EXPECT_EQ(camera, nullptr);
    // Success alone would not show the clean-up: a forgotten camera left with the session would
    // still be held and would block the next open.
    EXPECT_EQ(session_->CamerasHeld(), 0u);
}

TEST_F(ParserDocuments, OpenStringIsTheParsersText) {
    // The open string uses the text given to the parser, not a document.
    Parser parser(session_, L"Morvane,id");
    // The text before the comma selects the family by the beginning of its key, and the rest
    // becomes the identifier: "Morvane,id" gives "id".
    ASSERT_TRUE(parser.OpenFromString());
    EXPECT_STREQ(static_cast<CameraMorvaneDemo*>(parser.CameraGet())->Identifier(), L"id");
}

}  // namespace
}  // namespace zyra::test
