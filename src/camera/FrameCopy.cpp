#include "camera/FrameCopy.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

#if !defined(ZYRA_FRAMECOPY_PORTABLE) && \
    (defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2))
#define ZYRA_FRAMECOPY_SSE2 1
#include <emmintrin.h>
#endif

// The vector kernels must inline to keep their values in registers; the
// portable form is left to the compiler.
#if ZYRA_FRAMECOPY_SSE2 && defined(_MSC_VER)
#define ZYRA_ALWAYS_INLINE __forceinline
#elif ZYRA_FRAMECOPY_SSE2 && defined(__GNUC__)
#define ZYRA_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define ZYRA_ALWAYS_INLINE inline
#endif

namespace zyra {
namespace {

// Eight adjacent 16-bit pixels, the unit every kernel below moves. The SSE2
// form and the portable form offer the same operations, so the tiling code
// is shared and a portable build runs the very same algorithm.
//
// LoN/HiN(a, b) interleave the N-bit lanes of the low or high halves of a
// and b (a's lane first), as the SSE2 unpack instructions do.
#if ZYRA_FRAMECOPY_SSE2

using Vec = __m128i;
using ShiftCount = __m128i;

inline Vec Load(const uint16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline Vec Load(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store(uint16_t* p, Vec v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
// p must be 16-byte aligned.
inline void Stream(uint16_t* p, Vec v) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(p), v);
}
inline void StreamFence() {
    _mm_sfence();
}
// Into L1, for lines needed a tile from now; into L2, for a strip from now.
inline void PrefetchNear(const void* p) {
    _mm_prefetch(static_cast<const char*>(p), _MM_HINT_T0);
}
inline void PrefetchFar(const void* p) {
    _mm_prefetch(static_cast<const char*>(p), _MM_HINT_T1);
}

inline Vec Lo16(Vec a, Vec b) {
    return _mm_unpacklo_epi16(a, b);
}
inline Vec Hi16(Vec a, Vec b) {
    return _mm_unpackhi_epi16(a, b);
}
inline Vec Lo32(Vec a, Vec b) {
    return _mm_unpacklo_epi32(a, b);
}
inline Vec Hi32(Vec a, Vec b) {
    return _mm_unpackhi_epi32(a, b);
}
inline Vec Lo64(Vec a, Vec b) {
    return _mm_unpacklo_epi64(a, b);
}
inline Vec Hi64(Vec a, Vec b) {
    return _mm_unpackhi_epi64(a, b);
}

inline Vec Reverse(Vec v) {
    v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
    v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
    return _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2));
}

// A count of 32 shifts everything out, as the scalar rule wants.
inline ShiftCount MakeShiftCount(int shift) {
    return _mm_cvtsi32_si128(shift);
}

// The low 16 bits of eight shifted pixels. packs saturates, so the low halves
// are first sign-extended over their lanes, where packs keeps them intact.
inline Vec Narrow(const uint32_t* p, ShiftCount shift) {
    Vec a = _mm_srl_epi32(Load(p), shift);
    Vec b = _mm_srl_epi32(Load(p + 4), shift);
    a = _mm_srai_epi32(_mm_slli_epi32(a, 16), 16);
    b = _mm_srai_epi32(_mm_slli_epi32(b, 16), 16);
    return _mm_packs_epi32(a, b);
}

// Lo16/Hi16 of the narrowed rows a and b in one step: each 32-bit lane is the
// low half of a's pixel under the low half of b's, which costs masks and
// shifts instead of packs and unpacks (the shuffle unit is the bottleneck).
inline void NarrowInterleaved(const uint32_t* a, const uint32_t* b, ShiftCount shift, Vec& lo, Vec& hi) {
    const Vec low = _mm_set1_epi32(0xFFFF);
    lo = _mm_or_si128(_mm_and_si128(_mm_srl_epi32(Load(a), shift), low),
                      _mm_slli_epi32(_mm_srl_epi32(Load(b), shift), 16));
    hi = _mm_or_si128(_mm_and_si128(_mm_srl_epi32(Load(a + 4), shift), low),
                      _mm_slli_epi32(_mm_srl_epi32(Load(b + 4), shift), 16));
}

#else

struct Vec {
    uint16_t e[8];
};
using ShiftCount = int;

inline Vec Load(const uint16_t* p) {
    Vec v;
    std::memcpy(v.e, p, sizeof v.e);
    return v;
}
inline void Store(uint16_t* p, Vec v) {
    std::memcpy(p, v.e, sizeof v.e);
}
inline void Stream(uint16_t* p, Vec v) {
    Store(p, v);
}
inline void StreamFence() {}
#if defined(__GNUC__)
inline void PrefetchNear(const void* p) {
    __builtin_prefetch(p, 0, 3);
}
inline void PrefetchFar(const void* p) {
    __builtin_prefetch(p, 0, 2);
}
#else
inline void PrefetchNear(const void*) {}
inline void PrefetchFar(const void*) {}
#endif

template <int kWords, int kHalf>
inline Vec Interleave(Vec a, Vec b) {
    constexpr int kPairs = 4 / kWords;
    Vec r;
    for (int i = 0; i < kPairs; ++i) {
        std::memcpy(r.e + 2 * i * kWords, a.e + (kHalf * kPairs + i) * kWords, kWords * sizeof(uint16_t));
        std::memcpy(r.e + (2 * i + 1) * kWords, b.e + (kHalf * kPairs + i) * kWords,
                    kWords * sizeof(uint16_t));
    }
    return r;
}
inline Vec Lo16(Vec a, Vec b) {
    return Interleave<1, 0>(a, b);
}
inline Vec Hi16(Vec a, Vec b) {
    return Interleave<1, 1>(a, b);
}
inline Vec Lo32(Vec a, Vec b) {
    return Interleave<2, 0>(a, b);
}
inline Vec Hi32(Vec a, Vec b) {
    return Interleave<2, 1>(a, b);
}
inline Vec Lo64(Vec a, Vec b) {
    return Interleave<4, 0>(a, b);
}
inline Vec Hi64(Vec a, Vec b) {
    return Interleave<4, 1>(a, b);
}

inline Vec Reverse(Vec v) {
    std::reverse(v.e, v.e + 8);
    return v;
}

inline ShiftCount MakeShiftCount(int shift) {
    return shift;
}

inline Vec Narrow(const uint32_t* p, ShiftCount shift) {
    Vec v;
    for (int i = 0; i < 8; ++i) v.e[i] = shift >= 32 ? 0 : static_cast<uint16_t>(p[i] >> shift);
    return v;
}

inline void NarrowInterleaved(const uint32_t* a, const uint32_t* b, ShiftCount shift, Vec& lo, Vec& hi) {
    const Vec va = Narrow(a, shift), vb = Narrow(b, shift);
    lo = Lo16(va, vb);
    hi = Hi16(va, vb);
}

#endif

// Where the eight orientations send a pixel, as three independent choices:
// destination rows run along source x (transpose) or source y, and either
// index may run backwards. Destination row r, column c then holds
//   unchanged rows: source (flipCols ? w-1-c : c, flipRows ? h-1-r : r)
//   transposed:     source (flipRows ? w-1-r : r, flipCols ? h-1-c : c).
struct Layout {
    bool transpose;
    bool flipRows;
    bool flipCols;
};

Layout LayoutOf(int rotation, int mirror) {
    static constexpr Layout kLayouts[4][2] = {
        {{false, false, false}, {true, false, false}},  // y·w + x,  x·h + y
        {{true, false, true}, {false, false, true}},    // x·h + (h−1−y),  y·w + (w−1−x)
        {{false, true, true}, {true, true, true}},  // (h−1−y)·w + (w−1−x),  (w−1−x)·h + (h−1−y)
        {{true, true, false}, {false, true, false}},  // (w−1−x)·h + y,  (h−1−y)·w + x
    };
    return kLayouts[rotation & 3][mirror != 0 ? 1 : 0];  // & 3 is the modulo for negative values too
}

// A source frame and the conversion of its pixels to 16 bits: one, eight
// adjacent, or eight from each of two rows interleaved (Lo16/Hi16 of the two).
class Source16 {
  public:
    using Pixel = uint16_t;
    explicit Source16(const uint16_t* pixels) : pixels_(pixels) {}
    const Pixel* Pixels() const { return pixels_; }
    uint16_t One(const Pixel* p) const { return *p; }
    Vec Eight(const Pixel* p) const { return Load(p); }
    ZYRA_ALWAYS_INLINE void Interleaved(const Pixel* a, const Pixel* b, Vec& lo, Vec& hi) const {
        const Vec va = Load(a), vb = Load(b);
        lo = Lo16(va, vb);
        hi = Hi16(va, vb);
    }

