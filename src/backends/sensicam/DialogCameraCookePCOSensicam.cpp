#include "backends/sensicam/DialogCameraCookePCOSensicam.h"

#include <cwchar>

#include "backends/sensicam/CameraCookePCOSensicam.h"
#include "backends/sensicam/DialogCameraCookePCOSensicamIds.h"
#include "camera/SettingTags.h"
#include "dialogs/HelpLauncher.h"
#include "dialogs/ResourceContext.h"
#include "dialogs/ResourceIds.h"
#include "platform/Text.h"

namespace zyra {
namespace {

constexpr size_t kListCapacity = 512;
constexpr double kDelayMaximum = 1000.0;

}  // namespace

const DialogCameraCookePCOSensicam::Choice DialogCameraCookePCOSensicam::kChoices[] = {
    {IDC_SENSICAM_EM_GAIN, L"CookePCOEMGainName", L"CookePCOEMGainCurrent"},
    {IDC_SENSICAM_FRAME_MODE, L"CookePCOFrameModeName", L"CookePCOFrameModeCurrent"},
    {IDC_SENSICAM_SIGNAL_OUTPUT, L"CookePCOSignalOutputName", L"CookePCOSignalOutputCurrent"},
    {IDC_SENSICAM_TRIGGER_EDGE, L"CookePCOTriggerEdgeName", L"CookePCOTriggerEdgeCurrent"},
};

DialogCameraCookePCOSensicam::DialogCameraCookePCOSensicam(CameraCookePCOSensicam& camera,
                                                           const kelpfin::ResourceContext& resources)
    : vDialog(IDD_SENSICAM, resources), camera_(camera) {}

Status DialogCameraCookePCOSensicam::Show(CameraCookePCOSensicam& camera, int* canceled, wchar_t* detail,
                                          size_t capacity) {
    const kelpfin::ResourceContext resources(camera.Module());
    DialogCameraCookePCOSensicam dialog(camera, resources);
    return dialog.vDialog::Show(L"Sensicam settings dialog", canceled, detail, capacity);
}

void DialogCameraCookePCOSensicam::Initialize() {
    wchar_t delay[kTextCapacity] = {};
    camera_.SettingGet(L"CookePCODelay", delay, kTextCapacity);
    TextSet(IDC_SENSICAM_DELAY, delay);
    for (const Choice& choice : kChoices) ChoiceFill(choice);
    FocusSet(kControlOk);
}

// The tag's list "0:name;1:name;..." as the combo box's entries, the current
// one selected; a list the camera refuses leaves the choice empty and disabled.
void DialogCameraCookePCOSensicam::ChoiceFill(const Choice& choice) {
    ComboReset(choice.control);
    wchar_t list[kListCapacity];
    platform::FormatWide(list, kListCapacity, L"%d", ChoiceList::kListIndex);
    wchar_t current[kTextCapacity] = {};
    int selected = 0;
    if (camera_.SettingGet(choice.listTag, list, kListCapacity) != STATUS_NO_ERROR ||
        camera_.SettingGet(choice.currentTag, current, kTextCapacity) != STATUS_NO_ERROR ||
        !ParseInteger(current, &selected)) {
        EnableSet(choice.control, false);
        return;
    }
    for (wchar_t* entry = list; entry != nullptr && *entry != 0;) {
        wchar_t* next = std::wcschr(entry, L';');
        if (next != nullptr) *next++ = 0;
        const wchar_t* name = std::wcschr(entry, L':');
        ComboAdd(choice.control, name != nullptr ? name + 1 : entry);
        entry = next;
    }
    ComboSelectionSet(choice.control, selected + 1);
}

bool DialogCameraCookePCOSensicam::Validate() {
    double delay = 0.0;
    const wchar_t* problem = L"";
    if (!RealGet(IDC_SENSICAM_DELAY, &delay)) {
        problem = L"The delay should be a number of seconds.";
    } else if (delay < 0.0) {
        problem = L"The delay should be greater than 0.0s.";
    } else if (delay > kDelayMaximum) {
        problem = L"The delay should be less than 1000s.";
    }
    TextSet(IDC_SENSICAM_MESSAGE, problem);
    return problem[0] == 0;
}

Status DialogCameraCookePCOSensicam::Command(int control, bool* close) {
    switch (control) {
        case IDOK:
            Apply();
            *close = true;
            break;
        case IDCANCEL: *close = true; break;
        case IDC_SENSICAM_HELP: {
            kelpfin::HelpLauncher launcher(Resources());
            if (!launcher.Open(IDS_HELP_PAGE_SENSICAM, IDS_HELP_PRODUCT)) launcher.MessageShow();
            break;
        }
        default: break;
    }
    return STATUS_NO_ERROR;
}

// The delay, then each choice the camera offers; a refusal leaves that
// setting as it was (the camera's own checks, which Validate repeats).
void DialogCameraCookePCOSensicam::Apply() {
    wchar_t delay[kTextCapacity] = {};
    TextGet(IDC_SENSICAM_DELAY, delay);
    camera_.SettingSet(L"CookePCODelay", delay);
    for (const Choice& choice : kChoices) {
        const int position = ComboSelectionGet(choice.control);
        if (position <= 0) continue;
        wchar_t value[16];
        platform::FormatWide(value, 16, L"%d", position - 1);
        camera_.SettingSet(choice.currentTag, value);
    }
}

}  // namespace zyra
