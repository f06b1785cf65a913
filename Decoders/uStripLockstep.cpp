#include "uStripLockstep.h"

#include "uStripCodecs.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define DV_LOCKSTEP 1
#define DV_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi2")))
// A GNU attribute, not [[gnu::always_inline]]: clang takes no attribute list
// after the target attribute.
#define DV_INLINE __attribute__((always_inline)) inline
#define DV_LAMBDA __attribute__((always_inline, target("avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi2")))
#if !defined(__clang__)
// The compiler's own vector headers trip this warning on their placeholders.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif

namespace {

constexpr int32_t kLanes = kLockstepLanes;
constexpr size_t kRowBytes = size_t(kLanes) * 8;
constexpr int kMaxTiles = kLockstepTiles;
// A window is loaded at a byte and shifted by up to 7 bits: 57 bits are sure.
constexpr int kWindowBits = 57;
// Most bits one command can take: "1", "0" and 8 colour bits; "1", "1",
// 3 bits and an 8-bit repeat.
constexpr int kMaxBitsBasicDelta = 10;
constexpr int kMaxBitsRunDelta = 13;
constexpr int kMaxBitsBitDelta = 11;  // "1", "1", "1" and an 8-bit colour

int maxBitsOf(TStripMethod method)
{
    switch (method) {
    case TStripMethod::RunDelta:
        return kMaxBitsRunDelta;
    case TStripMethod::BitDelta:
        return kMaxBitsBitDelta;
    default:
        return kMaxBitsBasicDelta;
    }
}

// Bytes a lane may read from the byte after its first colour: its worst
// case and one window more.
size_t laneReach(const TStripCode &code, int32_t height)
{
    return (size_t(height) * 8 * size_t(maxBitsOf(code.Method)) + 7) / 8 + 8;
}

struct TKernel {
    const uint8_t *Data[kMaxTiles][kLanes];  // each strip's bits, after its first colour
    uint8_t FirstColour[kMaxTiles][kLanes];
    uint8_t *Tile[kMaxTiles];
    size_t Pitch = 0;
    uint8_t *ColumnBuffer[kMaxTiles];  // column order: (height + 7) / 8 * 8 rows of 64 bytes
    int PaletteBits = 0;
    int32_t Height = 0;
    bool Columns = false;
    int32_t Skipped = -1;  // colour that leaves the tile as it was, or -1
    uint64_t BitsUsed[kMaxTiles][kLanes];
};

#ifdef DV_LOCKSTEP

// The eight lanes of one tile. Colours are kept in 64 bits and only their
// low byte is ever drawn, so steps need no masking.
struct TGroup {
    __m512i Base;    // address of each lane's bits
    __m512i BitPos;  // each lane's bit at the current window's start
    __m512i Used;    // bits taken from the window
    __m512i Window;
    __m512i Colour;
    __m512i State;   // delta methods: the step (+1 or -1); run delta: pixels left to repeat
    __m512i Rows;    // the last eight pixels, the newest highest
};

DV_AVX512 DV_INLINE __m512i splat(int64_t value) { return _mm512_set1_epi64(value); }

// The basic delta methods: "0" keeps the colour, "10" and a new colour,
// "110" adds the step, "111" turns the step round and adds it. New colours of
// 8 bits need no mask: only the colour's low byte is ever drawn.
template <bool EightBitColours>
struct TBasicDeltaStep {
    __m512i Lengths, Mask;

    DV_AVX512 DV_INLINE void Start(TGroup &g) const { g.State = splat(-1); }
    DV_AVX512 DV_INLINE void Step(TGroup &g) const
    {
        const __m512i low2 = _mm512_and_si512(g.Window, splat(3));
        const __m512i length = _mm512_permutexvar_epi64(low2, Lengths);
        const __mmask8 step = _mm512_cmpeq_epi64_mask(low2, splat(3));
        const __mmask8 fresh = _mm512_cmpeq_epi64_mask(low2, splat(1));
        const __mmask8 turn = _mm512_mask_test_epi64_mask(step, g.Window, splat(4));
        g.Rows = _mm512_shrdi_epi64(g.Rows, g.Colour, 8);
        g.State = _mm512_mask_xor_epi64(g.State, turn, g.State, splat(~int64_t(1)));  // +1 <-> -1
        g.Colour = _mm512_mask_add_epi64(g.Colour, step, g.Colour, g.State);
        if constexpr (EightBitColours)
            g.Colour = _mm512_mask_srli_epi64(g.Colour, fresh, g.Window, 2);
        else
            g.Colour = _mm512_mask_and_epi64(g.Colour, fresh, _mm512_srli_epi64(g.Window, 2), Mask);
        g.State = _mm512_mask_mov_epi64(g.State, fresh, splat(-1));
        g.Window = _mm512_srlv_epi64(g.Window, length);
        g.Used = _mm512_add_epi64(g.Used, length);
    }
};

// The run delta methods: "0" keeps, "10" and a new colour, "11" and three
// bits a change of -4..+3, where 4 instead repeats the colour on as many
// more pixels as the next 8 bits say.
struct TRunDeltaStep {
    __m512i Lengths;  // by the command's first three bits: "0" 1, "10" 2 + colour bits, "11" 5
    __m512i Changes;  // by the three bits after "11": -4..+3, where 0 stands for the repeat
    __m512i Mask;

