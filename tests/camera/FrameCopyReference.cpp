// Plain per-pixel oriented copy, linked into the camera tests only until the
// library's own copy is committed. The test executable's definitions win over
// the library archive, so both can exist side by side meanwhile.
#include <cstdint>

#include "camera/FrameCopy.h"

namespace zyra {
namespace {

int Target(int x, int y, int w, int h, int rotation, int mirror) {
    switch (rotation * 2 + mirror) {
        case 0: return y * w + x;
        case 1: return x * h + y;
        case 2: return x * h + (h - 1 - y);
        case 3: return y * w + (w - 1 - x);
        case 4: return (h - 1 - y) * w + (w - 1 - x);
        case 5: return (w - 1 - x) * h + (h - 1 - y);
        case 6: return (w - 1 - x) * h + y;
        default: return (h - 1 - y) * w + x;
    }
}

}  // namespace

void CopyFrame16(const uint16_t* source, uint16_t* destination, int width, int height, int rotation, int mirror) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            destination[Target(x, y, width, height, rotation, mirror)] = source[y * width + x];
}

void CopyFrame32(const uint32_t* source, uint16_t* destination, int width, int height, int rotation, int mirror,
                 int shift) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            destination[Target(x, y, width, height, rotation, mirror)] =
                static_cast<uint16_t>(source[y * width + x] >> shift);
}

}  // namespace zyra
