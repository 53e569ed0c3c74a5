/*
 * Reads each character with its high byte at offset 0.
 */
#include "camera/XMLReaderUTF16BE.h"

namespace zyra::XML {

char16_t XMLReaderUTF16BE::ReadChar() {
    return ReadUnit16(0);
}

}  // namespace zyra::XML
