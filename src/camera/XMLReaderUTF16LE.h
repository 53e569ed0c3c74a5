#pragma once
// UTF-16 with the low byte first. Surrogate pairs pass through as two characters.
#include "camera/XMLReader.h"

namespace zyra::XML {

class XMLReaderUTF16LE : public XMLReader {
public:
    char16_t ReadChar() override;
};

}  // namespace zyra::XML
