// The host program's own terminal handling: the platform layer serves the
// module and has no terminal, so the few system calls zyrash needs for its
// prompt stay here.
#include "LineInput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#if ZYRASH_HAVE_EDITLINE
#include <editline/readline.h>
#endif

namespace zyra::zyrash {

namespace {
constexpr const char* kPrompt = "zyrash> ";
constexpr const char* kContinuedPrompt = "   ...> ";
constexpr int kHistoryLines = 1000;

// Function-local storage shared by SetCompletions and NextCompletion, since the line editor's
// callbacks take no argument that could carry the list.
std::vector<std::string>& Completions() {
    static std::vector<std::string> names;
    return names;
}

#if ZYRASH_HAVE_EDITLINE
// The casts matter because std::tolower is undefined for negative char values, which bytes above
// 127 can be.
bool SamePrefix(const std::string& name, const char* typed, size_t length) {
    if (name.size() < length) return false;
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(typed[i])))
            return false;
    return true;
}

// The line editor calls this repeatedly for one word, with state 0 first, until it answers null.
// The static index remembers where the last match was found, and each match is a malloc'd copy
// because the library frees it.
char* NextCompletion(const char* typed, int state) {
    static size_t next;
    if (state == 0) next = 0;
    const size_t length = std::strlen(typed);
    const auto& names = Completions();
    while (next < names.size()) {
        const std::string& name = names[next++];
        if (SamePrefix(name, typed, length)) return strdup(name.c_str());
    }
    return nullptr;
}

// Names complete only as the first word, where commands and operations go.
char** Complete(const char* typed, int start, int) {
    // Set before the early return, so that later words do not fall back to the library's file name
    // completion.
    rl_attempted_completion_over = 1;
    if (start != 0) return nullptr;
    return rl_completion_matches(typed, NextCompletion);
}

// Where the history lives; empty when there is no home to put it in.
std::string HistoryPath() {
    std::string folder;
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative path is ignored, here and for HOME, so the history never depends on the current
    // directory.
    if (state && state[0] == '/') {
        folder = state;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return {};
        folder = std::string(home) + "/.local";
        // mkdir makes one level at a time, hence a call for each folder. The results are ignored
        // because the folders usually exist already; with HOME=/home/u the path is
        // /home/u/.local/state/zyra/zyrash_history.
        mkdir(folder.c_str(), 0700);
        folder += "/state";
    }
    mkdir(folder.c_str(), 0700);
    folder += "/zyra";
    mkdir(folder.c_str(), 0700);
    return folder + "/zyrash_history";
}
#endif
}  // namespace

void LineInput::SetCompletions(std::vector<std::string> names) {
    Completions() = std::move(names);
}

bool LineInput::StandardInputIsTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

bool LineInput::StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

LineInput::LineInput(std::FILE* file)
    : file_(file), interactive_(file == stdin && StandardInputIsTerminal()) {
#if ZYRASH_HAVE_EDITLINE
    // Leaving here keeps historyPath_ empty, which stops the destructor from writing a history for
    // a script run.
    if (!interactive_) return;
    using_history();
    stifle_history(kHistoryLines);
    rl_attempted_completion_function = Complete;
    historyPath_ = HistoryPath();
    if (!historyPath_.empty()) read_history(historyPath_.c_str());
#endif
}

LineInput::~LineInput() {
#if ZYRASH_HAVE_EDITLINE
    if (!historyPath_.empty()) write_history(historyPath_.c_str());
#endif
}

bool LineInput::Next(std::string* line, bool continued) {
    line->clear();
    const char* prompt = continued ? kContinuedPrompt : kPrompt;
#if ZYRASH_HAVE_EDITLINE
    if (interactive_) {
        char* read = readline(prompt);
        // Null means the end of the input; an empty line comes back as an empty string, which is
        // returned but not added to the history.
        if (!read) return false;
        *line = read;
        if (*read) add_history(read);
        std::free(read);
        return true;
    }
#else
    if (interactive_) {
        // The prompt has no line end, so it must be flushed to show before the read waits.
        std::fputs(prompt, stdout);
        std::fflush(stdout);
    }
#endif
    char chunk[4096];
    bool any = false;
    // fgets takes at most 4095 characters at a time, so a line of 10000 is joined from three
    // chunks.
    while (std::fgets(chunk, sizeof chunk, file_)) {
        any = true;
        *line += chunk;
        if (!line->empty() && line->back() == '\n') break;
    }
    // Tells the end of the input from an empty line, and still delivers a last line that has no
    // line end.
    if (!any) return false;
    while (!line->empty() && (line->back() == '\n' || line->back() == '\r')) line->pop_back();
    return true;
}

}  // namespace zyra::zyrash
