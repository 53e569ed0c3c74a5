#include "Interpreter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "HostErrorText.h"
#include "Names.h"

namespace zyra::zyrash {

namespace {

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

// Splits the tokens after the first at commas; each piece must be one token.
bool SplitArguments(const std::vector<Token>& tokens, std::vector<const Token*>* pieces,
                    std::string* problem) {
    pieces->clear();
    if (tokens.size() == 1) return true;
    size_t i = 1;
    for (;;) {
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
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

bool Interpreter::Run(std::string_view line, std::string* problem) {
    std::vector<Token> tokens;
    if (!ScriptLexer::Split(line, &tokens, problem)) return false;
    if (tokens.empty()) return true;
    if (!IsPlainWord(tokens[0])) {
        *problem = "a line starts with an operation or a command, not " + Describe(tokens[0]);
        return false;
    }
    const std::string command = NameKey(tokens[0].text);
    if (command == "variable") return Declare(false, tokens, problem);
    if (command == "string") return Declare(true, tokens, problem);
    if (command == "print") return Print(tokens, problem);
    if (const WaveCommands::Form* form = WaveCommands::Find(command))
        return RunWaveCommand(*form, tokens, problem);
    const Operation* operation = host_.FindOperation(tokens[0].text);
    if (!operation) {
        *problem = "unknown operation " + tokens[0].text;
        return false;
    }
    return CallOperation(*operation, tokens, problem);
}

// A literal of the wanted kind, or the name of a variable of that kind.
bool Interpreter::ValueOf(const Token& token, bool wantText, double* number, std::string* text,
                          std::string* problem) const {
    const Token::Kind literal = wantText ? Token::Kind::String : Token::Kind::Number;
    const Variables::Kind wanted = wantText ? Variables::Kind::String : Variables::Kind::Number;
    if (token.kind == literal) {
        if (wantText)
            *text = token.text;
        else
            *number = token.number;
        return true;
    }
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
    do {
        if (i == tokens.size() || !IsPlainWord(tokens[i]) || !xop::IsValidName(tokens[i].text)) {
            *problem = "expected a variable name after " + Describe(tokens[i - 1]);
            return false;
        }
        const std::string& name = tokens[i++].text;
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
    std::string lines;
    for (const Token* item : items) {
        std::string text;
        double number = 0;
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
    const size_t least = form.path ? 2 : 1, most = least + (form.layer ? 1 : 0);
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
    arguments->wave = folder->FindWave(name);
    if (!arguments->wave) {
        *problem = "no wave " + wave.text;
        return false;
    }
    if (form.path && !TextOf(*pieces[1], &arguments->path, problem)) return false;
    if (pieces.size() > 2) {
        double layer = 0;
        if (!NumberOf(*pieces[2], &layer, problem)) return false;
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
    if (pieces.size() < parameters.size()) {
        const OperationParameter& missing = parameters[pieces.size()];
        *problem =
            name + ": missing argument for " + missing.name + " (" + ParameterKindName(missing.kind) + ")";
        return false;
    }
    std::vector<Argument> arguments(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (!Convert(parameters[i], *pieces[i], &arguments[i], problem)) {
            *problem = name + ": " + parameters[i].name + ": " + *problem;
            return false;
        }
    }
    std::string callProblem;
    const int32_t error = host_.Call(operation, arguments, &callProblem);
    if (error == xop::kErrorNone) return true;
    const char* text = HostErrorText(error);
    *problem = name + ": host error " + std::to_string(error) +
               (text ? std::string(": ") + text : std::string()) +
               (callProblem.empty() ? std::string() : " (" + callProblem + ")");
    return false;
}

}  // namespace zyra::zyrash
