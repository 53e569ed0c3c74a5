#pragma once
// The dialogs a session shows, supplied by the dialog layer. A session
// without them answers as for a dialog that cannot be shown.
#include <cstdint>

namespace zyra {

class Session;

class SessionDialogs {
public:
    static constexpr int kControlOk = 1;
    static constexpr int kControlCancel = 2;

    // The camera selector over session. 0 with the control that closed it
    // (OK after the chosen name was stored with Session::ChosenCameraSet),
    // or the system's error number when the dialog cannot be shown.
    virtual uint32_t CameraSelectorRun(Session& session, int* closingControl) = 0;
    // The hardware selection of the family driven through controller files:
    // OK stores the files and the baud rate with
    // Session::ControllerDefaultsSet. Answers as above.
    virtual uint32_t ControllerSelectorRun(Session& session, int* closingControl) = 0;

protected:
    ~SessionDialogs() = default;
};

}  // namespace zyra