    DV_AVX512 DV_INLINE void Start(TGroup &g) const { g.State = _mm512_setzero_si512(); }
    DV_AVX512 DV_INLINE void Step(TGroup &g) const
    {
        const __mmask8 reading = _mm512_testn_epi64_mask(g.State, g.State);
        const __m512i low2 = _mm512_and_si512(g.Window, splat(3));
        const __m512i after2 = _mm512_srli_epi64(g.Window, 2);
        const __mmask8 fresh = _mm512_mask_cmpeq_epi64_mask(reading, low2, splat(1));
        const __mmask8 small = _mm512_mask_cmpeq_epi64_mask(reading, low2, splat(3));
        const __m512i change = _mm512_permutexvar_epi64(after2, Changes);
        const __mmask8 repeat = _mm512_mask_testn_epi64_mask(small, change, change);
        g.Rows = _mm512_shrdi_epi64(g.Rows, g.Colour, 8);
        g.Colour = _mm512_mask_add_epi64(g.Colour, small, g.Colour, change);
        g.Colour = _mm512_mask_and_epi64(g.Colour, fresh, after2, Mask);
        // Counting down saturates at zero; the count sits in the lowest of
        // the lane's 16-bit words, the others stay zero.
        g.State = _mm512_subs_epu16(g.State, splat(1));
        const __m512i count = _mm512_add_epi64(_mm512_srli_epi64(after2, 3), splat(-1));
        g.State = _mm512_mask_and_epi64(g.State, repeat, count, splat(0xFF));
        __m512i length = _mm512_maskz_permutexvar_epi64(reading, g.Window, Lengths);
        length = _mm512_mask_add_epi64(length, repeat, length, splat(8));
        g.Window = _mm512_srlv_epi64(g.Window, length);
        g.Used = _mm512_add_epi64(g.Used, length);
    }
};

// The bit delta method: "0" keeps the colour, "10" adds the step and turns
// it round, "110" takes the step off, "111" and 8 bits a new colour, after
// which the step is +1 again.
struct TBitDeltaStep {
    __m512i Lengths;  // by the command's first three bits

