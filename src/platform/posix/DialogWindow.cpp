#include "platform/DialogWindow.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/SystemError.h"
#include "platform/Text.h"
#include "platform/common/DialogModel.h"
#include "platform/common/DialogScript.h"
#include "platform/posix/DialogTerminal.h"

namespace zyra::platform {

extern const DialogTemplate kModuleDialogs[];
extern const unsigned kModuleDialogCount;

namespace {

constexpr const char* kAnswersVariable = "ZYRA_DIALOGS";
constexpr long kAnswersFileMaximum = 1L << 20;
constexpr const wchar_t* kNoUserInterface =
    L"there is no terminal to show it on, and no dialog answers are given (ZYRA_DIALOGS, zyrash --dialogs)";

// The scripted answers and what they met. Dialogs run on the host thread; the
// lock keeps a test's installation whole. Recursive: a dialog's command may
// show another dialog.
struct Answers {
    std::recursive_mutex lock;
    bool installed = false;
    DialogScript script;
    // The environment's file whose blocks the script holds; "" for none.
    std::string file;
    std::wstring problem;
    DialogObserver observer = nullptr;
    void* observerContext = nullptr;
};

Answers& State() {
    static Answers answers;
    return answers;
}

std::wstring Wide(const std::string& text) {
    std::vector<wchar_t> buffer(text.size() + 1);
    AnsiToWide(buffer.data(), buffer.size(), text.c_str());
    return buffer.data();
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
    if (answers.file == path) return true;
    answers.file.clear();
    answers.script.Parse("", nullptr);
    std::string problem;
    std::string text;
    if (std::FILE* file = std::fopen(path, "rb")) {
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0 &&
               text.size() <= static_cast<size_t>(kAnswersFileMaximum)) {
            text.append(chunk, n);
        }
        if (std::ferror(file)) problem = std::strerror(errno);
        std::fclose(file);
        if (text.size() > static_cast<size_t>(kAnswersFileMaximum)) problem = "the file is larger than 1 MiB";
    } else {
        problem = std::strerror(errno);
    }
    if (problem.empty() && !answers.script.Parse(text.c_str(), &problem)) answers.script.Parse("", nullptr);
    if (!problem.empty()) {
        Report(answers, L"The dialog answers in " + Wide(path) + L" cannot be used: " + Wide(problem) + L".");
        return false;
    }
    answers.file = path;
    return true;
}

uint32_t ScriptedRun(Answers& answers, const DialogTemplate& dialogTemplate, DialogEvents& events,
                     intptr_t* result) {
    const DialogScript::Block* block = answers.script.Next();
    if (block == nullptr) {
        Report(answers, L"The dialog answers have no block left for " + DialogName(dialogTemplate) + L".");
        return DialogErrorNumber(DialogError::NoAnswers);
    }
    if (block->named && block->templateId != dialogTemplate.id) {
        wchar_t text[400];
        FormatWide(text, 400, L"The dialog answers from line %Id are for dialog %Id, not for %s.",
                   static_cast<intptr_t>(block->line), static_cast<intptr_t>(block->templateId),
                   DialogName(dialogTemplate).c_str());
        Report(answers, text);
        return DialogErrorNumber(DialogError::NoAnswers);
    }
    DialogModel model(dialogTemplate);
    events.DialogCreated(model);
    if (answers.observer != nullptr) answers.observer(model, "", answers.observerContext);
    const std::string problem = DialogScript::Play(*block, model, events, answers.observer, answers.observerContext);
    if (!problem.empty()) {
        Report(answers, L"The dialog answers for " + DialogName(dialogTemplate) + L", " + Wide(problem) +
                            L"; the dialog was cancelled.");
    }
    *result = model.Result();
    return 0;
}

}  // namespace

const DialogTemplate* DialogTemplateFind(uint32_t id) {
    for (unsigned i = 0; i < kModuleDialogCount; ++i) {
        if (kModuleDialogs[i].id == id) return &kModuleDialogs[i];
    }
    LastErrorSet(DialogErrorNumber(DialogError::NoTemplate));
    return nullptr;
}

uint32_t DialogErrorNumber(DialogError error) {
    switch (error) {
        case DialogError::NoTemplate: return ENOENT;
        case DialogError::NoControl: return EINVAL;
        case DialogError::NoUserInterface: return ENOTTY;
        case DialogError::NoAnswers: return ENODATA;
    }
    return EINVAL;
}

size_t DialogErrorText(uint32_t error, wchar_t* buffer, size_t capacity) {
    if (error == DialogErrorNumber(DialogError::NoUserInterface)) return CopyWide(buffer, capacity, kNoUserInterface);
    if (error == DialogErrorNumber(DialogError::NoAnswers)) {
        Answers& answers = State();
        std::lock_guard<std::recursive_mutex> guard(answers.lock);
        if (!answers.problem.empty()) return CopyWide(buffer, capacity, answers.problem.c_str());
    }
    if (SystemErrorText(error, buffer, capacity)) return std::wcslen(buffer);
    return FormatWide(buffer, capacity, L"system error %Id", static_cast<intptr_t>(error));
}

uint32_t DialogRun(const DialogTemplate& dialogTemplate, void*, DialogEvents& events, intptr_t* result) {
    *result = 0;
    Answers& answers = State();
    std::lock_guard<std::recursive_mutex> guard(answers.lock);
    const char* file = std::getenv(kAnswersVariable);
    if (!answers.installed && file != nullptr && file[0] != 0) {
        if (!EnvironmentLoad(answers, file)) return DialogErrorNumber(DialogError::NoAnswers);
    }
    if (answers.installed || (file != nullptr && file[0] != 0)) {
        return ScriptedRun(answers, dialogTemplate, events, result);
    }
    if (TerminalAvailable()) return TerminalDialogRun(dialogTemplate, events, result);
    return DialogErrorNumber(DialogError::NoUserInterface);
}

bool DialogScriptSet(const char* text) {
    Answers& answers = State();
    std::lock_guard<std::recursive_mutex> guard(answers.lock);
    answers.file.clear();
    answers.problem.clear();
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
    answers.observer = observer;
    answers.observerContext = context;
}

size_t DialogProblem(wchar_t* buffer, size_t capacity) {
    Answers& answers = State();
    std::lock_guard<std::recursive_mutex> guard(answers.lock);
    return CopyWide(buffer, capacity, answers.problem.c_str());
}

}  // namespace zyra::platform
