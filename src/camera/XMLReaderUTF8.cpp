/*
 * Decodes one, two or three bytes into a 16-bit character, or skips a single byte and answers
 * kInvalid when they do not fit together.
 */
#include "camera/XMLReaderUTF8.h"

namespace zyra::XML {
namespace {

// Followers are taken loosely (anything below 0xC0), but the terminator is
// never swallowed as one.
bool Follower(unsigned char byte) {
    return byte != 0 && byte < 0xC0;
}

}  // namespace

char16_t XMLReaderUTF8::ReadChar() {
    const unsigned first = ByteAt(0);
    if (first == 0) return 0;
    if (first < 0x80) {
        position_ += 1;
        return static_cast<char16_t>(first);
    }
    if ((first & 0xE0) == 0xC0) {
        const unsigned second = ByteAt(1);
        if (Follower(second)) {
            position_ += 2;
            // C3 A9 gives 0xC0 | 0x29 = 0xE9.
            return static_cast<char16_t>(((first << 6) & 0x7FF) | (second & 0x3F));
        }
    } else if ((first & 0xF0) == 0xE0) {
        const unsigned second = ByteAt(1);
        const unsigned third = ByteAt(2);
        if (Follower(second) && Follower(third)) {
            position_ += 3;
            // E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC; the cast drops the marker bits of the
            // lead byte.
            return static_cast<char16_t>((first << 12) | ((second << 6) & 0xFFF) | (third & 0x3F));
        }
    }
    position_ += 1;
    return kInvalid;
}

}  // namespace zyra::XML
