#pragma once
// UTF-8 of at most three bytes a character (the 16-bit range). Anything else
// reads as U+FFFF, which the tokeniser refuses outside quoted values.
#include "camera/XMLReader.h"

namespace zyra::XML {

class XMLReaderUTF8 : public XMLReader {
public:
    static constexpr char16_t kInvalid = 0xFFFF;

    char16_t ReadChar() override;
};

}  // namespace zyra::XML