    DV_AVX512 DV_INLINE void Start(TGroup &g) const { g.State = splat(1); }
    DV_AVX512 DV_INLINE void Step(TGroup &g) const
    {
        const __m512i low2 = _mm512_and_si512(g.Window, splat(3));
        const __m512i low3 = _mm512_and_si512(g.Window, splat(7));
        const __mmask8 turn = _mm512_cmpeq_epi64_mask(low2, splat(1));
        const __mmask8 back = _mm512_cmpeq_epi64_mask(low3, splat(3));
        const __mmask8 fresh = _mm512_cmpeq_epi64_mask(low3, splat(7));
        const __m512i length = _mm512_permutexvar_epi64(g.Window, Lengths);
        g.Rows = _mm512_shrdi_epi64(g.Rows, g.Colour, 8);
        g.Colour = _mm512_mask_add_epi64(g.Colour, turn, g.Colour, g.State);
        g.State = _mm512_mask_sub_epi64(g.State, turn, _mm512_setzero_si512(), g.State);
        g.Colour = _mm512_mask_sub_epi64(g.Colour, back, g.Colour, g.State);
        g.Colour = _mm512_mask_srli_epi64(g.Colour, fresh, g.Window, 3);  // the low byte is drawn
        g.State = _mm512_mask_mov_epi64(g.State, fresh, splat(1));
        g.Window = _mm512_srlv_epi64(g.Window, length);
        g.Used = _mm512_add_epi64(g.Used, length);
    }
};

// Loads each lane's next 64 bits; 57 of them are sure. The addresses go out
// through memory and the words come back in one load: fewer instructions than
// building the vector lane by lane, and faster than a gather instruction on
// the processors at hand.
DV_AVX512 DV_INLINE void reload(TGroup &g)
{
    g.BitPos = _mm512_add_epi64(g.BitPos, g.Used);
    g.Used = _mm512_setzero_si512();
    alignas(64) const uint8_t *at[kLanes];
    _mm512_store_si512(at, _mm512_add_epi64(g.Base, _mm512_srli_epi64(g.BitPos, 3)));
    alignas(64) uint64_t words[kLanes];
    for (int l = 0; l < kLanes; ++l)
        std::memcpy(&words[l], at[l], sizeof(uint64_t));
    g.Window = _mm512_srlv_epi64(_mm512_load_si512(words), _mm512_and_si512(g.BitPos, splat(7)));
}

// Stores one tile row, leaving pixels of the skipped colour as they were.
DV_AVX512 DV_INLINE void storeRow(uint8_t *dst, __m512i pixels, int32_t skipped)
{
    if (skipped < 0) {
        _mm512_storeu_si512(dst, pixels);
        return;
    }
    const __mmask64 seeThrough = _mm512_cmpeq_epi8_mask(pixels, _mm512_set1_epi8(char(skipped)));
    _mm512_mask_storeu_epi8(dst, ~seeThrough, pixels);
}

// Turns eight words of eight bytes round: byte j of word x becomes byte x
// of word j, in every lane at once. Byte, 16-bit and 32-bit unpacks pair up
// columns within each 128-bit part (one for the even lanes, one for the odd),
// and 64-bit unpacks put the lanes back in order.
DV_AVX512 DV_INLINE void transpose(__m512i (&a)[8])
{
    __m512i even[4], odd[4];
    for (int x = 0; x < 8; x += 2) {
        even[x / 2] = _mm512_unpacklo_epi8(a[x], a[x + 1]);
        odd[x / 2] = _mm512_unpackhi_epi8(a[x], a[x + 1]);
    }
    // Each holds columns 01, 23, 45, 67 row by row; make them rows 0-1, 2-3,
    // 4-5 and 6-7 of all eight columns.
    auto fours = [](__m512i (&pairs)[4]) DV_LAMBDA {
        const __m512i left0 = _mm512_unpacklo_epi16(pairs[0], pairs[1]);  // columns 0-3, rows 0-3
        const __m512i left4 = _mm512_unpackhi_epi16(pairs[0], pairs[1]);  // columns 0-3, rows 4-7
        const __m512i right0 = _mm512_unpacklo_epi16(pairs[2], pairs[3]);
        const __m512i right4 = _mm512_unpackhi_epi16(pairs[2], pairs[3]);
        pairs[0] = _mm512_unpacklo_epi32(left0, right0);
        pairs[1] = _mm512_unpackhi_epi32(left0, right0);
        pairs[2] = _mm512_unpacklo_epi32(left4, right4);
        pairs[3] = _mm512_unpackhi_epi32(left4, right4);
    };
    fours(even);
    fours(odd);
    for (int r = 0; r < 4; ++r) {
        a[2 * r] = _mm512_unpacklo_epi64(even[r], odd[r]);
        a[2 * r + 1] = _mm512_unpackhi_epi64(even[r], odd[r]);
    }
}

// The tiles take each step together, each in its own group of registers.
template <int Tiles, class TStep>
class TLockstepRun {
public:
    DV_AVX512 TLockstepRun(TKernel &k, const TStep &step, int stepsPerWindow)
        : k_(k), step_(step), stepsPerWindow_(stepsPerWindow)
    {
        each([&](TGroup &g, int tile) DV_LAMBDA { start(g, tile); });
    }

