/*
 * Executes a script one line at a time: Run splits a line into tokens and hands it to a built-in
 * command, a wave command or an operation registered with the host, in that order. While a Repeat
 * block is open, lines are stored instead, and the matching End feeds them back through Run, which
 * is how blocks nest. The block's depth, lines and count and the finished flag last from one line
 * to the next, so Finish has to follow the last line to report a block left open. Variables and
 * data folders live in the host. A failing step answers false with the reason in problem, and
 * callers put their own context in front.
 */
#include "Interpreter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "Help.h"
#include "HostErrorText.h"
#include "Names.h"

namespace zyra::zyrash {

namespace {

// A colon marks a data folder path such as root:folder:name, which can name a wave but not a
// command or variable.
bool IsPlainWord(const Token& token) {
    return token.kind == Token::Kind::Word && token.text.find(':') == std::string::npos;
}

std::string Describe(const Token& token) {
    switch (token.kind) {
        case Token::Kind::Word:
            return "'" + token.text + "'";
        case Token::Kind::Number:
            return "the number " + Interpreter::FormatNumber(token.number);
        case Token::Kind::String:
            return "a string";
        case Token::Kind::Comma:
            return "','";
        case Token::Kind::Equals:
            return "'='";
    }
    return "?";
}

struct CommandHelp {
    const char* name;
    const char* usage;
};

// The host's own commands besides those on waves, as help shows them.
constexpr CommandHelp kCommands[] = {
    {"Variable", "Variable name [= number][, name [= number]...]   numeric variables"},
    {"String", "String name [= \"text\"][, name [= \"text\"]...]   string variables"},
    {"print", "print item[, item...]   each number, string or variable on a line of its own"},
    {"Sleep", "Sleep seconds   waits, so that a Repeat block can poll at a pace"},
    {"Repeat", "Repeat n ... End   runs the lines up to End n times (n a number or a variable)"},
    {"help", "help [name]   the commands and operations, or the entry of one"},
    {"quit", "quit or exit   ends the script or the prompt (so does Ctrl-D)"},
};

// The longest Sleep: a day, so that a slip of the unit cannot hang a run for
// longer than anyone would wait.
constexpr double kLongestSleep = 86400;

// The key must already be in the form NameKey produces, such as "repeat", because only the token
// is converted here.
bool IsWord(const std::vector<Token>& tokens, const char* key) {
    return !tokens.empty() && IsPlainWord(tokens[0]) && NameKey(tokens[0].text) == key;
}

// Splits the tokens after the first at commas; each piece must be one token.
bool SplitArguments(const std::vector<Token>& tokens, std::vector<const Token*>* pieces,
                    std::string* problem) {
    // Expects at least the command token. The pieces point into tokens, so they must not outlive
    // that vector.
    pieces->clear();
    if (tokens.size() == 1) return true;
    size_t i = 1;
    for (;;) {
        // Catches a leading, doubled or trailing comma alike: both "op a,,b" and "op a," report
        // that argument 2 is empty.
        if (i == tokens.size() || tokens[i].kind == Token::Kind::Comma) {
            *problem = "argument " + std::to_string(pieces->size() + 1) + " is empty";
            return false;
        }
        if (tokens[i].kind == Token::Kind::Equals) {
            *problem = "unexpected '='";
            return false;
        }
        pieces->push_back(&tokens[i++]);
        if (i == tokens.size()) return true;
        if (tokens[i].kind != Token::Kind::Comma) {
            *problem = "expected ',' before " + Describe(tokens[i]);
            return false;
        }
        ++i;
    }
}

}  // namespace

std::string Interpreter::FormatNumber(double value) {
    // NaN and infinities are spelled out here because the C library's own spelling of them varies.
    // Fifteen digits keep 0.1 as "0.1", where seventeen would show 0.10000000000000001.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

bool Interpreter::Run(std::string_view line, std::string* problem) {
    // After quit, further lines are accepted and ignored, which is no error.
    if (finished_) return true;
    std::vector<Token> tokens;
    if (!ScriptLexer::Split(line, &tokens, problem)) return false;
    // Comes before the test for an empty line and all dispatch, so an open block stores blank
    // lines, quit and unknown names unexamined. Blank lines therefore count in the line numbers
    // RunBlock reports. A line that cannot be split into tokens has already failed above, even
    // inside a block.
    if (blockDepth_ > 0) return Gather(line, tokens, problem);
    if (tokens.empty()) return true;
    if (!IsPlainWord(tokens[0])) {
        *problem = "a line starts with an operation or a command, not " + Describe(tokens[0]);
        return false;
    }
    const std::string command = NameKey(tokens[0].text);
    if (command == "variable") return Declare(false, tokens, problem);
    if (command == "string") return Declare(true, tokens, problem);
    if (command == "print") return Print(tokens, problem);
    if (command == "sleep") return Sleep(tokens, problem);
    if (command == "repeat") return Repeat(tokens, problem);
    if (command == "help") return Help(tokens, problem);
    if (command == "quit" || command == "exit") {
        if (tokens.size() > 1) {
            *problem = tokens[0].text + " takes nothing after it";
            return false;
        }
        finished_ = true;
        return true;
    }
    if (command == "end") {
        *problem = "End without Repeat";
        return false;
    }
    if (const WaveCommands::Form* form = WaveCommands::Find(command))
        return RunWaveCommand(*form, tokens, problem);
    const Operation* operation = host_.FindOperation(tokens[0].text);
    if (!operation) {
        *problem = "unknown operation " + tokens[0].text;
        const std::string nearest = NearestName(tokens[0].text, Names());
        if (!nearest.empty()) *problem += " (did you mean " + nearest + "?)";
        return false;
    }
    return CallOperation(*operation, tokens, problem);
}

bool Interpreter::Finish(std::string* problem) {
    if (blockDepth_ == 0) return true;
    // Drops the unfinished block so that lines given to Run afterwards are executed again rather
    // than stored.
    blockDepth_ = 0;
    blockLines_.clear();
    *problem = "Repeat without End";
    return false;
}

std::vector<std::string> Interpreter::Names() const {
    std::vector<std::string> names;
    for (const CommandHelp& command : kCommands) names.emplace_back(command.name);
    // These two have no entry of their own in kCommands, where they share the usage lines of quit
    // and Repeat, so they are added for the name suggestions.
    names.emplace_back("exit");
    names.emplace_back("End");
    for (const char* name : WaveCommands::Names()) names.emplace_back(name);
    for (const Operation& operation : host_.Operations()) names.push_back(operation.form.Name());
    return names;
}

// A number literal or numeric variable holding a whole number from 0 on.
bool Interpreter::WholeNumberOf(const Token& token, double* value, std::string* problem) const {
    if (!NumberOf(token, value, problem)) return false;
    // Infinity passes this test, as it equals its own truncation; a caller that converts the value
    // to an integer has to cap it first.
    if (std::isnan(*value) || *value < 0 || *value != std::trunc(*value)) {
        *problem = FormatNumber(*value) + " is not a whole number from 0 on";
        return false;
    }
    return true;
}

// Repeat n: the lines up to the matching End are kept, then run n times.
bool Interpreter::Repeat(const std::vector<Token>& tokens, std::string* problem) {
    double count = 0;
    if (tokens.size() != 2) {
        *problem = "expected Repeat n";
        return false;
    }
    if (!WholeNumberOf(tokens[1], &count, problem)) {
        *problem = "Repeat: " + *problem;
        return false;
    }
    // The cap at 2^53 must come before the cast, because converting infinity or a huge double to
    // int64_t is undefined. The count is fixed here, before the block's lines run, so changing the
    // variable inside the block does not alter the number of passes.
    blockCount_ = static_cast<int64_t>(std::min(count, 0x1p53));
    blockLines_.clear();
    blockDepth_ = 1;
    return true;
}

bool Interpreter::Gather(std::string_view line, const std::vector<Token>& tokens, std::string* problem) {
    // For the lines Repeat 2, Repeat 3, print x, End, End the depth goes 1, 2, 2, 1, 0. The inner
    // Repeat and End are stored with the print, the outer End starts the run, and x is printed six
    // times.
    if (IsWord(tokens, "repeat")) ++blockDepth_;
    if (IsWord(tokens, "end")) {
        // The depth is still unchanged here, so after this error the block stays open and a
        // correct End can close it.
        if (tokens.size() > 1) {
            *problem = "End takes nothing after it";
            return false;
        }
        if (--blockDepth_ == 0) return RunBlock(problem);
    }
    blockLines_.emplace_back(line);
    return true;
}

bool Interpreter::RunBlock(std::string* problem) {
    // The lines and the count are taken into locals because an inner Repeat, run through Run
    // below, overwrites both members. The depth is 0 by now, so Run executes these lines instead
    // of storing them again.
    const std::vector<std::string> lines = std::move(blockLines_);
    const int64_t count = blockCount_;
    blockLines_.clear();
    // Both loops test finished_, so a quit inside the block ends the current pass and all
    // remaining ones. A count of 0 runs nothing.
    for (int64_t pass = 1; pass <= count && !finished_; ++pass) {
        for (size_t i = 0; i < lines.size() && !finished_; ++i) {
            // In nested blocks each level adds its own prefix, so the message leads from the
            // outermost pass and line down to the one that failed.
            if (Run(lines[i], problem)) continue;
            *problem = "Repeat pass " + std::to_string(pass) + ", line " + std::to_string(i + 1) +
                       " of the block: " + *problem;
            blockDepth_ = 0;
            blockLines_.clear();
            return false;
        }
    }
    return true;
}

bool Interpreter::Sleep(const std::vector<Token>& tokens, std::string* problem) {
    double seconds = 0;
    if (tokens.size() != 2) {
        *problem = "expected Sleep seconds";
        return false;
    }
    if (!NumberOf(tokens[1], &seconds, problem)) {
        *problem = "Sleep: " + *problem;
        return false;
    }
    // Written as a negated range so that NaN, for which both comparisons are false, is refused as
    // well. Fractions are fine: 0.25 waits a quarter of a second.
    if (!(seconds >= 0 && seconds <= kLongestSleep)) {
        *problem = "Sleep: " + FormatNumber(seconds) + " is not a number of seconds from 0 to 86400";
        return false;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return true;
}

bool Interpreter::Help(const std::vector<Token>& tokens, std::string* problem) {
    if (tokens.size() > 2 || (tokens.size() == 2 && !IsPlainWord(tokens[1]))) {
        *problem = "expected help or help name";
        return false;
    }
    if (tokens.size() == 1) {
        std::string text = "Commands:\n";
        for (const CommandHelp& command : kCommands) text += std::string("  ") + command.usage + "\n";
        for (const char* usage : WaveCommands::Usages()) text += std::string("  ") + usage + "\n";
        text += "Operations (help NAME shows one; Tab completes names at the prompt):\n";
        std::string row = " ";
        for (const Operation& operation : host_.Operations()) {
            // Keeps rows within 78 characters: a row of 70 with a name of 8 and its space would
            // reach 79, so a new row begins. A row starts as one space and each name brings
            // another, which lines the names up with the usages above.
            if (row.size() + operation.form.Name().size() + 1 > 78) {
                text += row + "\n";
                row = " ";
            }
            row += " " + operation.form.Name();
        }
        // A length of 1 means the row holds no name, as when no operations are registered.
        if (row.size() > 1) text += row + "\n";
        output_(text);
        return true;
    }
    const std::string& name = tokens[1].text;
    if (const Operation* operation = host_.FindOperation(name)) {
        output_(OperationHelp(*operation));
        return true;
    }
    const std::string key = NameKey(name);
    for (const CommandHelp& command : kCommands) {
        // exit and End have no entries of their own, so they show those of quit and Repeat.
        if (NameKey(command.name) == key || (key == "exit" && NameKey(command.name) == "quit") ||
            (key == "end" && NameKey(command.name) == "repeat")) {
            output_(std::string(command.usage) + "\n");
            return true;
        }
    }
    if (const WaveCommands::Form* form = WaveCommands::Find(key)) {
        output_(std::string(form->usage) + "\n");
        return true;
    }
    *problem = "help: no operation or command " + name;
    const std::string nearest = NearestName(name, Names());
    if (!nearest.empty()) *problem += " (did you mean " + nearest + "?)";
    return false;
}

// A literal of the wanted kind, or the name of a variable of that kind.
bool Interpreter::ValueOf(const Token& token, bool wantText, double* number, std::string* text,
                          std::string* problem) const {
    // Only the output that wantText selects is written; NumberOf and TextOf pass null for the
    // other one.
    const Token::Kind literal = wantText ? Token::Kind::String : Token::Kind::Number;
    const Variables::Kind wanted = wantText ? Variables::Kind::String : Variables::Kind::Number;
    if (token.kind == literal) {
        if (wantText)
            *text = token.text;
        else
            *number = token.number;
        return true;
    }
    // Reached by a literal of the other kind as well as by a folder path, so neither is looked up
    // as a variable.
    if (!IsPlainWord(token)) {
        *problem = std::string("expected a ") + (wantText ? "string" : "number") + ", not " + Describe(token);
        return false;
    }
    const Variables::Kind kind = host_.Vars().KindOf(token.text);
    if (kind == wanted) {
        if (wantText)
            *text = host_.Vars().Text(token.text);
        else
            *number = host_.Vars().Number(token.text);
        return true;
    }
    if (kind == Variables::Kind::None)
        *problem = "unknown variable " + token.text;
    else
        *problem = token.text + (wantText ? " is a numeric variable, not a string"
                                          : " is a string variable, not a number");
    return false;
}

bool Interpreter::NumberOf(const Token& token, double* value, std::string* problem) const {
    return ValueOf(token, false, value, nullptr, problem);
}

bool Interpreter::TextOf(const Token& token, std::string* text, std::string* problem) const {
    return ValueOf(token, true, nullptr, text, problem);
}

// Variable name [= number][, name [= number]...] and the same for String.
bool Interpreter::Declare(bool isString, const std::vector<Token>& tokens, std::string* problem) {
    size_t i = 1;
    // Each round takes one name with its optional value and stops on a comma or the end. For
    // "Variable a = 1, b" the index goes from a at 1 to the comma at 4, and the loop condition
    // steps over it to b at 5. After a trailing comma the index equals the token count, and the
    // next round reports the missing name.
    do {
        if (i == tokens.size() || !IsPlainWord(tokens[i]) || !xop::IsValidName(tokens[i].text)) {
            *problem = "expected a variable name after " + Describe(tokens[i - 1]);
            return false;
        }
        const std::string& name = tokens[i++].text;
        // A name without '=' is set to 0 or to empty text.
        double number = 0;
        std::string text;
        if (i < tokens.size() && tokens[i].kind == Token::Kind::Equals) {
            if (++i == tokens.size()) {
                *problem = "expected a value after '='";
                return false;
            }
            if (!(isString ? TextOf(tokens[i], &text, problem) : NumberOf(tokens[i], &number, problem)))
                return false;
            ++i;
        }
        // Variables are set one by one, so "Variable a = 1, b = a" can use the new a. When a later
        // item fails, the earlier ones stay set.
        const int32_t error = isString ? host_.Vars().SetString(name, text.data(), text.size())
                                       : host_.Vars().SetNumber(name, number);
        if (error) {
            *problem = name + ": " + HostErrorText(error);
            return false;
        }
        if (i < tokens.size() && tokens[i].kind != Token::Kind::Comma) {
            *problem = "expected ',' before " + Describe(tokens[i]);
            return false;
        }
    } while (i++ < tokens.size());
    return true;
}

bool Interpreter::Print(const std::vector<Token>& tokens, std::string* problem) {
    std::vector<const Token*> items;
    if (!SplitArguments(tokens, &items, problem)) return false;
    if (items.empty()) {
        *problem = "print needs a name";
        return false;
    }
    // The output is collected first, so a bad item later in the list means that nothing is
    // printed.
    std::string lines;
    for (const Token* item : items) {
        std::string text;
        double number = 0;
        // Anything not known to be text goes to NumberOf, which also words the error for unknown
        // names and folder paths.
        const bool isText =
            item->kind == Token::Kind::String ||
            (IsPlainWord(*item) && host_.Vars().KindOf(item->text) == Variables::Kind::String);
        if (isText ? !TextOf(*item, &text, problem) : !NumberOf(*item, &number, problem)) return false;
        lines += (isText ? text : FormatNumber(number)) + "\n";
    }
    output_(lines);
    return true;
}

bool Interpreter::RunWaveCommand(const WaveCommands::Form& form, const std::vector<Token>& tokens,
                                 std::string* problem) {
    std::vector<const Token*> pieces;
    WaveCommands::Arguments arguments;
    // A form with both a path and a layer takes 2 or 3 arguments, the layer being optional; one
    // with neither takes exactly 1.
    const size_t least = form.path ? 2 : 1, most = least + (form.layer ? 1 : 0);
    // Each failure below falls through to the end, where the command's name is put in front of the
    // reason.
    if (SplitArguments(tokens, &pieces, problem)) {
        if (pieces.size() < least || pieces.size() > most)
            *problem = std::string("expected ") + form.usage;
        else if (ReadWaveArguments(form, pieces, &arguments, problem) &&
                 WaveCommands::Run(form, arguments, output_, problem))
            return true;
    }
    *problem = std::string(form.name) + ": " + *problem;
    return false;
}

bool Interpreter::ReadWaveArguments(const WaveCommands::Form& form, const std::vector<const Token*>& pieces,
                                    WaveCommands::Arguments* arguments, std::string* problem) {
    const Token& wave = *pieces[0];
    if (wave.kind != Token::Kind::Word) {
        *problem = "expected a wave name or root:folder:name, not " + Describe(wave);
        return false;
    }
    DataFolder* folder = nullptr;
    std::string name;
    if (!host_.Data().ResolvePath(wave.text, &folder, &name, problem)) return false;
    // The wave must exist already, unlike in Convert, which passes an operation the folder and
    // name without looking for a wave.
    arguments->wave = folder->FindWave(name);
    if (!arguments->wave) {
        *problem = "no wave " + wave.text;
        return false;
    }
    if (form.path && !TextOf(*pieces[1], &arguments->path, problem)) return false;
    if (pieces.size() > 2) {
        double layer = 0;
        if (!NumberOf(*pieces[2], &layer, problem)) return false;
        // The finite test is needed because infinity equals its own truncation. Negative layers
        // are let through here; the range is not checked in this method.
        if (!std::isfinite(layer) || layer != std::trunc(layer)) {
            *problem = "layer " + FormatNumber(layer) + " is not a whole number";
            return false;
        }
        // Whole numbers beyond 2^53 are out of any wave's range anyway.
        arguments->layer = static_cast<int64_t>(std::clamp(layer, -0x1p53, 0x1p53));
    }
    return true;
}

bool Interpreter::Convert(const OperationParameter& parameter, const Token& token, Argument* argument,
                          std::string* problem) {
    switch (parameter.kind) {
        case xop::ParameterKind::Number: {
            double value = 0;
            if (!NumberOf(token, &value, problem)) return false;
            *argument = Argument::OfNumber(value);
            return true;
        }
        case xop::ParameterKind::String: {
            std::string text;
            if (!TextOf(token, &text, problem)) return false;
            *argument = Argument::OfText(std::move(text));
            return true;
        }
        // The name itself is the argument: no variable is looked up, so one that does not exist
        // yet is no error here.
        case xop::ParameterKind::VarName:
            if (!IsPlainWord(token) || !xop::IsValidName(token.text)) {
                *problem = "expected a variable name, not " + Describe(token);
                return false;
            }
            *argument = Argument::OfName(token.text);
            return true;
        case xop::ParameterKind::DataFolderAndName: {
            if (token.kind != Token::Kind::Word) {
                *problem = "expected a wave name or root:folder:name, not " + Describe(token);
                return false;
            }
            DataFolder* folder = nullptr;
            std::string name;
            if (!host_.Data().ResolvePath(token.text, &folder, &name, problem)) return false;
            *argument = Argument::OfFolderAndName(folder, std::move(name));
            return true;
        }
    }
    return false;
}

bool Interpreter::CallOperation(const Operation& operation, const std::vector<Token>& tokens,
                                std::string* problem) {
    const std::string& name = operation.form.Name();
    const auto& parameters = operation.form.Parameters();
    std::vector<const Token*> pieces;
    if (!SplitArguments(tokens, &pieces, problem)) {
        *problem = name + ": " + *problem;
        return false;
    }
    if (pieces.size() > parameters.size()) {
        *problem = name + ": too many arguments (" + std::to_string(parameters.size()) + " expected)";
        return false;
    }
    // Host::Call would accept fewer arguments and treat the rest as absent, but a script line has
    // to supply them all. The number of pieces is also the index of the first parameter left out:
    // with 2 pieces for 3 parameters it is parameters[2].
    if (pieces.size() < parameters.size()) {
        const OperationParameter& missing = parameters[pieces.size()];
        *problem =
            name + ": missing argument for " + missing.name + " (" + ParameterKindName(missing.kind) + ")";
        return false;
    }
    // All arguments are converted before the call, so a bad one is reported without the operation
    // having run.
    std::vector<Argument> arguments(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (!Convert(parameters[i], *pieces[i], &arguments[i], problem)) {
            *problem = name + ": " + parameters[i].name + ": " + *problem;
            return false;
        }
    }
    std::string callProblem;
    // notes_ sees the arguments before the call and again afterwards if it succeeded; a failed
    // call gets no Observe, so Before cannot count on one following.
    notes_.Before(operation, arguments);
    const int32_t error = host_.Call(operation, arguments, &callProblem);
    if (error == xop::kErrorNone) {
        notes_.Observe(operation, arguments);
        return true;
    }
    // The full form is "name: host error N: phrase (details)". The phrase is missing for numbers
    // the host does not know, and the details when Host::Call gave none.
    const char* text = HostErrorText(error);
    *problem = name + ": host error " + std::to_string(error) +
               (text ? std::string(": ") + text : std::string()) +
               (callProblem.empty() ? std::string() : " (" + callProblem + ")");
    return false;
}

}  // namespace zyra::zyrash
