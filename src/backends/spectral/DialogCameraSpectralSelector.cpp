/*
 * Lets the user pick a serial rate and, if wanted, three controller files, and stores the result
 * in the caller's ControllerChoice. Run builds the dialog around that object, Initialize shows its
 * present contents, and Command writes to it on OK alone, so Cancel leaves it unchanged. The
 * "Supply files" state decides whether OK stores file names or empties them.
 */
#include "backends/spectral/DialogCameraSpectralSelector.h"

#include <iterator>

#include "backends/spectral/DialogCameraSpectralIds.h"
#include "dialogs/ResourceContext.h"
#include "platform/Text.h"

namespace zyra {
namespace {

// In the order bin, set, str. The arrays of names in Initialize and Command are indexed in step
// with this one and must keep the same order.
constexpr int kFileControls[] = {IDC_SPECTRAL_BIN_FILE, IDC_SPECTRAL_SET_FILE, IDC_SPECTRAL_STR_FILE};
// 38400 is the serial rate; older documents and sessions name it 39400.
constexpr int kBaudRates[] = {9600, 19200, 38400, 57600};
constexpr int kBaudRateOldName = 39400;

}  // namespace

DialogCameraSpectralSelector::DialogCameraSpectralSelector(ControllerChoice& choice,
                                                           const kelpfin::ResourceContext& resources)
    : vDialog(IDD_SPECTRAL_HARDWARE, resources), choice_(choice) {}

// Works directly on the caller's choice, which must not be null and must outlive the call.
uint32_t DialogCameraSpectralSelector::Run(const ModuleResources* resources, ControllerChoice* choice,
                                           int* closingControl) {
    const kelpfin::ResourceContext context(resources);
    DialogCameraSpectralSelector dialog(*choice, context);
    return dialog.vDialog::Run(closingControl);
}

void DialogCameraSpectralSelector::FilesEnable(bool enabled) {
    for (int control : kFileControls) EnableSet(control, enabled);
}

void DialogCameraSpectralSelector::Initialize() {
    // Starts off each time, even when the choice already holds file names; those are still filled
    // into the disabled combos below.
    supplyFiles_ = false;
    CheckSet(IDC_SPECTRAL_SUPPLY_FILES, false);
    const wchar_t* files[] = {choice_.binFile, choice_.setFile, choice_.strFile};
    for (size_t i = 0; i < std::size(kFileControls); ++i) {
        ComboReset(kFileControls[i]);
        ComboAdd(kFileControls[i], files[i]);
        ComboSelectionSet(kFileControls[i], 1);
    }
    FilesEnable(false);
    ComboReset(IDC_SPECTRAL_BAUD);
    // Position 1, 9600, is the fallback for a rate that is not in the list. A stored 39400 is
    // first read as 38400 and so selects position 3.
    int selected = 1;
    const int current = choice_.baudRate == kBaudRateOldName ? 38400 : choice_.baudRate;
    for (size_t i = 0; i < std::size(kBaudRates); ++i) {
        wchar_t text[16];
        platform::FormatWide(text, 16, L"%d", kBaudRates[i]);
        ComboAdd(IDC_SPECTRAL_BAUD, text);
        if (kBaudRates[i] == current) selected = static_cast<int>(i) + 1;
    }
    ComboSelectionSet(IDC_SPECTRAL_BAUD, selected);
    FocusSet(kControlOk);
}

Status DialogCameraSpectralSelector::Command(int control, bool* close) {
    switch (control) {
        case IDC_SPECTRAL_SUPPLY_FILES:
            // The member holds the state and the box is set from it; OK later reads the member,
            // not the box.
            supplyFiles_ = !supplyFiles_;
            CheckSet(IDC_SPECTRAL_SUPPLY_FILES, supplyFiles_);
            FilesEnable(supplyFiles_);
            break;
        case kControlOk: {
            const int position = ComboSelectionGet(IDC_SPECTRAL_BAUD);
            // Without a valid position the earlier rate is kept. Otherwise the listed rate is
            // stored, so an old 39400 becomes 38400 on OK.
            if (position >= 1 && position <= static_cast<int>(std::size(kBaudRates))) {
                choice_.baudRate = kBaudRates[position - 1];
            }
            wchar_t* files[] = {choice_.binFile, choice_.setFile, choice_.strFile};
            for (size_t i = 0; i < std::size(kFileControls); ++i) {
                if (supplyFiles_) {
                    // The one capacity applies to each of the three name buffers.
                    TextGet(kFileControls[i], files[i], choice_.capacity);
                } else {
                    // Empties the names, including any the choice held before the dialog, so that
                    // no earlier files remain selected.
                    files[i][0] = 0;
                }
            }
            *close = true;
            break;
        }
        case kControlCancel:
            *close = true;
            break;
        default:
            break;
    }
    return STATUS_NO_ERROR;
}

}  // namespace zyra
