#pragma once
// Runs command lines against a host: operation calls ("Operation arg, ...")
// and the host's own commands Variable, String, print, Sleep, Repeat n ... End,
// help and quit, and those on waves (WaveCommands).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "AcquisitionNotes.h"
#include "Host.h"
#include "ScriptLexer.h"
#include "WaveCommands.h"

namespace zyra::zyrash {

class Interpreter {
  public:
    using Output = std::function<void(std::string_view)>;

    Interpreter(Host& host, Output output) : host_(host), output_(std::move(output)) {}

    // Runs one line. False with the message when the line does not parse, a
    // name is unknown, an argument is missing or the handler answers a host
    // error.
    // Inside a Repeat block a line is kept until its End, which runs them.
    bool Run(std::string_view line, std::string* problem);
    // At the end of the input: false when a Repeat block has no End.
    bool Finish(std::string* problem);
    // Whether quit or exit ran; the lines after it are not run.
    bool Finished() const { return finished_; }
    // Whether lines are being kept for a Repeat block.
    bool InBlock() const { return blockDepth_ > 0; }

    // The names a user may type first on a line: commands and operations.
    std::vector<std::string> Names() const;

    // %.15g, with NaN, Inf and -Inf spelt as the host writes them.
    static std::string FormatNumber(double value);

  private:
    bool Gather(std::string_view line, const std::vector<Token>& tokens, std::string* problem);
    bool Repeat(const std::vector<Token>& tokens, std::string* problem);
    bool RunBlock(std::string* problem);
    bool Sleep(const std::vector<Token>& tokens, std::string* problem);
    bool Help(const std::vector<Token>& tokens, std::string* problem);
    bool WholeNumberOf(const Token& token, double* value, std::string* problem) const;
    bool Declare(bool isString, const std::vector<Token>& tokens, std::string* problem);
    bool Print(const std::vector<Token>& tokens, std::string* problem);
    bool RunWaveCommand(const WaveCommands::Form& form, const std::vector<Token>& tokens, std::string* problem);
    bool ReadWaveArguments(const WaveCommands::Form& form, const std::vector<const Token*>& pieces,
                           WaveCommands::Arguments* arguments, std::string* problem);
    bool CallOperation(const Operation& operation, const std::vector<Token>& tokens, std::string* problem);
    bool Convert(const OperationParameter& parameter, const Token& token, Argument* argument,
                 std::string* problem);
    bool ValueOf(const Token& token, bool wantText, double* number, std::string* text,
                 std::string* problem) const;
    bool NumberOf(const Token& token, double* value, std::string* problem) const;
    bool TextOf(const Token& token, std::string* text, std::string* problem) const;

    Host& host_;
    Output output_;
    AcquisitionNotes notes_{host_};
    bool finished_ = false;
    // The Repeat block being read: its count, its lines, how deeply nested.
    int64_t blockCount_ = 0;
    std::vector<std::string> blockLines_;
    int blockDepth_ = 0;
};

}  // namespace zyra::zyrash
