#pragma once
// Runs command lines against a host: operation calls ("Operation arg, ...")
// and the host's own commands Variable, String and print, and those on waves
// (WaveCommands).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
    bool Run(std::string_view line, std::string* problem);

    // %.15g, with NaN, Inf and -Inf spelt as the host writes them.
    static std::string FormatNumber(double value);

  private:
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
};

}  // namespace zyra::zyrash