  private:
    const uint16_t* pixels_;
};

class Source32 {
  public:
    using Pixel = uint32_t;
    // Negative shifts count as none; 32 and more leave nothing.
    Source32(const uint32_t* pixels, int shift)
        : pixels_(pixels), shift_(std::clamp(shift, 0, 32)), count_(MakeShiftCount(shift_)) {}
    const Pixel* Pixels() const { return pixels_; }
    uint16_t One(const Pixel* p) const { return shift_ >= 32 ? 0 : static_cast<uint16_t>(*p >> shift_); }
    Vec Eight(const Pixel* p) const { return Narrow(p, count_); }
    ZYRA_ALWAYS_INLINE void Interleaved(const Pixel* a, const Pixel* b, Vec& lo, Vec& hi) const {
        NarrowInterleaved(a, b, count_, lo, hi);
    }

  private:
    const uint32_t* pixels_;
    int shift_;
    ShiftCount count_;
};

// Destinations at least this large are written around the caches: the frame
// would evict everything else anyway, and a streamed line needs no read.
constexpr size_t kStreamBytes = size_t(1) << 20;

// The least share of a frame worth handing to another thread: below it the
// wake-up costs about what the share saves.
constexpr size_t kPartBytes = size_t(1) << 19;

template <bool kStream>
ZYRA_ALWAYS_INLINE void Put(uint16_t* p, Vec v) {
    if constexpr (kStream)
        Stream(p, v);
    else
        Store(p, v);
}

// A streamed row of n pixels at d: plain stores before its first 64-byte
// line boundary and after its last whole line, streamed lines between. A
// line is either streamed whole or stored plainly: a line that rows of
// other lengths share, streamed in part and stored in part, is flushed
// half written and fetched again, which cost a third of the speed. Rows of
// any length and any even address stream so.
constexpr size_t kLinePixels = 64 / sizeof(uint16_t);

template <bool kStream>
inline size_t HeadPixels(const uint16_t* d, size_t n) {
    if constexpr (!kStream) return 0;
    const size_t head = ((64 - reinterpret_cast<uintptr_t>(d) % 64) % 64) / sizeof(uint16_t);
    return std::min(head, n);
}

// The pixels from the head on that fill whole lines.
inline size_t LinePixels(size_t head, size_t n) {
    return (n - head) / kLinePixels * kLinePixels;
}

template <bool kStream, class Source>
void RowForward(const Source& source, const typename Source::Pixel* from, uint16_t* d, size_t n) {
    if constexpr (!kStream && std::is_same_v<Source, Source16>) {
        std::memcpy(d, from, n * sizeof(uint16_t));
    } else {
        const size_t head = HeadPixels<kStream>(d, n);
        const size_t end = kStream ? head + LinePixels(head, n) : n / 8 * 8;
        for (size_t i = 0; i < head; ++i) d[i] = source.One(from + i);
        for (size_t c = head; c < end; c += 8) Put<kStream>(d + c, source.Eight(from + c));
        for (size_t c = end; c < n; ++c) d[c] = source.One(from + c);
    }
}

// d[c] := from[n − 1 − c]. The destination is written from its end, so the
// source is read upwards: the hardware prefetcher follows rising addresses
// only, and a row read downwards ran at half the speed.
template <bool kStream, class Source>
void RowReversed(const Source& source, const typename Source::Pixel* from, uint16_t* d, size_t n) {
    const size_t head = HeadPixels<kStream>(d, n);
    size_t c = kStream ? head + LinePixels(head, n) : n / 8 * 8;
    for (size_t i = n; i > c; --i) d[i - 1] = source.One(from + n - i);
    while (c > head) {
        c -= 8;
        Put<kStream>(d + c, Reverse(source.Eight(from + n - 8 - c)));
    }
    for (size_t i = head; i > 0; --i) d[i - 1] = source.One(from + n - i);
}

// Source rows [y0, y1).
template <bool kStream, class Source>
void CopyRows(const Source& source, uint16_t* destination, size_t w, size_t h, Layout layout, size_t y0,
              size_t y1) {
    if (!layout.flipRows && !layout.flipCols) {
        RowForward<kStream>(source, source.Pixels() + y0 * w, destination + y0 * w, (y1 - y0) * w);
        return;
    }
    for (size_t y = y0; y < y1; ++y) {
        uint16_t* d = destination + (layout.flipRows ? h - 1 - y : y) * w;
        if (layout.flipCols)
            RowReversed<kStream>(source, source.Pixels() + y * w, d, w);
        else
            RowForward<kStream>(source, source.Pixels() + y * w, d, w);
    }
}

// Edge of the square destination tile, in pixels. Streamed tiles are 32: one
// whole 64-byte line of every destination row, written in one go (a streamed
// line written piecemeal is flushed piecemeal). Tiles with regular stores
// are 16: narrower strips keep fewer destination lines in flight and a
// smaller source band, which measures faster on rows of any pitch.
template <bool kStream>
inline constexpr int kTileEdge = kStream ? 32 : 16;

// Eight source rows `stride` apart from `from` land transposed in eight rows
// `step` apart.
template <class Source>
ZYRA_ALWAYS_INLINE void Block(const Source& source, const typename Source::Pixel* from, ptrdiff_t stride,
                              uint16_t* to, ptrdiff_t step) {
    Vec t0, t1, t2, t3, t4, t5, t6, t7;
    source.Interleaved(from, from + stride, t0, t1);
    source.Interleaved(from + 2 * stride, from + 3 * stride, t2, t3);
    source.Interleaved(from + 4 * stride, from + 5 * stride, t4, t5);
    source.Interleaved(from + 6 * stride, from + 7 * stride, t6, t7);
    const Vec u0 = Lo32(t0, t2), u1 = Hi32(t0, t2), u2 = Lo32(t1, t3), u3 = Hi32(t1, t3);
    const Vec u4 = Lo32(t4, t6), u5 = Hi32(t4, t6), u6 = Lo32(t5, t7), u7 = Hi32(t5, t7);
    Store(to, Lo64(u0, u4));
    Store(to + step, Hi64(u0, u4));
    Store(to + 2 * step, Lo64(u1, u5));
    Store(to + 3 * step, Hi64(u1, u5));
    Store(to + 4 * step, Lo64(u2, u6));
    Store(to + 5 * step, Hi64(u2, u6));
    Store(to + 6 * step, Lo64(u3, u7));
    Store(to + 7 * step, Hi64(u3, u7));
}

// Block offsets 0, 8, 16, … inside a span of n ≥ 8; a ragged end gets one
// last block flush with the end, overlapping its neighbour (same values).
inline int NextBlock(int b, int n) {
    b += 8;
    return (b < n && b + 8 > n) ? n - 8 : b;
}

// The first pixel and extent of the tile starting at t along a span of
// n ≥ 8, widened back to a whole block when the remainder is shorter.
inline void TileSpan(int t, int n, int edge, int* first, int* count) {
    *first = t;
    *count = std::min(edge, n - t);
    if (*count < 8) {
        *first = n - 8;
        *count = 8;
    }
}

// One destination tile of tr rows from r0 and tc columns from c0. Streamed
// and partial tiles go through a stack tile; full tiles with regular stores
// go straight to the destination, eight rows at a time.
template <bool kStream, bool kFull, class Source>
void Tile(const Source& source, uint16_t* destination, int w, int h, Layout layout, int r0, int tr, int c0,
          int tc) {
    using Pixel = typename Source::Pixel;
    constexpr int kEdge = kTileEdge<kStream>;
    if constexpr (kFull) tr = tc = kEdge;
    // Destination column c is source row y(c), destination row r source column
    // x(r); reversed rows take their eight pixels from the lower addresses.
    const ptrdiff_t stride = layout.flipCols ? -ptrdiff_t(w) : ptrdiff_t(w);
    const Pixel* const first = source.Pixels() + (layout.flipRows ? w - 8 - r0 : r0);
    const auto sourceRow = [&](int bc) {
        return first + size_t(layout.flipCols ? h - 1 - (c0 + bc) : c0 + bc) * size_t(w);
    };
    const auto sourceColumn = [&](int br) { return layout.flipRows ? -ptrdiff_t(br) : ptrdiff_t(br); };

    if constexpr (kFull && !kStream) {
        const ptrdiff_t step = layout.flipRows ? -ptrdiff_t(h) : ptrdiff_t(h);
        uint16_t* const to = destination + size_t(r0 + (layout.flipRows ? 7 : 0)) * size_t(h) + c0;
        for (int br = 0; br < kEdge; br += 8)
            for (int bc = 0; bc < kEdge; bc += 8)
                Block(source, sourceRow(bc) + sourceColumn(br), stride, to + size_t(br) * size_t(h) + bc,
                      step);
        return;
    }

    alignas(16) uint16_t tile[kEdge * kEdge];
    const ptrdiff_t step = layout.flipRows ? -kEdge : kEdge;
    uint16_t* const to = tile + (layout.flipRows ? 7 * kEdge : 0);
    for (int bc = 0; bc < tc; bc = kFull ? bc + 8 : NextBlock(bc, tc))
        for (int br = 0; br < tr; br = kFull ? br + 8 : NextBlock(br, tr))
            Block(source, sourceRow(bc) + sourceColumn(br), stride, to + br * kEdge + bc, step);
    for (int i = 0; i < tr; ++i) {
        const uint16_t* t = tile + i * kEdge;
        uint16_t* d = destination + size_t(r0 + i) * size_t(h) + c0;
        for (int c = 0; c < tc; c = kFull ? c + 8 : NextBlock(c, tc)) Put<kStream>(d + c, Load(t + c));
    }
}

// How many tiles ahead destination lines are fetched when they are not
// streamed: regular stores read each line first, and rows a tile apart
// defeat the hardware prefetcher.
constexpr int kDestinationAhead = 2;

// Destination column strips from strip s0 up to (not including) s1.
template <bool kStream, class Source>
void CopyTransposed(const Source& source, uint16_t* destination, int w, int h, Layout layout, int s0, int s1) {
    using Pixel = typename Source::Pixel;
    constexpr int kEdge = kTileEdge<kStream>;
    // The destination has w rows of h pixels.
    if (w < 8 || h < 8) {
        // One strip: only the share that holds it copies.
        if (s0 != 0 || s1 <= 0) return;
        for (int r = 0; r < w; ++r)
            for (int c = 0; c < h; ++c) {
                const int x = layout.flipRows ? w - 1 - r : r, y = layout.flipCols ? h - 1 - c : c;
                destination[size_t(r) * h + c] = source.One(source.Pixels() + size_t(y) * w + x);
            }
        return;
    }
    // A strip of destination columns reads a band of whole source rows, one
    // block of memory. While a strip is copied, the band of the next one is
    // fetched into L2 in even shares per tile, so tiles read from L2 instead
    // of from many scattered streams that outrun the hardware prefetcher.
    const int tilesPerStrip = (w + kEdge - 1) / kEdge;
    for (int ct = s0 * kEdge; ct < std::min(h, s1 * kEdge); ct += kEdge) {
        int c0, tc;
        TileSpan(ct, h, kEdge, &c0, &tc);
        const char* next = nullptr;
        size_t nextBytes = 0;
        if (ct + kEdge < h) {
            int nc0, ntc;
            TileSpan(ct + kEdge, h, kEdge, &nc0, &ntc);
            const int y = layout.flipCols ? h - (nc0 + ntc) : nc0;
            next = reinterpret_cast<const char*>(source.Pixels() + size_t(y) * size_t(w));
            nextBytes = size_t(ntc) * size_t(w) * sizeof(Pixel);
        }
        const size_t share = ((nextBytes + tilesPerStrip - 1) / tilesPerStrip + 63) & ~size_t(63);
        size_t fetched = 0;
        for (int rt = 0; rt < w; rt += kEdge) {
            int r0, tr;
            TileSpan(rt, w, kEdge, &r0, &tr);
            for (const size_t end = std::min(nextBytes, fetched + share); fetched < end; fetched += 64)
                PrefetchFar(next + fetched);
            if constexpr (!kStream) {
                const int ahead = r0 + kDestinationAhead * kEdge;
                for (int i = ahead; i < std::min(w, ahead + kEdge); ++i) {
                    const uint16_t* d = destination + size_t(i) * size_t(h) + c0;
                    PrefetchNear(d);
                    PrefetchNear(d + tc - 1);
                }
            }
            if (tr == kEdge && tc == kEdge)
                Tile<kStream, true>(source, destination, w, h, layout, r0, tr, c0, tc);
            else
                Tile<kStream, false>(source, destination, w, h, layout, r0, tr, c0, tc);
        }
    }
}

// Strips of destination columns a transposed copy of height h has; a ragged
// last strip narrower than a block is widened over its neighbour, so it
// stays with the strip before it.
template <bool kStream>
int StripCount(int h) {
    constexpr int kEdge = kTileEdge<kStream>;
    const int strips = (h + kEdge - 1) / kEdge;
    return strips > 1 && h % kEdge != 0 && h % kEdge < 8 ? strips - 1 : strips;
}

template <bool kStream, class Source>
void CopyPart(const Source& source, uint16_t* destination, int width, int height, Layout layout, int part,
              int parts) {
    if (layout.transpose) {
        const int strips = StripCount<kStream>(height);
        const int s0 = int(int64_t(strips) * part / parts), s1 = int(int64_t(strips) * (part + 1) / parts);
        // The widened last strip belongs to the last part.
        CopyTransposed<kStream>(source, destination, width, height, layout, s0,
                                part + 1 == parts ? s1 + 1 : s1);
    } else {
        const size_t h = size_t(height);
        CopyRows<kStream>(source, destination, size_t(width), h, layout, h * part / parts,
                          h * (part + 1) / parts);
    }
}

template <class Source>
void CopyOriented(const Source& source, uint16_t* destination, int width, int height, int rotation,
                  int mirror, int part, int parts) {
    if (width <= 0 || height <= 0) return;
    const Layout layout = LayoutOf(rotation, mirror);
    const size_t w = size_t(width), h = size_t(height);
    // Transposed tiles stream whole blocks only, hence rows of whole blocks;
    // rows stream their aligned middle whatever their length.
    const bool large = w * h * sizeof(uint16_t) >= kStreamBytes;
    const bool stream = large && (layout.transpose ? h % 8 == 0 && reinterpret_cast<uintptr_t>(destination) % 16 == 0
                                                   : reinterpret_cast<uintptr_t>(destination) % 2 == 0);
    if (stream)
        CopyPart<true>(source, destination, width, height, layout, part, parts);
    else
        CopyPart<false>(source, destination, width, height, layout, part, parts);
    // Streamed stores are weakly ordered: publish them before returning.
    if (stream) StreamFence();
}

}  // namespace

