/*
 * Fills a combo box from the session's cameras and stores the confirmed one in the session by
 * name. OK asks the session for the name again by index, so entries must stay in the session's
 * index order.
 */
#include "session/DialogCamera.h"

#include "session/Session.h"
#include "dialogs/ResourceIds.h"

namespace zyra {

DialogCamera::DialogCamera(Session& session, const kelpfin::ResourceContext& resources)
    : vDialog(IDD_CAMERA, resources), session_(session) {}

void DialogCamera::Initialize() {
    ComboReset(IDC_CAMERA_LIST);
    int count = 0;
    if (session_.CameraCount(&count) != STATUS_NO_ERROR) {
        EnableSet(IDC_CAMERA_LIST, false);
        return;
    }
    for (int index = 0; index < count; ++index) {
        wchar_t name[Session::kNameCapacity] = {};
        session_.CameraName(index, name, Session::kNameCapacity);
        ComboAdd(IDC_CAMERA_LIST, name);
    }
    if (count > 0) ComboSelectionSet(IDC_CAMERA_LIST, 1);
}

Status DialogCamera::Command(int control, bool* close) {
    switch (control) {
        case IDOK: {
            wchar_t name[Session::kNameCapacity] = {};
            const int position = ComboSelectionGet(IDC_CAMERA_LIST);
            // Combo positions start at 1, so position 3 is camera index 2; 0 means no selection
            // and leaves the name empty.
            if (position > 0 && session_.CameraName(position - 1, name, Session::kNameCapacity) != STATUS_NO_ERROR) {
                // A name that cannot be read counts as no choice, which also makes chosen_ false.
                name[0] = 0;
            }
            session_.ChosenCameraSet(name);
            chosen_ = name[0] != 0;
            ComboReset(IDC_CAMERA_LIST);
            *close = true;
            break;
        }
        case IDCANCEL:
            ComboReset(IDC_CAMERA_LIST);
            *close = true;
            break;
        case IDC_CAMERA_DETAILS: session_.WriteEnumerationReport(); break;
        default: break;
    }
    return STATUS_NO_ERROR;
}

}  // namespace zyra
