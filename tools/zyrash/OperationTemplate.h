#pragma once
// An operation template as the host reads it: the operation's name, its
// parameters in order and where each one lies in the parameter block.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/HostInterface.h"

namespace zyra::zyrash {

struct OperationParameter {
    xop::ParameterKind kind;
    std::string name;
    xop::ParameterPlace place;
};

class OperationTemplate {
  public:
    // Reads text under a layout rule. Answers false with a description of
    // the fault in problem when the template is malformed.
    bool Parse(std::string_view text, xop::LayoutRule rule, std::string* problem);

    const std::string& Text() const { return text_; }
    const std::string& Name() const { return name_; }
    const std::vector<OperationParameter>& Parameters() const { return parameters_; }
    size_t BlockSize() const { return blockSize_; }
    size_t BlockAlignment() const { return blockAlignment_; }
    size_t CloseWords() const { return closeWords_; }  // offset of the two closing words

  private:
    std::string text_;
    std::string name_;
    std::vector<OperationParameter> parameters_;
    size_t blockSize_ = 0;
    size_t blockAlignment_ = 0;
    size_t closeWords_ = 0;
};

const char* ParameterKindName(xop::ParameterKind kind);

}  // namespace zyra::zyrash
