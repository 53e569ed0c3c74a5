// Opening cameras through a session, its statuses and texts, the handles of
// a destroyed session, and the default settings file.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <string>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "SessionFixture.h"
#include "backends/morvane/CameraMorvaneDemo.h"
#include "camera/SettingsFile.h"
#include "core/GuardedBuffer.h"
#include "core/HandleRegistry.h"
#include "platform/SystemError.h"

namespace zyra::test {
namespace {

using SessionOpen = SessionFixture;

// One row gives the string to open, the status the open must return and the text the session must
// then have for that status. A null statusText leaves the text unchecked, so such a row tests the
// status alone.
struct OpenCase {
    const wchar_t* text;
    Status status;
    // The session's text for the status (codes 10 and 12 carry the detail).
    const wchar_t* statusText;
    // The text is followed by the loader's reason.
    bool reasonFollows = false;
};

TEST_F(SessionOpen, CameraStringsSelectTheirFamilies) {
    // The part before the first comma picks the family, and a leading piece of the family's key
    // can be enough: "Hama", "Cooke" and "R" all get as far as their drivers. Letter case counts,
    // so "morvane" is refused, as is a name that runs past the key, like the one ending in X.
    // STATUS_DRIVER_ACCESS_FAILED thus means the family was found, while STATUS_INVALID_FORMAT
    // means that none was, or that the rest after the comma could not be read. The driver rows
    // expect a machine on which those libraries cannot be loaded.
    const OpenCase cases[] = {
        {L"MorvaneCorporationDemonstration", STATUS_NO_ERROR, nullptr},
        {L"Morvane", STATUS_NO_ERROR, nullptr},
        {L"Morvane,any identifier", STATUS_NO_ERROR, nullptr},
        {L"Unknown", STATUS_INVALID_FORMAT, nullptr},
        {L"morvane", STATUS_INVALID_FORMAT, nullptr},
        {L"MorvaneCorporationDemonstrationX", STATUS_INVALID_FORMAT, nullptr},
        // An empty vendor part would begin every key.
        {L",0", STATUS_INVALID_FORMAT, nullptr},
        {L"Hama,0", STATUS_DRIVER_ACCESS_FAILED,
         L"ZYRA: cannot access the low level driver. Cannot load Hamamatsu DCAM driver (dcamapi.dll)!"},
        {L"Cooke", STATUS_DRIVER_ACCESS_FAILED,
         L"ZYRA: cannot access the low level driver. Cannot load PCO Sensicam driver (senntcam.dll)!"},
        {L"CookePCOC", STATUS_DRIVER_ACCESS_FAILED,
         L"ZYRA: cannot access the low level driver. Cannot load PCO Sensicam driver (SC2_Cam.dll)!"},
        {L"CookePCOP,1", STATUS_DRIVER_ACCESS_FAILED,
         L"ZYRA: cannot access the low level driver. Failed in updating the registry!"},
        {L"R", STATUS_DRIVER_ACCESS_FAILED,
         L"ZYRA: cannot access the low level driver. Cannot load Photometrics PVCAM driver (Pvcam32.dll)!", true},
        {L"SciMeasure", STATUS_DRIVER_ACCESS_FAILED,
         L"ZYRA: cannot access the low level driver. Cannot load EDT driver (pdvlib.dll)!"},
        {L"AndorTechnology", STATUS_DRIVER_ACCESS_FAILED,
         L"ZYRA: cannot access the low level driver. Failed in updating the registry!"},
        {L"QImagingQCam,0", STATUS_DRIVER_ACCESS_FAILED, nullptr},
        {L"DVCCompany,0", STATUS_DRIVER_ACCESS_FAILED, nullptr},
        {L"SpectralInstrumentsPDCI,19200", STATUS_DRIVER_ACCESS_FAILED,
         L"ZYRA: cannot access the low level driver. Failed in updating the registry!"},
        {L"SpectralInstrumentsPDCI,a.bin,a.set,a.str,57600", STATUS_DRIVER_ACCESS_FAILED, nullptr},
        {L"SpectralInstrumentsPDCI,a.bin,,a.str,57600", STATUS_DRIVER_ACCESS_FAILED, nullptr},
        {L"SpectralInstrumentsPDCI,fast", STATUS_INVALID_FORMAT, nullptr},
        {L"SpectralInstrumentsPDCI,99999999999", STATUS_INVALID_FORMAT, nullptr},
        {L"SpectralInstrumentsPDCI,a.bin,a.set,57600", STATUS_INVALID_FORMAT, nullptr},
        // Without a rest the hardware dialog asks; this session has none to show.
        {L"SpectralInstrumentsPDCI", STATUS_INTERNAL_ERROR, nullptr},
        // No families of these in camera strings.
        {L"Jenoptik", STATUS_INVALID_FORMAT, nullptr},
        {L"DigitalCamcorder,0", STATUS_INVALID_FORMAT, nullptr},
    };
    // Each row gets its own session. In a shared one the second Morvane row would meet the camera
    // opened by the first and answer STATUS_ALREADY_OPEN.
    for (const OpenCase& c : cases) {
        Session session(nullptr, nullptr);
        Camera* camera = nullptr;
        EXPECT_EQ(session.CameraOpenFromString(c.text, &camera), c.status) << c.text;
        EXPECT_EQ(session.LastStatus(), c.status) << c.text;
        // The pointer must be set exactly when the status is STATUS_NO_ERROR, so a caller can go
        // by either of them.
        EXPECT_EQ(camera != nullptr, c.status == STATUS_NO_ERROR) << c.text;
        if (c.statusText != nullptr) {
            wchar_t text[520];
            // Ask for the text before anything else is opened in this session, because it includes
            // the detail left by this failure. The 520 is the length of the buffer in characters,
            // not in bytes.
            session.GetStatusText(c.status, text, 520);
            EXPECT_TRUE(FamilyText(text, c.statusText)) << c.text;
        }
        // A failed open keeps no camera and no wrapper.
        if (c.status != STATUS_NO_ERROR) {
            EXPECT_EQ(session.CamerasHeld(), 0u) << c.text;
            EXPECT_EQ(session.DriversHeld(), 0u) << c.text;
        }
    }
}

TEST_F(SessionOpen, IdentifierReachesTheCamera) {
    Camera* camera = nullptr;
    // What follows the comma reaches the camera unchanged, blank included: "Morv,unit 7" gives the
    // identifier "unit 7".
    ASSERT_EQ(session_->CameraOpenFromString(L"Morv,unit 7", &camera), STATUS_NO_ERROR);
    // The cast is not checked at run time. It holds because the key chose the demonstration
    // family, and the ASSERT above ends the test before a null camera could get here.
    EXPECT_STREQ(static_cast<CameraMorvaneDemo*>(camera)->Identifier(), L"unit 7");
    EXPECT_EQ(camera->State(), CAMERA_OPEN);
}

TEST_F(SessionOpen, DuplicateRefusedWhileOpenAllowedAfterCloseAndInAnotherSession) {
    Camera* first = nullptr;
    Camera* again = nullptr;
    ASSERT_EQ(session_->CameraOpenFromString(L"MorvaneCorporationDemonstration", &first), STATUS_NO_ERROR);
    // The short and the full spelling choose the same camera, so the check must compare what was
    // selected and not the strings as typed.
    EXPECT_EQ(session_->CameraOpenFromString(L"Morvane", &again), STATUS_ALREADY_OPEN);
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(session_->LastStatus(), STATUS_ALREADY_OPEN);

    // Duplicates are looked for within one session: the same camera opens here although the first
    // is still open in the fixture's session.
    Session other(nullptr, nullptr);
    Camera* elsewhere = nullptr;
    EXPECT_EQ(other.CameraOpenFromString(L"Morvane", &elsewhere), STATUS_NO_ERROR);

    // Closing frees the camera for another open but does not delete the object, which stays with
    // its session.
    first->CameraClose();
    ASSERT_EQ(session_->CameraOpenFromString(L"Morvane", &again), STATUS_NO_ERROR);
    // Comparing the addresses means something only because the closed camera still exists. Had its
    // memory been released, the new camera could have been given the same address.
    EXPECT_NE(again, first);
    // The closed camera stays with the session; the wrapper is shared.
    EXPECT_EQ(session_->CamerasHeld(), 2u);
    EXPECT_EQ(session_->DriversHeld(), 1u);
    EXPECT_EQ(session_->LastStatus(), STATUS_NO_ERROR);
}

TEST_F(SessionOpen, TestValuesAndTheirIndexCheck) {
    // Index 0 accepts 3, so the check made here concerns the index and does not limit the value to
    // 0 or 1.
    EXPECT_EQ(session_->TestSet(0, 3), STATUS_NO_ERROR);
    EXPECT_EQ(session_->TestSet(1, 1), STATUS_NO_ERROR);
    // Indices 2 and -1 lie just outside the two ends of the range [0, 1]. The detail message must
    // name the refused index as well as the range.
    EXPECT_EQ(session_->TestSet(2, 0), STATUS_INVALID_PARAMETER);
    EXPECT_STREQ(session_->DetailMessage(), L"The index (2) of test value is invalid. The valid range is [0, 1].");
    EXPECT_EQ(session_->TestSet(-1, 0), STATUS_INVALID_PARAMETER);
    // The threaded flag changes nothing for a family without a threaded wrapper.
    Camera* camera = nullptr;
    EXPECT_EQ(session_->CameraOpenFromString(L"Morvane", &camera), STATUS_NO_ERROR);
}

TEST_F(SessionOpen, StatusTextHasNoSideEffect) {
    Camera* camera = nullptr;
    // The failed open leaves a detail in the session, which the next two calls read. Without it
    // the comparison would prove nothing about keeping the detail.
    ASSERT_EQ(session_->CameraOpenFromString(L"Hama", &camera), STATUS_DRIVER_ACCESS_FAILED);
    const std::wstring first = StatusText(STATUS_DRIVER_ACCESS_FAILED);
    // Reading the text must not use up the detail, so a second read gives the same string.
    EXPECT_EQ(StatusText(STATUS_DRIVER_ACCESS_FAILED), first);
    // The detail belongs to the failure and must not leak into the text of another status.
    EXPECT_EQ(StatusText(STATUS_NO_ERROR), L"ZYRA: no error.");
}

// ---------------------------------------------------------------- destruction and handles

TEST_F(SessionOpen, HandlesOfADestroyedSessionNoLongerTranslate) {
    // The registry is one shared instance that outlives this test, so the handles and the trace
    // stream set here have to be taken back before the end.
    HandleRegistry& registry = HandleRegistry::Instance();
    // The session is created with new so that it can be destroyed in the middle of the test while
    // the registry goes on being used.
    auto* session = new Session(nullptr, nullptr);
    ASSERT_NE(session, nullptr);
    const int32_t sessionHandle = registry.AddSession(session);
    Camera* open = nullptr;
    Camera* closed = nullptr;
    ASSERT_EQ(session->CameraOpenFromString(L"Morvane", &closed), STATUS_NO_ERROR);
    const int32_t closedHandle = registry.AddCamera(closed);
    // The first camera must be closed before the second open, which would otherwise be refused as
    // a duplicate. The session then owns one closed and one open camera, and the handles of both
    // have to go with it.
    closed->CameraClose();
    ASSERT_EQ(session->CameraOpenFromString(L"Morvane", &open), STATUS_NO_ERROR);
    const int32_t openHandle = registry.AddCamera(open);
    // A camera of another session keeps its handle.
    Camera* foreign = nullptr;
    ASSERT_EQ(session_->CameraOpenFromString(L"Morvane", &foreign), STATUS_NO_ERROR);
    const int32_t foreignHandle = registry.AddCamera(foreign);

    // Deleting the session deletes its cameras too, so the pointers session, open and closed
    // dangle from here on. Only the integer handles may still be used.
    delete session;
    // With a trace attached, translation reads the camera's state: a handle
    // that still led to a deleted camera would touch freed memory here.
    std::FILE* trace = std::tmpfile();
    ASSERT_NE(trace, nullptr);
    registry.TraceStreamSet(trace);
    // What the camera operations answer for these handles.
    auto translated = [&](int32_t handle) {
        // The lambda turns a failed translation into the status for an invalid camera handle, so a
        // wrong result is reported as a status and not as an address.
        return registry.TranslateCamera(handle) != nullptr ? STATUS_NO_ERROR : STATUS_XOP_INVALID_CAMERA_HANDLE;
    };
    EXPECT_EQ(translated(openHandle), STATUS_XOP_INVALID_CAMERA_HANDLE);
    EXPECT_EQ(translated(closedHandle), STATUS_XOP_INVALID_CAMERA_HANDLE);
    EXPECT_EQ(registry.TranslateSession(sessionHandle), nullptr);
    // This handle must survive: the destroyed session may take out its own cameras only, not
    // everything in the registry.
    EXPECT_EQ(registry.TranslateCamera(foreignHandle), foreign);
    registry.ReleaseCamera(foreignHandle);
    // Detach the stream before closing it, or the registry would keep a pointer to a closed file
    // and could write to it at a later translation.
    registry.TraceStreamSet(nullptr);
    std::fclose(trace);
}

// ---------------------------------------------------------------- camera selector

TEST_F(SessionOpen, SelectorThatCannotBeShownIsAnInternalError) {
    int canceled = 0;
    // The pointer starts with a value that is not null and is not dereferenced. Finding null
    // afterwards proves that the failing call wrote to it. The zero in canceled serves the same
    // purpose.
    Camera* camera = reinterpret_cast<Camera*>(1);
    EXPECT_EQ(session_->CameraSelect(&canceled, &camera), STATUS_INTERNAL_ERROR);
    EXPECT_EQ(canceled, 1);
    EXPECT_EQ(camera, nullptr);

    ScriptedDialogs dialogs;
    // Now there are dialogs, but they report an error. The session must treat this like having no
    // dialogs at all.
    dialogs.error = 1813;
    session_->DialogsSet(&dialogs);
    // The call before left a 1 here, so it is reset to show that the next call sets it again.
    canceled = 0;
    EXPECT_EQ(session_->CameraSelect(&canceled, &camera), STATUS_INTERNAL_ERROR);
    EXPECT_EQ(canceled, 1);
    EXPECT_EQ(session_->LastStatus(), STATUS_INTERNAL_ERROR);
}

TEST_F(SessionOpen, SelectorCancelAndConfirm) {
    ScriptedDialogs dialogs;
    session_->DialogsSet(&dialogs);
    int canceled = 0;
    Camera* camera = nullptr;
    // With nothing scripted the dialog ends as cancelled. That is no error for the selector: the
    // status stays STATUS_NO_ERROR and only the flag tells the caller that there is no camera.
    EXPECT_EQ(session_->CameraSelect(&canceled, &camera), STATUS_NO_ERROR);
    EXPECT_EQ(canceled, 1);
    EXPECT_EQ(camera, nullptr);

    // From here the script confirms the dialog with this camera as the choice, so the selector
    // goes on to open it.
    dialogs.closing = SessionDialogs::kControlOk;
    dialogs.choice = L"MorvaneCorporationDemonstration";
    EXPECT_EQ(session_->CameraSelect(&canceled, &camera), STATUS_NO_ERROR);
    EXPECT_EQ(canceled, 0);
    ASSERT_NE(camera, nullptr);
    EXPECT_STREQ(session_->ChosenCamera(), L"MorvaneCorporationDemonstration");

    // Confirmed, but the camera cannot be opened twice.
    EXPECT_EQ(session_->CameraSelect(&canceled, &camera), STATUS_ALREADY_OPEN);
    // The flag tells what the user did and the status what the open did, so a confirmed choice
    // that fails leaves the flag at 0. The pointer still held the first camera and must be
    // cleared.
    EXPECT_EQ(canceled, 0);
    EXPECT_EQ(camera, nullptr);
}

TEST_F(SessionOpen, SpectralHardwareDialogDecidesTheModel) {
    ScriptedDialogs dialogs;
    session_->DialogsSet(&dialogs);
    Camera* camera = nullptr;
    // Here a cancelled dialog does show in the status, since opening from a string has no separate
    // flag for it.
    EXPECT_EQ(session_->CameraOpenFromString(L"Spectral", &camera), STATUS_CANCELED);
    dialogs.closing = SessionDialogs::kControlOk;
    EXPECT_EQ(session_->CameraOpenFromString(L"Spectral", &camera), STATUS_DRIVER_ACCESS_FAILED);
    // The open failed at the driver, yet the settings confirmed in the dialog are already stored
    // in the session by then.
    EXPECT_EQ(session_->ControllerDefaults().baudRate, 57600);
    // One dialog for each open: the confirmed settings did not make the second open skip it, nor
    // did the failure show it again.
    EXPECT_EQ(dialogs.runs, 2);
}

// ---------------------------------------------------------------- default settings file

TEST_F(SessionOpen, SavedCameraIsRestored) {
    Camera* camera = nullptr;
    // The identifier holds the characters that XML reserves for markup. They must be escaped on
    // saving and turned back on reading, or the document would break or the identifier change.
    ASSERT_EQ(session_->CameraOpenFromString(L"Morvane,bench <2> & \"left\"", &camera), STATUS_NO_ERROR);
    ASSERT_EQ(SettingsFileSave(*camera), STATUS_NO_ERROR);

    // The restore needs another session, as the saved camera is still open in the fixture's one
    // and would be refused there as a duplicate.
    Session restored(nullptr, nullptr);
    Camera* again = nullptr;
    ASSERT_EQ(restored.CameraRestore(&again), STATUS_NO_ERROR);
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(static_cast<CameraMorvaneDemo*>(again)->Identifier(), L"bench <2> & \"left\"");
    // An empty string and an empty document restore too.
    Session viaString(nullptr, nullptr);
    // Both routes fall back to the saved default file. Each has its own session for the same
    // reason as above.
    ASSERT_EQ(viaString.CameraOpenFromString(L"", &again), STATUS_NO_ERROR);
    ASSERT_NE(again, nullptr);
    Session viaDocument(nullptr, nullptr);
    ASSERT_EQ(viaDocument.CameraOpenFromDocument(nullptr, &again), STATUS_NO_ERROR);
    ASSERT_NE(again, nullptr);
}

// The content is a std::string because UTF-16 text contains zero bytes, at which a plain C string
// would end.
struct FileCase {
    const char* name;
    std::string bytes;
    Status status;
};

// Widens each character to two bytes by adding a zero byte, which is right for ASCII text only.
// 'A' (0x41) becomes 00 41 in big-endian order and 41 00 in little-endian order; the mark, if
// wanted, comes first.
std::string Encoded16(const std::string& text, bool bigEndian, bool mark) {
    std::string out;
    if (mark) out += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : text) {
        // The braces build a string of exactly two characters. A literal with the zero in front
        // would be taken as empty.
        out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return out;
}

const std::string kDocument =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE zyra>\n<ZYRA version=\"2\">\n<MorvaneCorporationDemonstration>\n"
    "<Camera CameraID=\"file\"></Camera>\n\n</MorvaneCorporationDemonstration>\n</ZYRA>";

// Expects bare line feeds: text that already had CR LF would end up with two carriage returns for
// each line.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

TEST_F(SessionOpen, DefaultFileEncodingsAndLineEnds) {
    // The two UTF-16 rows without a mark can be told only from the zero bytes beside the first
    // '<'. A blank in front is refused because an XML declaration must stand at the very start.
    // The cut after 80 bytes falls inside the opening family tag, right after
    // "<MorvaneCorporationDemo".
    const FileCase cases[] = {
        {"plain", kDocument, STATUS_NO_ERROR},
        {"crlf", WithCrLf(kDocument), STATUS_NO_ERROR},
        {"utf8 mark", "\xEF\xBB\xBF" + kDocument, STATUS_NO_ERROR},
        {"utf16le mark", Encoded16(kDocument, false, true), STATUS_NO_ERROR},
        {"utf16be mark", Encoded16(kDocument, true, true), STATUS_NO_ERROR},
        {"utf16le", Encoded16(kDocument, false, false), STATUS_NO_ERROR},
        {"utf16be crlf", Encoded16(WithCrLf(kDocument), true, false), STATUS_NO_ERROR},
        {"leading blank", " " + kDocument, STATUS_INVALID_FORMAT},
        {"empty", "", STATUS_INVALID_FORMAT},
        {"cut", kDocument.substr(0, 80), STATUS_INVALID_FORMAT},
    };
    for (const FileCase& c : cases) {
        SettingsFileWrite(c.bytes);
        Session session(nullptr, nullptr);
        Camera* camera = nullptr;
        EXPECT_EQ(session.CameraRestore(&camera), c.status) << c.name;
        EXPECT_EQ(session.LastStatus(), c.status) << c.name;
        if (c.status == STATUS_NO_ERROR) {
            ASSERT_NE(camera, nullptr) << c.name;
            // The identifier comes from CameraID in the document, which shows that the content was
            // decoded and not merely accepted.
            EXPECT_STREQ(static_cast<CameraMorvaneDemo*>(camera)->Identifier(), L"file") << c.name;
        } else {
            EXPECT_EQ(camera, nullptr) << c.name;
            EXPECT_EQ(session.CamerasHeld(), 0u) << c.name;
        }
    }
}

TEST_F(SessionOpen, MissingDefaultFileIsAReadFailure) {
    Camera* camera = nullptr;
    EXPECT_EQ(session_->CameraRestore(&camera), STATUS_FILE_READ_FAILED);
    // A null string asks for the default file as well, so it fails in the same way.
    EXPECT_EQ(session_->CameraOpenFromString(nullptr, &camera), STATUS_FILE_READ_FAILED);
    EXPECT_EQ(StatusText(STATUS_FILE_READ_FAILED).find(L"ZYRA"), 0u);
    // A folder where the file should be.
    std::filesystem::create_directories(SettingsFilePath());
    EXPECT_EQ(session_->CameraRestore(&camera), STATUS_FILE_READ_FAILED);
#if !defined(_WIN32)
    // The text says what stands there, not that it is too large.
    wchar_t folder[260];
    // The system's own wording is fetched so that the test does not depend on the language. It has
    // to succeed, because an empty string would be found in every text and the next check would
    // prove nothing.
    ASSERT_TRUE(platform::SystemErrorText(EISDIR, folder, 260));
    EXPECT_NE(StatusText(STATUS_FILE_READ_FAILED).find(folder), std::wstring::npos)
        << StatusText(STATUS_FILE_READ_FAILED);
    // A FIFO would keep the read waiting for a writer.
    std::filesystem::remove(SettingsFilePath());
    // The folder had to be removed first, as mkfifo fails when the path exists. If the restore
    // opened the FIFO for a blocking read, the test would hang here and not fail.
    ASSERT_EQ(mkfifo(SettingsFilePath().c_str(), 0600), 0);
    EXPECT_EQ(session_->CameraRestore(&camera), STATUS_FILE_READ_FAILED);
    EXPECT_EQ(camera, nullptr);
    // No application-data folder at all.
    folders_.reset();
    // Both variables have to go, since the configuration folder is by convention looked up below
    // HOME when XDG_CONFIG_HOME is not set.
    EnvironmentSet noConfig("XDG_CONFIG_HOME", nullptr);
    EnvironmentSet noHome("HOME", "");
    EXPECT_EQ(session_->CameraRestore(&camera), STATUS_FILE_READ_FAILED);
#endif
}

}  // namespace
}  // namespace zyra::test