void CopyFrame16(const uint16_t* source, uint16_t* destination, int width, int height, int rotation,
                 int mirror) {
    CopyFrame16Part(source, destination, width, height, rotation, mirror, 0, 1);
}

void CopyFrame32(const uint32_t* source, uint16_t* destination, int width, int height, int rotation,
                 int mirror, int shift) {
    CopyFrame32Part(source, destination, width, height, rotation, mirror, shift, 0, 1);
}

int CopyFramePartsWorth(int width, int height, int most) {
    if (width <= 0 || height <= 0 || most <= 1) return 1;
    const size_t bytes = size_t(width) * size_t(height) * sizeof(uint16_t);
    return int(std::clamp<size_t>(bytes / kPartBytes, 1, size_t(most)));
}

void CopyFrame16Part(const uint16_t* source, uint16_t* destination, int width, int height, int rotation,
                     int mirror, int part, int parts) {
    if (parts < 1 || part < 0 || part >= parts) return;
    // Small frames are memcpy's; beyond the stream size the copy goes around
    // the caches like every other orientation.
    if (parts == 1 && width > 0 && height > 0 && (rotation & 3) == 0 && mirror == 0 &&
        size_t(width) * size_t(height) * sizeof(uint16_t) < kStreamBytes) {
        std::memcpy(destination, source, size_t(width) * size_t(height) * sizeof(uint16_t));
        return;
    }
    CopyOriented(Source16(source), destination, width, height, rotation, mirror, part, parts);
}

void CopyFrame32Part(const uint32_t* source, uint16_t* destination, int width, int height, int rotation,
                     int mirror, int shift, int part, int parts) {
    if (parts < 1 || part < 0 || part >= parts) return;
    CopyOriented(Source32(source, shift), destination, width, height, rotation, mirror, part, parts);
}

}  // namespace zyra
