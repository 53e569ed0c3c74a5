// The Hamamatsu settings dialog answered through the scripted window system,
// over the simulated library's full-featured and minimal cameras.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HamamatsuFixture.h"
#include "backends/CameraConformance.h"
#include "backends/hamamatsu/CameraHamamatsuDCAM.h"
#include "backends/hamamatsu/DialogCameraHamamatsuDCAMIds.h"
#include "platform/DialogWindow.h"
#include "platform/MessageBox.h"
#include "session/Session.h"

namespace zyra::test {
namespace {

// Plays scripts against the camera's settings dialog: Open gives a test one simulated camera
// through a session, Show runs the dialog under a script, and the test then judges the status,
// canceled_ and problem_. Script lines either check a control by its id or act on it, in the order
// written. A line that cannot be met fails nothing by itself, so the tests that call Show compare
// problem_ with an empty text. The camera is reached through session_ and must not be used once
// TearDown has deleted it.
class DialogCameraHamamatsuDCAMTest : public HamamatsuFixture {
protected:
    void SetUp() override {
        HamamatsuFixture::SetUp();
        // The lambda captures nothing and gets the fixture back through self, which is why this is
        // passed along with it.
        platform::MessageBoxSinkSet(
            [](const wchar_t* text, const wchar_t*, uint32_t, void* self) {
                static_cast<DialogCameraHamamatsuDCAMTest*>(self)->boxes_.push_back(Narrow(text));
            },
            this);
    }
    void TearDown() override {
        platform::DialogScriptSet(nullptr);
        // The session goes before the base fixture's teardown, the reverse of the order of setting
        // up. A test that never called Open deletes a null pointer, which does nothing.
        delete session_;
        HamamatsuFixture::TearDown();
    }
    // Models must run before the camera is opened, so that index 0 is the wanted model. A failed
    // open is only recorded here and null comes back, hence the ASSERT_NE in the callers.
    CameraHamamatsuDCAM* Open(int32_t model) {
        Models({model});
        session_ = new Session(nullptr, nullptr);
        Camera* camera = nullptr;
        EXPECT_EQ(session_->CameraOpenFromString(L"HamamatsuDCAM,0", &camera), STATUS_NO_ERROR);
        return static_cast<CameraHamamatsuDCAM*>(camera);
    }
    // The dialog answered by the lines; the status, with canceled and what the script could not do.
    Status Show(Camera& camera, const std::string& lines) {
        const std::string script = "dialog " + std::to_string(IDD_HAMAMATSU) + "\n" + lines;
        EXPECT_TRUE(platform::DialogScriptSet(script.c_str()));
        // -1 is neither answer the tests expect, so a 0 or 1 afterwards was written by
        // DialogCamera.
        canceled_ = -1;
        const Status status = camera.DialogCamera(&canceled_);
        wchar_t text[2048] = {};
        platform::DialogProblem(text, 2048);
        problem_ = Narrow(text);
        return status;
    }

