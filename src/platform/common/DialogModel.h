#pragma once
// The controls of an open dialog and what a user can do with them. Both
// window systems of this platform keep their dialog here: the scripted one
// plays its actions on it, the terminal one draws it and turns keys into the
// same actions, so both refuse what a user could not do in the same way.
#include <string>
#include <vector>

#include "platform/DialogWindow.h"

namespace zyra::platform {

class DialogModel final : public DialogWindow {
public:
    struct Control {
        const DialogControlTemplate* source;
        std::wstring text;
        bool enabled = true;
        bool checked = false;
        std::vector<std::string> entries;
        int selection = -1;
    };

    explicit DialogModel(const DialogTemplate& dialogTemplate);

    uint32_t TextSet(int control, const wchar_t* text) override;
    uint32_t TextGet(int control, wchar_t* buffer, size_t capacity) const override;
    uint32_t CheckSet(int control, bool checked) override;
    bool Checked(int control) const override;
    uint32_t EnableSet(int control, bool enabled) override;
    bool Enabled(int control) const override;
    uint32_t ComboReset(int control) override;
    int ComboAdd(int control, const char* text) override;
    int ComboCount(int control) const override;
    uint32_t ComboEntry(int control, int index, char* buffer, size_t capacity) const override;
    int ComboSelection(int control) const override;
    uint32_t ComboSelect(int control, int index) override;
    uint32_t FocusSet(int control) override;
    int Focus() const override;
    void End(intptr_t result) override;

    const DialogTemplate& Template() const { return template_; }
    size_t ControlCount() const { return controls_.size(); }
    const Control& ControlAt(size_t index) const { return controls_[index]; }
    // The index of the control with that identifier; -1 for none (and for -1).
    int IndexOf(int id) const;
    // Enabled and of a kind that takes the keyboard.
    static bool TakesFocus(const Control& control);
    int FocusIndex() const { return focus_; }
    void FocusIndexSet(int index) { focus_ = index; }

    bool Ended() const { return ended_; }
    intptr_t Result() const { return result_; }

    // What a user does. Each answers none when done (its command sent), or
    // why a user could not do it (nothing changed).
    const char* UserText(DialogEvents& events, int id, const std::wstring& text);
    // index counts from 0.
    const char* UserSelect(DialogEvents& events, int id, int index);
    // A button's command; a radio button is checked and the others of its
    // group cleared; a check box changes.
    const char* UserClick(DialogEvents& events, int id);
    const char* UserCheck(DialogEvents& events, int id, bool checked);
    // The Escape key: Cancel's command.
    void UserEscape(DialogEvents& events);
    // Escape, and the system's close when the dialog stays open after it.
    void Abandon(DialogEvents& events);

private:
    // The control, or none when it is missing or not one of kinds.
    Control* Find(int id, std::initializer_list<DialogControlKind> kinds);
    const Control* Find(int id, std::initializer_list<DialogControlKind> kinds) const;
    const char* Usable(int id, std::initializer_list<DialogControlKind> kinds, Control** control);
    void Send(DialogEvents& events, int id) { events.DialogCommand(*this, id); }

    const DialogTemplate& template_;
    std::vector<Control> controls_;
    int focus_ = -1;
    bool ended_ = false;
    intptr_t result_ = 0;
};

}  // namespace zyra::platform
