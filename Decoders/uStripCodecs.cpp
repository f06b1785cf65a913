/*
 * Draws pictures made of strips 8 pixels wide, each opening with a code byte that selects its
 * compression method. A single strip is decoded in stream order into a work area and then placed
 * by rows or columns, so its method needs neither pitch nor transparent colour. For a whole
 * picture, TPicture finds the strips through an offset table, gathers them in tiles and writes the
 * tiles back. Neighbouring tiles with one code can go through the side-by-side decoder, which
 * reports the strips to decode again singly. Faulty strips are counted and logged at the end
 * instead of stopping the picture.
 */
#include "uStripCodecs.h"

#include "uErrors.h"
#include "uFormat.h"
#include "uStripMethods.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int32_t kStripWidth = 8;
// One byte is one pixel, so this is also the distance between two rows of a tile buffer.
constexpr size_t kTileWidth = size_t(kTileStrips) * kStripWidth;

// Stores the 8 pixels of one strip row, leaving those of the skipped colour
// as they were.
template <bool Skip>
inline void storeRow(uint8_t *dst, const uint8_t (&row)[kStripWidth], uint8_t skipped)
{
    if (Skip) {
        uint8_t merged[kStripWidth];
        // All 8 bytes are read and written back, kept pixels included, so dst must have a full
        // strip row of memory even where little of it changes.
        std::memcpy(merged, dst, kStripWidth);
        for (int x = 0; x < kStripWidth; ++x)
            merged[x] = row[x] == skipped ? merged[x] : row[x];
        std::memcpy(dst, merged, kStripWidth);
    } else {
        std::memcpy(dst, row, kStripWidth);
    }
}

// Places count pixels stored row after row (8 a row) into the strip.
template <bool Skip>
void placeRows(const uint8_t *src, size_t count, uint8_t *strip, ptrdiff_t pitch, uint8_t skipped)
{
    // A strip cut short may end inside a row: 20 pixels are two whole rows and 4 pixels of a
    // third.
    const size_t wholeRows = count / kStripWidth;
    for (size_t y = 0; y < wholeRows; ++y, src += kStripWidth, strip += pitch) {
        uint8_t row[kStripWidth];
        std::memcpy(row, src, kStripWidth);
        storeRow<Skip>(strip, row, skipped);
    }
    // The loop above has left src and strip at the unfinished row. Its pixels are stored singly,
    // so those to their right keep their value.
    for (size_t x = 0; x < count % kStripWidth; ++x)
        if (!Skip || src[x] != skipped)
            strip[x] = src[x];
}

#if defined(__SSE2__)
// Turns the 8 x 8 block of column-order pixels at src (columns stride bytes
// apart) into 8 rows at dst.
inline void transposeBlock(const uint8_t *src, size_t stride, uint8_t *dst, ptrdiff_t pitch)
{
    __m128i c[kStripWidth];
    for (size_t x = 0; x < kStripWidth; ++x)
        c[x] = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(src + x * stride));
    // Pairs of columns, then fours, then all eight, row by row.
    const __m128i t0 = _mm_unpacklo_epi8(c[0], c[1]), t1 = _mm_unpacklo_epi8(c[2], c[3]);
    const __m128i t2 = _mm_unpacklo_epi8(c[4], c[5]), t3 = _mm_unpacklo_epi8(c[6], c[7]);
    // u0 holds rows 0 to 3 of the first four columns and u1 rows 4 to 7; u2 and u3 hold the same
    // rows of the last four columns.
    const __m128i u0 = _mm_unpacklo_epi16(t0, t1), u1 = _mm_unpackhi_epi16(t0, t1);
    const __m128i u2 = _mm_unpacklo_epi16(t2, t3), u3 = _mm_unpackhi_epi16(t2, t3);
    // Joining the left and right halves gives two complete rows a register: rows 0 and 1, 2 and 3,
    // 4 and 5, 6 and 7.
    const __m128i rowPairs[4] = {_mm_unpacklo_epi32(u0, u2), _mm_unpackhi_epi32(u0, u2),
                                 _mm_unpacklo_epi32(u1, u3), _mm_unpackhi_epi32(u1, u3)};
    for (ptrdiff_t r = 0; r < 4; ++r) {
        // The low 8 bytes are the even row; shifting the register right by 8 bytes brings down the
        // odd one.
        _mm_storel_epi64(reinterpret_cast<__m128i *>(dst + 2 * r * pitch), rowPairs[r]);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(dst + (2 * r + 1) * pitch), _mm_srli_si128(rowPairs[r], 8));
    }
}
#endif

