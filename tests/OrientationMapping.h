#pragma once
// The pixel mapping of the eight orientations, written straight from the
// table, for tests that check a copy against it.
#include <cstddef>

namespace zyra::reference {

// Destination element of source pixel (x, y) of a w × h frame.
inline size_t OrientedIndex(int rotation, int mirror, size_t x, size_t y, size_t w, size_t h) {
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

}  // namespace zyra::reference
