#pragma once
// UTF-16 with the high byte first. Surrogate pairs pass through as two characters.
#include "camera/XMLReader.h"

namespace zyra::XML {

class XMLReaderUTF16BE : public XMLReader {
public:
    char16_t ReadChar() override;
};

}  // namespace zyra::XML
