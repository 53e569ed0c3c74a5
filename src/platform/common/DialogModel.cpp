/*
 * Keeps the live state of a dialog's controls in one list, in template order, and changes it from
 * two sides. Calls from the code behind the dialog look a control up, change it and send nothing.
 * User actions first pass Usable, then change the state, then send the control's command, so the
 * handler sees the new state and may call back into the same model. Once End has run, user actions
 * are refused, while the calls from the code behind still work.
 */
#include "platform/common/DialogModel.h"

#include <cstring>

#include "platform/Text.h"

namespace zyra::platform {
namespace {

using Kind = DialogControlKind;

}  // namespace

// Keeps a reference to the template and a pointer to each of its controls, so the template must
// outlive the model. The list does not grow after this, which keeps Control pointers and focus_
// valid.
DialogModel::DialogModel(const DialogTemplate& dialogTemplate) : template_(dialogTemplate) {
    controls_.reserve(dialogTemplate.controlCount);
    for (unsigned i = 0; i < dialogTemplate.controlCount; ++i) {
        const DialogControlTemplate& source = dialogTemplate.controls[i];
        Control control;
        control.source = &source;
        control.text = source.text ? source.text : L"";
        control.enabled = (source.flags & kDialogControlDisabled) == 0;
        controls_.push_back(std::move(control));
    }
    // The first control that can take the focus gets it; with none, focus_ stays -1.
    for (size_t i = 0; i < controls_.size(); ++i) {
        if (TakesFocus(controls_[i])) {
            focus_ = static_cast<int>(i);
            break;
        }
    }
}

bool DialogModel::TakesFocus(const Control& control) {
    return control.enabled && control.source->kind != Kind::Text && control.source->kind != Kind::GroupBox;
}

int DialogModel::IndexOf(int id) const {
    // A control whose identifier is -1 can't be looked up. Where identifiers repeat, the first
    // control in template order answers.
    if (id == -1) return -1;
    for (size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i].source->id == id) return static_cast<int>(i);
    }
    return -1;
}

DialogModel::Control* DialogModel::Find(int id, std::initializer_list<Kind> kinds) {
    const int index = IndexOf(id);
    if (index < 0) return nullptr;
    Control& control = controls_[index];
    // An empty list of kinds accepts a control of any kind.
    if (kinds.size() == 0) return &control;
    for (Kind kind : kinds) {
        if (control.source->kind == kind) return &control;
    }
    return nullptr;
}

const DialogModel::Control* DialogModel::Find(int id, std::initializer_list<Kind> kinds) const {
    // The other overload changes nothing itself, so casting const away here is only a way to share
    // the search.
    return const_cast<DialogModel*>(this)->Find(id, kinds);
}

// --- What the code behind the dialog calls ----------------------------------------------

uint32_t DialogModel::TextSet(int control, const wchar_t* text) {
    Control* c = Find(control, {});
    if (c == nullptr) return DialogErrorNumber(DialogError::NoControl);
    c->text = text ? text : L"";
    return 0;
}

uint32_t DialogModel::TextGet(int control, wchar_t* buffer, size_t capacity) const {
    const Control* c = Find(control, {});
    if (c == nullptr) {
        CopyWide(buffer, capacity, L"");
        return DialogErrorNumber(DialogError::NoControl);
    }
    if (c->source->kind == Kind::ComboBox) {
        // A chosen entry takes precedence over the stored text. Without one, a combo box that is
        // not editable reads as empty, whatever text it holds.
        if (c->selection < 0) {
            // An editable combo box shows what was typed into it.
            CopyWide(buffer, capacity, (c->source->flags & kDialogControlEditable) != 0 ? c->text.c_str() : L"");
        } else {
            AnsiToWide(buffer, capacity, c->entries[c->selection].c_str());
        }
        return 0;
    }
    CopyWide(buffer, capacity, c->text.c_str());
    return 0;
}

