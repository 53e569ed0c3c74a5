// The host program's own terminal handling: the platform layer serves the
// module and has no terminal, so the few system calls zyrash needs for its
// prompt stay here.
#include "LineInput.h"

#include <unistd.h>

#include <cstdlib>

#if ZYRASH_HAVE_EDITLINE
#include <editline/readline.h>
#endif

namespace zyra::zyrash {

namespace {
constexpr const char* kPrompt = "zyrash> ";
}

bool LineInput::StandardInputIsTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

bool LineInput::StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

LineInput::LineInput(std::FILE* file)
    : file_(file), interactive_(file == stdin && StandardInputIsTerminal()) {}

bool LineInput::Next(std::string* line) {
    line->clear();
#if ZYRASH_HAVE_EDITLINE
    if (interactive_) {
        char* read = readline(kPrompt);
        if (!read) return false;
        *line = read;
        if (*read) add_history(read);
        std::free(read);
        return true;
    }
#else
    if (interactive_) {
        std::fputs(kPrompt, stdout);
        std::fflush(stdout);
    }
#endif
    char chunk[4096];
    bool any = false;
    while (std::fgets(chunk, sizeof chunk, file_)) {
        any = true;
        *line += chunk;
        if (!line->empty() && line->back() == '\n') break;
    }
    if (!any) return false;
    while (!line->empty() && (line->back() == '\n' || line->back() == '\r')) line->pop_back();
    return true;
}

}  // namespace zyra::zyrash