    Session* session_ = nullptr;
    int canceled_ = -1;
    std::string problem_;
    std::vector<std::string> boxes_;
};

TEST_F(DialogCameraHamamatsuDCAMTest, TheDialogShowsTheCamerasValuesAndOkAppliesTheChoices) {
    CameraHamamatsuDCAM* camera = Open(kModelFullForTest);
    ASSERT_NE(camera, nullptr);
    // Shutter 4 is what the script expects as "Keep Close"; starting there makes the final 3 a
    // real change.
    ASSERT_EQ(camera->ShutterSet(4), STATUS_NO_ERROR);
    const Status status = Show(*camera, R"(expect 4 "-50.0"
expect 5 "-80.0 to 20.0"
expect 6 checked
expect 7 "100"
expect 13 "0 to 255"
expect 8 "1"
expect 14 "1 to 3"
expect 9 "1"
expect 15 "1 to 2"
expect 10 checked
expect 11 "Positive"
expect 12 "Keep Close"
click 6
expect 6 unchecked
click 10
click 10
click 10
expect 10 unchecked
set 8 "3"
set 7 "42"
select 11 2
select 12 2
click 1
)");
    EXPECT_EQ(problem_, "");
    EXPECT_EQ(status, STATUS_NO_ERROR);
    EXPECT_EQ(canceled_, 0);
    int shutter = -1;
    ASSERT_EQ(camera->ShutterGet(&shutter), STATUS_NO_ERROR);
    EXPECT_EQ(shutter, 3) << "Keep Open";
    EXPECT_FALSE(camera->CoolingOn());
    EXPECT_FALSE(camera->SynchronousReadoutChosen()) << "three clicks toggle three times";
    EXPECT_EQ(camera->ScanMode(), 3);
    EXPECT_EQ(camera->Offset(), 42);
    EXPECT_EQ(camera->TriggerPolarity(), 2);
}

TEST_F(DialogCameraHamamatsuDCAMTest, AValueOutsideItsLimitsKeepsOkDisabledAndCancelChangesNothing) {
    CameraHamamatsuDCAM* camera = Open(kModelFullForTest);
    ASSERT_NE(camera, nullptr);
    const std::wstring before = Document(*camera);
    // Each bad value is put right before the next one, so a disabled OK belongs to the field just
    // set: 25 lies above the limit of 20, 3 above 2, and "x" is no number. At the escape, valid
    // edits are still pending and must be dropped.
    const Status status = Show(*camera, R"(set 4 "25"
expect 1 disabled
set 4 "-60"
expect 1 enabled
set 9 "3"
expect 1 disabled
set 9 "2"
set 7 "x"
expect 1 disabled
set 7 "7"
click 6
escape
)");
    EXPECT_EQ(problem_, "");
    EXPECT_EQ(status, STATUS_NO_ERROR);
    EXPECT_EQ(canceled_, 1);
    EXPECT_EQ(Document(*camera), before);
}

TEST_F(DialogCameraHamamatsuDCAMTest, ACameraWithoutTheFeaturesShowsThemDisabledAndOkAnswersTheShutters13) {
    CameraHamamatsuDCAM* camera = Open(kModelMinimalForTest);
    ASSERT_NE(camera, nullptr);
    const Status status = Show(*camera, R"(expect 4 disabled
expect 5 ""
expect 6 disabled
expect 7 disabled
expect 13 ""
expect 8 disabled
expect 9 disabled
expect 10 disabled
expect 11 disabled
expect 12 disabled
expect 1 enabled
click 1
)");
    EXPECT_EQ(problem_, "");
    EXPECT_EQ(status, STATUS_INVALID_OPERATION);
    // OK was accepted, so canceled is 0 even though applying the choices returned an error.
    EXPECT_EQ(canceled_, 0);
}

TEST_F(DialogCameraHamamatsuDCAMTest, HelpWithoutAnInstallationSaysSoAndTheDialogStaysOpen) {
    CameraHamamatsuDCAM* camera = Open(kModelFullForTest);
    ASSERT_NE(camera, nullptr);
    const EnvironmentSet pages("ZYRA_HELP_DIR", dir_ / "no-pages");
    // The check of control 1 after the click on Help shows that the dialog is still there; the
    // click on 2 then cancels it.
    EXPECT_EQ(Show(*camera, "click 3\nexpect 1 enabled\nclick 2\n"), STATUS_NO_ERROR);
    EXPECT_EQ(problem_, "");
    EXPECT_EQ(canceled_, 1);
    EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(DialogCameraHamamatsuDCAMTest, ADialogThatCannotBeShownIsAFailureAndNotConfirmed) {
    CameraHamamatsuDCAM* camera = Open(kModelFullForTest);
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(platform::DialogScriptSet(""));
    // Starts at 0 so that the 1 below proves that the failing call wrote it.
    int canceled = 0;
    EXPECT_EQ(camera->DialogCamera(&canceled), STATUS_INTERNAL_ERROR);
    EXPECT_EQ(canceled, 1);
    // Searching backwards from position 0 can only match at the start, so this compares the prefix
    // and leaves the reason after it open.
    EXPECT_EQ(Narrow(camera->Message()).rfind("The Hamamatsu settings dialog cannot be shown: ", 0), 0u)
        << Narrow(camera->Message());
}

}  // namespace
}  // namespace zyra::test