// Places count pixels stored column after column (height a column). Whole
// strips go row by row, so that each row of the picture is touched once.
template <bool Skip>
void placeColumns(const uint8_t *src, size_t count, uint8_t *strip, ptrdiff_t pitch, int32_t height,
                  uint8_t skipped)
{
    const size_t h = size_t(height);
    if (count == h * kStripWidth) {
        size_t y = 0;
#if defined(__SSE2__)
        // The transposed rows overwrite all 8 pixels, so this path is open only when no colour is
        // skipped. Of a strip 20 rows high it takes rows 0 to 15 and leaves y and strip at row 16
        // for the loop below.
        if constexpr (!Skip)
            for (; y + 8 <= h; y += 8, strip += 8 * pitch)
                transposeBlock(src + y, h, strip, pitch);
#endif
        for (; y < h; ++y, strip += pitch) {
            uint8_t row[kStripWidth];
            for (size_t x = 0; x < kStripWidth; ++x)
                row[x] = src[x * h + y];
            storeRow<Skip>(strip, row, skipped);
        }
        return;
    }
    // Strips cut short are placed down each column as far as the pixels go. With height 16 and 50
    // pixels, columns 0 to 2 are filled, column 3 gets 50 - 48 = 2 pixels and the rest stay
    // untouched.
    for (size_t x = 0; x < kStripWidth && x * h < count; ++x) {
        const size_t rows = std::min(h, count - x * h);
        const uint8_t *column = src + x * h;
        uint8_t *dst = strip + x;
        for (size_t y = 0; y < rows; ++y, dst += pitch)
            if (!Skip || column[y] != skipped)
                *dst = column[y];
    }
}

// Whether the code's pixels of the transparent colour are left out.
bool skipsColour(const TStripCode &code, int32_t transparent)
{
    // A transparent value outside 0..255 cannot match a pixel, so it turns skipping off even for
    // codes that allow it.
    return code.Transparent && transparent >= 0 && transparent <= 255;
}

bool inColumns(TStripMethod method)
{
    return method != TStripMethod::BasicDeltaRows && method != TStripMethod::RunDelta;
}

uint32_t readLE32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

// Splits the code into decimal digits: the last one is the number of palette bits (4 to 8), those
// before it choose the method and whether a colour is skipped. Code 34 gives BasicDeltaColumns
// with 4 bits and transparency; 108 gives RunDelta with 8 bits and none. The single-digit codes do
// not fit this scheme and are matched first. Whatever fits neither, such as 8 or 19, returns the
// default TStripCode, which callers compare with TStripMethod::None.
TStripCode ClassifyStripCode(uint8_t code)
{
    const uint8_t bits = code % 10;
    const bool deltaBits = bits >= 4 && bits <= 8;
    switch (code) {
    case 1:
        return {TStripMethod::Raw, 0, false};
    case 2:
        return {TStripMethod::ByteRuns, 0, false};
    case 3:
        return {TStripMethod::NibbleRuns, 0, false};
    case 4:
        return {TStripMethod::TableRuns, 0, false};
    case 7:
        return {TStripMethod::BitDelta, 0, false};
    default:
        break;
    }
    if (!deltaBits)
        return {};
    switch (code / 10) {
    case 1:
        return {TStripMethod::BasicDeltaColumns, bits, false};
    case 3:
        return {TStripMethod::BasicDeltaColumns, bits, true};
    case 2:
        return {TStripMethod::BasicDeltaRows, bits, false};
    case 4:
        return {TStripMethod::BasicDeltaRows, bits, true};
    case 6:
    case 10:
        return {TStripMethod::RunDelta, bits, false};
    case 8:
    case 12:
        return {TStripMethod::RunDelta, bits, true};
    default:
        return {};
    }
}

