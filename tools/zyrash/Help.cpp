#include "Help.h"

#include <algorithm>

#include "Names.h"

namespace zyra::zyrash {

namespace {

const char* Role(xop::ParameterKind kind) {
    switch (kind) {
        case xop::ParameterKind::Number:
            return "number, read";
        case xop::ParameterKind::String:
            return "text, read";
        case xop::ParameterKind::VarName:
            return "variable name, set by the operation (Variable or String)";
        case xop::ParameterKind::DataFolderAndName:
            return "wave (name or root:folder:name), made or filled by the operation";
    }
    return "?";
}

size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string ReferenceText(std::string_view) {
    return {};
}

std::string OperationHelp(const Operation& operation) {
    const auto& parameters = operation.form.Parameters();
    std::string text = operation.form.Name();
    size_t width = 0;
    for (size_t i = 0; i < parameters.size(); ++i) {
        text += (i ? ", " : " ") + parameters[i].name;
        width = std::max(width, parameters[i].name.size());
    }
    text += "\n";
    for (const OperationParameter& parameter : parameters)
        text += "  " + parameter.name + std::string(width - parameter.name.size() + 2, ' ') +
                Role(parameter.kind) + "\n";
    text += "Template: \"" + operation.form.Text() + "\"\n";
    const std::string reference = ReferenceText(operation.form.Name());
    if (!reference.empty()) text += "\n" + reference + (reference.back() == '\n' ? "" : "\n");
    return text;
}

std::string NearestName(std::string_view typed, const std::vector<std::string>& candidates) {
    const std::string key = NameKey(typed);
    // A third of the name may be wrong: a slip, not another word.
    size_t best = std::max<size_t>(1, key.size() / 3) + 1;
    std::string nearest;
    for (const std::string& candidate : candidates) {
        const size_t distance = EditDistance(key, NameKey(candidate));
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

}  // namespace zyra::zyrash
