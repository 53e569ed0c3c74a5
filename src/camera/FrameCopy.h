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
// Out-of-range arguments are normalised, never refused: rotation is taken
// modulo 4 (−1 is 3), any nonzero mirror is 1, a negative shift is none and a
// shift of 32 or more leaves 0. Frames of width or height below 1 copy
// nothing. Source and destination must not overlap.
//
// This is the hot path of every acquisition: it must not allocate, and it
// runs near memory speed in every orientation (cache-blocked tiles, SSE2
// where the target has it, streaming stores into large aligned frames).
#include <cstdint>

namespace zyra {

void CopyFrame16(const uint16_t* source, uint16_t* destination, int width, int height, int rotation, int mirror);
// 32-bit source pixels; each value shifted right by `shift` is stored as its
// low 16 bits (higher bits are dropped, not saturated).
void CopyFrame32(const uint32_t* source, uint16_t* destination, int width, int height, int rotation, int mirror,
                 int shift);

// One of `parts` shares of the same copy. The shares write disjoint pixels
// and together the whole frame, so they may run in any order and on as many
// threads at once: one thread's loads and streamed stores reach only a part
// of what the memory system moves. A part outside 0..parts−1 copies nothing.
void CopyFrame16Part(const uint16_t* source, uint16_t* destination, int width, int height, int rotation,
                     int mirror, int part, int parts);
void CopyFrame32Part(const uint32_t* source, uint16_t* destination, int width, int height, int rotation,
                     int mirror, int shift, int part, int parts);
// How many shares a frame is worth splitting into, at most `most`: one per
// 512 KiB of destination, so that small frames stay on one thread.
int CopyFramePartsWorth(int width, int height, int most);

}  // namespace zyra
