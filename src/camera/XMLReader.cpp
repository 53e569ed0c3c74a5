/*
 * Finds where a text starts in one encoding and steps through it, with the subclass's ReadChar
 * doing the decoding for Detect.
 */
#include "camera/XMLReader.h"

namespace zyra::XML {

XMLReader::~XMLReader() = default;

void XMLReader::Reset(const void* text, size_t bytes) {
    start_ = static_cast<const unsigned char*>(text);
    end_ = start_ == nullptr ? nullptr : start_ + bytes;
    position_ = start_;
}

char16_t XMLReader::ReadUnit16(size_t highOffset) {
    if (end_ - position_ < 2) return 0;
    const char16_t c = static_cast<char16_t>((ByteAt(highOffset) << 8) | ByteAt(1 - highOffset));
    // A zero stays unread, so reading again at the end gives zero again.
    if (c != 0) position_ += 2;
    return c;
}

bool XMLReader::Detect(const char16_t* prefix) {
    position_ = start_;
    bool found;
    if (ReadChar() == 0xFEFF) {
        // Later rewinds land after the mark, until the next Reset.
        start_ = position_;
        found = true;
    } else {
        position_ = start_;
        while (*prefix != 0 && ReadChar() == *prefix) ++prefix;
        found = *prefix == 0;
    }
    position_ = start_;
    return found;
}

}  // namespace zyra::XML
