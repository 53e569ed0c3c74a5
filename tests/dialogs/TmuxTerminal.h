#pragma once
// A terminal for the form the dialogs show on POSIX: a tmux server of the
// test's own, with zyrash at its prompt, read and typed into as a user would.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "TestSystem.h"

namespace zyra::test {

inline const auto Quote = ShellQuoted;

// A tmux server of the test's own, answering within a time limit.
class Terminal {
public:
    explicit Terminal(const std::filesystem::path& socket) : socket_(socket) {}
    ~Terminal() { Tmux("kill-server"); }

    bool Tmux(const std::string& arguments, std::string* out = nullptr) const {
        const std::string command = "env -u TMUX timeout 10 tmux -S " + Quote(socket_.string()) + " " + arguments;
        if (out == nullptr) return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
        std::FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
        if (pipe == nullptr) return false;
        char chunk[4096];
        out->clear();
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out->append(chunk, n);
        return pclose(pipe) == 0;
    }
    std::string Screen() const {
        std::string screen;
        Tmux("capture-pane -p", &screen);
        return screen;
    }
    void Type(const std::string& text) const { Tmux("send-keys -l " + Quote(text)); }
    void Keys(const std::string& keys) const { Tmux("send-keys " + keys); }
    void Line(const std::string& text) const {
        Type(text);
        Keys("Enter");
    }
    // Waits up to 15 s for the screen to satisfy shows.
    bool WaitFor(const std::function<bool(const std::string&)>& shows, std::string* last) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        do {
            *last = Screen();
            if (shows(*last)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    bool WaitFor(const std::string& text, std::string* last) const {
        return WaitFor([&](const std::string& screen) { return screen.find(text) != std::string::npos; }, last);
    }

private:
    std::filesystem::path socket_;
};

// The OK and Cancel buttons as the form draws them, OK usable or not.
constexpr const char* kOkEnabled = "<   OK   > < Cancel >";
constexpr const char* kOkDisabled = "    OK     < Cancel >";

// zyrash at a prompt in a terminal of the given size, in the sandbox.
inline bool StartZyrash(const Terminal& terminal, const std::string& program, const ProgramEnvironment& variables,
                        int width, int height) {
    // The sandbox's variables as a command prefix for the terminal's shell;
    // env takes its removals before its assignments.
    std::string environment = "env ";
    for (const auto& [name, value] : variables) environment += value ? "" : "-u " + name + " ";
    for (const auto& [name, value] : variables) environment += value ? name + "=" + Quote(*value) + " " : "";
    return terminal.Tmux("new-session -d -x " + std::to_string(width) + " -y " + std::to_string(height) + " " +
                         Quote(environment + Quote(program)));
}

}  // namespace zyra::test
