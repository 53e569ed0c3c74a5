/*
 * Holds the non-template parts of the call text: joining arguments with commas, quoting text,
 * formatting real numbers and closing the call.
 */
#include "CallText.h"

#include <cstdio>

namespace zyra::simulators {

CallText& CallText::Append(std::string_view piece) {
    if (!first_) text_ += ", ";
    first_ = false;
    text_ += piece;
    return *this;
}

CallText& CallText::Text(const char* value) {
    if (value == nullptr) return Append("null");
    return Append("\"" + std::string(value) + "\"");
}

std::string CallText::Real(double value) {
    char piece[32];
    std::snprintf(piece, sizeof piece, "%g", value);
    return piece;
}

// Works on a copy, so the text collected so far stays unchanged.
std::string CallText::Closed(const std::string& code, bool injected) const {
    return text_ + ") = " + code + (injected ? " (injected)" : "");
}

}  // namespace zyra::simulators
