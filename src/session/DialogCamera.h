#pragma once
// The camera selector: lists the cameras of a session's catalogue and stores
// the one the user confirms as the session's selected camera.
#include "dialogs/vDialog.h"

namespace zyra {

class Session;

class DialogCamera : public kelpfin::vDialog {
public:
    DialogCamera(Session& session, const kelpfin::ResourceContext& resources);

    // OK closed the dialog with a camera chosen (not an empty list).
    bool Chosen() const { return chosen_; }

protected:
    // Refreshes the catalogue and lists it, the first camera selected; a
    // catalogue that cannot be counted leaves the list empty and disabled.
    void Initialize() override;
    // OK stores the selected name (an empty one when nothing is selected) and
    // closes; Cancel closes; Details shows the enumeration report.
    Status Command(int control, bool* close) override;

private:
    Session& session_;
    bool chosen_ = false;
};

}  // namespace zyra
