/*
 * Builds help text from a registered operation's template and a plain-text reference, and picks
 * the closest known name for a mistyped one. OperationHelp lists the parameters from the parsed
 * template, then appends what ReferenceText finds under the operation's name. NearestName measures
 * each candidate with EditDistance on the NameKey of both names.
 */
#include "Help.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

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

// Levenshtein distance with a single row: after pass i, row[j] is the cost of turning the first i
// characters of a into the first j of b. diagonal keeps the previous pass's row[j - 1], which has
// been overwritten by then. "wave" against "wage" gives 1, one substitution.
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

// The reference's plain text: the help folder a user names, the installed
// pages, then the source tree the program was built from.
std::string ReferenceText(std::string_view name) {
    std::vector<std::string> places;
    if (const char* folder = std::getenv("ZYRA_HELP_DIR"); folder != nullptr && *folder != 0) {
        places.push_back(std::string(folder) + "/ZYRAOperations.txt");
    }
    places.push_back(ZYRA_REFERENCE_INSTALLED);
    places.push_back(ZYRA_REFERENCE_SOURCE);
    for (const std::string& place : places) {
        std::ifstream in(place);
        // Only a file that cannot be opened sends the search on to the next place. The first that
        // opens decides, even if it has no entry for the name and the result is empty.
        if (!in) continue;
        // An entry starts with its template at the start of a line and runs
        // over the indented lines after it.
        std::string line, body;
        bool inside = false;
        while (std::getline(in, line)) {
            const bool indented = !line.empty() && (line[0] == ' ' || line[0] == '\t');
            // An empty line counts as not indented, so it ends the entry too.
            if (inside && !indented) break;
            if (inside) {
                body += line.substr(2) + "\n";
            } else if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 && line[name.size()] == ' ') {
                // The space required after the name keeps an operation from matching the entry of
                // another whose name merely begins the same way.
                inside = true;
            }
        }
        return body;
    }
    return {};
}

std::string OperationHelp(const Operation& operation) {
    const auto& parameters = operation.form.Parameters();
    std::string text = operation.form.Name();
    // Width of the longest parameter name; roles line up two spaces beyond it. With names of 4 and
    // 9 characters, the first is followed by 7 spaces and the second by 2.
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
        // best starts one above the allowed distance, so this strict test both enforces the limit
        // and keeps the first of equals. A 7-character key allows 7 / 3 = 2 edits: best starts at
        // 3. Keys under 6 characters allow 1.
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

}  // namespace zyra::zyrash