// Touches this control only: the other radio buttons of a group keep their marks, unlike in
// UserClick.
uint32_t DialogModel::CheckSet(int control, bool checked) {
    Control* c = Find(control, {Kind::RadioButton, Kind::CheckBox});
    if (c == nullptr) return DialogErrorNumber(DialogError::NoControl);
    c->checked = checked;
    return 0;
}

bool DialogModel::Checked(int control) const {
    const Control* c = Find(control, {Kind::RadioButton, Kind::CheckBox});
    return c != nullptr && c->checked;
}

uint32_t DialogModel::EnableSet(int control, bool enabled) {
    Control* c = Find(control, {});
    if (c == nullptr) return DialogErrorNumber(DialogError::NoControl);
    c->enabled = enabled;
    // A control that loses its use loses the focus to the next one that can take it.
    if (!enabled && focus_ >= 0 && &controls_[focus_] == c) {
        const int count = static_cast<int>(controls_.size());
        // Walks forward and wraps round: with the focus at 3 of 5 controls it tries 4, 0, 1, 2. If
        // none qualifies, the focus is -1, and enabling a control later does not bring it back.
        for (int step = 1; step < count; ++step) {
            const int next = (focus_ + step) % count;
            if (TakesFocus(controls_[next])) {
                focus_ = next;
                return 0;
            }
        }
        focus_ = -1;
    }
    return 0;
}

bool DialogModel::Enabled(int control) const {
    const Control* c = Find(control, {});
    return c != nullptr && c->enabled;
}

uint32_t DialogModel::ComboReset(int control) {
    Control* c = Find(control, {Kind::ComboBox});
    if (c == nullptr) return DialogErrorNumber(DialogError::NoControl);
    c->entries.clear();
    // TextGet uses the selection as an index without a range check, so it must not outlive the
    // entries.
    c->selection = -1;
    return 0;
}

int DialogModel::ComboAdd(int control, const char* text) {
    Control* c = Find(control, {Kind::ComboBox});
    if (c == nullptr) return -1;
    c->entries.emplace_back(text ? text : "");
    return static_cast<int>(c->entries.size()) - 1;
}

int DialogModel::ComboCount(int control) const {
    const Control* c = Find(control, {Kind::ComboBox});
    return c == nullptr ? -1 : static_cast<int>(c->entries.size());
}

uint32_t DialogModel::ComboEntry(int control, int index, char* buffer, size_t capacity) const {
    const Control* c = Find(control, {Kind::ComboBox});
    // Ended before the checks, so a failed call leaves an empty string.
    if (capacity > 0) buffer[0] = 0;
    if (c == nullptr || index < 0 || index >= static_cast<int>(c->entries.size())) {
        return DialogErrorNumber(DialogError::NoControl);
    }
    if (capacity > 0) {
        // strncpy adds no zero when the text fills the space, hence the next line. A capacity of 4
        // turns "Paris" into "Par", and the cut is still answered with 0.
        std::strncpy(buffer, c->entries[index].c_str(), capacity - 1);
        buffer[capacity - 1] = 0;
    }
    return 0;
}

int DialogModel::ComboSelection(int control) const {
    const Control* c = Find(control, {Kind::ComboBox});
    return c == nullptr ? -1 : c->selection;
}

uint32_t DialogModel::ComboSelect(int control, int index) {
    Control* c = Find(control, {Kind::ComboBox});
    if (c == nullptr) return DialogErrorNumber(DialogError::NoControl);
    // An index of -1 is the regular way to clear the selection and succeeds. Other values out of
    // range clear it too, but answer an error.
    if (index < 0 || index >= static_cast<int>(c->entries.size())) {
        c->selection = -1;
        return index == -1 ? 0 : DialogErrorNumber(DialogError::NoControl);
    }
    c->selection = index;
    return 0;
}

// Takes a control of any kind or state, without asking TakesFocus.
uint32_t DialogModel::FocusSet(int control) {
    const int index = IndexOf(control);
    if (index < 0) return DialogErrorNumber(DialogError::NoControl);
    focus_ = index;
    return 0;
}

int DialogModel::Focus() const { return focus_ < 0 ? 0 : controls_[focus_].source->id; }

