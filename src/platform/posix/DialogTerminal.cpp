/*
 * Shows a dialog as a form on a text terminal and turns the user's keys into actions on a dialog
 * model. TerminalDialogRun opens the curses session before it builds the model and the form, so a
 * message box raised by the dialog's events already appears as a popup. Each round of the form's
 * loop draws everything from the model, waits for a key and acts on it; the form itself keeps
 * little more than the edit cursors and their select-all marks. The loop ends when the model has
 * ended, and the session's destructor gives the terminal back.
 */
#include "platform/posix/DialogTerminal.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

// Must come before curses.h, which then declares the wide-character calls used below, get_wch and
// mvaddnwstr.
#define NCURSES_WIDECHAR 1
#include <curses.h>
// After curses.h. term.h names every capability as a macro ("lines",
// "columns", ...): no name below may be one of them.
#include <term.h>

#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "platform/common/DialogModel.h"

namespace zyra::platform {
namespace {

using Kind = DialogControlKind;
using Control = DialogModel::Control;

// Dialog units per character column and per line (resources/zyra.rc).
constexpr int kUnitsPerColumn = 4;
constexpr int kUnitsPerRow = 12;
// Typing stops at this length: EditKey beeps instead of adding a character.
constexpr size_t kEditLimit = 259;
constexpr const wchar_t* kHint = L"Tab, Shift-Tab: move   Enter: press, or OK   Space: choose   Esc: cancel";
constexpr int kSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGWINCH};

bool IsButton(Kind kind) { return kind == Kind::PushButton || kind == Kind::DefaultButton; }

// A caption without its mnemonic marks ("&&" stays one "&").
std::wstring Label(const std::wstring& text) {
    // The character after an '&' is taken as it is, so "&Save && E&xit" becomes "Save & Exit". A
    // single '&' at the very end marks nothing and stays.
    std::wstring label;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) ++i;
        label += text[i];
    }
    return label;
}

std::wstring Wide(const std::string& text) {
    std::vector<wchar_t> buffer(text.size() + 1);
    AnsiToWide(buffer.data(), buffer.size(), text.c_str());
    return buffer.data();
}

// Cuts or pads to exactly width characters. The padding gives a field its full width in reverse or
// underline.
std::wstring Fit(std::wstring text, int width) {
    if (width <= 0) return L"";
    text.resize(static_cast<size_t>(width), L' ');
    return text;
}

// Writes text at row, col, cut at the screen's edges.
void Put(int row, int col, const std::wstring& text, attr_t attributes = A_NORMAL) {
    if (row < 0 || row >= LINES || col >= COLS) return;
    size_t skip = 0;
    // At col -2 the first two characters fall off the left edge: "abcd" shows as "cd" at column 0.
    if (col < 0) {
        skip = static_cast<size_t>(-col);
        col = 0;
    }
    if (skip >= text.size()) return;
    const int room = COLS - col;
    const int n = std::min(static_cast<int>(text.size() - skip), room);
    attron(attributes);
    mvaddnwstr(row, col, text.c_str() + skip, n);
    attroff(attributes);
}

// The bottom edge lies on row top + height, so a frame takes height + 1 rows and has height - 1
// inside.
void Frame(int top, int left, int height, int width, const std::wstring& caption, attr_t attributes = A_NORMAL) {
    if (height < 1 || width < 2) return;
    attron(attributes);
    for (int c = left + 1; c < left + width - 1; ++c) {
        mvaddch(top, c, ACS_HLINE);
        mvaddch(top + height, c, ACS_HLINE);
    }
    for (int r = top + 1; r < top + height; ++r) {
        mvaddch(r, left, ACS_VLINE);
        mvaddch(r, left + width - 1, ACS_VLINE);
    }
    mvaddch(top, left, ACS_ULCORNER);
    mvaddch(top, left + width - 1, ACS_URCORNER);
    mvaddch(top + height, left, ACS_LLCORNER);
    mvaddch(top + height, left + width - 1, ACS_LRCORNER);
    attroff(attributes);
    // The caption starts two columns in, with a space on each side, and is cut so that a piece of
    // line and the corner stay at the right. At width 20 it gets 14 characters and with its spaces
    // fills columns 2 to 17.
    if (!caption.empty()) Put(top, left + 2, L" " + Fit(caption, std::min<int>(caption.size(), width - 6)) + L" ",
                              attributes);
}

