#include "platform/DialogWindow.h"

#include <windows.h>

#include <climits>
#include <cstring>
#include <exception>
#include <vector>

#include "platform/Text.h"
#include "platform/common/DialogScript.h"

namespace zyra::platform {
namespace {

using Kind = DialogControlKind;

// Ties the window to the run between its creation and its destruction.
constexpr const wchar_t* kRunProperty = L"USER_DATA";

// Atoms of the system's control classes in a dialog template.
constexpr WORD kClassButton = 0x0080;
constexpr WORD kClassEdit = 0x0081;
constexpr WORD kClassStatic = 0x0082;
constexpr WORD kClassComboBox = 0x0085;

const DialogControlTemplate* ControlOf(const DialogTemplate& dialogTemplate, int id) {
    if (id == -1) return nullptr;
    for (unsigned i = 0; i < dialogTemplate.controlCount; ++i) {
        if (dialogTemplate.controls[i].id == id) return &dialogTemplate.controls[i];
    }
    return nullptr;
}

bool IsButton(Kind kind) {
    return kind == Kind::PushButton || kind == Kind::DefaultButton || kind == Kind::RadioButton ||
           kind == Kind::CheckBox;
}

// The dialog on the screen, addressed as the template names its controls.
// Calls refuse what the template does not have, as the scripted model does,
// so code behind a dialog behaves the same on both.
class WindowDialog final : public DialogWindow {
public:
    explicit WindowDialog(const DialogTemplate& dialogTemplate) : template_(dialogTemplate) {}

    void Attach(HWND window) { window_ = window; }
    const DialogTemplate& Template() const { return template_; }
    // True while a text is set from the code: the edit's change is no user's.
    bool Quiet() const { return quiet_; }

    uint32_t TextSet(int control, const wchar_t* text) override {
        if (Item(control) == nullptr) return NoControl();
        quiet_ = true;
        const bool done = SetDlgItemTextW(window_, control, text ? text : L"") != 0;
        quiet_ = false;
        return done ? 0 : Failure();
    }

    uint32_t TextGet(int control, wchar_t* buffer, size_t capacity) const override {
        CopyWide(buffer, capacity, L"");
        HWND item = Item(control);
        if (item == nullptr) return NoControl();
        if (capacity == 0) return 0;
        const int room = capacity > INT_MAX ? INT_MAX : static_cast<int>(capacity);
        SetLastError(ERROR_SUCCESS);
        if (GetWindowTextW(item, buffer, room) == 0 && GetLastError() != ERROR_SUCCESS) return Failure();
        return 0;
    }

    uint32_t CheckSet(int control, bool checked) override {
        if (Item(control, {Kind::RadioButton, Kind::CheckBox}) == nullptr) return NoControl();
        return CheckDlgButton(window_, control, checked ? BST_CHECKED : BST_UNCHECKED) ? 0 : Failure();
    }

    bool Checked(int control) const override {
        return Item(control, {Kind::RadioButton, Kind::CheckBox}) != nullptr &&
               IsDlgButtonChecked(window_, control) == BST_CHECKED;
    }

    uint32_t EnableSet(int control, bool enabled) override {
        HWND item = Item(control);
        if (item == nullptr) return NoControl();
        // A control that loses its use passes the focus on, or the keyboard
        // would reach nothing.
        if (!enabled && GetFocus() == item) SendMessageW(window_, WM_NEXTDLGCTL, 0, FALSE);
        EnableWindow(item, enabled ? TRUE : FALSE);
        return 0;
    }

    bool Enabled(int control) const override {
        HWND item = Item(control);
        return item != nullptr && IsWindowEnabled(item);
    }

    uint32_t ComboReset(int control) override {
        HWND item = Item(control, {Kind::ComboBox});
        if (item == nullptr) return NoControl();
        SendMessageW(item, CB_RESETCONTENT, 0, 0);
        return 0;
    }

    int ComboAdd(int control, const char* text) override {
        HWND item = Item(control, {Kind::ComboBox});
        if (item == nullptr) return -1;
        if (text == nullptr) text = "";
        // An 8-bit character never becomes more than one wide character.
        std::vector<wchar_t> wide(std::strlen(text) + 1);
        AnsiToWide(wide.data(), wide.size(), text);
        const LRESULT index = SendMessageW(item, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.data()));
        if (index == CB_ERRSPACE) return -2;
        return index < 0 ? -1 : static_cast<int>(index);
    }

    int ComboCount(int control) const override {
        HWND item = Item(control, {Kind::ComboBox});
        if (item == nullptr) return -1;
        const LRESULT count = SendMessageW(item, CB_GETCOUNT, 0, 0);
        return count < 0 ? -1 : static_cast<int>(count);
    }

    uint32_t ComboEntry(int control, int index, char* buffer, size_t capacity) const override {
        if (capacity > 0) buffer[0] = 0;
        HWND item = Item(control, {Kind::ComboBox});
        if (item == nullptr || index < 0) return NoControl();
        const LRESULT length = SendMessageW(item, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        if (length < 0) return NoControl();
        // The system writes the whole entry: room for all of it first.
        std::vector<wchar_t> wide(static_cast<size_t>(length) + 1);
        if (SendMessageW(item, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide.data())) < 0)
            return NoControl();
        wide.back() = 0;
        WideToAnsi(buffer, capacity, wide.data());
        return 0;
    }

