#pragma once
// Scripted dialog answers (the syntax is in platform/DialogWindow.h): parsed
// into one block per dialog, each played on a dialog model as a user's actions.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/DialogWindow.h"

namespace zyra::platform {

class DialogModel;

class DialogScript {
public:
    enum class Verb { Set, Select, Check, Uncheck, Click, Escape, ExpectText, ExpectState };
    struct Action {
        int line = 0;
        std::string source;
        Verb verb = Verb::Click;
        int control = 0;
        int number = 0;
        std::wstring text;
        std::string word;
    };
    struct Block {
        int line = 0;
        bool named = false;
        uint32_t templateId = 0;
        std::vector<Action> actions;
    };

    // Replaces the blocks with those of text. False with problem ("line 3: ...")
    // when text does not parse; then there are no blocks.
    bool Parse(const char* text, std::string* problem);
    // The next block no dialog has used, or none.
    const Block* Next() { return next_ < blocks_.size() ? &blocks_[next_++] : nullptr; }
    unsigned Left() const { return static_cast<unsigned>(blocks_.size() - next_); }

    // Plays block on model, telling observer after each action. "" when the
    // block ran and closed the dialog; else the problem, with the dialog
    // abandoned (Cancel) unless it had closed already.
    static std::string Play(const Block& block, DialogModel& model, DialogEvents& events, DialogObserver observer,
                            void* context);

private:
    std::vector<Block> blocks_;
    size_t next_ = 0;
};

// The scripted answers in force, a test's (DialogScriptSet) or those of the
// file named in ZYRA_DIALOGS, shared by every window system. True when they
// answer this dialog, with *error 0 and *result, or the reason it could not be
// answered; false when there are none, so the system's own window shows it.
bool ScriptedDialogRun(const DialogTemplate& dialogTemplate, DialogEvents& events, intptr_t* result,
                       uint32_t* error);
// The words for an error DialogRun answered: the problem the scripted
// answers met, or the system's text. Characters written.
size_t ScriptedErrorText(uint32_t error, wchar_t* buffer, size_t capacity);

}  // namespace zyra::platform