// Lines of text no wider than width, broken at spaces where it can be.
std::vector<std::wstring> Wrap(const std::wstring& text, int width) {
    // Each paragraph is broken on its own, and an empty one gives an empty line, so empty text
    // still gives one line. The width must be at least 1, or the inner loop would never shorten
    // the paragraph.
    std::vector<std::wstring> wrapped;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(L"\r\n", start);
        std::wstring paragraph = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        while (static_cast<int>(paragraph.size()) > width) {
            // The search runs backward from index width: "the quick fox" at width 10 breaks at the
            // space at index 9 into "the quick" and "fox". A word too long for the line is cut at
            // width.
            size_t cut = paragraph.rfind(L' ', static_cast<size_t>(width));
            if (cut == std::wstring::npos || cut == 0) cut = static_cast<size_t>(width);
            wrapped.push_back(paragraph.substr(0, cut));
            paragraph.erase(0, cut == static_cast<size_t>(width) ? cut : cut + 1);
        }
        wrapped.push_back(paragraph);
        if (end == std::wstring::npos) break;
        start = end + 1;
        // A \r\n pair is one break; without this step it would add an empty line.
        if (text[end] == L'\r' && start < text.size() && text[start] == L'\n') ++start;
    }
    return wrapped;
}

// A message box over the form: Enter, Space or Escape closes it.
void MessagePopup(const wchar_t* text, const wchar_t* caption) {
    const int width = std::max(20, std::min(COLS - 6, 70));
    const std::vector<std::wstring> wrapped = Wrap(text ? text : L"", width);
    // Two lines of text give height 5: counted from top, the frame starts on row 0, the text is on
    // 1 and 2, the button on 4 and the bottom edge on 5.
    const int height = static_cast<int>(wrapped.size()) + 3;
    const int top = std::max(0, (LINES - height - 1) / 2);
    const int left = std::max(0, (COLS - width - 4) / 2);
    // Blanks out the form underneath. Nothing here puts it back; the form's next Draw does.
    for (int r = 0; r <= height; ++r) Put(top + r, left, std::wstring(width + 4, L' '));
    Frame(top, left, height, width + 4, caption ? caption : L"", A_BOLD);
    for (size_t i = 0; i < wrapped.size(); ++i) Put(top + 1 + static_cast<int>(i), left + 2, wrapped[i]);
    const std::wstring ok = L"< OK >";
    Put(top + height - 1, left + (width + 4 - static_cast<int>(ok.size())) / 2, ok, A_REVERSE);
    curs_set(0);
    refresh();
    for (;;) {
        wint_t key = 0;
        const int kind = get_wch(&key);
        // A signal only interrupts the wait. Any other failure closes the box, or a lost terminal
        // would keep this loop running forever.
        if (kind == ERR && errno != EINTR) return;
        if (kind == OK && (key == L'\r' || key == L'\n' || key == L' ' || key == 27)) return;
        if (kind == KEY_CODE_YES && key == KEY_ENTER) return;
    }
}