// One strip decoded in stream order, ready to be placed.
struct TStripDecoder::TDecoded {
    // Stays like this when decode finds no method for the code, and then Place draws nothing.
    TStripStatus Status = TStripStatus::UnknownCode;
    // Not owned: it points into the strip's data for raw strips and into the work area for the
    // others, so the strip must be placed before that area is used again.
    const uint8_t *Pixels = nullptr;
    // Pixels actually decoded, counted in stream order; fewer than height * 8 when the data ended
    // early.
    size_t Drawn = 0;
    bool Columns = false;
    bool Skip = false;  // pixels of the transparent colour are not placed
    uint8_t Skipped = 0;

    void Place(uint8_t *strip, ptrdiff_t pitch, int32_t height) const
    {
        // A truncated strip does get placed, as far as it was decoded.
        if (Status == TStripStatus::UnknownCode)
            return;
        if (Columns) {
            if (Skip)
                placeColumns<true>(Pixels, Drawn, strip, pitch, height, Skipped);
            else
                placeColumns<false>(Pixels, Drawn, strip, pitch, height, Skipped);
        } else {
            if (Skip)
                placeRows<true>(Pixels, Drawn, strip, pitch, Skipped);
            else
                placeRows<false>(Pixels, Drawn, strip, pitch, Skipped);
        }
    }
};

// Decodes one strip without touching the picture. The first byte of data is the code and the rest
// its stream, which may run on beyond the strip, as the pixel count ends the decoding. The buffer
// out comes from workArea, with room for height * 8 pixels and the slack.
TStripDecoder::TDecoded TStripDecoder::decode(std::span<const uint8_t> data, int32_t height, int32_t transparent,
                                              uint8_t *out)
{
    TDecoded result;
    if (data.empty()) {
        result.Status = TStripStatus::Truncated;
        return result;
    }
    const TStripCode code = ClassifyStripCode(data[0]);
    if (code.Method == TStripMethod::None)
        return result;
    const uint8_t *p = data.data() + 1;
    const uint8_t *end = data.data() + data.size();
    const size_t count = size_t(height) * kStripWidth;
    result.Columns = inColumns(code.Method);
    result.Skip = skipsColour(code, transparent);
    // For -1 this wraps to 255, which does no harm because Skip is false then and Place ignores
    // the colour.
    result.Skipped = uint8_t(transparent);
    result.Pixels = out;

    switch (code.Method) {
    case TStripMethod::Raw:
        // Raw strips are placed straight from the data.
        result.Pixels = p;
        result.Drawn = std::min(count, size_t(end - p));
        break;
    case TStripMethod::ByteRuns:
        result.Drawn = DecodeByteRunStrip(p, end, out, count);
        break;
    case TStripMethod::NibbleRuns:
        result.Drawn = DecodeNibbleRunStrip(p, end, out, count);
        break;
    case TStripMethod::TableRuns:
        result.Drawn = DecodeTableRunStrip(p, end, out, count);
        break;
    case TStripMethod::BitDelta:
        result.Drawn = DecodeBitDeltaStrip(p, end, out, count);
        break;
    case TStripMethod::BasicDeltaColumns:
    case TStripMethod::BasicDeltaRows:
        result.Drawn = DecodeBasicDeltaStrip(p, end, out, count, code.PaletteBits);
        break;
    case TStripMethod::RunDelta:
        result.Drawn = DecodeRunDeltaStrip(p, end, out, count, code.PaletteBits);
        break;
    default:
        break;
    }
    // Running out of data shows only in the pixel count; surplus data after the last pixel is not
    // a fault.
    result.Status = result.Drawn < count ? TStripStatus::Truncated : TStripStatus::Drawn;
    return result;
}

