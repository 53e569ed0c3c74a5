/*
 * Walks a line from left to right with one position and lets the first character of each token
 * choose how the rest is read. Words are cut out in place, while ReadNumber and ReadString take
 * the position by pointer and move it past their token only when they succeed. The first failure
 * ends the walk with a description in problem. Tokens read before it stay in the list, so a caller
 * has to go by the result and not by what the list holds.
 */
#include "ScriptLexer.h"

#include <charconv>
#include <limits>

#include "Names.h"

namespace zyra::zyrash {

namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsNameChar(char c) {
    return IsLetter(c) || IsDigit(c);
}

// A colon counts as part of a word, so root:data:w1 comes out as one token and the path is taken
// apart later.
size_t WordEnd(std::string_view line, size_t at) {
    while (at < line.size() && (IsNameChar(line[at]) || line[at] == ':')) ++at;
    return at;
}

// NaN and Inf are the non-finite literals; with a sign, -Inf.
bool NonFinite(std::string_view word, double* value) {
    const std::string key = NameKey(word);
    if (key == "nan")
        *value = std::numeric_limits<double>::quiet_NaN();
    else if (key == "inf")
        *value = std::numeric_limits<double>::infinity();
    else
        return false;
    return true;
}

bool ReadNumber(std::string_view line, size_t* at, Token* token, std::string* problem) {
    const size_t start = *at;
    size_t i = start;
    const bool negative = line[i] == '-';
    if (line[i] == '-' || line[i] == '+') ++i;
    // Split handles words that start with a letter itself, so a letter here follows a sign: -Inf
    // passes, -abc is refused.
    if (i < line.size() && IsLetter(line[i])) {
        const size_t end = WordEnd(line, i);
        if (!NonFinite(line.substr(i, end - i), &token->number)) {
            *problem = "a sign before '" + std::string(line.substr(i, end - i)) + "'";
            return false;
        }
        if (negative) token->number = -token->number;
        *at = end;
        return true;
    }
    const size_t digits = i;
    while (i < line.size() && (IsDigit(line[i]) || line[i] == '.')) ++i;
    // The e joins the number when a digit follows it, directly or after a sign, so 1e+5 is read
    // whole. In 2e the position stays on the e and the check below refuses it.
    if (i < line.size() && (line[i] == 'e' || line[i] == 'E')) {
        size_t e = i + 1;
        if (e < line.size() && (line[e] == '+' || line[e] == '-')) ++e;
        if (e < line.size() && IsDigit(line[e])) {
            i = e;
            while (i < line.size() && IsDigit(line[i])) ++i;
        }
    }
    // The sign stays out of the text because from_chars takes no leading plus; it is applied to
    // the value at the end.
    const std::string_view text = line.substr(digits, i - digits);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars has to use up the whole text: it stops at the second dot of 1.2.3 and finds 1e999
    // out of range, so both are refused. The last test refuses 12abc, which would otherwise become
    // a number and a word.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        (i < line.size() && (IsNameChar(line[i]) || line[i] == '.'))) {
        *problem = "malformed number '" + std::string(line.substr(start, WordEnd(line, i) - start)) + "'";
        return false;
    }
    token->number = negative ? -value : value;
    *at = i;
    return true;
}

bool ReadString(std::string_view line, size_t* at, Token* token, std::string* problem) {
    size_t i = *at + 1;
    std::string value;
    while (i < line.size() && line[i] != '"') {
        // An unknown escape keeps both characters, so "C:\data" is unchanged, while the \t in
        // "C:\temp" becomes a tab unless the backslash is doubled.
        if (line[i] == '\\' && i + 1 < line.size()) {
            const char next = line[i + 1];
            const char* escaped = next == 'n'    ? "\n"
                                  : next == 'r'  ? "\r"
                                  : next == 't'  ? "\t"
                                  : next == '"'  ? "\""
                                  : next == '\\' ? "\\"
                                                 : nullptr;
            if (escaped) {
                value += escaped;
                i += 2;
                continue;
            }
        }
        value += line[i++];  // any other backslash stands for itself
    }
    // The loop stops at the closing quote or at the end of the line; the end means the quote is
    // missing.
    if (i == line.size()) {
        *problem = "a string without its closing quote";
        return false;
    }
    token->text = std::move(value);
    *at = i + 1;
    return true;
}

}  // namespace

bool ScriptLexer::Split(std::string_view line, std::vector<Token>* tokens, std::string* problem) {
    tokens->clear();
    size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at;
            continue;
        }
        // ReadString consumes a string whole, so slashes inside quotes do not reach this test. A
        // single slash ends up as an unexpected character.
        if (c == '/' && at + 1 < line.size() && line[at + 1] == '/') break;
        Token token{Token::Kind::Word, {}, 0};
        if (c == ',' || c == '=') {
            token.kind = c == ',' ? Token::Kind::Comma : Token::Kind::Equals;
            token.text = c;
            ++at;
        } else if (c == '"') {
            token.kind = Token::Kind::String;
            if (!ReadString(line, &at, &token, problem)) return false;
        } else if (IsDigit(c) || c == '.' || c == '-' || c == '+') {
            // A sign starts a number wherever it stands: a-1 gives the word a and then the number
            // -1.
            token.kind = Token::Kind::Number;
            if (!ReadNumber(line, &at, &token, problem)) return false;
        } else if (IsLetter(c)) {
            const size_t end = WordEnd(line, at);
            token.text = line.substr(at, end - at);
            // An unsigned NaN or Inf is a number too, though its token also keeps the word in
            // text.
            if (NonFinite(token.text, &token.number)) token.kind = Token::Kind::Number;
            at = end;
        } else {
            *problem = std::string("unexpected character '") + c + "'";
            return false;
        }
        tokens->push_back(std::move(token));
    }
    return true;
}

}  // namespace zyra::zyrash