// The terminal in curses mode for one dialog; everything the host had is
// back once it goes: the modes, the locale, the signal handlers, the
// terminal description its line editor uses and the message-box sink.
class TerminalSession {
public:
    TerminalSession() = default;
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    bool Open() {
        // What the host has printed so far must reach the terminal before curses takes the screen.
        std::fflush(stdout);
        std::fflush(stderr);
        const char* locale = std::setlocale(LC_CTYPE, nullptr);
        // Copied, because a later setlocale call may overwrite the string returned.
        locale_ = locale ? locale : "C";
        // Curses encodes wide characters by the LC_CTYPE locale, so a UTF-8 one should be in force
        // before newterm. The host's own stays if it is UTF-8; next comes the environment's, then
        // C.UTF-8.
        if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
            if (std::setlocale(LC_CTYPE, "") == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
                std::setlocale(LC_CTYPE, "C.UTF-8");
            }
        }
        // Read before newterm, since curses installs signal handlers of its own.
        for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], nullptr, &signals_[i]);
        previousTerminal_ = cur_term;
        // Unlike initscr, newterm returns null on failure instead of ending the process, so the
        // caller can report the error.
        screen_ = newterm(nullptr, stdout, stdin);
        if (screen_ == nullptr) return false;
        set_term(screen_);
        // Raw mode delivers Ctrl-C as character 3 instead of raising SIGINT, so the form can treat
        // it as cancel.
        raw();
        noecho();
        // Keeps Enter a carriage return on input; the key handlers accept a newline as well.
        nonl();
        keypad(stdscr, TRUE);
        // Milliseconds to wait after an Escape byte to tell the Escape key from the start of a
        // function key's sequence. The usual default of a second would make cancelling feel slow.
        set_escdelay(25);
        // Done only once there is a screen for the popups.
        sink_ = MessageBoxSinkGet(&sinkContext_);
        MessageBoxSinkSet(&TerminalSession::Box, nullptr);
        sinkInstalled_ = true;
        return true;
    }

    // Also runs after a failed Open, when there is no sink or screen to undo and only the signals
    // and the locale go back. The sink goes first, so that no later message box draws on a closed
    // screen.
    ~TerminalSession() {
        if (sinkInstalled_) MessageBoxSinkSet(sink_, sinkContext_);
        if (screen_ != nullptr) {
            curs_set(1);
            endwin();
            delscreen(screen_);
            set_curterm(previousTerminal_);
            std::fflush(stdout);
        }
        for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &signals_[i], nullptr);
        std::setlocale(LC_CTYPE, locale_.c_str());
    }

private:
    // Receives the message boxes shown while the session is open. The flags are dropped: the popup
    // has just an OK button.
    static void Box(const wchar_t* text, const wchar_t* caption, uint32_t, void*) { MessagePopup(text, caption); }

    SCREEN* screen_ = nullptr;
    TERMINAL* previousTerminal_ = nullptr;
    std::string locale_;
    struct sigaction signals_[std::size(kSignals)] = {};
    MessageBoxSink sink_ = nullptr;
    void* sinkContext_ = nullptr;
    // A flag of its own, because a null sink_ is a valid saved value: the host had set none, and
    // putting null back restores the default box.
    bool sinkInstalled_ = false;
};

// The dialog drawn as a form, and the keys a user presses on it.
class TerminalForm {
public:
    // There is one edit state per control of whatever kind, so edits_ shares the model's control
    // indexes.
    TerminalForm(DialogModel& model, DialogEvents& events)
        : model_(model), events_(events), edits_(model.ControlCount()) {}

    void Run() {
        int failures = 0;
        while (!model_.Ended()) {
            Draw();
            wint_t key = 0;
            const int kind = get_wch(&key);
            // Failures in a row are counted, leaving out those caused by signals: the 101st
            // abandons the dialog, and one good key starts the count again.
            if (kind == ERR) {
                // The terminal went away: nobody can answer the dialog any more.
                if (errno != EINTR && ++failures > 100) model_.Abandon(events_);
                continue;
            }
            failures = 0;
            Key(key, kind == KEY_CODE_YES);
        }
    }

private:
    struct EditState {
        size_t cursor = 0;
        // The whole text is selected: the next character replaces it.
        bool all = false;
    };

    // Null while the model has no focused control.
    const Control* Focused() const {
        const int index = model_.FocusIndex();
        return index < 0 ? nullptr : &model_.ControlAt(static_cast<size_t>(index));
    }

    // Finds the cell of the form's inner top left corner, centred, but at least 1 so that the
    // frame's edge stays on the screen. The 3 stands for two frame edges and the hint: with 24
    // lines and 10 rows, top is (24 - 10 - 3) / 2 + 1 = 6, the frame runs from row 5 to 16 and the
    // hint is on 17.
    void Origin(int* top, int* left) const {
        const DialogTemplate& t = model_.Template();
        const int rows = std::max(1, t.height / kUnitsPerRow);
        const int cols = std::max(1, t.width / kUnitsPerColumn);
        *top = std::max(1, (LINES - rows - 3) / 2 + 1);
        *left = std::max(1, (COLS - cols - 2) / 2 + 1);
    }

    // The lines and columns the form takes: its frame, and the hint below.
    void Needed(int* down, int* across) const {
        const DialogTemplate& t = model_.Template();
        *down = std::max(1, t.height / kUnitsPerRow) + 3;
        *across = std::max(1, t.width / kUnitsPerColumn) + 2;
    }