// Grows the scratch buffer when needed and does not shrink it, so one decoder can serve many
// strips with few allocations. A later call for a taller strip may move the buffer and invalidate
// the pointer returned earlier.
uint8_t *TStripDecoder::workArea(size_t count)
{
    if (scratch_.size() < count + kStripScratchSlack)
        scratch_.resize(count + kStripScratchSlack);
    return scratch_.data();
}

TStripStatus TStripDecoder::Decode(std::span<const uint8_t> data, uint8_t *strip, int32_t pitch, int32_t height,
                                   int32_t transparent)
{
    // Without rows there is nothing to draw, and the negative height must not reach the size_t
    // conversion below.
    if (height <= 0)
        return TStripStatus::Drawn;
    const size_t count = size_t(height) * kStripWidth;
    const TDecoded decoded = decode(data, height, transparent, workArea(count));
    decoded.Place(strip, pitch, height);
    return decoded.Status;
}

// One picture being decoded: where its strips start, and how its tiles are
// filled, strip by strip or side by side, and put in place.
class TStripDecoder::TPicture {
public:
    // Only whole strips are counted: a picture 325 pixels wide has 40, and its last 5 columns are
    // left alone. The table may be shorter than that, with 4 bytes an entry, so 30 bytes make 7
    // usable entries. The work area is fetched once here and serves all strips of the picture,
    // since they share one height.
    TPicture(TStripDecoder &decoder, const TStripLayout &layout, std::span<uint8_t> pixels, int32_t width,
             int32_t height, const TLogger &log, int32_t transparent)
        : decoder_(decoder), layout_(layout), pixels_(pixels), height_(height), rows_(size_t(height)),
          pitch_(size_t(width)), log_(log), transparent_(transparent), stripCount_(width / kStripWidth),
          tableStrips_(int32_t(std::min<size_t>(layout.Table.size() / 4, size_t(stripCount_)))),
          work_(decoder.workArea(rows_ * kStripWidth))
    {
        if (decoder.tile_.size() < kSideBySideTiles * kTileWidth * rows_)
            decoder.tile_.resize(kSideBySideTiles * kTileWidth * rows_);
    }

    void Decode()
    {
        // Each round handles either several whole tiles together or one tile alone, which at the
        // right edge may have fewer strips.
        for (int32_t first = 0; first < stripCount_;) {
            const int32_t together = sideBySideTiles(first);
            if (together > 0) {
                decodeSideBySide(first, together);
                first += together * kTileStrips;
                continue;
            }
            const int32_t inTile = std::min(kTileStrips, stripCount_ - first);
            decodeTile(first, inTile);
            // This tile has already reached past the table, so the missing entry is noted and
            // later strips would have none either. When the tile ends exactly at the table's end
            // the loop goes on, so that the next tile can note the fault.
            if (first + inTile > tableStrips_)
                break;
            first += inTile;
        }
    }

    void ReportFaults() const
    {
        for (const TStripFault *fault : {&tableEnded_, &outside_, &cutShort_})
            fault->Report(log_);
    }

private:
    // Where strip s starts in the data; -1 when the table says nowhere useful.
    int64_t stripStart(int32_t s) const
    {
        // The sum below is made in 64 bits because a 32-bit offset plus the bias could wrap or
        // become negative. A start equal to the data size is refused too, so a result of 0 or more
        // guarantees that the code byte can be read.
        const size_t at = size_t(s) * 4;
        if (at + 4 > layout_.Table.size())
            return -1;
        const int64_t start = int64_t(readLE32(layout_.Table.data() + at)) + layout_.Bias;
        return start >= 0 && start < int64_t(layout_.Data.size()) ? start : -1;
    }
    // Whether the strip leaves pixels of the picture as they are.
    bool keepsPixels(int64_t start) const
    {
        // A strip that cannot be found draws nothing, just like one with an unknown code.
        // Truncation is not seen here, as it only shows on decoding; decodeOne deals with it.
        if (start < 0)
            return true;
        const TStripCode code = ClassifyStripCode(layout_.Data[size_t(start)]);
        return code.Method == TStripMethod::None || skipsColour(code, transparent_);
    }
    uint8_t *pictureAt(int32_t strip) const { return pixels_.data() + size_t(strip) * kStripWidth; }
    uint8_t *tileBuffer(int32_t t) const { return decoder_.tile_.data() + size_t(t) * kTileWidth * rows_; }

