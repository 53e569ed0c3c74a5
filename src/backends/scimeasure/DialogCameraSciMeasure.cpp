#include "backends/scimeasure/DialogCameraSciMeasure.h"

#include <algorithm>

#include "backends/scimeasure/CameraSciMeasureLittleJoe.h"
#include "backends/scimeasure/DialogCameraSciMeasureIds.h"
#include "dialogs/HelpLauncher.h"
#include "dialogs/ResourceContext.h"
#include "dialogs/ResourceIds.h"
#include "platform/DialogWindow.h"
#include "platform/Text.h"

namespace zyra {
namespace {

constexpr size_t kFieldCapacity = 64;
constexpr int kModes = CameraSciMeasureLittleJoe::kModeCount;

}  // namespace

DialogCameraSciMeasure::DialogCameraSciMeasure(CameraSciMeasureLittleJoe& camera,
                                               const kelpfin::ResourceContext& resources)
    : vDialog(IDD_SCIMEASURE, resources), camera_(camera) {}

Status DialogCameraSciMeasure::Show(CameraSciMeasureLittleJoe& camera, int* canceled, wchar_t* detail,
                                    size_t capacity) {
    const kelpfin::ResourceContext resources(camera.Module());
    DialogCameraSciMeasure dialog(camera, resources);
    return dialog.vDialog::Show(L"SciMeasure settings dialog", canceled, detail, capacity);
}

void DialogCameraSciMeasure::Initialize() {
    wchar_t text[kFieldCapacity];
    platform::FormatWide(text, kFieldCapacity, L"%d", camera_.AccumulationCount());
    TextSet(IDC_SCIMEASURE_ACCUMULATIONS, text);
    const int program = std::max(0, camera_.ProgramIndex());
    ComboReset(IDC_SCIMEASURE_GAIN);
    for (const wchar_t* name : CameraSciMeasureLittleJoe::kGainNames) ComboAdd(IDC_SCIMEASURE_GAIN, name);
    ComboSelectionSet(IDC_SCIMEASURE_GAIN, program / kModes + 1);
    ModesFill(program / kModes);
    ComboSelectionSet(IDC_SCIMEASURE_MODE, program % kModes + 1);
    channels_ = std::min(camera_.ChannelCount(), kChannelMaximum);
    ComboReset(IDC_SCIMEASURE_CHANNEL);
    for (int c = 0; c < channels_; ++c) {
        platform::FormatWide(text, kFieldCapacity, L"%d", c + 1);
        ComboAdd(IDC_SCIMEASURE_CHANNEL, text);
        offsets_[c] = camera_.ChannelOffset(c);
    }
    ComboSelectionSet(IDC_SCIMEASURE_CHANNEL, channels_ > 0 ? 1 : 0);
    OffsetShow();
    inverted_ = camera_.Inverted();
    CheckSet(IDC_SCIMEASURE_INVERTED, inverted_);
    FocusSet(kControlOk);
}

void DialogCameraSciMeasure::ModesFill(int group) {
    ComboReset(IDC_SCIMEASURE_MODE);
    wchar_t text[kFieldCapacity];
    for (int m = 0; m < kModes; ++m) {
        camera_.ModeDescription(kModes * group + m, text, kFieldCapacity);
        ComboAdd(IDC_SCIMEASURE_MODE, text);
    }
    ComboSelectionSet(IDC_SCIMEASURE_MODE, 1);
}

void DialogCameraSciMeasure::OffsetShow() {
    const int channel = ComboSelectionGet(IDC_SCIMEASURE_CHANNEL) - 1;
    wchar_t text[kFieldCapacity] = {};
    if (channel >= 0 && channel < channels_) platform::FormatWide(text, kFieldCapacity, L"%d", offsets_[channel]);
    TextSet(IDC_SCIMEASURE_OFFSET, text);
}

bool DialogCameraSciMeasure::IntegerIn(int control, int minimum, int maximum, int* value) {
    wchar_t text[kTextCapacity];
    return TextGet(control, text) == 0 && ParseInteger(text, value) && *value >= minimum && *value <= maximum;
}

Status DialogCameraSciMeasure::Command(int control, bool* close) {
    switch (control) {
        case kControlOk:
            Apply();
            *close = true;
            break;
        case kControlCancel:
            *close = true;
            break;
        case IDC_SCIMEASURE_HELP: {
            kelpfin::HelpLauncher launcher(Resources());
            if (!launcher.Open(IDS_HELP_PAGE_SCIMEASURE, IDS_HELP_PRODUCT)) launcher.MessageShow();
            break;
        }
        case IDC_SCIMEASURE_GAIN: {
            const int group = ComboSelectionGet(IDC_SCIMEASURE_GAIN) - 1;
            if (group >= 0 && group < CameraSciMeasureLittleJoe::kGainGroupCount) ModesFill(group);
            break;
        }
        case IDC_SCIMEASURE_CHANNEL:
            OffsetShow();
            break;
        case IDC_SCIMEASURE_INVERTED:
            // The box's state is the dialog's: each click turns it over.
            inverted_ = !inverted_;
            CheckSet(IDC_SCIMEASURE_INVERTED, inverted_);
            break;
        case IDC_SCIMEASURE_OFFSET: {
            int offset = 0;
            const int channel = ComboSelectionGet(IDC_SCIMEASURE_CHANNEL) - 1;
            if (channel >= 0 && channel < channels_ &&
                IntegerIn(IDC_SCIMEASURE_OFFSET, 0, CameraSciMeasureLittleJoe::kOffsetMaximum, &offset)) {
                offsets_[channel] = offset;
            }
            break;
        }
        default:
            break;
    }
    return STATUS_NO_ERROR;
}

bool DialogCameraSciMeasure::Validate() {
    int accumulations = 0, offset = 0;
    if (!IntegerIn(IDC_SCIMEASURE_ACCUMULATIONS, 1, CameraSciMeasureLittleJoe::kAccumulationMaximum,
                   &accumulations)) {
        return false;
    }
    if (channels_ == 0) return true;
    if (!IntegerIn(IDC_SCIMEASURE_OFFSET, 0, CameraSciMeasureLittleJoe::kOffsetMaximum, &offset)) return false;
    const int channel = ComboSelectionGet(IDC_SCIMEASURE_CHANNEL) - 1;
    if (channel >= 0 && channel < channels_) offsets_[channel] = offset;
    return true;
}

void DialogCameraSciMeasure::Apply() {
    int accumulations = 0;
    if (IntegerIn(IDC_SCIMEASURE_ACCUMULATIONS, 1, CameraSciMeasureLittleJoe::kAccumulationMaximum, &accumulations)) {
        camera_.AccumulationCountSet(accumulations);
    }
    const int group = ComboSelectionGet(IDC_SCIMEASURE_GAIN) - 1;
    const int mode = ComboSelectionGet(IDC_SCIMEASURE_MODE) - 1;
    if (group >= 0 && group < CameraSciMeasureLittleJoe::kGainGroupCount && mode >= 0 && mode < kModes) {
        camera_.ProgramSelect(mode + kModes * group);
    }
    for (int c = 0; c < channels_; ++c) camera_.ChannelOffsetSet(c, offsets_[c]);
    camera_.InvertedSet(inverted_);
}

}  // namespace zyra