    // Asked again at each draw and key, so resizing the terminal switches between the form and the
    // notice.
    bool Fits() const {
        int down = 0, across = 0;
        Needed(&down, &across);
        return LINES >= down && COLS >= across;
    }

    // Instead of a form with its buttons cut off: what size it needs. Short
    // lines, so that even a very small terminal shows them whole.
    void DrawTooSmall() {
        erase();
        int down = 0, across = 0;
        Needed(&down, &across);
        wchar_t needs[64], has[64];
        std::swprintf(needs, std::size(needs), L"it needs %d x %d,", across, down);
        std::swprintf(has, std::size(has), L"this one is %d x %d.", COLS, LINES);
        const wchar_t* text[] = {L"The terminal is too", L"small for this dialog:", needs, has,
                                 L"Enlarge it, or press", L"Esc to cancel."};
        for (int i = 0; i < static_cast<int>(std::size(text)); ++i) Put(i, 0, text[i], i < 2 ? A_BOLD : A_NORMAL);
        curs_set(0);
        refresh();
    }

    void Draw() {
        if (!Fits()) {
            DrawTooSmall();
            return;
        }
        erase();
        const DialogTemplate& t = model_.Template();
        int top = 0, left = 0;
        Origin(&top, &left);
        const int rows = std::max(1, t.height / kUnitsPerRow);
        const int cols = std::max(1, t.width / kUnitsPerColumn);
        Frame(top - 1, left - 1, rows + 1, cols + 2, t.caption ? t.caption : L"", A_BOLD);
        // DrawControl sets this again when the focused control is an edit; otherwise the cursor
        // stays hidden.
        cursorRow_ = -1;
        for (size_t i = 0; i < model_.ControlCount(); ++i) DrawControl(i, top, left);
        const int hint = static_cast<int>(std::wcslen(kHint));
        // The hint starts under the frame's left edge, or further left when it would run past the
        // edge of the screen.
        Put(top + rows + 1, left - 1 + hint <= COLS ? left - 1 : std::max(0, COLS - hint), kHint, A_DIM);
        if (cursorRow_ >= 0) {
            curs_set(1);
            move(cursorRow_, cursorCol_);
        } else {
            curs_set(0);
        }
        refresh();
    }

