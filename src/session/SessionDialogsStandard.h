#pragma once
// The dialogs of this module offered to every session: the camera selector
// through DialogCamera. A module that links the dialogs installs them as the
// sessions' default when it is loaded (see CMakeLists.txt).
#include "session/SessionDialogs.h"

namespace zyra {

class SessionDialogsStandard final : public SessionDialogs {
public:
    static SessionDialogsStandard& Instance();

    // OK that closes an empty list chose nothing: it answers Cancel, so the
    // session opens no camera instead of restoring one from the default
    // settings file, which an empty camera string would mean.
    uint32_t CameraSelectorRun(Session& session, int* closingControl) override;
    // The hardware selection dialog of the family whose row brings one; none: it cannot be shown.
    uint32_t ControllerSelectorRun(Session& session, int* closingControl) override;
};

}  // namespace zyra
