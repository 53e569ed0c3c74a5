#pragma once
// The oriented copy of one frame: source pixels (x, y), read row by row from
// a width × height frame, land in a width × height destination of 16-bit
// elements at the position the orientation (rotation 0..3, mirror 0/1) gives:
//
//   rotation mirror  destination element of (x, y)   delivered layout
//   0        0       y·w + x                         unchanged
//   0        1       x·h + y                         transposed
//   1        0       x·h + (h − 1 − y)               quarter turn clockwise
//   1        1       y·w + (w − 1 − x)               flipped left to right
//   2        0       (h − 1 − y)·w + (w − 1 − x)     half turn
//   2        1       (w − 1 − x)·h + (h − 1 − y)     transposed across the other diagonal
//   3        0       (w − 1 − x)·h + y               quarter turn counter-clockwise
//   3        1       (h − 1 − y)·w + x               flipped top to bottom
//
// This is the hot path of every acquisition: it must not allocate.
#include <cstdint>

namespace zyra {

void CopyFrame16(const uint16_t* source, uint16_t* destination, int width, int height, int rotation, int mirror);
// 32-bit source pixels; each value shifted right by `shift` is stored as 16 bits.
void CopyFrame32(const uint32_t* source, uint16_t* destination, int width, int height, int rotation, int mirror,
                 int shift);

}  // namespace zyra