    void DrawControl(size_t index, int top, int left) {
        const Control& c = model_.ControlAt(index);
        const DialogControlTemplate& s = *c.source;
        // Integer division picks the cell: y 30 is row 2 of the form and x 30 is column 7.
        const int row = top + s.y / kUnitsPerRow;
        const int col = left + s.x / kUnitsPerColumn;
        const int width = std::max(1, s.width / kUnitsPerColumn);
        const bool focus = static_cast<int>(index) == model_.FocusIndex();
        const attr_t state = c.enabled ? A_NORMAL : A_DIM;
        const attr_t field = focus ? A_REVERSE : state;
        // Brackets mark what a user can use: a disabled control has none.
        const std::wstring open = c.enabled ? L"[" : L" ", close = c.enabled ? L"]" : L" ";
        switch (s.kind) {
            case Kind::Text: Put(row, col, Fit(Label(c.text), width), state); break;
            case Kind::GroupBox: {
                // Both edges become rows before the subtraction, so the bottom lands where its own
                // position falls: y 10 and height 40 give 50 / 12 - 10 / 12 = 4, while 40 / 12
                // alone gives 3.
                const int height = std::max(1, (s.y + s.height) / kUnitsPerRow - s.y / kUnitsPerRow);
                Frame(row, col, height, width, Label(c.text), state);
                break;
            }
            case Kind::Edit: {
                const int inner = std::max(1, width - 2);
                EditState& edit = edits_[index];
                // The text may have become shorter since the cursor was set, and substr throws
                // when start is past the end.
                edit.cursor = std::min(edit.cursor, c.text.size());
                // Scrolls a long text to keep the cursor on the last cell: with inner 10 and
                // cursor 12, start is 3 and the cursor shows at offset 9.
                const size_t start = edit.cursor >= static_cast<size_t>(inner) ? edit.cursor - inner + 1 : 0;
                Put(row, col, open, state);
                Put(row, col + 1, Fit(c.text.substr(start), inner), focus ? A_REVERSE : (state | A_UNDERLINE));
                Put(row, col + 1 + inner, close, state);
                if (focus) {
                    cursorRow_ = row;
                    cursorCol_ = col + 1 + static_cast<int>(edit.cursor - start);
                }
                break;
            }
            case Kind::ComboBox: {
                // The 4 columns taken off are the two brackets and the " v" mark.
                const int inner = std::max(1, width - 4);
                const std::wstring entry =
                    c.selection >= 0 ? Wide(c.entries[static_cast<size_t>(c.selection)]) : std::wstring();
                Put(row, col, open, state);
                Put(row, col + 1, Fit(entry, inner) + (c.enabled ? L" v" : L"  "), field);
                Put(row, col + 1 + inner + 2, close, state);
                break;
            }
            case Kind::PushButton:
            case Kind::DefaultButton: {
                const std::wstring label = Label(c.text);
                // A label too long for the template widens the button instead of being cut. Width
                // 10 and a label of 4 give inner 8 and 2 blanks before it; Fit adds the 2 after.
                const int inner = std::max(static_cast<int>(label.size()), width - 2);
                const int before = (inner - static_cast<int>(label.size())) / 2;
                const std::wstring face = std::wstring(before, L' ') + label;
                Put(row, col, c.enabled ? L"<" : L" ", state);
                Put(row, col + 1, Fit(face, inner), s.kind == Kind::DefaultButton && c.enabled ? field | A_BOLD : field);
                Put(row, col + 1 + inner, c.enabled ? L">" : L" ", state);
                break;
            }
            case Kind::RadioButton:
            case Kind::CheckBox: {
                const bool radio = s.kind == Kind::RadioButton;
                std::wstring mark = c.enabled ? (radio ? L"( )" : L"[ ]") : L"   ";
                // A disabled control loses its brackets but still shows that it is checked.
                if (c.checked) mark[1] = radio ? L'*' : L'x';
                Put(row, col, mark, field);
                Put(row, col + 3, Fit(L" " + Label(c.text), width - 3), state);
                break;
            }
        }
    }

    // Moves of the focus by key go through here, since an edit must also get its whole text
    // selected, with the cursor at the end.
    void FocusTo(int index) {
        model_.FocusIndexSet(index);
        const Control& c = model_.ControlAt(static_cast<size_t>(index));
        if (c.source->kind == Kind::Edit) {
            edits_[static_cast<size_t>(index)].cursor = c.text.size();
            edits_[static_cast<size_t>(index)].all = true;
        }
    }

    void FocusMove(int step) {
        const int count = static_cast<int>(model_.ControlCount());
        // With no focus, the first candidate is control 0 going forward and the last control going
        // back.
        const int from = model_.FocusIndex() < 0 ? (step > 0 ? -1 : 0) : model_.FocusIndex();
        for (int n = 1; n <= count; ++n) {
            // The second % is for negative values: from 0 with step -1 and 5 controls, -1 % 5 is
            // -1, and (-1 + 5) % 5 gives 4.
            const int next = ((from + step * n) % count + count) % count;
            if (DialogModel::TakesFocus(model_.ControlAt(static_cast<size_t>(next)))) {
                FocusTo(next);
                return;
            }
        }
    }

    // Null means the model took the action. The words of a refusal are not shown.
    void Refused(const char* refusal) {
        if (refusal != nullptr) beep();
    }

    // Presses the first default button and looks no further, even if the model refuses the click.
    void DefaultButton() {
        for (size_t i = 0; i < model_.ControlCount(); ++i) {
            const Control& c = model_.ControlAt(i);
            if (c.source->kind != Kind::DefaultButton) continue;
            Refused(model_.UserClick(events_, c.source->id));
            return;
        }
        beep();
    }

