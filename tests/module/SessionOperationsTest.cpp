// Sessions, handles, opening cameras and the status texts, through the
// loaded module.
#include <limits>
#include <string>
#include <vector>

#include "ModuleFixture.h"

namespace module_test {
namespace {

using SessionOperations = ModuleTest;

// Drives the loaded module through its session, camera, settings and status-text operations, and
// checks the numbers returned, the variables stored and the trace written. Status is used where an
// operation reports through its status variable, Call where the code handed to the host matters or
// the operation is given no status. A refused operation can therefore still be a successful call.
// The trace grows during a test, so checks on a single step first take its size as a mark and look
// at what follows.
TEST_F(SessionOperations, FirstHandlesAndTheirTrace) {
    EXPECT_EQ(OpenSession(), 2057);
    EXPECT_EQ(OpenCamera(2057), 2059);
    const std::string trace = Trace();
    EXPECT_NE(trace.find("as handle (2057).\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("Entering ZYRA function.\n"), std::string::npos) << trace;
    // One search string spans both lines, so the exit line must follow the handle line directly.
    EXPECT_NE(trace.find("as handle (2059).\nExiting function ZYRACameraOpen.\n"), std::string::npos) << trace;
    // ZYRAOpen writes no exit line.
    EXPECT_EQ(trace.find("Exiting function ZYRAOpen"), std::string::npos) << trace;
    // SetStatus lines belong to failures, and nothing has failed up to here.
    EXPECT_EQ(trace.find("SetStatus"), std::string::npos) << trace;

    // A closed camera's slot is reused under a new generation.
    ASSERT_EQ(Call("ZYRACameraClose", {Num(2059)}), 0);
    // 4107 is 2059 + 2048: the same slot with the generation one higher. The old number 2059 stays
    // refused below although its slot is in use again.
    EXPECT_EQ(OpenCamera(2057), 4107);
    EXPECT_EQ(Status("ZYRAExposureTimeSet", {Num(2059), Num(0.5)}), 1001);
}

// Each bad handle ends in the status with exactly one "SetStatus" line.
TEST_F(SessionOperations, BadHandlesGiveOneSetStatusLine) {
    // The second session is opened after the camera and then closed, which gives a number that was
    // valid once, next to a live session and a live camera.
    const int32_t session = OpenSession();
    const int32_t camera = OpenCamera(session);
    const int32_t released = OpenSession();
    ASSERT_EQ(Call("ZYRAClose", {Num(released)}), 0);
    struct Case {
        const char* operation;
        double handle;
        std::vector<Argument> rest;
        double status;
    };
    // The bad handles are zero, a live handle of the other kind, a released one, the arbitrary
    // number 12345, and camera + 2048, which is the right slot in a generation not yet issued. A
    // bad session handle gives 1000 and a bad camera handle 1001, whatever the operation. The
    // remaining arguments are filled in so that the handle is what stops the call.
    const Case cases[] = {
        {"ZYRAGetCameraCount", 0, {Var("count")}, 1000},
        {"ZYRAGetCameraCount", static_cast<double>(camera), {Var("count")}, 1000},
        {"ZYRAGetCameraCount", static_cast<double>(released), {Var("count")}, 1000},
        {"ZYRACameraOpen", static_cast<double>(released), {Str(kDemoCamera), Var("cam")}, 1000},
        {"ZYRATestSet", 12345, {Num(0), Num(0)}, 1000},
        {"ZYRAExposureTimeSet", 0, {Num(0.5)}, 1001},
        {"ZYRAExposureTimeSet", static_cast<double>(session), {Num(0.5)}, 1001},
        {"ZYRAExposureTimeSet", static_cast<double>(camera + 2048), {Num(0.5)}, 1001},
        {"ZYRASettingSet", 0, {Str("tag"), Str("value")}, 1001},
        {"ZYRASettingGet", 0, {Str("tag"), Var("value")}, 1001},
        {"ZYRASettingsGet", 0, {Var("settings")}, 1001},
        {"ZYRAAcquisitionGetSize", 0, {Num(0), Var("b"), Var("x"), Var("y")}, 1001},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so the counts below cover one call and not the failures before
        // it.
        const size_t mark = Trace().size();
        std::vector<Argument> arguments{Num(c.handle)};
        arguments.insert(arguments.end(), c.rest.begin(), c.rest.end());
        EXPECT_EQ(Status(c.operation, arguments), c.status) << c.operation << " " << c.handle;
        const std::string lines = TraceSince(mark);
        EXPECT_EQ(Occurrences(lines, "SetStatus"), 1u) << c.operation << "\n" << lines;
        // The SetStatus line itself begins with "Exiting function", so a count of one means that a
        // refused operation writes no exit line under its own name.
        EXPECT_EQ(Occurrences(lines, "Exiting function"), 1u) << c.operation << "\n" << lines;
    }
    // The location tells the operation (its place in the table) and the step.
    const size_t mark = Trace().size();
    Status("ZYRAExposureTimeSet", {Num(0), Num(0.5)});
    // Compared whole: a refused handle leaves these two lines and no "Entering" line.
    EXPECT_EQ(TraceSince(mark),
              "Translated camera handle (0) failed.\nExiting function SetStatus with error 1001 at line 421.\n");
}

TEST_F(SessionOperations, ClosingASessionInvalidatesItsCameras) {
    const int32_t session = OpenSession();
    const int32_t camera = OpenCamera(session);
    const size_t mark = Trace().size();
    // The camera is deliberately left open here, so its refusal below can come from nothing but
    // the closing of its session.
    EXPECT_EQ(Call("ZYRAClose", {Num(session)}), 0);
    EXPECT_NE(TraceSince(mark).find("Exiting function ZYRAClose.\n"), std::string::npos);
    // Both handles are dead now, and the status still tells them apart by the kind the operation
    // expects: 1001 for a camera, 1000 for a session.
    EXPECT_EQ(Status("ZYRAExposureTimeSet", {Num(camera), Num(0.5)}), 1001);
    EXPECT_EQ(Status("ZYRAGetCameraCount", {Num(session), Var("count")}), 1000);
    // Closing what is not there does nothing and still succeeds.
    EXPECT_EQ(Call("ZYRAClose", {Num(session)}), 0);
    EXPECT_EQ(Call("ZYRAClose", {Num(0)}), 0);
    EXPECT_EQ(Call("ZYRACameraClose", {Num(camera)}), 0);
    // The closing operations are given no status variable and answer 0 either way, so the trace is
    // where a close that found nothing shows.
    EXPECT_NE(Trace().find("Exiting function ZYRACameraClose (invalid handle).\n"), std::string::npos);
    // A camera of another session is not touched by it.
    const int32_t other = OpenCamera(OpenSession());
    const int32_t third = OpenSession();
    EXPECT_EQ(Call("ZYRAClose", {Num(third)}), 0);
    EXPECT_EQ(Status("ZYRAExposureTimeSet", {Num(other), Num(0.5)}), 0);
}

// The 256th session finds no slot: it is no session, and the status says so.
TEST_F(SessionOperations, AFullSessionTableIsReportedNotHidden) {
    std::vector<int32_t> sessions;
    // 255 sessions fit. Checking the last one is enough, as it is the one that needs the final
    // free slot.
    for (int i = 0; i < 255; ++i) sessions.push_back(OpenSession());
    EXPECT_NE(sessions.back(), 0);
    const size_t mark = Trace().size();
    EXPECT_EQ(Status("ZYRAOpen", {Var("zyra")}), 1003);
    // The handle variable reads 0 after the refusal, a number the other tests show to be refused
    // as a session.
    EXPECT_EQ(Value("zyra"), 0);
    EXPECT_EQ(Occurrences(TraceSince(mark), "SetStatus with error 1003"), 1u);
    // Handle 0 will do here: the text for 1003 is given without a session, so a caller whose open
    // was refused can still ask for the reason.
    ASSERT_EQ(Call("ZYRAGetStatusText", {Num(0), Num(1003), Var("why")}), 0);
    EXPECT_EQ(Text("why"), "ZYRA XOP error: Insufficient memory! The handle table is full.");
    // One slot freed from the middle of the table is enough for the next open to succeed.
    ASSERT_EQ(Call("ZYRAClose", {Num(sessions[7])}), 0);
    EXPECT_NE(OpenSession(), 0);
    // The list still holds the handle closed above. Closing it a second time does nothing and
    // answers 0.
    for (int32_t session : sessions) Call("ZYRAClose", {Num(session)});
}

TEST_F(SessionOperations, CameraStrings) {
    const int32_t session = OpenSession();
    // The longest text accepted. At 260 bytes it gets as far as the family lookup and ends in
    // status 15; at 261 the call stops with a host error instead.
    const std::string longest(260, 'M');
    struct Case {
        std::string text;
        double status;
    };
    // The order matters. "Morvane" opens the demonstration camera, and the full name after it
    // gives 11 because this session already holds that camera. With the two swapped, the full name
    // would succeed and the short one be refused.
    const Case cases[] = {
        {"Unknown", 15},
        {longest, 15},    // 260 bytes are taken, and name no family
        {"", 19},         // the default settings file, which is not there yet
        {"Morvane", 0},   // a leading part of a family key
        {kDemoCamera, 11},
    };
    int index = 0;
    for (const Case& c : cases) {
        // A fresh variable for each case lets Exists tell whether this very call stored a handle.
        const std::string variable = "cam" + std::to_string(index++);
        EXPECT_EQ(Status("ZYRACameraOpen", {Num(session), Str(c.text), Var(variable)}), c.status) << c.text;
        EXPECT_EQ(Exists(variable), c.status == 0) << c.text;
    }
    // Too long or no string at all: the host hears of it, the status is not written.
    host->Vars().SetNumber("status", -1);
    EXPECT_EQ(Call("ZYRACameraOpen", {Num(session), Str(std::string(261, 'M')), Var("c2"), Var("status")}),
              zyra::xop::kErrorStringTooLong);
    EXPECT_EQ(Call("ZYRACameraOpen", {Num(session), Str(std::string(300, 'M')), Var("c2"), Var("status")}),
              zyra::xop::kErrorStringTooLong);
    EXPECT_EQ(Call("ZYRACameraOpen", {Num(session), Argument::OfHandle(nullptr), Var("c2"), Var("status")}),
              zyra::xop::kErrorNoStringHandle);
    // The -1 set before the three calls is still there, so none of them wrote a status.
    EXPECT_EQ(Value("status"), -1);
    EXPECT_FALSE(Exists("c2"));
    // The session handle is looked at before the string.
    EXPECT_EQ(Status("ZYRACameraOpen", {Num(0), Str(std::string(300, 'M')), Var("c2")}), 1000);
}

TEST_F(SessionOperations, SettingsSavedRestoredAndOpenedFromADocument) {
    const int32_t first = OpenSession();
    const int32_t camera = OpenCamera(first);
    ASSERT_EQ(Status("ZYRASettingsGet", {Num(camera), Var("document")}), 0);
    const std::string document = Text("document");
    EXPECT_NE(document.find("<MorvaneCorporationDemonstration>"), std::string::npos) << document;
    // This creates the default settings file. The restores and the empty text below read it, and
    // without it they would find no file, as the empty camera string does in CameraStrings.
    ASSERT_EQ(Status("ZYRASettingsSaveCamera", {Num(camera)}), 0);
    // The saved file and the document given out by ZYRASettingsGet are the same text, byte for
    // byte.
    EXPECT_EQ(FileText(sandbox->SettingsFile()), document);

    // Each session may hold the demonstration camera once.
    const int32_t second = OpenSession();
    ASSERT_EQ(Status("ZYRASettingsRestoreCamera", {Num(second), Var("restored")}), 0);
    EXPECT_NE(Value("restored"), 0);
    EXPECT_EQ(Status("ZYRASettingsRestoreCamera", {Num(second), Var("again")}), 11);

    // A further session is needed because the first two already hold the demonstration camera and
    // would refuse it with 11.
    const int32_t third = OpenSession();
    ASSERT_EQ(host->Vars().SetString("text", document.data(), document.size()), 0);
    const size_t mark = Trace().size();
    ASSERT_EQ(Status("ZYRASettingsOpenCamera", {Num(third), Var("text"), Var("opened")}), 0);
    EXPECT_NE(TraceSince(mark).find("Exiting function ZYRAConfigureCamera.\n"), std::string::npos);
    // Uses the stored handle to show that it names a working camera, not merely that the variable
    // was filled.
    EXPECT_EQ(Status("ZYRAExposureTimeSet", {Num(Value("opened")), Num(0.5)}), 0);

    // An empty text restores from the default file; a document that names no
    // family opens nothing; a broken one is refused.
    const int32_t fourth = OpenSession();
    ASSERT_EQ(host->Vars().SetString("empty", "", 0), 0);
    EXPECT_EQ(Status("ZYRASettingsOpenCamera", {Num(fourth), Var("empty"), Var("fromFile")}), 0);
    const size_t element = document.find("<MorvaneCorporationDemonstration>");
    const size_t end = document.find("</MorvaneCorporationDemonstration>\n");
    // With no closing tag, the end offset computed below would wrap round and cut the document at
    // a wrong place.
    ASSERT_NE(end, std::string::npos);
    const std::string none =
        document.substr(0, element) + document.substr(end + std::string("</MorvaneCorporationDemonstration>\n").size());
    // The document without its family element is still well formed, so it ends in 1006 and not in
    // the 15 that the broken text gets.
    ASSERT_EQ(host->Vars().SetString("none", none.data(), none.size()), 0);
    EXPECT_EQ(Status("ZYRASettingsOpenCamera", {Num(OpenSession()), Var("none"), Var("nothing")}), 1006);
    EXPECT_FALSE(Exists("nothing"));
    ASSERT_EQ(host->Vars().SetString("broken", "<ZYRA", 5), 0);
    EXPECT_EQ(Status("ZYRASettingsOpenCamera", {Num(OpenSession()), Var("broken"), Var("nothing")}), 15);
    // No such string variable: the host hears of it.
    EXPECT_EQ(Call("ZYRASettingsOpenCamera", {Num(fourth), Var("missing"), Var("nothing"), Var("status")}),
              zyra::xop::kErrorNoStringHandle);
}

TEST_F(SessionOperations, CatalogueTestValuesAndSelector) {
    const int32_t session = OpenSession();
    ASSERT_EQ(Status("ZYRAGetCameraCount", {Num(session), Var("count")}), 0);
    EXPECT_EQ(Value("count"), 1);
    EXPECT_EQ(Status("ZYRAGetCameraName", {Num(session), Num(0), Var("name")}), 0);
    EXPECT_EQ(Text("name"), kDemoCamera);
    // The count above is 1, so index 1 is the first one past the end. The refused call creates no
    // variable.
    EXPECT_EQ(Status("ZYRAGetCameraName", {Num(session), Num(1), Var("other")}), 3);
    EXPECT_FALSE(Exists("other"));
    EXPECT_EQ(Status("ZYRATestSet", {Num(session), Num(0), Num(5)}), 0);
    EXPECT_EQ(Status("ZYRATestSet", {Num(session), Num(2), Num(0)}), 3);
    // Neither would name index 0 or its value 0 and answer 0.
    EXPECT_EQ(Status("ZYRATestSet", {Num(session), Num(std::numeric_limits<double>::quiet_NaN()), Num(0)}), 1002);
    EXPECT_EQ(Status("ZYRATestSet", {Num(session), Num(0), Num(-std::numeric_limits<double>::infinity())}), 1002);
    // No dialog layer is installed, so the selector cannot be shown.
    EXPECT_EQ(Status("ZYRADialogCameraSelector", {Num(session), Var("canceled"), Var("cam")}), 32);
    // The refused selector stores nothing, not even its canceled flag.
    EXPECT_FALSE(Exists("canceled"));
}

TEST_F(SessionOperations, StatusTexts) {
    const int32_t session = OpenSession();
    const int32_t camera = OpenCamera(session);
    struct Case {
        const char* operation;
        double handle;
        double code;
        const char* text;
    };
    // In these cases codes below 1000 need a live handle: with handle 0 the text is about the
    // handle, not the code. Codes from 1000 up are explained whatever the handle, so session,
    // camera or 0 makes no difference there.
    const Case cases[] = {
        {"ZYRAGetStatusText", static_cast<double>(session), 0, "ZYRA: no error."},
        {"ZYRAGetStatusText", static_cast<double>(session), 18, "ZYRA: operation canceled."},
        {"ZYRAGetStatusText", 0, 0, "ZYRA XOP error: Invalid ZYRA handle!"},
        {"ZYRAGetStatusText", static_cast<double>(session), 1000, "ZYRA XOP error: Invalid ZYRA handle!"},
        {"ZYRAGetStatusText", 0, 1001, "ZYRA XOP error: Invalid camera handle!"},
        {"ZYRAGetStatusText", 0, 1006, "ZYRA XOP error: Operation canceled!"},
        {"ZYRACameraGetStatusText", static_cast<double>(camera), 0, "ZYRA error: No error!"},
        {"ZYRACameraGetStatusText", static_cast<double>(camera), 7, "ZYRA error: The camera is running."},
        {"ZYRACameraGetStatusText", 0, 5, "ZYRA XOP error: Invalid camera handle!"},
        {"ZYRACameraGetStatusText", static_cast<double>(session), 1000, "ZYRA XOP error: Invalid ZYRA handle!"},
        {"ZYRACameraGetStatusText", static_cast<double>(camera), 1001, "ZYRA XOP error: Invalid camera handle!"},
        {"ZYRACameraGetStatusText", 0, 1002, "ZYRA XOP error: Invalid parameter(s)!"},
    };
    host->Vars().SetNumber("status", -1);
    for (const Case& c : cases) {
        ASSERT_EQ(Call(c.operation, {Num(c.handle), Num(c.code), Var("message")}), 0) << c.operation;
        EXPECT_EQ(Text("message"), c.text) << c.operation << " " << c.code;
    }
    EXPECT_EQ(Value("status"), -1);  // neither has a status of its own
    const std::string trace = Trace();
    // Six of the twelve cases are camera ones, and each writes its exit line. The trace was copied
    // before the call further down, which is therefore not counted.
    EXPECT_EQ(Occurrences(trace, "Exiting function ZYRACameraGetStatusText.\n"), 6u);
    EXPECT_EQ(trace.find("Exiting function ZYRAGetStatusText"), std::string::npos);

    // The camera's text goes into the variable its status parameter names.
    ASSERT_EQ(Status("ZYRABinningSet", {Num(camera), Num(0), Num(1)}), 3);
    ASSERT_EQ(Call("ZYRACameraGetStatusText", {Num(camera), Num(3), Var("explained")}), 0);
    // The blank at the end belongs to the text.
    EXPECT_EQ(Text("explained"), "ZYRA: The parameter(s) specified is invalid. ");
}

}  // namespace
}  // namespace module_test