    // The pixels strips leave are the picture's own, brought into the tile.
    void bringIn(uint8_t *tileColumn, const uint8_t *pictureColumn, size_t columns) const
    {
        for (size_t y = 0; y < rows_; ++y)
            std::memcpy(tileColumn + y * kTileWidth, pictureColumn + y * pitch_, columns);
    }
    // Starts the tile of the inTile strips from first: true when it holds the
    // picture's own pixels.
    bool openTile(uint8_t *tile, int32_t first, int32_t inTile) const
    {
        // One such strip is enough to bring in the whole tile, because closeTile later writes back
        // all its strips, drawn or not. If none is found, the copy is saved and the tile holds old
        // bytes until the strips cover them.
        for (int32_t k = 0; k < inTile; ++k)
            if (keepsPixels(stripStart(first + k))) {
                bringIn(tile, pictureAt(first), size_t(inTile) * kStripWidth);
                return true;
            }
        return false;
    }
    void closeTile(const uint8_t *tile, int32_t first, int32_t inTile) const
    {
        // Writes every strip of the tile, so each must by now hold either decoded pixels or the
        // picture's own.
        uint8_t *picture = pictureAt(first);
        if (inTile == kTileStrips) {
            for (size_t y = 0; y < rows_; ++y)
                std::memcpy(picture + y * pitch_, tile + y * kTileWidth, kTileWidth);
            return;
        }
        for (size_t y = 0; y < rows_; ++y)
            std::memcpy(picture + y * pitch_, tile + y * kTileWidth, size_t(inTile) * kStripWidth);
    }

    // Strip k of the tile on its own; restore: its part of the tile holds
    // pixels to be thrown away, so the picture's own are brought in first.
    void decodeOne(uint8_t *tile, int32_t first, int32_t k, bool broughtIn, bool restore)
    {
        const int32_t s = first + k;
        uint8_t *tileStrip = tile + size_t(k) * kStripWidth;
        // Only the first strip beyond the table is noted. Those after it return silently, and
        // their pixels are right already, because openTile found no start for them and brought the
        // picture in.
        if (s >= tableStrips_) {
            if (s == tableStrips_)
                tableEnded_.Note(s);
            return;
        }
        const int64_t start = stripStart(s);
        if (start < 0) {
            outside_.Note(s);
            return;
        }
        // This has to come before placing, or skipped pixels would show what the side-by-side pass
        // left there.
        if (restore)
            bringIn(tileStrip, pictureAt(s), kStripWidth);
        const TDecoded decoded = decoder_.decode(layout_.Data.subspan(size_t(start)), height_, transparent_, work_);
        // Part of the strip will not be drawn, so the picture's pixels must lie beneath it. They
        // are brought in before Place, which then puts the decoded part on top; the other order
        // would wipe it out. If the tile or this strip was filled earlier, the copy is not needed.
        if (decoded.Status == TStripStatus::Truncated) {
            cutShort_.Note(s);
            if (!broughtIn && !restore)
                bringIn(tileStrip, pictureAt(s), kStripWidth);
        }
        decoded.Place(tileStrip, kTileWidth, height_);
    }

    // The inTile strips from first, one by one.
    void decodeTile(int32_t first, int32_t inTile)
    {
        uint8_t *tile = tileBuffer(0);
        // Tells decodeOne whether a truncated strip still needs the picture's pixels beneath it.
        const bool broughtIn = openTile(tile, first, inTile);
        for (int32_t k = 0; k < inTile; ++k)
            decodeOne(tile, first, k, broughtIn, false);
        closeTile(tile, first, inTile);
    }

