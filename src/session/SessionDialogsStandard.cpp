#include "session/SessionDialogsStandard.h"

#include "session/Session.h"
#include "session/DialogCamera.h"
#include "dialogs/ResourceContext.h"
#include "platform/DialogWindow.h"

namespace zyra {

SessionDialogsStandard& SessionDialogsStandard::Instance() {
    static SessionDialogsStandard dialogs;
    return dialogs;
}

uint32_t SessionDialogsStandard::CameraSelectorRun(Session& session, int* closingControl) {
    const kelpfin::ResourceContext resources(&session.Resources());
    DialogCamera dialog(session, resources);
    int closing = kControlCancel;
    // Whatever an earlier selection left must not be opened now.
    session.ChosenCameraSet(L"");
    if (const uint32_t error = dialog.Run(&closing); error != 0) return error;
    if (closing == kControlOk && !dialog.Chosen()) closing = kControlCancel;
    *closingControl = closing;
    return 0;
}

uint32_t SessionDialogsStandard::ControllerSelectorRun(Session&, int*) {
    return platform::DialogErrorNumber(platform::DialogError::NoTemplate);
}

}  // namespace zyra

// Sessions take the dialogs installed when they are created. The module's
// link pulls this symbol in, and with it the installation at load time.
extern "C" {
extern const bool zyra_session_dialogs_installed;
const bool zyra_session_dialogs_installed = [] {
    zyra::Session::DialogsDefaultSet(&zyra::SessionDialogsStandard::Instance());
    return true;
}();
}
