/*
 * Sorts an interleaved sample stream into rows of pixels. Both Copy overloads lead to one
 * template, which checks the geometry, derives block sizes and then walks each channel through its
 * block. Block fixes the visiting order, and the visitor writes a pixel and moves its source
 * pointer on, so position and sample advance together. Mirrored channels use the same walk with
 * coordinates counted from the far edge.
 */
#include "backends/scimeasure/LittleJoeLayouts.h"

#include <cstddef>

namespace zyra::LittleJoeLayouts {
namespace {

// Visits a block of `columns` × `rows` positions in the order the channel's
// samples arrive: down each column (column-wise) or along each row.
template <class Visit>
void Block(bool columnWise, int columns, int rows, Visit visit) {
    // The order of visits matters because the visitor advances the source: two columns by two rows
    // give (0,0), (0,1), (1,0), (1,1) here.
    if (columnWise) {
        for (int a = 0; a < columns; ++a)
            for (int b = 0; b < rows; ++b) visit(a, b);
    } else {
        for (int b = 0; b < rows; ++b)
            for (int a = 0; a < columns; ++a) visit(a, b);
    }
}

template <class Sample>
void CopyFrame(const Sample* source, uint16_t* destination, const Geometry& g) {
    // Both tests are needed, as Readable also accepts unknown codes. They come before the
    // divisions by stripes and layers.
    if (!Known(g.layout) || !Readable(g)) return;
    const int W = g.width, H = g.height, S = g.stripes, L = g.layers;
    const size_t C = static_cast<size_t>(S) * static_cast<size_t>(L);
    const int Ws = W / S, Hl = H / L, Wh = W / 2, Hh = H / 2;
    // Even codes run down columns and odd ones along rows, which holds for 24 and 25 too.
    const bool columnWise = g.layout % 2 == 0;
    auto pixel = [destination, W](int x, int y) -> uint16_t& {
        return destination[static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)];
    };
    switch (g.layout) {
        case 0:
        case 1:
            for (int l = 0; l < L; ++l)
                for (int s = 0; s < S; ++s) {
                    // Each channel starts at its own sample and steps by C. With W 4, H 2, two
                    // stripes and one layer in layout 0, channel 1 reads samples 1, 3, 5, 7 into
                    // (2,0), (2,1), (3,0), (3,1).
                    const Sample* in = source + static_cast<size_t>(l * S + s);
                    Block(columnWise, Ws, Hl, [&](int a, int b) {
                        pixel(s * Ws + a, l * Hl + b) = *in;
                        in += C;
                    });
                }
            break;
        case 2:
        case 3:
            for (int l = 0; l < L; ++l) {
                const Sample* in = source + static_cast<size_t>(2 * l);
                Block(columnWise, Wh, Hl, [&](int a, int b) {
                    pixel(a, l * Hl + b) = in[0];
                    // The second channel fills the right half from the outer edge inwards: in a
                    // width of 8, columns 0 and 7 come first and 3 and 4 last.
                    pixel(W - 1 - a, l * Hl + b) = in[1];
                    in += C;
                });
            }
            break;
        case 4:
        case 5:
            for (int s = 0; s < S; ++s) {
                const Sample* in = source + static_cast<size_t>(2 * s);
                Block(columnWise, Ws, Hh, [&](int a, int b) {
                    pixel(s * Ws + a, b) = in[0];
                    // The lower channel starts at the last row and works up to the middle.
                    pixel(s * Ws + a, H - 1 - b) = in[1];
                    in += C;
                });
            }
            break;
        case 6:
        case 7: {
            const Sample* in = source;
            Block(columnWise, Wh, Hh, [&](int a, int b) {
                pixel(a, b) = in[0];
                pixel(W - 1 - a, b) = in[1];
                pixel(a, H - 1 - b) = in[2];
                pixel(W - 1 - a, H - 1 - b) = in[3];
                in += 4;
            });
            break;
        }
        default: {  // 8, 9, 24, 25
            const int R = H / L;
            const size_t group = 2 * static_cast<size_t>(S);
            // Codes 8 and 9 fill the top block from the right edge of the stripe and the bottom
            // one from the left; 24 and 25 do the reverse.
            const bool topFromRight = g.layout < 24;
            for (int s = 0; s < S; ++s) {
                const Sample* in = source + static_cast<size_t>(2 * s);
                const int left = s * Ws, right = s * Ws + Ws - 1;
                Block(columnWise, Ws, R, [&](int a, int b) {
                    if (topFromRight) {
                        pixel(right - a, b) = in[0];
                        pixel(left + a, 2 * R - 1 - b) = in[1];
                    } else {
                        pixel(left + a, b) = in[0];
                        pixel(right - a, 2 * R - 1 - b) = in[1];
                    }
                    in += group;
                });
            }
            break;
        }
    }
}

}  // namespace

bool Known(int layout) { return (layout >= 0 && layout <= 9) || layout == 24 || layout == 25; }

bool Readable(const Geometry& g) {
    if (!Known(g.layout)) return true;
    const int W = g.width, H = g.height, S = g.stripes, L = g.layers;
    // Zero stripes or layers are refused before the remainders below divide by them.
    if (W <= 0 || H <= 0 || S <= 0 || L <= 0 || W % 2 != 0 || H % 2 != 0) return false;
    switch (g.layout) {
        case 0:
        case 1:
            return W % S == 0 && H % L == 0;
        case 2:
        case 3:
            // Two channels a layer fill it: the stream has no others.
            return H % L == 0 && S == 2;
        case 4:
        case 5:
            return W % S == 0 && L == 2;
        case 6:
        case 7:
            return true;
        default:
            // The bottom half starts at row 2R - 1, inside the frame only with two layers or more.
            return W % S == 0 && H % L == 0 && L >= 2;
    }
}

void Copy(const uint16_t* source, uint16_t* destination, const Geometry& g) { CopyFrame(source, destination, g); }
// Samples of 8 bits are widened without scaling, so 255 stays 255.
void Copy(const uint8_t* source, uint16_t* destination, const Geometry& g) { CopyFrame(source, destination, g); }

}  // namespace zyra::LittleJoeLayouts