    // A damaged picture may have thousands of bad strips: each kind of
    // fault is logged once per picture, with the first strip and a count.
    struct TStripFault {
        const char *Text;  // takes the first strip's number
        int32_t First = -1;
        int32_t Count = 0;
        void Note(int32_t strip)
        {
            // The count rises with every fault, but only the first strip's number is kept. Three
            // short strips starting at 5 are logged as strip 5 "and 2 more strips alike".
            if (Count++ == 0)
                First = strip;
        }
        void Report(const TLogger &log) const
        {
            if (Count == 1)
                log.Warning(Format(Text, {First}));
            else if (Count > 1)
                log.Warning(Format(Text, {First}) + Format(" (and %d more strips alike)", {Count - 1}));
        }
    };
    // Noted at most once a picture, as decodeOne reports only the strip just past the table.
    TStripFault tableEnded_{"The strip table ends before strip %d"};
    TStripFault outside_{"Strip %d lies outside the picture data"};
    TStripFault cutShort_{"Strip %d is cut short: its data ends early"};

    // How many tiles from the one of strip first (0 up to kSideBySideTiles)
    // decode side by side: whole tiles in the table whose strips all start
    // in the data with one code the side-by-side decoders take.
    int32_t sideBySideTiles(int32_t first) const
    {
        if (!decoder_.sideBySide_ || !TStripLockstep::Available())
            return 0;
        // Captured by reference and kept from tile to tile, so the first strip's code binds all
        // the tiles taken together. It is wider than a byte so that -1 can mean that no code was
        // seen yet.
        int16_t firstCode = -1;
        auto suits = [&](int32_t tileFirst) {
            if (tileFirst + kTileStrips > tableStrips_)
                return false;
            for (int32_t k = 0; k < kTileStrips; ++k) {
                const int64_t start = stripStart(tileFirst + k);
                // Besides the code byte at least one byte of stream must follow, so no lane starts
                // out empty.
                if (start < 0 || size_t(start) + 1 >= layout_.Data.size())
                    return false;
                const uint8_t code = layout_.Data[size_t(start)];
                if (firstCode < 0) {
                    // Suitability is tested once, on the first code; the others need only be equal
                    // to it.
                    if (!TStripLockstep::Suits(ClassifyStripCode(code)))
                        return false;
                    firstCode = code;
                } else if (code != firstCode) {
                    return false;
                }
            }
            return true;
        };
        int32_t tiles = 0;
        // Stops at the first tile that does not suit, because the tiles decoded together must be
        // neighbours. A result of 0 sends the caller to decodeTile.
        while (tiles < kSideBySideTiles && suits(first + tiles * kTileStrips))
            ++tiles;
        return tiles;
    }

