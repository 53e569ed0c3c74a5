#pragma once
// The Little Joe's settings dialog (template 516): the accumulation count,
// the program as a gain group and a mode, the channel offsets and the
// inversion. The program is selected on OK; the other values are kept in the
// camera and reach the head with the next acquisition setup. There is no
// message line: input out of range only keeps OK disabled.
#include <cstddef>

#include "dialogs/vDialog.h"

namespace zyra {

class CameraSciMeasureLittleJoe;

class DialogCameraSciMeasure : public kelpfin::vDialog {
public:
    static constexpr int kChannelMaximum = 64;

    DialogCameraSciMeasure(CameraSciMeasureLittleJoe& camera, const kelpfin::ResourceContext& resources);

    // Shows the dialog: canceled 1 when Cancel closed it, else 0, and 0.
    // When it cannot be shown, canceled 1 and 32 with the reason in detail.
    static Status Show(CameraSciMeasureLittleJoe& camera, int* canceled, wchar_t* detail, size_t capacity);

protected:
    void Initialize() override;
    Status Command(int control, bool* close) override;
    bool Validate() override;

private:
    // Combo box 6: the eight modes of the group, position 1 chosen.
    void ModesFill(int group);
    void OffsetShow();
    bool IntegerIn(int control, int minimum, int maximum, int* value);
    void Apply();

    CameraSciMeasureLittleJoe& camera_;
    int offsets_[kChannelMaximum] = {};
    int channels_ = 0;
    bool inverted_ = false;
};

}  // namespace zyra
