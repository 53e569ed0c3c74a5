/*
 * Answers dialogs from a text instead of a user. Parse turns the text into blocks of actions, and
 * each dialog shown takes the next block, which Play carries out on a DialogModel through the same
 * calls a user's input makes. The text comes from DialogScriptSet or, when none is installed, from
 * the file named by an environment variable. All of this sits in one shared state behind a
 * recursive lock, which is held while a dialog runs. A failed expectation or refused action
 * cancels the dialog and is reported in a message box and through DialogProblem.
 */
#include "platform/common/DialogScript.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <mutex>

#include "platform/FileOpen.h"
#include "platform/MessageBox.h"
#include "platform/SystemError.h"
#include "platform/Text.h"
#include "platform/common/DialogModel.h"

namespace zyra::platform {

// The array is declared without a size, so the count must come with it. extern is needed because a
// const at namespace scope is otherwise private to its source file.
extern const DialogTemplate kModuleDialogs[];
extern const unsigned kModuleDialogCount;

namespace {

// The quoted flag keeps apart what the text alone cannot: "5" in quotes is a text and not a
// number, and a quoted token may be empty.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words and quoted texts. False with problem for an
// unterminated quotation.
bool Tokens(const std::string& line, std::vector<Token>* tokens, std::string* problem) {
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        Token token;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash is special only before a quote or another backslash, so "C:\dir"
                // keeps its backslash as written, while a text that ends in a backslash needs it
                // doubled.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    token.text += line[i++];
                } else {
                    token.text += c;
                }
            }
            if (!closed) {
                *problem = "the quotation is not closed";
                return false;
            }
        } else {
            // A quote also ends a bare word, so set 12"x" splits into the same three tokens as set
            // 12 "x".
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"') {
                token.text += line[i++];
            }
        }
        tokens->push_back(token);
    }
    return true;
}

bool Number(const Token& token, long minimum, int* value) {
    if (token.quoted || token.text.empty()) return false;
    char* end = nullptr;
    // strtol reports overflow only through errno, which must be cleared first. Where long has 64
    // bits the upper bound does that work instead: 2147483648 is refused either way. The test of
    // *end refuses trailing characters, as in 12x.
    errno = 0;
    const long n = std::strtol(token.text.c_str(), &end, 10);
    if (*end != 0 || errno != 0 || n < minimum || n > 0x7FFFFFFF) return false;
    *value = static_cast<int>(n);
    return true;
}

std::wstring Wide(const std::string& text) {
    // Room for one wide character per byte and the terminator. The returned string is built from a
    // pointer, so it ends at the first null.
    std::vector<wchar_t> buffer(text.size() + 1);
    AnsiToWide(buffer.data(), buffer.size(), text.c_str());
    return buffer.data();
}

std::string Narrow(const std::wstring& text) {
    std::vector<char> buffer(AnsiLength(text.c_str()) + 1);
    WideToAnsi(buffer.data(), buffer.size(), text.c_str());
    return buffer.data();
}

// Parses one action line into action. "" or the problem.
std::string ParseAction(const std::vector<Token>& t, DialogScript::Action* action) {
    using Verb = DialogScript::Verb;
    // The caller must pass at least one token, and the first must be unquoted. On a problem the
    // action may be partly filled and has to be dropped.
    const std::string& verb = t[0].text;
    const size_t n = t.size();
    // Besides testing the second token, this stores the control's identifier, so each verb has to
    // call it. Negative identifiers are accepted here.
    auto control = [&]() { return n >= 2 && Number(t[1], -0x7FFFFFFF, &action->control); };
    if (verb == "escape") {
        if (n != 1) return "escape takes nothing after it";
        action->verb = Verb::Escape;
        return "";
    }
    if (verb == "set") {
        if (n != 3 || !control() || !t[2].quoted) return "set needs a control and a quoted text: set 12 \"0.5\"";
        action->verb = Verb::Set;
        action->text = Wide(t[2].text);
        return "";
    }
    if (verb == "select") {
        // The entry is kept counting from 1, as written; Play subtracts 1 for the model.
        if (n != 3 || !control() || !Number(t[2], 1, &action->number))
            return "select needs a combo box and an entry from 1: select 14 2";
        action->verb = Verb::Select;
        return "";
    }
    if (verb == "check" || verb == "uncheck" || verb == "click") {
        if (n != 2 || !control()) return verb + " needs one control: " + verb + " 6";
        action->verb = verb == "check" ? Verb::Check : verb == "uncheck" ? Verb::Uncheck : Verb::Click;
        return "";
    }
    if (verb == "expect") {
        if (n != 3 || !control()) return "expect needs a control and a quoted text or a state";
        // Quotes decide what is compared: expect 6 "checked" looks at the control's text, expect 6
        // checked at its check mark.
        if (t[2].quoted) {
            action->verb = Verb::ExpectText;
            action->text = Wide(t[2].text);
            return "";
        }
        const std::string& word = t[2].text;
        if (word != "enabled" && word != "disabled" && word != "checked" && word != "unchecked")
            return "expect knows the states enabled, disabled, checked and unchecked";
        action->verb = Verb::ExpectState;
        action->word = word;
        return "";
    }
    return "unknown action " + verb;
}