    // The given number of whole tiles from strip first, side by side:
    // straight into the picture when no strip can run out of data, else
    // through the tile buffers, decoding again one by one the strips that
    // may have.
    void decodeSideBySide(int32_t first, int32_t together)
    {
        const size_t count = size_t(together);
        std::array<TStripLockstep::TLanes, kSideBySideTiles> lanes;
        // Each lane starts behind the strip's code byte and reaches to the end of the whole data,
        // not of the strip. The starts are not tested again, since sideBySideTiles accepted only
        // strips with a valid one.
        for (size_t t = 0; t < count; ++t)
            for (size_t k = 0; k < size_t(kTileStrips); ++k)
                lanes[t][k] = layout_.Data.subspan(size_t(stripStart(first + int32_t(t * kTileStrips + k))) + 1);
        const std::span<const TStripLockstep::TLanes> tileLanes = std::span(lanes).first(count);
        // The first strip's code stands for all, as sideBySideTiles made sure they are equal.
        const TStripCode code = ClassifyStripCode(layout_.Data[size_t(stripStart(first))]);
        // The lockstep decoder takes the colour itself, with -1 for no skipping, where single
        // strips leave that to Place.
        const int32_t skipped = skipsColour(code, transparent_) ? transparent_ : -1;
        auto tileFirst = [&](size_t t) { return first + int32_t(t) * kTileStrips; };

        std::array<uint8_t *, kSideBySideTiles> tiles;
        // The tiles are then parts of the picture itself, so the row distance is pitch_ and
        // neither openTile nor closeTile is called. Through the buffers it is kTileWidth.
        if (TStripLockstep::ReadsInPlace(tileLanes, code, height_)) {
            for (size_t t = 0; t < count; ++t)
                tiles[t] = pictureAt(tileFirst(t));
            decoder_.lockstep_.Decode(tileLanes, code, height_, std::span(tiles).first(count), pitch_, skipped);
            return;
        }
        std::array<bool, kSideBySideTiles> broughtIn;
        for (size_t t = 0; t < count; ++t) {
            tiles[t] = tileBuffer(int32_t(t));
            // Must be done before decoding, so that skipped colours leave the picture's pixels
            // standing.
            broughtIn[t] = openTile(tiles[t], tileFirst(t), kTileStrips);
        }
        const auto redo =
            decoder_.lockstep_.Decode(tileLanes, code, height_, std::span(tiles).first(count), kTileWidth, skipped);
        for (size_t t = 0; t < count; ++t) {
            // Strips marked in redo are done again with restore set, because their part of the
            // tile may hold wrong pixels. The tile is closed only after that, so those pixels do
            // not reach the picture.
            for (int32_t k = 0; k < kTileStrips; ++k)
                if (redo[t][size_t(k)])
                    decodeOne(tiles[t], tileFirst(t), k, broughtIn[t], true);
            closeTile(tiles[t], tileFirst(t), kTileStrips);
        }
    }

    // The constructor relies on this order of declaration: rows_ and decoder_ must be set before
    // work_, and stripCount_ before tableStrips_.
    TStripDecoder &decoder_;
    // The layout and the log are held by reference and must outlive this object, which
    // DecodePicture ensures by keeping it local.
    const TStripLayout &layout_;
    std::span<uint8_t> pixels_;
    int32_t height_;
    size_t rows_;
    size_t pitch_;
    const TLogger &log_;
    int32_t transparent_;
    int32_t stripCount_;
    int32_t tableStrips_;
    // Points into the decoder's scratch buffer and stays valid because workArea is not called
    // again while the picture is decoded.
    uint8_t *work_;
};

void TStripDecoder::DecodePicture(const TStripLayout &layout, std::span<uint8_t> pixels, int32_t width,
                                  int32_t height, const TLogger &log, int32_t transparent)
{
    if (width <= 0 || height <= 0)
        return;
    // Checked before any strip is drawn, since the tile copies below do not test the bounds of the
    // picture. The product is taken in size_t so that large dimensions do not overflow an int.
    if (pixels.size() < size_t(width) * size_t(height))
        throw EDecoderError(Format("The image buffer of %d bytes is too small for %d x %d pixels",
                                   {static_cast<long long>(pixels.size()), width, height}));
    TPicture picture(*this, layout, pixels, width, height, log, transparent);
    picture.Decode();
    // Reported last, when the fault counts are final.
    picture.ReportFaults();
}

// Sets up a decoder for this one strip, with buffers that are freed on return; a caller with many
// strips can keep a TStripDecoder and reuse them.
TStripStatus DecodeStrip(std::span<const uint8_t> data, uint8_t *strip, int32_t pitch, int32_t height,
                         int32_t transparent)
{
    TStripDecoder decoder;
    return decoder.Decode(data, strip, pitch, height, transparent);
}

// The same convenience for a whole picture: strips and tiles share the temporary decoder's
// buffers, which do not outlast the call.
void DecodeStrips(const TStripLayout &layout, std::span<uint8_t> pixels, int32_t width, int32_t height,
                  const TLogger &log, int32_t transparent)
{
    TStripDecoder decoder;
    decoder.DecodePicture(layout, pixels, width, height, log, transparent);
}