    int ComboSelection(int control) const override {
        HWND item = Item(control, {Kind::ComboBox});
        if (item == nullptr) return -1;
        const LRESULT selection = SendMessageW(item, CB_GETCURSEL, 0, 0);
        return selection < 0 ? -1 : static_cast<int>(selection);
    }

    uint32_t ComboSelect(int control, int index) override {
        HWND item = Item(control, {Kind::ComboBox});
        if (item == nullptr) return NoControl();
        // An index the list lacks clears the selection, which not every
        // system does by itself; -1 answers CB_ERR though it succeeds.
        const LRESULT count = SendMessageW(item, CB_GETCOUNT, 0, 0);
        const bool held = index >= 0 && index < count;
        SendMessageW(item, CB_SETCURSEL, static_cast<WPARAM>(held ? index : -1), 0);
        return held || index == -1 ? 0 : NoControl();
    }

    uint32_t FocusSet(int control) override {
        HWND item = Item(control);
        if (item == nullptr) return NoControl();
        // Through the dialog manager, so the default button follows the focus.
        SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item), TRUE);
        return 0;
    }

    int Focus() const override {
        HWND focus = GetFocus();
        // A combo box's own parts are children of it.
        while (focus != nullptr && GetParent(focus) != window_) {
            if (!IsChild(window_, focus)) return 0;
            focus = GetParent(focus);
        }
        if (focus == nullptr) return 0;
        const int id = GetDlgCtrlID(focus);
        return ControlOf(template_, id) != nullptr ? id : 0;
    }

    void End(intptr_t result) override {
        if (ended_) return;
        ended_ = true;
        EndDialog(window_, result);
    }
    bool Ended() const { return ended_; }

private:
    // The control's window when the template has it (of one of kinds); else none.
    HWND Item(int id, std::initializer_list<Kind> kinds = {}) const {
        const DialogControlTemplate* control = ControlOf(template_, id);
        if (control == nullptr) return nullptr;
        bool fits = kinds.size() == 0;
        for (Kind kind : kinds) fits = fits || control->kind == kind;
        return fits ? GetDlgItem(window_, id) : nullptr;
    }

    static uint32_t NoControl() { return DialogErrorNumber(DialogError::NoControl); }
    static uint32_t Failure() {
        const DWORD error = GetLastError();
        return error != ERROR_SUCCESS ? error : NoControl();
    }

    const DialogTemplate& template_;
    HWND window_ = nullptr;
    bool quiet_ = false;
    bool ended_ = false;
};

// What the window procedure needs of one DialogRun.
struct Run {
    WindowDialog window;
    DialogEvents& events;
    bool created = false;
    // What escaped the code behind the dialog, carried past the system's
    // frames, which no exception may cross.
    std::exception_ptr escaped;
};

// Whether a command comes from a user's use of the control: a click, an
// edit's change, a new selection. Focus and other notifications are not, nor
// anything from a disabled control (the dialog manager sends Enter's IDOK
// even when OK is disabled); Escape's Cancel always is.
bool UserCommand(const Run& run, int id, WORD notification) {
    const DialogControlTemplate* control = ControlOf(run.window.Template(), id);
    if (control == nullptr) return notification == 0;
    if (id != kDialogCancel && !run.window.Enabled(id)) return false;
    if (IsButton(control->kind)) return notification == BN_CLICKED;
    if (control->kind == Kind::Edit) return notification == EN_CHANGE && !run.window.Quiet();
    if (control->kind == Kind::ComboBox) return notification == CBN_SELCHANGE;
    return false;
}

template <typename Behaviour>
void Guarded(Run& run, Behaviour behaviour) {
    if (run.escaped) return;
    try {
        behaviour();
    } catch (...) {
        run.escaped = std::current_exception();
        run.window.End(kDialogCancel);
    }
}

INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            Run* run = reinterpret_cast<Run*>(lParam);
            SetPropW(window, kRunProperty, run);
            run->created = true;
            run->window.Attach(window);
            if (wParam != 0) SetFocus(reinterpret_cast<HWND>(wParam));
            Guarded(*run, [&] { run->events.DialogCreated(run->window); });
            // The focus is set.
            return FALSE;
        }
        case WM_COMMAND: {
            Run* run = static_cast<Run*>(GetPropW(window, kRunProperty));
            if (run == nullptr) return TRUE;
            const int id = LOWORD(wParam);
            if (UserCommand(*run, id, HIWORD(wParam))) {
                Guarded(*run, [&] { run->events.DialogCommand(run->window, id); });
            }
            return TRUE;
        }
        case WM_NCDESTROY: RemovePropW(window, kRunProperty); return FALSE;
        default: return FALSE;
    }
}

