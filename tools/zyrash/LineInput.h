#pragma once
// Lines of commands from a file or standard input. At a terminal the user
// gets a prompt, line editing and history when the program was built with
// a line editor, and a plain prompt otherwise.
#include <cstdio>
#include <string>

namespace zyra::zyrash {

class LineInput {
  public:
    explicit LineInput(std::FILE* file);
    LineInput(const LineInput&) = delete;
    LineInput& operator=(const LineInput&) = delete;

    bool Interactive() const { return interactive_; }
    // False at the end of the input. The line comes without its line end.
    bool Next(std::string* line);

    // Whether standard input is a terminal.
    static bool StandardInputIsTerminal();
    // Whether standard error is one (where the progress line may go).
    static bool StandardErrorIsTerminal();

  private:
    std::FILE* file_;
    bool interactive_;
};

}  // namespace zyra::zyrash
