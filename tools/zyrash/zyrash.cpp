// zyrash: loads a module as the host application would and runs its
// operations from a script, from -c lines or at a prompt.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "Host.h"
#include "Interpreter.h"
#include "LineInput.h"
#include "Progress.h"
#include "platform/FileOpen.h"
#include "platform/SystemError.h"

namespace {

using zyra::zyrash::Host;
using zyra::zyrash::Interpreter;
using zyra::zyrash::LineInput;
using zyra::zyrash::Progress;

// ZYRASH_DEFAULT_MODULE has to be a string literal, since it is joined to its neighbours at
// compile time. The default 621 is written out here while Options takes Host::kDefaultVersion, so
// the two have to change together.
constexpr const char* kUsage =
    "usage: zyrash [options] [SCRIPT]\n"
    "Runs operation calls from SCRIPT, from -c lines or from standard input.\n"
    "  -c LINE            run LINE (repeatable; then standard input is not read)\n"
    "  --list             print the module's operation templates and stop\n"
    "  --module PATH      the module to load (default " ZYRASH_DEFAULT_MODULE
    ")\n"
    "  --host-version N   the host version the module sees (default 621; 6.2.1 is 621)\n"
    "  --dialogs FILE     answer the module's dialogs from FILE, one block per dialog\n"
    "                     (without it they show on the terminal, when there is one)\n"
    "  --move-handles     move every unlocked block the module moves high or resizes,\n"
    "                     so a pointer it keeps across either is caught\n"
    "  -h, --help         this text\n"
    "A line is 'Operation arg, arg, ...' or one of\n"
    "  Variable name = number    String name = \"text\"    print name[, name...]\n"
    "  SaveWave wave, \"file.ibw\"    SavePNG wave, \"file.png\"[, layer]    WaveInfo wave\n"
    "  Sleep seconds    Repeat n ... End    help [name]    quit (or exit)\n"
    "Comments start with //. Data folder paths read root:folder:name.\n"
    "At the prompt, help lists the commands and operations and help NAME shows one.\n"
    "\n"
    "A --dialogs FILE holds one block per dialog the module shows, in order; a line\n"
    "'dialog [template id]' begins a block (lines before the first form one too).\n"
    "A block holds one action a line, as a user would act, controls named by their\n"
    "identifiers (the numbers of the dialog templates in resources/zyra.rc):\n"
    "  set <edit> \"<text>\"      select <combo> <n> (from 1)      escape\n"
    "  check <control>    uncheck <control>    click <control>   (1 is OK, 2 Cancel)\n"
    "  expect <control> \"<text>\" | enabled | disabled | checked | unchecked\n"
    "Inside quotes \\\" and \\\\ escape; lines starting with # or // are comments. An\n"
    "action a user could not take, an expectation not met or a block that leaves its\n"
    "dialog open is reported, and the dialog gets Cancel.\n";

// What the command line asked for, with the defaults of a run without options. An empty script or
// dialogs means none was given. The -c lines stay in the order they were typed, which is the order
// main runs them in.
struct Options {
    std::vector<std::string> lines;
    std::string module = ZYRASH_DEFAULT_MODULE;
    std::string script;
    std::string dialogs;
    bool list = false;
    bool moveHandles = false;
    int32_t version = Host::kDefaultVersion;
};

// Status 2 sets a wrong command line apart from the 1 that main returns when a module, a file or a
// script line fails.
int UsageError(const std::string& problem) {
    std::fprintf(stderr, "zyrash: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

bool ParseVersion(const char* text, int32_t* version) {
    char* end = nullptr;
    // strtol reports overflow through errno and does not reset it on success, so an older value
    // has to be cleared first.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // The whole text must be the number: "621" passes, while "6.2.1" stops at the first point and
    // leaves *end set. The range test also keeps the cast below within int32_t.
    if (!*text || *end || errno || value < 0 || value > 6553599) return false;
    *version = static_cast<int32_t>(value);
    return true;
}

// Answers -1 when the options are fine, else the exit status.
int ParseOptions(int argc, char** argv, Options* options) {
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Matches one option that takes a value, as "--module=PATH" or as "--module PATH". The
        // second form moves i on, so the loop does not read the value again as an argument. True
        // means that the option was recognised, even when its value is missing, so callers test
        // for the marker before using the text.
        auto value = [&](const char* option, std::string* out) {
            const std::string prefix = std::string(option) + "=";
            if (argument.rfind(prefix, 0) == 0) {
                *out = argument.substr(prefix.size());
                return true;
            }
            if (argument != option) return false;
            if (i + 1 == argc) {
                *out = "\x01";  // marks a missing value
                return true;
            }
            *out = argv[++i];
            return true;
        };
        std::string text;
        // A lone "-" is taken as a script name here and read as standard input by main, so "-c
        // LINE -" runs the line and then reads standard input. After "--" a name that begins with
        // a dash is a script too.
        if (optionsEnd || argument == "-" || argument.empty() || argument[0] != '-') {
            if (!options->script.empty()) return UsageError("one script at most");
            options->script = argument;
        } else if (argument == "--") {
            optionsEnd = true;
        } else if (argument == "-h" || argument == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (argument == "--list") {
            options->list = true;
        } else if (argument == "--move-handles") {
            options->moveHandles = true;
        } else if (argument.rfind("-c", 0) == 0 && argument.size() > 2 && argument[2] != '=') {
            // Takes the joined form: "-cquit" gives "quit". With "-c=quit" the test on '=' leaves
            // the argument to value, which drops the sign.
            options->lines.push_back(argument.substr(2));
        } else if (value("-c", &text)) {
            if (text == "\x01") return UsageError("-c needs a line");
            options->lines.push_back(text);
        } else if (value("--module", &text)) {
            if (text == "\x01" || text.empty()) return UsageError("--module needs a path");
            options->module = text;
        } else if (value("--dialogs", &text)) {
            // An empty name cannot be let through, because main takes an empty dialogs as no file
            // given.
            if (text == "\x01" || text.empty()) return UsageError("--dialogs needs a file");
            options->dialogs = text;
        } else if (value("--host-version", &text)) {
            if (text == "\x01" || !ParseVersion(text.c_str(), &options->version))
                return UsageError("--host-version needs a whole number from 0 to 6553599");
        } else {
            return UsageError("unknown option " + argument);
        }
    }
    return -1;
}

void Write(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// The host's history shows notices; their lines end in carriage returns.
std::string NoticeLines(std::string_view text) {
    std::string lines(text);
    for (char& c : lines)
        if (c == '\r') c = '\n';
    // "Ready\rDone" comes out as "Ready\nDone\n"; an empty notice stays empty.
    if (!lines.empty() && lines.back() != '\n') lines += '\n';
    return lines;
}

void Report(Progress& progress, int line, const std::string& problem) {
    progress.Clear();
    // Pushes out what earlier lines printed, so that it comes ahead of the error when both streams
    // go to one place.
    std::fflush(stdout);
    std::fprintf(stderr, "line %d: %s\n", line, problem.c_str());
}

void WriteError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// Lines from here to the end of a file that can be read twice; 0 for a pipe
// or a terminal.
int64_t RemainingLines(std::FILE* file) {
    const long start = std::ftell(file);
    if (start < 0) return 0;
    int64_t lines = 0;
    // Starting as a line end makes an empty rest count 0 lines, while "a\nb" counts 2, its last
    // line having no line end.
    int last = '\n', c;
    while ((c = std::getc(file)) != EOF) {
        if (c == '\n') ++lines;
        last = c;
    }
    if (last != '\n') ++lines;
    std::clearerr(file);
    return std::fseek(file, start, SEEK_SET) == 0 ? lines : 0;
}

// Runs every line of input. A failing line ends a script; at a prompt the
// user goes on.
bool RunInput(Interpreter& interpreter, LineInput& input, Host& host, Progress& progress, int64_t total) {
    std::string line, problem;
    int number = 1;
    // Finished is asked before Next, so nothing more is read or prompted for after quit. The count
    // goes up after a failed line at the prompt too, so reports keep to the lines typed.
    for (; !interpreter.Finished() && input.Next(&line, interpreter.InBlock()); ++number) {
        if (!input.Interactive()) progress.Show(number, total, host.FramesStored());
        if (interpreter.Run(line, &problem)) continue;
        Report(progress, number, problem);
        if (!input.Interactive()) return false;
    }
    if (interpreter.Finish(&problem)) return true;
    Report(progress, number - 1, problem);
    return false;
}

void Banner(const Host& host, const std::string& module) {
    std::printf("zyrash: module %s, %zu operations\n"
                "help lists the commands and operations, help NAME shows one; Tab completes a name.\n"
                "quit, exit or Ctrl-D leaves.\n",
                module.c_str(), host.Operations().size());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
    // Lines end in '\n' on every system: what a script prints is compared
    // and piped as bytes.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    Options options;
    // -1 lets the run go on; 0 after --help and 2 after a usage error end it before any module is
    // loaded.
    if (int status = ParseOptions(argc, argv, &options); status >= 0) return status;

    // Output steps around the progress line, which stays on standard error.
    // Both outlive the host, whose module may still send notices as it goes.
    Progress progress(LineInput::StandardErrorIsTerminal(), WriteError);
    auto write = [&progress](std::string_view text) {
        progress.Clear();
        Write(text);
        if (progress.Enabled()) std::fflush(stdout);  // before the line is drawn again
    };
    // The module's platform layer reads its dialog answers from here.
    if (!options.dialogs.empty()) {
        // Opened only to find out, before the module loads, whether the file can be opened; the
        // module gets its name, not this stream.
        std::FILE* answers = zyra::platform::FileOpen(options.dialogs.c_str(), "r");
        if (answers == nullptr) {
            const bool special = zyra::platform::LastErrorGet() == zyra::platform::kFileNotRegular;
            std::fprintf(stderr, "zyrash: cannot open %s: %s\n", options.dialogs.c_str(),
                         special ? "not a regular file" : std::strerror(errno));
            return 1;
        }
        std::fclose(answers);
        // The module reads its scripted dialog answers from its environment.
#if defined(_WIN32)
        _putenv_s("ZYRA_DIALOGS", options.dialogs.c_str());
#else
        setenv("ZYRA_DIALOGS", options.dialogs.c_str(), 1);
#endif
    }
    Host host(options.version);
    // A host with room to spare leaves a block where it is when asked to move
    // it high; moving costs a copy of every frame wave at every transfer.
    host.Heap().KeepBlocksInPlace(!options.moveHandles);
    // Set before LoadModule so that notices sent during loading are written as well.
    host.SetNoticeSink([&write](std::string_view text) { write(NoticeLines(text)); });
    std::string problem;
    if (!host.LoadModule(options.module, &problem)) {
        std::fprintf(stderr, "zyrash: %s\n", problem.c_str());
        if (options.module == ZYRASH_DEFAULT_MODULE)
            std::fputs("zyrash: choose a module with --module PATH\n", stderr);
        return 1;
    }
    if (options.list) {
        for (const auto& operation : host.Operations()) std::printf("%s\n", operation.form.Text().c_str());
        return 0;
    }

    Interpreter interpreter(host, write);
    const auto commandLines = static_cast<int64_t>(options.lines.size());
    for (size_t i = 0; i < options.lines.size() && !interpreter.Finished(); ++i) {
        progress.Show(static_cast<int64_t>(i + 1), commandLines, host.FramesStored());
        // The first failing line ends the run, so a script named as well is not started.
        if (!interpreter.Run(options.lines[i], &problem)) {
            Report(progress, static_cast<int>(i + 1), problem);
            return 1;
        }
    }
    // A block the -c lines open may close in the script; without one it ends here.
    if (interpreter.Finished()) return 0;
    // With -c lines alone standard input is not read: "-c 'Repeat 3'" fails here, since no End can
    // follow.
    if (options.script.empty() && !options.lines.empty()) {
        if (interpreter.Finish(&problem)) return 0;
        Report(progress, static_cast<int>(options.lines.size()), problem);
        return 1;
    }

    std::FILE* file = stdin;
    if (!options.script.empty() && options.script != "-") {
        file = std::fopen(options.script.c_str(), "r");
        if (!file) {
            progress.Clear();
            std::fprintf(stderr, "zyrash: cannot open %s: %s\n", options.script.c_str(),
                         std::strerror(errno));
            return 1;
        }
    }
    LineInput input(file);
    if (input.Interactive()) {
        LineInput::SetCompletions(interpreter.Names());
        Banner(host, options.module);
    }
    // Counting reads the file through once more, so it is done only when a progress line can show
    // the total, and before RunInput takes its first line.
    const int64_t total = input.Interactive() || !progress.Enabled() ? 0 : RemainingLines(file);
    const bool done = RunInput(interpreter, input, host, progress, total);
    progress.Clear();
    if (file != stdin) std::fclose(file);
    std::fflush(stdout);
    // At a prompt a failed line was reported and passed over, so only an unclosed block gives 1
    // there.
    return done ? 0 : 1;
}