// The template in the system's extended in-memory form: words, items aligned
// to double words, system control classes by atom, texts in place.
class TemplateImage {
public:
    explicit TemplateImage(const DialogTemplate& dialogTemplate) {
        DoubleWord(0);  // help context
        DoubleWord(0);  // extended style
        DoubleWord(DS_MODALFRAME | DS_CENTER | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
        Word(static_cast<WORD>(dialogTemplate.controlCount));
        Box(0, 0, dialogTemplate.width, dialogTemplate.height);
        Word(0);  // no menu
        Word(0);  // the dialog class
        Text(dialogTemplate.caption);
        Word(8);  // points
        Word(FW_NORMAL);
        Word(MAKEWORD(FALSE, DEFAULT_CHARSET));  // not italic; the character set
        Text(L"MS Shell Dlg");
        for (unsigned i = 0; i < dialogTemplate.controlCount; ++i) Control(dialogTemplate.controls[i]);
    }
    const DLGTEMPLATE* Data() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void Control(const DialogControlTemplate& control) {
        if (words_.size() % 2 != 0) Word(0);
        DWORD style = WS_CHILD | WS_VISIBLE;
        WORD type = kClassButton;
        switch (control.kind) {
            case Kind::Text: style |= SS_LEFT; type = kClassStatic; break;
            case Kind::GroupBox: style |= BS_GROUPBOX; break;
            case Kind::Edit: style |= ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP; type = kClassEdit; break;
            case Kind::ComboBox:
                style |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
                type = kClassComboBox;
                break;
            case Kind::PushButton: style |= BS_PUSHBUTTON | WS_TABSTOP; break;
            case Kind::DefaultButton: style |= BS_DEFPUSHBUTTON | WS_TABSTOP; break;
            case Kind::RadioButton: style |= BS_AUTORADIOBUTTON | WS_TABSTOP; break;
            case Kind::CheckBox:
                style |= ((control.flags & kDialogControlManual) ? BS_CHECKBOX : BS_AUTOCHECKBOX) | WS_TABSTOP;
                break;
        }
        if (control.flags & kDialogControlDisabled) style |= WS_DISABLED;
        if (control.flags & kDialogControlGroup) style |= WS_GROUP;
        DoubleWord(0);  // help context
        DoubleWord(0);  // extended style
        DoubleWord(style);
        Box(control.x, control.y, control.width, control.height);
        DoubleWord(static_cast<DWORD>(control.id));
        Word(0xFFFF);
        Word(type);
        Text(control.text);
        Word(0);  // no creation data
    }

    void Word(WORD word) { words_.push_back(word); }
    void DoubleWord(DWORD word) {
        Word(LOWORD(word));
        Word(HIWORD(word));
    }
    void Box(int x, int y, int width, int height) {
        for (int n : {x, y, width, height}) Word(static_cast<WORD>(static_cast<short>(n)));
    }
    void Text(const wchar_t* text) {
        for (const wchar_t* c = text ? text : L""; *c; ++c) Word(static_cast<WORD>(*c));
        Word(0);
    }

    // The extended form begins with its version and signature.
    std::vector<WORD> words_{1, 0xFFFF};
};

// The image this code is linked into, the module or a program.
HINSTANCE CodeImage() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&CodeImage), &module);
    return module;
}

uint32_t WindowRun(const DialogTemplate& dialogTemplate, HWND owner, DialogEvents& events, intptr_t* result) {
    if (dialogTemplate.controlCount > 0xFFFF) return ERROR_INVALID_PARAMETER;
    const TemplateImage image(dialogTemplate);
    Run run{WindowDialog(dialogTemplate), events, false, nullptr};
    SetLastError(ERROR_SUCCESS);
    const INT_PTR answer =
        DialogBoxIndirectParamW(CodeImage(), image.Data(), owner, &Procedure, reinterpret_cast<LPARAM>(&run));
    if (run.escaped) std::rethrow_exception(run.escaped);
    if (!run.created) {
        // No window, or one the system destroyed before it was ready.
        const DWORD error = GetLastError();
        return error != ERROR_SUCCESS ? error : ERROR_INVALID_WINDOW_HANDLE;
    }
    *result = answer;
    return 0;
}

}  // namespace

uint32_t DialogErrorNumber(DialogError error) {
    switch (error) {
        case DialogError::NoTemplate: return ERROR_RESOURCE_NAME_NOT_FOUND;
        case DialogError::NoControl: return ERROR_CONTROL_ID_NOT_FOUND;
        case DialogError::NoUserInterface: return ERROR_NOT_SUPPORTED;
        case DialogError::NoAnswers: return ERROR_NO_MORE_ITEMS;
    }
    return ERROR_INVALID_PARAMETER;
}

size_t DialogErrorText(uint32_t error, wchar_t* buffer, size_t capacity) {
    return ScriptedErrorText(error, buffer, capacity);
}

uint32_t DialogRun(const DialogTemplate& dialogTemplate, void* owner, DialogEvents& events, intptr_t* result) {
    *result = 0;
    uint32_t error = 0;
    if (ScriptedDialogRun(dialogTemplate, events, result, &error)) return error;
    return WindowRun(dialogTemplate, static_cast<HWND>(owner), events, result);
}

}  // namespace zyra::platform
