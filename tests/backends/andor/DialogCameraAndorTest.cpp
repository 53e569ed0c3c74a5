// The Andor settings dialog against the simulated SDK, answered through the
// scripted window system as a user would answer it.
#include <string>
#include <vector>

#include "CameraFixture.h"
#include "DialogFixture.h"
#include "backends/andor/DialogCameraAndor.h"
#include "backends/andor/DialogCameraAndorIds.h"
#include "dialogs/ResourceIds.h"

namespace zyra::test {
namespace {

using Entries = std::vector<std::string>;

class AndorDialog : public DialogFixtureOn<CameraFixture> {
protected:
    // Shows the dialog on the open camera with these answers; the canceled flag.
    int Show(const std::string& answers) {
        Answer("dialog 514\n" + answers);
        int canceled = -1;
        const Status status = camera_->DialogCamera(&canceled);
        EXPECT_EQ(status, STATUS_NO_ERROR) << Text(status);
        EXPECT_EQ(Problem(), L"") << Narrow(Problem());
        return canceled;
    }
};

TEST_F(AndorDialog, OpensWithTheEMCameraSettingsAndTheFocusOnOk) {
    Open(ANDOR_CAMERA_TYPE_IXON);
    EXPECT_EQ(Show("click 2\n"), 1);
    const DialogView& view = Created();
    EXPECT_EQ(view.focus, IDOK);
    EXPECT_EQ(view[IDC_ANDOR_AD_CHANNEL].entries, (Entries{"1, 14 bits", "2, 16 bits"}));
    EXPECT_EQ(view[IDC_ANDOR_AD_CHANNEL].selection, 0);
    EXPECT_TRUE(view[IDC_ANDOR_EM_AMPLIFIER].checked);
    EXPECT_TRUE(view[IDC_ANDOR_CONVENTIONAL_AMPLIFIER].enabled);
    EXPECT_EQ(view[IDC_ANDOR_SPEED_UNIT].text, L"(\u00b5s/pixel):");
    EXPECT_EQ(view[IDC_ANDOR_HORIZONTAL_SPEED].entries, (Entries{"0.100000", "0.200000", "0.333333"}));
    EXPECT_EQ(view[IDC_ANDOR_VERTICAL_SPEED].entries, (Entries{"0.3", "0.5", "0.9", "1.7", "3.3"}));
    EXPECT_EQ(view[IDC_ANDOR_CLOCK_VOLTAGE].entries, (Entries{"Normal", "+1", "+2", "+3", "+4"}));
    EXPECT_EQ(view[IDC_ANDOR_FAN_MODE].entries, (Entries{"Full", "Low", "Off"}));
    EXPECT_EQ(view[IDC_ANDOR_READOUT_MODE].entries, (Entries{"Image", "Track"}));
    EXPECT_EQ(view[IDC_ANDOR_TRACK_BEGIN].text, L"0");
    EXPECT_EQ(view[IDC_ANDOR_TRACK_END].text, L"511");
    EXPECT_FALSE(view[IDC_ANDOR_TRACK_BEGIN].enabled);
    EXPECT_TRUE(view[IDC_ANDOR_ACCUMULATIONS].enabled);
    EXPECT_EQ(view[IDC_ANDOR_MESSAGE].text, L"");
    EXPECT_TRUE(view[IDOK].enabled);
}

}  // namespace
}  // namespace zyra::test