// "" when the expectation holds, else what was found.
std::string Expectation(const DialogScript::Action& action, const DialogModel& model) {
    // Needed first: Enabled and Checked answer false for a missing control, so expecting disabled
    // or unchecked would otherwise hold for one that does not exist.
    if (model.IndexOf(action.control) < 0) return "the dialog has no such control";
    if (action.verb == DialogScript::Verb::ExpectText) {
        std::vector<wchar_t> text(4096);
        model.TextGet(action.control, text.data(), text.size());
        if (action.text == text.data()) return "";
        return "it reads \"" + Narrow(text.data()) + "\"";
    }
    const std::string& word = action.word;
    if (word == "enabled" || word == "disabled") {
        const bool enabled = model.Enabled(action.control);
        if (enabled == (word == "enabled")) return "";
        return enabled ? "it is enabled" : "it is disabled";
    }
    const bool checked = model.Checked(action.control);
    if (checked == (word == "checked")) return "";
    return checked ? "it is checked" : "it is not checked";
}

}  // namespace

bool DialogScript::Parse(const char* text, std::string* problem) {
    // The old script goes before anything is read, and the new blocks replace it only at the end,
    // so a text with a problem leaves an empty script and never half of one. problem may be null
    // only when the text cannot fail, as with "".
    blocks_.clear();
    next_ = 0;
    std::vector<Block> blocks;
    const char* p = text ? text : "";
    // Every line counts, blank ones and comments too, so the numbers in messages match the text.
    for (int number = 1; *p; ++number) {
        const char* end = std::strchr(p, '\n');
        const std::string line(p, end ? static_cast<size_t>(end - p) : std::strlen(p));
        p = end ? end + 1 : p + line.size();

        std::vector<Token> tokens;
        std::string why;
        if (!Tokens(line, &tokens, &why)) {
            *problem = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        // rfind with position 0 tests the beginning alone. Comments therefore need a line of their
        // own: a # behind an action becomes an extra token, and the action is refused.
        if (tokens.empty() || tokens[0].text.rfind('#', 0) == 0 || tokens[0].text.rfind("//", 0) == 0) continue;
        if (!tokens[0].quoted && tokens[0].text == "dialog") {
            Block block;
            block.line = number;
            if (tokens.size() > 2) {
                *problem = "line " + std::to_string(number) + ": dialog takes at most a template identifier";
                return false;
            }
            if (tokens.size() == 2) {
                int id = 0;
                if (!Number(tokens[1], 0, &id)) {
                    *problem = "line " + std::to_string(number) + ": a template identifier is a number";
                    return false;
                }
                // Ties the block to one template, which BlockRun checks. A plain dialog line
                // leaves it open to whichever dialog comes next.
                block.named = true;
                block.templateId = static_cast<uint32_t>(id);
            }
            blocks.push_back(block);
            continue;
        }
        Action action;
        action.line = number;
        action.source = line;
        // The trimmed line is what messages and the observer show. The carriage return is there
        // when the text has Windows line ends.
        while (!action.source.empty() && (action.source.back() == '\r' || action.source.back() == ' '))
            action.source.pop_back();
        action.source.erase(0, action.source.find_first_not_of(" \t"));
        if (tokens[0].quoted) why = "an action begins with its name";
        if (why.empty()) why = ParseAction(tokens, &action);
        if (!why.empty()) {
            *problem = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        // Actions ahead of any dialog line open a block themselves, which takes the first action's
        // line as its own. A script for a single dialog can thus be just its actions.
        if (blocks.empty()) {
            blocks.emplace_back();
            blocks.back().line = number;
        }
        blocks.back().actions.push_back(action);
    }
    blocks_ = std::move(blocks);
    return true;
}

std::string DialogScript::Play(const Block& block, DialogModel& model, DialogEvents& events, DialogObserver observer,
                               void* context) {
    // Stops at the first action that fails and returns its line and the reason, or "" when all
    // went well. The block is read throughout, so it must outlast the commands sent to events.
    for (const Action& action : block.actions) {
        const std::string where = "line " + std::to_string(action.line) + " (" + action.source + "): ";
        // An action may follow the one that closed the dialog only by mistake: after a click that
        // ends it, even an expect line is reported. Nothing needs cancelling here, as the result
        // is already fixed.
        if (model.Ended()) return where + "the dialog is closed already";
        const char* refusal = nullptr;
        std::string found;
        switch (action.verb) {
            case Verb::Set: refusal = model.UserText(events, action.control, action.text); break;
            case Verb::Select: refusal = model.UserSelect(events, action.control, action.number - 1); break;
            case Verb::Check: refusal = model.UserCheck(events, action.control, true); break;
            case Verb::Uncheck: refusal = model.UserCheck(events, action.control, false); break;
            case Verb::Click: refusal = model.UserClick(events, action.control); break;
            case Verb::Escape: model.UserEscape(events); break;
            case Verb::ExpectText:
            case Verb::ExpectState: found = Expectation(action, model); break;
        }
        // Refusals and failed expectations share one path from here: the dialog is abandoned and
        // the remaining actions are not played.
        if (refusal != nullptr) found = refusal;
        if (!found.empty()) {
            model.Abandon(events);
            return where + found;
        }
        // Called after each action that succeeded, including the one that closed the dialog.
        if (observer != nullptr) observer(model, action.source.c_str(), context);
    }
    if (model.Ended()) return "";
    // A block has to close its dialog itself. One that runs out of actions first is cancelled and
    // counts as a problem, so the dialog cannot stay open waiting.
    model.Abandon(events);
    return "the answers from line " + std::to_string(block.line) + " end with the dialog still open";
}

// --- The answers in force ----------------------------------------------------------------

namespace {

constexpr const char* kAnswersVariable = "ZYRA_DIALOGS";
constexpr long kAnswersFileMaximum = 1L << 20;

// The scripted answers and what they met. Dialogs run on the host thread; the
// lock keeps a test's installation whole. Recursive: a dialog's command may
// show another dialog.
struct Answers {
    std::recursive_mutex lock;
    // Set by DialogScriptSet. While it is true the environment variable is not used.
    bool installed = false;
    DialogScript script;
    // The environment's file whose blocks the script holds; "" for none.
    std::string file;
    // The latest problem. A dialog that goes well does not clear it; DialogScriptSet does.
    std::wstring problem;
    DialogObserver observer = nullptr;
    void* observerContext = nullptr;
};

Answers& State() {
    // Built on first use, so it is ready even for a call made while other static objects are being
    // set up.
    static Answers answers;
    return answers;
}

void Report(Answers& answers, const std::wstring& problem) {
    answers.problem = problem;
    MessageBoxShow(problem.c_str(), L"ZYRA", kMessageBoxError);
}

std::wstring DialogName(const DialogTemplate& dialogTemplate) {
    wchar_t name[300];
    FormatWide(name, 300, L"dialog %Id \"%s\"", static_cast<intptr_t>(dialogTemplate.id),
               dialogTemplate.caption ? dialogTemplate.caption : L"");
    return name;
}

// Reads the environment's file into the script when it is not the one held.
bool EnvironmentLoad(Answers& answers, const char* path) {
    // The script keeps its place for the same path, so successive dialogs take successive blocks.
    // Changes made to the file after it was loaded are not seen.
    if (answers.file == path) return true;
    answers.file.clear();
    answers.script.Parse("", nullptr);
    std::string problem;
    std::string text;
    if (std::FILE* file = FileOpen(path, "rb")) {
        char chunk[4096];
        size_t n;
        // Reading stops soon after the limit is passed, so a huge file is not taken in whole. A
        // file of exactly 1048576 bytes is accepted; one byte more makes text exceed the limit,
        // which the test after the loop reports.
        while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0 &&
               text.size() <= static_cast<size_t>(kAnswersFileMaximum)) {
            text.append(chunk, n);
        }
        if (std::ferror(file)) problem = std::strerror(errno);
        std::fclose(file);
        if (text.size() > static_cast<size_t>(kAnswersFileMaximum)) problem = "the file is larger than 1 MiB";
    } else {
        problem = LastErrorGet() == kFileNotRegular ? "it is not a regular file" : std::strerror(errno);
    }
    // A file that could not be read in full is not parsed, so a cut script never answers a dialog.
    if (problem.empty() && !answers.script.Parse(text.c_str(), &problem)) answers.script.Parse("", nullptr);
    if (!problem.empty()) {
        Report(answers, L"The dialog answers in " + Wide(path) + L" cannot be used: " + Wide(problem) + L".");
        return false;
    }
    // Recorded only after success, so a file that failed is read again, and its problem reported
    // again, at the next dialog.
    answers.file = path;
    return true;
}

uint32_t BlockRun(Answers& answers, const DialogTemplate& dialogTemplate, DialogEvents& events, intptr_t* result) {
    const DialogScript::Block* block = answers.script.Next();
    if (block == nullptr) {
        Report(answers, L"The dialog answers have no block left for " + DialogName(dialogTemplate) + L".");
        return DialogErrorNumber(DialogError::NoAnswers);
    }
    // A block for another template stops the dialog before it is created: with answers for 101,
    // dialog 102 returns NoAnswers and its handler is never called.
    if (block->named && block->templateId != dialogTemplate.id) {
        wchar_t text[400];
        FormatWide(text, 400, L"The dialog answers from line %Id are for dialog %Id, not for %s.",
                   static_cast<intptr_t>(block->line), static_cast<intptr_t>(block->templateId),
                   DialogName(dialogTemplate).c_str());
        Report(answers, text);
        return DialogErrorNumber(DialogError::NoAnswers);
    }
    DialogModel model(dialogTemplate);
    // The handler fills its controls before the first action, as the actions may depend on them.
    // The observer then sees this starting state with an empty action text.
    events.DialogCreated(model);
    if (answers.observer != nullptr) answers.observer(model, "", answers.observerContext);
    const std::string problem = DialogScript::Play(*block, model, events, answers.observer, answers.observerContext);
    // The dialog did run, so a problem in its answers is reported but the return value stays 0.
    // The caller gets the result the model ended with.
    if (!problem.empty()) {
        Report(answers, L"The dialog answers for " + DialogName(dialogTemplate) + L", " + Wide(problem) +
                            L"; the dialog was cancelled.");
    }
    *result = model.Result();
    return 0;
}

}  // namespace

// True means the dialog was dealt with here, even when *error is set. False means no answers are
// in force and the caller has to show the dialog another way.
bool ScriptedDialogRun(const DialogTemplate& dialogTemplate, DialogEvents& events, intptr_t* result,
                       uint32_t* error) {
    *result = 0;
    *error = 0;
    Answers& answers = State();
    std::lock_guard<std::recursive_mutex> guard(answers.lock);
    const char* file = std::getenv(kAnswersVariable);
    const bool named = file != nullptr && file[0] != 0;
    if (!answers.installed && !named) return false;
    if (!answers.installed && !EnvironmentLoad(answers, file)) {
        *error = DialogErrorNumber(DialogError::NoAnswers);
    } else {
        *error = BlockRun(answers, dialogTemplate, events, result);
    }
    return true;
}

size_t ScriptedErrorText(uint32_t error, wchar_t* buffer, size_t capacity) {
    // For missing answers the stored problem says more than the number can. Other errors, or an
    // empty problem, get the system's text, and failing that the bare number.
    if (error == DialogErrorNumber(DialogError::NoAnswers)) {
        Answers& answers = State();
        std::lock_guard<std::recursive_mutex> guard(answers.lock);
        if (!answers.problem.empty()) return CopyWide(buffer, capacity, answers.problem.c_str());
    }
    if (SystemErrorText(error, buffer, capacity)) return std::wcslen(buffer);
    return FormatWide(buffer, capacity, L"system error %Id", static_cast<intptr_t>(error));
}

bool DialogScriptSet(const char* text) {
    Answers& answers = State();
    std::lock_guard<std::recursive_mutex> guard(answers.lock);
    // Forgetting the file makes the environment's answers start again from their first block once
    // no text is installed.
    answers.file.clear();
    answers.problem.clear();
    // Null hands control back to the environment variable. A text that fails to parse still counts
    // as installed, with no blocks, so the next dialog fails with NoAnswers instead of falling
    // back to the file.
    answers.installed = text != nullptr;
    std::string problem;
    if (answers.script.Parse(text, &problem)) return true;
    answers.problem = L"The dialog answers cannot be used: " + Wide(problem) + L".";
    return false;
}

unsigned DialogScriptBlocksLeft() {
    Answers& answers = State();
    std::lock_guard<std::recursive_mutex> guard(answers.lock);
    return answers.script.Left();
}

void DialogObserverSet(DialogObserver observer, void* context) {
    Answers& answers = State();
    std::lock_guard<std::recursive_mutex> guard(answers.lock);
    // Kept until the next call, so context must stay valid that long. The observer is called with
    // the lock held; on the same thread it may call these functions, since the lock is recursive.
    answers.observer = observer;
    answers.observerContext = context;
}

size_t DialogProblem(wchar_t* buffer, size_t capacity) {
    Answers& answers = State();
    std::lock_guard<std::recursive_mutex> guard(answers.lock);
    return CopyWide(buffer, capacity, answers.problem.c_str());
}

// --- The module's templates ---------------------------------------------------------------

const DialogTemplate* DialogTemplateFind(uint32_t id) {
    // The first template with the identifier is returned. Only a miss sets the last system error.
    for (unsigned i = 0; i < kModuleDialogCount; ++i) {
        if (kModuleDialogs[i].id == id) return &kModuleDialogs[i];
    }
    LastErrorSet(DialogErrorNumber(DialogError::NoTemplate));
    return nullptr;
}

}  // namespace zyra::platform
