#pragma once
// The DVC camera's settings dialog (template 530): scan rate, offset,
// overlapped exposure, filter wheel position, the preamplifier and the
// exposure above which it is switched off, strobe and intensifier mode. It
// reaches the camera only through the settings table's names and handles:
// each control is filled from the setting of its name, and OK writes them
// back in a fixed order. A setting the camera lacks leaves its control
// empty and disabled, and OK leaves that setting alone.
#include <cstddef>

#include "core/Status.h"
#include "dialogs/vDialog.h"

namespace zyra {

class SettingsCamera;
struct ModuleResources;

class DialogCameraDVC : public kelpfin::DialogBase {
public:
    // Characters of a choice's label in a combo box.
    static constexpr size_t kLabelCapacity = 48;

    DialogCameraDVC(SettingsCamera& table, const kelpfin::ResourceContext& resources);

    // Shows the dialog: canceled 1 when Cancel closed it, else 0 with the
    // status of what OK applied. When it cannot be shown, canceled 1 and 32
    // with the reason in detail.
    static Status Show(SettingsCamera& table, const ModuleResources* module, int* canceled, wchar_t* detail,
                       size_t capacity);

protected:
    void Initialize() override;
    Status Command(int control, bool* close) override;
    bool Validate() override;

private:
    // The setting's handle when the table knows the name.
    bool Handle(const wchar_t* name, int* handle);
    void ChoiceFill(const wchar_t* name, int combo);
    // Check box control from the setting; its state kept in *state.
    void BooleanFill(const wchar_t* name, int box, bool* state);
    // Edit from the setting, "%.3f"; with a range static, its limits too.
    bool RealFill(const wchar_t* name, int edit, int range, double* minimum, double* maximum);
    // The combo box's choice, or -1 when it is empty or disabled.
    int ChoiceOf(int combo);
    bool RealOf(int edit, double* value);
    Status Apply();

    SettingsCamera& table_;
    double offsetMinimum_ = 0.0, offsetMaximum_ = 0.0;
    bool offsetShown_ = false;
    bool overlapped_ = false;
    bool preampEnabled_ = true;
    bool preampShown_ = false;
    // Combo boxes that were filled (and so are enabled).
    bool filled_[13] = {};
    Status applied_ = STATUS_NO_ERROR;
};

}  // namespace zyra