    DV_AVX512 DV_INLINE void Run()
    {
        if (k_.Columns)
            columns();
        else
            rows();
        each([&](TGroup &g, int tile) DV_LAMBDA { finish(g, tile); });
    }

private:
    // Does f(group, tile) for each tile; separate members rather than an
    // array keep every group in registers.
    template <class F>
    DV_AVX512 DV_INLINE void each(F &&f)
    {
        f(a_, 0);
        if constexpr (Tiles >= 2)
            f(b_, 1);
        if constexpr (Tiles >= 3)
            f(c_, 2);
        if constexpr (Tiles >= 4)
            f(d_, 3);
    }
    DV_AVX512 DV_INLINE void start(TGroup &g, int tile)
    {
        g.Base = _mm512_loadu_si512(k_.Data[tile]);
        g.BitPos = _mm512_setzero_si512();
        g.Used = _mm512_setzero_si512();
        g.Colour = _mm512_cvtepu8_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(k_.FirstColour[tile])));
        g.Rows = _mm512_setzero_si512();
        step_.Start(g);
        reload(g);
    }
    DV_AVX512 DV_INLINE void finish(const TGroup &g, int tile)
    {
        _mm512_storeu_si512(k_.BitsUsed[tile], _mm512_add_epi64(g.BitPos, g.Used));
    }
    // One pixel of every lane.
    DV_AVX512 DV_INLINE void step()
    {
        if (left_ == 0) {
            each([](TGroup &g, int) DV_LAMBDA { reload(g); });
            left_ = stepsPerWindow_;
        }
        --left_;
        each([&](TGroup &g, int) DV_LAMBDA { step_.Step(g); });
    }

    // Row order: eight pixels are one row of a strip.
    DV_AVX512 DV_INLINE void rows()
    {
        for (int32_t y = 0; y < k_.Height; ++y) {
            for (int i = 0; i < 8; ++i)
                step();
            each([&](TGroup &g, int tile)
                     DV_LAMBDA { storeRow(k_.Tile[tile] + size_t(y) * k_.Pitch, g.Rows, k_.Skipped); });
        }
    }

    // Column order: eight rows of each column are kept, then each block of
    // 8 x 8 is turned round into rows.
    DV_AVX512 DV_INLINE void columns()
    {
        const int32_t height = k_.Height;
        const int32_t blocks = (height + 7) / 8;
        for (int32_t x = 0; x < 8; ++x)
            for (int32_t b = 0; b < blocks; ++b) {
                const int32_t count = std::min(8, height - 8 * b);
                for (int32_t i = 0; i < count; ++i)
                    step();
                const size_t at = (size_t(b) * 8 + size_t(x)) * kRowBytes;
                const __m128i shift = _mm_cvtsi32_si128(8 * (8 - count));
                each([&](TGroup &g, int tile) DV_LAMBDA {
                    _mm512_storeu_si512(k_.ColumnBuffer[tile] + at, _mm512_srl_epi64(g.Rows, shift));
                });
            }
        for (int tile = 0; tile < Tiles; ++tile)
            for (int32_t b = 0; b < blocks; ++b) {
                __m512i block[8];
                for (int x = 0; x < 8; ++x)
                    block[x] = _mm512_loadu_si512(k_.ColumnBuffer[tile] + (size_t(b) * 8 + size_t(x)) * kRowBytes);
                transpose(block);
                for (int32_t j = 0; j < 8 && 8 * b + j < height; ++j)
                    storeRow(k_.Tile[tile] + size_t(8 * b + j) * k_.Pitch, block[j], k_.Skipped);
            }
    }

    TKernel &k_;
    const TStep &step_;
    int stepsPerWindow_;
    int left_ = 0;
    TGroup a_{}, b_{}, c_{}, d_{};
};

template <int Tiles>
DV_AVX512 void runKernel(TKernel &k, TStripMethod method)
{
    const int64_t codeBits = int64_t(k.PaletteBits) + 2;
    const __m512i mask = splat((int64_t(1) << k.PaletteBits) - 1);
    if (method == TStripMethod::BitDelta) {
        const TBitDeltaStep step{_mm512_setr_epi64(1, 2, 1, 3, 1, 2, 1, kMaxBitsBitDelta)};
        TLockstepRun<Tiles, TBitDeltaStep>(k, step, kWindowBits / kMaxBitsBitDelta).Run();
    } else if (method == TStripMethod::RunDelta) {
        const TRunDeltaStep step{_mm512_setr_epi64(1, codeBits, 1, 5, 1, codeBits, 1, 5),
                                 _mm512_setr_epi64(-4, -3, -2, -1, 0, 1, 2, 3), mask};
        TLockstepRun<Tiles, TRunDeltaStep>(k, step, kWindowBits / kMaxBitsRunDelta).Run();
    } else if (k.PaletteBits == 8) {
        const TBasicDeltaStep<true> step{_mm512_setr_epi64(1, codeBits, 1, 3, 0, 0, 0, 0), mask};
        TLockstepRun<Tiles, TBasicDeltaStep<true>>(k, step, kWindowBits / kMaxBitsBasicDelta).Run();
    } else {
        const TBasicDeltaStep<false> step{_mm512_setr_epi64(1, codeBits, 1, 3, 0, 0, 0, 0), mask};
        TLockstepRun<Tiles, TBasicDeltaStep<false>>(k, step, kWindowBits / kMaxBitsBasicDelta).Run();
    }
}

