#pragma once
// Turns the bytes of a settings document into 16-bit characters, one encoding
// per subclass. The reader does not own the text. The text ends at its first
// zero character or at the end of the buffer, whichever comes first, so a
// reader tried on a document in another encoding never reads past it.
#include <cstddef>

#include "core/ModuleObject.h"

namespace zyra::XML {

class XMLReader : public ModuleObject {
public:
    XMLReader() = default;
    XMLReader(const XMLReader&) = delete;
    XMLReader& operator=(const XMLReader&) = delete;
    virtual ~XMLReader();

    // The next character; 0 at the end of input, which is never consumed.
    virtual char16_t ReadChar() = 0;

    // Positions the reader at the start of text[bytes].
    void Reset(const void* text, size_t bytes);

    // True when the text starts with a byte-order mark in this encoding (the
    // start then moves past it) or with `prefix`. Leaves the position at the
    // start either way.
    bool Detect(const char16_t* prefix);

protected:
    // Byte `offset` past the position, 0 beyond the end of the buffer.
    unsigned char ByteAt(size_t offset) const {
        return offset < static_cast<size_t>(end_ - position_) ? position_[offset] : 0;
    }

    // One UTF-16 code unit whose high byte lies `highOffset` (0 or 1) past the
    // position; a lone last byte is no character and ends the input.
    char16_t ReadUnit16(size_t highOffset);

    const unsigned char* position_ = nullptr;
    const unsigned char* start_ = nullptr;
    const unsigned char* end_ = nullptr;
};

}  // namespace zyra::XML
