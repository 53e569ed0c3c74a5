// The DVC settings dialog against the simulated library, answered through
// the scripted window system as a user would answer it; the script's expect
// lines check what the user sees.
#include <gtest/gtest.h>

#include <string>

#include "DVCFixture.h"
#include "backends/dvc/DialogCameraDVCIds.h"
#include "backends/dvc/SettingsCameraDVC.h"
#include "core/GuardedBuffer.h"
#include "platform/DialogWindow.h"
#include "platform/MessageBox.h"

namespace zyra::test {
namespace {

using S = SettingsCameraDVC;

// Runs the camera's settings dialog from a written script in place of a user, then checks what the
// dialog showed and what the camera holds afterwards. Each test opens a simulated camera, hands
// its answers to Show, and then looks at the canceled flag, the settings document or the logged
// library calls. The script is held by the platform layer and not by the fixture, so it is set
// before DialogCamera runs and cleared again in TearDown.
class DVCDialog : public DVCFixture {
protected:
    void TearDown() override {
        // gtest calls TearDown even when a fatal assertion has left the test body early, so the
        // script is reset on those paths too, before the base teardown.
        platform::DialogScriptSet(nullptr);
        DVCFixture::TearDown();
    }
    // The dialog on camera with these answers: its status and canceled flag,
    // and no problem with the answers.
    Status Show(Camera& camera, const std::string& answers, int* canceled) {
        // The first script line ties the answers to this dialog by its resource number, so callers
        // pass only the lines that follow it.
        EXPECT_TRUE(platform::DialogScriptSet(("dialog " + std::to_string(IDD_DVC) + "\n" + answers).c_str()));
        *canceled = -1;
        // The flag goes in as -1, so a 0 or 1 afterwards was written by DialogCamera.
        const Status status = camera.DialogCamera(canceled);
        wchar_t problem[512] = {};
        platform::DialogProblem(problem, 512);
        // Both checks are needed: an empty problem text alone would not show that the one block
        // handed over was used up.
        EXPECT_STREQ(problem, L"");
        EXPECT_EQ(platform::DialogScriptBlocksLeft(), 0u);
        return status;
    }
    // SettingsGet hands over a buffer that the caller must give back, so it is copied first and
    // then released. A failed read gives an empty string, in which no attribute is found.
    static std::wstring Document(Camera& camera) {
        wchar_t* text = nullptr;
        if (camera.SettingsGet(&text) != STATUS_NO_ERROR) return L"";
        std::wstring document(text);
        GuardedBuffer::Release(text);
        return document;
    }
};

TEST_F(DVCDialog, OpensWithTheCamerasSettingsAndCancelChangesNothing) {
    Camera* camera = Open(L"DVCCompany,DVC-1412m");
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->SettingsGetTable()->SettingChoiceSet(S::kHandleScanRate, 2), STATUS_NO_ERROR);
    ASSERT_EQ(camera->SettingsGetTable()->SettingRealSet(S::kHandleOffset, 1.25), STATUS_NO_ERROR);
    const std::wstring before = Document(*camera);
    int canceled = -1;
    // The selection in 4 and the unchecked 7 are pending changes, so the cancel through button 2
    // has something to drop.
    EXPECT_EQ(Show(*camera,
                   "expect 4 \"2x20 MHz\"\n"
                   "expect 5 \"1.250\"\n"
                   "expect 6 \"-10.00 ~ 10.00\"\n"
                   "expect 7 checked\n"
                   "expect 8 \"Position 1\"\n"
                   "expect 9 checked\n"
                   "expect 10 \"10.000\"\n"
                   "expect 10 disabled\n"
                   "expect 11 \"Low always\"\n"
                   "expect 12 disabled\n"
                   "select 4 1\n"
                   "uncheck 7\n"
                   "click 2\n",
                   &canceled),
              STATUS_NO_ERROR);
    EXPECT_EQ(canceled, 1);
    // Comparing the whole document covers its other settings as well as the two set above.
    EXPECT_EQ(Document(*camera), before);
}

TEST_F(DVCDialog, OkAppliesEveryControlAndThePreamplifierGoesOffWithItsExposure) {
    // This model has both a filter wheel and an intensifier, so controls 8 and 12 take a selection
    // here.
    Cameras({kModel2000i});
    Camera* camera = Open(L"DVCCompany,DVC-2000i");
    ASSERT_NE(camera, nullptr);
    int canceled = -1;
    // Unchecking Enable opens the exposure; a negative one keeps OK off only while it is unchecked.
    EXPECT_EQ(Show(*camera,
                   "uncheck 9\n"
                   "expect 10 enabled\n"
                   "set 10 \"-1\"\n"
                   "expect 1 disabled\n"
                   "check 9\n"
                   "expect 1 enabled\n"
                   "expect 10 disabled\n"
                   "uncheck 9\n"
                   "set 10 \"2.5\"\n"
                   "set 5 \"-4.5\"\n"
                   "select 8 4\n"
                   "uncheck 7\n"
                   "select 11 3\n"
                   "select 12 5\n"
                   "click 1\n",
                   &canceled),
              STATUS_NO_ERROR);
    EXPECT_EQ(canceled, 0);
    const std::wstring document = Document(*camera);
    // The script counts list entries from 1 and the document from 0: "select 8 4" is stored as
    // wheel position 3, "select 11 3" as strobe state 2 and "select 12 5" as intensifier mode 4.
    for (const wchar_t* attribute : {L"PreamplifierExposure=\"2.500000\"", L"Offset=\"-4.500000\"",
                                     L"FilterWheelPosition=\"3\"", L"OverlappedExposure=\"0\"", L"StrobeState=\"2\"",
                                     L"IntensifierMode=\"4\""}) {
        EXPECT_NE(document.find(attribute), std::wstring::npos) << Text8(attribute) << "\n" << Text8(document);
    }
    // Switched off after the exposure it goes off above was set.
    EXPECT_EQ(CallsNamed("dvcSetPreAmp").back(), "dvcSetPreAmp(257, 1, 2500) = 1");
    // An offset outside its range keeps OK off.
    EXPECT_EQ(Show(*camera, "set 5 \"30\"\nexpect 1 disabled\nescape\n", &canceled), STATUS_NO_ERROR);
    EXPECT_EQ(canceled, 1);
}

TEST_F(DVCDialog, ACameraWithoutWheelOrIntensifierLeavesThoseSettingsAlone) {
    Cameras({kModel340});
    Camera* camera = Open(L"DVCCompany,DVC-340m");
    ASSERT_NE(camera, nullptr);
    int canceled = -1;
    EXPECT_EQ(Show(*camera, "expect 8 disabled\nexpect 12 disabled\nexpect 4 \"20 MHz\"\nselect 4 2\nclick 1\n", &canceled),
              STATUS_NO_ERROR);
    EXPECT_EQ(canceled, 0);
    EXPECT_NE(Document(*camera).find(L"ScanRate=\"1\""), std::wstring::npos);
    // The entry point must not be called at all, not even with a default value.
    EXPECT_TRUE(CallsNamed("dvcSetIntensifierMode").empty());
}

// Help that cannot be opened says so in a message box; the dialog stays open.
TEST_F(DVCDialog, HelpThatCannotOpenItsPageLeavesTheDialogOpen) {
    Camera* camera = Open(L"DVCCompany,DVC-1412m");
    ASSERT_NE(camera, nullptr);
    const EnvironmentSet pages("ZYRA_HELP_DIR", dir_ / "no-pages");
    const EnvironmentSet handler("ZYRA_OPEN_WITH", dir_ / "no-handler");
    std::wstring shown;
    // The lambda captures nothing and reaches the string through the context pointer. It appends,
    // so the text of several boxes would add up.
    platform::MessageBoxSinkSet(
        [](const wchar_t* text, const wchar_t*, uint32_t, void* context) { *static_cast<std::wstring*>(context) += text; },
        &shown);
    int canceled = -1;
    // After the failed help the script still finds OK enabled and can cancel, which needs a dialog
    // that is still open.
    EXPECT_EQ(Show(*camera, "click 3\nexpect 1 enabled\nclick 2\n", &canceled), STATUS_NO_ERROR);
    EXPECT_EQ(canceled, 1);
    EXPECT_FALSE(shown.empty());
}

TEST_F(DVCDialog, ADialogThatCannotBeShownSaysWhy) {
    Camera* camera = Open(L"DVCCompany,DVC-1412m");
    ASSERT_NE(camera, nullptr);
    // Set directly and not through Show, which would write the right dialog number and expect a
    // clean run.
    ASSERT_TRUE(platform::DialogScriptSet("dialog 999\nclick 2\n"));
    int canceled = -1;
    EXPECT_EQ(camera->DialogCamera(&canceled), STATUS_INTERNAL_ERROR);
    // A dialog that failed to show also counts as canceled, so the flag alone does not read as
    // accepted answers.
    EXPECT_EQ(canceled, 1);
    EXPECT_NE(Explained(*camera, STATUS_INTERNAL_ERROR).find("The DVC settings dialog cannot be shown"),
              std::string::npos)
        << Explained(*camera, STATUS_INTERNAL_ERROR);
}

}  // namespace
}  // namespace zyra::test