    void EditKey(const Control& c, wint_t key, bool function) {
        EditState& edit = edits_[static_cast<size_t>(model_.FocusIndex())];
        // A copy, because the model's text changes only through UserText, which may refuse it.
        std::wstring text = c.text;
        edit.cursor = std::min(edit.cursor, text.size());
        bool changed = false;
        if (function) {
            switch (key) {
                case KEY_LEFT: edit.cursor -= edit.cursor > 0 ? 1 : 0; break;
                case KEY_RIGHT: edit.cursor += edit.cursor < text.size() ? 1 : 0; break;
                case KEY_HOME: edit.cursor = 0; break;
                case KEY_END: edit.cursor = text.size(); break;
                case KEY_BACKSPACE:
                    if (edit.all) {
                        text.clear();
                    } else if (edit.cursor > 0) {
                        text.erase(--edit.cursor, 1);
                    }
                    changed = true;
                    break;
                case KEY_DC:
                    if (edit.all) {
                        text.clear();
                    } else if (edit.cursor < text.size()) {
                        text.erase(edit.cursor, 1);
                    }
                    changed = true;
                    break;
                default: return;
            }
        } else {
            // The clear comes before the length check, so a full edit whose text is selected can
            // still be typed over.
            if (edit.all) {
                text.clear();
                edit.cursor = 0;
            }
            if (text.size() >= kEditLimit) {
                beep();
                return;
            }
            text.insert(edit.cursor++, 1, static_cast<wchar_t>(key));
            changed = true;
        }
        edit.all = false;
        if (changed) {
            // Clearing a selected text leaves the cursor at its old place, past the new end.
            edit.cursor = std::min(edit.cursor, text.size());
            const int id = c.source->id;
            Refused(model_.UserText(events_, id, text));
        }
    }

    // The list of a combo box below it (or above, when the screen ends).
    void ComboList(const Control& c) {
        if (c.entries.empty()) {
            beep();
            return;
        }
        int top = 0, left = 0;
        Origin(&top, &left);
        const DialogControlTemplate& s = *c.source;
        const int width = std::max(4, s.width / kUnitsPerColumn);
        const int count = static_cast<int>(c.entries.size());
        int row = top + s.y / kUnitsPerRow + 1;
        int shown = std::min(count, std::max(1, LINES - row - 2));
        // The list opens upward when it does not fit below and there is more room above. With 24
        // lines and the combo box on row 19, row is 20 and 2 of 10 entries fit below; shown
        // becomes min(10, 17) = 10 and row 7, so the frame ends on row 18, just above the box.
        if (shown < count && row - 2 > LINES - row) {
            shown = std::min(count, row - 3);
            row = std::max(0, row - shown - 3);
        }
        const int col = left + s.x / kUnitsPerColumn;
        // With nothing selected the list starts at its first entry. The model hears of the choice
        // only on Enter or Space, so Escape or Tab leaves the selection alone.
        int choice = std::max(0, c.selection);
        int first = 0;
        for (;;) {
            Draw();
            // Scrolls no further than needed to keep the choice in view: with 5 shown and choice
            // 7, first goes from 0 to 3 and entries 3 to 7 appear.
            first = std::clamp(first, std::max(0, choice - shown + 1), choice);
            Frame(row, col, shown + 1, width, L"", A_BOLD);
            for (int i = 0; i < shown; ++i) {
                const int entry = first + i;
                Put(row + 1 + i, col + 1, Fit(Wide(c.entries[static_cast<size_t>(entry)]), width - 2),
                    entry == choice ? A_REVERSE : A_NORMAL);
            }
            curs_set(0);
            refresh();
            wint_t key = 0;
            const int kind = get_wch(&key);
            if (kind == ERR) {
                if (errno == EINTR) continue;
                return;
            }
            if (kind == KEY_CODE_YES) {
                switch (key) {
                    case KEY_UP: choice = std::max(0, choice - 1); break;
                    case KEY_DOWN: choice = std::min(count - 1, choice + 1); break;
                    case KEY_PPAGE: choice = std::max(0, choice - shown); break;
                    case KEY_NPAGE: choice = std::min(count - 1, choice + shown); break;
                    case KEY_HOME: choice = 0; break;
                    case KEY_END: choice = count - 1; break;
                    case KEY_ENTER: Refused(model_.UserSelect(events_, s.id, choice)); return;
                    default: break;
                }
            } else if (key == L'\r' || key == L'\n' || key == L' ') {
                Refused(model_.UserSelect(events_, s.id, choice));
                return;
            } else if (key == 27 || key == 3 || key == L'\t') {
                return;
            }
        }
    }

