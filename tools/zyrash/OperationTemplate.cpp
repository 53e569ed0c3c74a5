/*
 * Turns a template's text into a name, a parameter list and the layout of a parameter block.
 * ParseTemplate hands each parameter to a callback, which records it and asks BlockLayout for its
 * place, so the parameters are laid out in template order. Parse looks at faults and duplicates
 * once ParseTemplate has returned, and changes its members last.
 */
#include "OperationTemplate.h"

#include <set>

#include "Names.h"

namespace zyra::zyrash {

namespace {
const char* FaultText(xop::TemplateFault fault) {
    switch (fault) {
        case xop::TemplateFault::None:
            break;
        case xop::TemplateFault::BadOperationName:
            return "the operation name is missing or not a name";
        case xop::TemplateFault::MissingType:
            return "a parameter has no type";
        case xop::TemplateFault::UnknownType:
            return "unknown parameter type (number, string, varName or dataFolderAndName)";
        case xop::TemplateFault::BadParameterName:
            return "a parameter name is missing or not a name";
        case xop::TemplateFault::EmptyParameter:
            return "an empty parameter";
        case xop::TemplateFault::UnsupportedSyntax:
            return "optional parameters, flags and keywords are not supported by this host";
    }
    return "";
}
}  // namespace

const char* ParameterKindName(xop::ParameterKind kind) {
    switch (kind) {
        case xop::ParameterKind::Number:
            return "number";
        case xop::ParameterKind::String:
            return "string";
        case xop::ParameterKind::VarName:
            return "varName";
        case xop::ParameterKind::DataFolderAndName:
            return "dataFolderAndName";
    }
    return "?";
}

bool OperationTemplate::Parse(std::string_view text, xop::LayoutRule rule, std::string* problem) {
    xop::BlockLayout layout(rule);
    std::vector<OperationParameter> parameters;
    std::set<std::string> names;
    std::string duplicate;
    const xop::TemplateParse parse =
        xop::ParseTemplate(text, [&](xop::ParameterKind kind, std::string_view name) {
            // Names are compared by NameKey, so "Wave" and "wave" clash. The first clash is the
            // one reported, in the spelling of its second use.
            if (!names.insert(NameKey(name)).second && duplicate.empty()) duplicate = name;
            parameters.push_back(OperationParameter{kind, std::string(name), layout.Add(kind)});
        });
    // A syntax fault is reported ahead of a duplicate name. Position 4 is shown to the user as
    // character 5.
    if (parse.fault != xop::TemplateFault::None) {
        *problem =
            std::string(FaultText(parse.fault)) + " at character " + std::to_string(parse.position + 1);
        return false;
    }
    if (!duplicate.empty()) {
        *problem = "the parameter name " + duplicate + " is used twice";
        return false;
    }
    // Reached only with a good template: after a failed Parse the object still holds what an
    // earlier one stored.
    text_ = text;
    name_ = parse.operationName;
    parameters_ = std::move(parameters);
    closeWords_ = layout.CloseWords();
    blockSize_ = layout.Size();
    blockAlignment_ = layout.Alignment();
    return true;
}

}  // namespace zyra::zyrash
