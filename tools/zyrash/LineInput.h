#pragma once
// Lines of commands from a file or standard input. At a terminal the user
// gets a prompt, line editing and history when the program was built with
// a line editor, and a plain prompt otherwise. With the line editor, Tab
// completes names and the history is kept between runs in
// $XDG_STATE_HOME/zyra/zyrash_history (~/.local/state without it).
#include <cstdio>
#include <string>
#include <vector>

namespace zyra::zyrash {

class LineInput {
  public:
    explicit LineInput(std::FILE* file);
    LineInput(const LineInput&) = delete;
    LineInput& operator=(const LineInput&) = delete;
    ~LineInput();

    bool Interactive() const { return interactive_; }
    // False at the end of the input. The line comes without its line end.
    // A continued line (inside a block) gets a prompt of its own.
    bool Next(std::string* line, bool continued = false);

    // The words Tab offers, matched without regard to case.
    static void SetCompletions(std::vector<std::string> names);

    // Whether standard input is a terminal.
    static bool StandardInputIsTerminal();
    // Whether standard error is one (where the progress line may go).
    static bool StandardErrorIsTerminal();

  private:
    std::FILE* file_;
    bool interactive_;
    std::string historyPath_;  // empty: no history kept
};

}  // namespace zyra::zyrash
