#pragma once
// Where the head puts each pixel of a frame in the sample stream it sends,
// for every layout code of the Little Joe: f(source index, x, y) once per
// pixel the layout fills. This is the head's side, written per sample from
// the layout's description; the camera's copy is the inverse.
#include <cstdint>

#include "EdtBoard.h"

namespace zyra::simulators::edt {

// Whether a program's layout can be sent in a frame of its size.
inline bool LayoutFits(const HeadProgram& p) {
    const int W = p.width, H = p.height, S = p.stripes, L = p.layers;
    if (W <= 0 || H <= 0 || S <= 0 || L <= 0 || W % 2 != 0 || H % 2 != 0) return false;
    switch (p.layout) {
        case 0: case 1: return W % S == 0 && H % L == 0;
        case 2: case 3: return H % L == 0 && S == 2;
        case 4: case 5: return W % S == 0 && L == 2;
        case 6: case 7: return true;
        case 8: case 9: case 24: case 25: return W % S == 0 && H % L == 0 && L >= 2;
        default: return false;
    }
}

template <class F>
void ForEachSample(const HeadProgram& p, F f) {
    if (!LayoutFits(p)) return;
    const int W = p.width, H = p.height, S = p.stripes, L = p.layers, C = S * L;
    const int Ws = W / S, Hl = H / L, Wh = W / 2, Hh = H / 2;
    const bool byColumns = p.layout % 2 == 0;
    // Block position (a, b) of sample j in a block of n rows or m columns.
    auto place = [&](int64_t j, int n, int m, int& a, int& b) {
        if (byColumns) {
            a = static_cast<int>(j / n), b = static_cast<int>(j % n);
        } else {
            a = static_cast<int>(j % m), b = static_cast<int>(j / m);
        }
    };
    int a = 0, b = 0;
    switch (p.layout) {
        case 0: case 1:
            for (int l = 0; l < L; ++l)
                for (int s = 0; s < S; ++s)
                    for (int64_t j = 0; j < int64_t{Ws} * Hl; ++j) {
                        place(j, Hl, Ws, a, b);
                        f((l * S + s) + C * j, s * Ws + a, l * Hl + b);
                    }
            break;
        case 2: case 3:
            for (int l = 0; l < L; ++l)
                for (int64_t j = 0; j < int64_t{Wh} * Hl; ++j) {
                    place(j, Hl, Wh, a, b);
                    f(2 * l + C * j, a, l * Hl + b);
                    f(2 * l + 1 + C * j, W - 1 - a, l * Hl + b);
                }
            break;
        case 4: case 5:
            for (int s = 0; s < S; ++s)
                for (int64_t j = 0; j < int64_t{Ws} * Hh; ++j) {
                    place(j, Hh, Ws, a, b);
                    f(2 * s + C * j, s * Ws + a, b);
                    f(2 * s + 1 + C * j, s * Ws + a, H - 1 - b);
                }
            break;
        case 6: case 7:
            for (int64_t j = 0; j < int64_t{Wh} * Hh; ++j) {
                place(j, Hh, Wh, a, b);
                f(0 + 4 * j, a, b);
                f(1 + 4 * j, W - 1 - a, b);
                f(2 + 4 * j, a, H - 1 - b);
                f(3 + 4 * j, W - 1 - a, H - 1 - b);
            }
            break;
        default: {  // 8, 9, 24, 25
            const int R = H / L;
            const bool topFromRight = p.layout == 8 || p.layout == 9;
            for (int s = 0; s < S; ++s)
                for (int64_t t = 0; t < int64_t{Ws} * R; ++t) {
                    place(t, R, Ws, a, b);
                    const int64_t group = int64_t{2} * S * t;
                    if (topFromRight) {
                        f(group + 2 * s, s * Ws + Ws - 1 - a, b);
                        f(group + 2 * s + 1, s * Ws + a, 2 * R - 1 - b);
                    } else {
                        f(group + 2 * s, s * Ws + a, b);
                        f(group + 2 * s + 1, s * Ws + Ws - 1 - a, 2 * R - 1 - b);
                    }
                }
            break;
        }
    }
}

}  // namespace zyra::simulators::edt
