#pragma once
// Splits one command line into tokens: names (with ':' between the pieces of
// a data folder path), numbers, double-quoted strings, commas and '='. A
// comment starts with // outside a string.
#include <string>
#include <string_view>
#include <vector>

namespace zyra::zyrash {

struct Token {
    enum class Kind { Word, Number, String, Comma, Equals };
    Kind kind;
    std::string text;  // a word as written, a string's value (escapes resolved)
    double number = 0;
};

class ScriptLexer {
  public:
    // False with a description when the line cannot be split.
    static bool Split(std::string_view line, std::vector<Token>* tokens, std::string* problem);
};

}  // namespace zyra::zyrash
