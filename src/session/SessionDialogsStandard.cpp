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

// The dialog of the family whose open string leaves the controller to it.
uint32_t SessionDialogsStandard::ControllerSelectorRun(Session& session, int* closingControl) {
    for (int position = 0; position < kCameraFamilyCount; ++position) {
        const CameraFamily* family = CameraFamilyAt(position);
        if (family->controllerSelectorRun == nullptr) continue;
        const Session::ControllerSelection& current = session.ControllerDefaults();
        Session::ControllerSelection chosen = current;
        ControllerChoice choice{chosen.binFile, chosen.setFile, chosen.strFile, Session::kPathCapacity,
                                current.baudRate};
        int closing = kControlCancel;
        if (const uint32_t error = family->controllerSelectorRun(&session.Resources(), &choice, &closing); error != 0) {
            return error;
        }
        if (closing == kControlOk) session.ControllerDefaultsSet(chosen.binFile, chosen.setFile, chosen.strFile, choice.baudRate);
        *closingControl = closing;
        return 0;
    }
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