    void Key(wint_t key, bool function) {
        // Nothing the user cannot see may be pressed: only Escape acts, and
        // a new size is drawn.
        if (!Fits()) {
            if (!function && (key == 27 || key == 3)) {
                model_.UserEscape(events_);
            } else if ((function && key == KEY_RESIZE) || (!function && key == 12)) {
                // Has the next refresh paint the whole screen, since what the terminal shows may
                // no longer match what curses remembers.
                clearok(curscr, TRUE);
            } else {
                beep();
            }
            return;
        }
        const Control* focused = Focused();
        // Without focus the kind counts as Text, so Enter goes to the default button and typed
        // characters are dropped.
        const Kind kind = focused ? focused->source->kind : Kind::Text;
        const int id = focused ? focused->source->id : 0;
        if (function) {
            switch (key) {
                case KEY_RESIZE: clearok(curscr, TRUE); return;
                case KEY_BTAB:
                case KEY_UP: FocusMove(-1); return;
                case KEY_DOWN: FocusMove(1); return;
                case KEY_ENTER: break;
                default:
                    if (kind == Kind::Edit) EditKey(*focused, key, true);
                    // Up and Down move the focus even here, so a closed combo box steps with Left
                    // and Right, and stops at either end.
                    if (kind == Kind::ComboBox && (key == KEY_LEFT || key == KEY_RIGHT)) {
                        const int next = focused->selection + (key == KEY_LEFT ? -1 : 1);
                        if (next >= 0 && next < static_cast<int>(focused->entries.size())) {
                            Refused(model_.UserSelect(events_, id, next));
                        }
                    }
                    return;
            }
        }
        // KEY_ENTER is the one function key that gets this far and is handled as a carriage
        // return. Of the plain codes, 27 is Escape, 3 Ctrl-C and 12 Ctrl-L.
        switch (function ? L'\r' : key) {
            case L'\t': FocusMove(1); return;
            case 27:
            case 3: model_.UserEscape(events_); return;
            case 12: clearok(curscr, TRUE); return;
            case L'\r':
            case L'\n':
                if (IsButton(kind)) {
                    Refused(model_.UserClick(events_, id));
                } else if (kind == Kind::ComboBox) {
                    ComboList(*focused);
                } else {
                    DefaultButton();
                }
                return;
            case 127:
            case 8:
                // Terminals differ in which of the two codes Backspace sends; both take the
                // function key's path.
                if (kind == Kind::Edit) EditKey(*focused, KEY_BACKSPACE, true);
                return;
            case L' ':
                if (IsButton(kind) || kind == Kind::RadioButton || kind == Kind::CheckBox) {
                    Refused(model_.UserClick(events_, id));
                    return;
                }
                if (kind == Kind::ComboBox) {
                    ComboList(*focused);
                    return;
                }
                break;
            default: break;
        }
        // A space gets here when the focused control has no use of its own for it. Control
        // characters below 32 are never typed into the text.
        if (kind == Kind::Edit && key >= 32 && key != 127) EditKey(*focused, key, false);
    }

    DialogModel& model_;
    DialogEvents& events_;
    std::vector<EditState> edits_;
    int cursorRow_ = -1;
    int cursorCol_ = 0;
};

}  // namespace

// Standard input and output must both be terminals, because the session reads keys from one and
// draws on the other. Without a TERM curses has no description to load, and "dumb" describes a
// terminal with no cursor movement.
bool TerminalAvailable() {
    const char* terminal = std::getenv("TERM");
    if (terminal == nullptr || terminal[0] == 0 || std::strcmp(terminal, "dumb") == 0) return false;
    return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

uint32_t TerminalDialogRun(const DialogTemplate& dialogTemplate, DialogEvents& events, intptr_t* result) {
    // Declared first and so destroyed last: the terminal goes back after the form and the model
    // are gone. If Open fails, *result is left as it was.
    TerminalSession session;
    if (!session.Open()) return DialogErrorNumber(DialogError::NoUserInterface);
    DialogModel model(dialogTemplate);
    TerminalForm form(model, events);
    // Comes before the first draw, so what the handler sets up is there when the form appears.
    events.DialogCreated(model);
    form.Run();
    *result = model.Result();
    return 0;
}

}  // namespace zyra::platform