void DialogModel::End(intptr_t result) {
    // The first result stands; Abandon relies on this.
    if (ended_) return;
    ended_ = true;
    result_ = result;
}

// --- What a user does --------------------------------------------------------------------

const char* DialogModel::Usable(int id, std::initializer_list<Kind> kinds, Control** control) {
    if (ended_) return "the dialog is closed already";
    // Looked up apart from Find, so that a missing control and one of the wrong kind get different
    // answers.
    if (IndexOf(id) < 0) return "the dialog has no such control";
    *control = Find(id, kinds);
    if (*control == nullptr) return "a user cannot do that with this kind of control";
    if (!(*control)->enabled) return "the control is disabled";
    return nullptr;
}

const char* DialogModel::UserText(DialogEvents& events, int id, const std::wstring& text) {
    Control* c = nullptr;
    if (const char* refusal = Usable(id, {Kind::Edit, Kind::ComboBox}, &c)) return refusal;
    if (c->source->kind == Kind::ComboBox) {
        if ((c->source->flags & kDialogControlEditable) == 0) return "a user cannot do that with this kind of control";
        // Typing drops the selection, otherwise TextGet would go on showing the chosen entry.
        c->selection = -1;
    }
    c->text = text;
    Send(events, id);
    return nullptr;
}

const char* DialogModel::UserSelect(DialogEvents& events, int id, int index) {
    Control* c = nullptr;
    if (const char* refusal = Usable(id, {Kind::ComboBox}, &c)) return refusal;
    // Unlike ComboSelect, -1 is refused here: a user cannot clear the selection.
    if (index < 0 || index >= static_cast<int>(c->entries.size())) return "the list has no such entry";
    c->selection = index;
    Send(events, id);
    return nullptr;
}

const char* DialogModel::UserClick(DialogEvents& events, int id) {
    Control* c = nullptr;
    if (const char* refusal =
            Usable(id, {Kind::PushButton, Kind::DefaultButton, Kind::RadioButton, Kind::CheckBox}, &c)) {
        return refusal;
    }
    // A manual check box keeps its mark on a click; only the command goes out, and the code behind
    // can set the mark with CheckSet.
    if (c->source->kind == Kind::CheckBox && (c->source->flags & kDialogControlManual) == 0) c->checked = !c->checked;
    if (c->source->kind == Kind::RadioButton) {
        // The group runs from a control that begins one to the next that does.
        const int at = IndexOf(id);
        // With the group flag on controls 1 and 4, a click on 3 steps first back to 1 and leaves
        // end at 4, so radio buttons 1 to 3 are cleared and 3 is checked. Without a flag on either
        // side, the range runs to the ends of the list.
        int first = at;
        while (first > 0 && (controls_[first].source->flags & kDialogControlGroup) == 0) --first;
        int end = at + 1;
        while (end < static_cast<int>(controls_.size()) && (controls_[end].source->flags & kDialogControlGroup) == 0)
            ++end;
        for (int i = first; i < end; ++i) {
            if (controls_[i].source->kind == Kind::RadioButton) controls_[i].checked = false;
        }
        c->checked = true;
    }
    Send(events, id);
    return nullptr;
}

const char* DialogModel::UserCheck(DialogEvents& events, int id, bool checked) {
    Control* c = nullptr;
    if (const char* refusal = Usable(id, {Kind::RadioButton, Kind::CheckBox}, &c)) return refusal;
    if (c->source->kind == Kind::RadioButton && !checked) return "a radio button is cleared by choosing another";
    // A check box already in the wanted state counts as done and sends no command. A radio button
    // already checked still goes through the click and sends its own.
    if (c->source->kind == Kind::CheckBox && c->checked == checked) return nullptr;
    return UserClick(events, id);
}

void DialogModel::UserEscape(DialogEvents& events) {
    if (!ended_) Send(events, kDialogCancel);
}

void DialogModel::Abandon(DialogEvents& events) {
    // The handler may end the dialog with its own result here; the End below then has no effect.
    // Either way the dialog is closed afterwards.
    UserEscape(events);
    End(kDialogCancel);
}

}  // namespace zyra::platform