#endif

} // namespace

bool TStripLockstep::Available()
{
#ifdef DV_LOCKSTEP
    static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                  __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq") &&
                                  __builtin_cpu_supports("avx512vbmi2");
    return available;
#else
    return false;
#endif
}

bool TStripLockstep::Suits(const TStripCode &code)
{
    return code.Method == TStripMethod::BasicDeltaColumns || code.Method == TStripMethod::BasicDeltaRows ||
           code.Method == TStripMethod::RunDelta || code.Method == TStripMethod::BitDelta;
}

bool TStripLockstep::ReadsInPlace(std::span<const TLanes> lanes, const TStripCode &code, int32_t height)
{
    const size_t reach = laneReach(code, height);
    for (const TLanes &tile : lanes)
        for (const std::span<const uint8_t> &lane : tile)
            if (lane.size() - 1 < reach)
                return false;
    return true;
}

std::array<TStripLockstep::TSuspects, kLockstepTiles> TStripLockstep::Decode(std::span<const TLanes> lanes,
                                                                const TStripCode &code, int32_t height,
                                                                std::span<uint8_t *const> tiles, size_t pitch,
                                                                int32_t skipped)
{
    std::array<TSuspects, kMaxTiles> suspects{};
    const size_t tileCount = std::min({lanes.size(), tiles.size(), size_t(kMaxTiles)});
    if (height <= 0 || tileCount == 0)
        return suspects;
    if (!Available() || !Suits(code)) {
        for (TSuspects &s : suspects)
            s.fill(true);
        return suspects;
    }
    // A lane with fewer bytes than it may read reads from a zero-padded copy.
    const size_t reach = laneReach(code, height);
    size_t shortLanes = 0;
    for (size_t t = 0; t < tileCount; ++t)
        for (const std::span<const uint8_t> &lane : lanes[t])
            shortLanes += lane.size() - 1 < reach;
    if (padded_.size() < shortLanes * reach)
        padded_.resize(shortLanes * reach);
    uint8_t *pad = padded_.data();

    TKernel k;
    for (size_t t = 0; t < tileCount; ++t) {
        for (size_t l = 0; l < size_t(kLanes); ++l) {
            const std::span<const uint8_t> lane = lanes[t][l];
            k.FirstColour[t][l] = lane[0];
            const std::span<const uint8_t> bits = lane.subspan(1);
            if (bits.size() >= reach) {
                k.Data[t][l] = bits.data();
                continue;
            }
            std::memcpy(pad, bits.data(), bits.size());
            std::memset(pad + bits.size(), 0, reach - bits.size());
            k.Data[t][l] = pad;
            pad += reach;
        }
        k.Tile[t] = tiles[t];
    }
    k.Pitch = pitch;
    k.PaletteBits = code.PaletteBits;
    k.Height = height;
    k.Columns = code.Method == TStripMethod::BasicDeltaColumns || code.Method == TStripMethod::BitDelta;
    k.Skipped = skipped;
    if (k.Columns) {
        const size_t rows = (size_t(height) + 7) / 8 * 8;
        if (columns_.size() < tileCount * rows * kRowBytes)
            columns_.resize(tileCount * rows * kRowBytes);
        for (size_t t = 0; t < tileCount; ++t)
            k.ColumnBuffer[t] = columns_.data() + t * rows * kRowBytes;
    }

#ifdef DV_LOCKSTEP
    if (tileCount == 4)
        runKernel<4>(k, code.Method);
    else if (tileCount == 3)
        runKernel<3>(k, code.Method);
    else if (tileCount == 2)
        runKernel<2>(k, code.Method);
    else
        runKernel<1>(k, code.Method);
#endif

    for (size_t t = 0; t < tileCount; ++t)
        for (size_t l = 0; l < size_t(kLanes); ++l)
            suspects[t][l] = k.BitsUsed[t][l] > (lanes[t][l].size() - 1) * 8;
    return suspects;
}
