/*
 * Reads each character with its high byte at offset 1.
 */
#include "camera/XMLReaderUTF16LE.h"

namespace zyra::XML {

char16_t XMLReaderUTF16LE::ReadChar() {
    return ReadUnit16(1);
}

}  // namespace zyra::XML
