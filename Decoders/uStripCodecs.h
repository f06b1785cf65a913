#pragma once
// The strip methods of room and object pictures. A picture is cut into
// vertical strips 8 pixels wide; each strip is stored on its own, its first
// byte naming the method that compressed it:
//
//   1            raw bytes, column order
//   2            byte runs, column order
//   3            nibble runs, column order
//   4            table runs, column order
//   7            bit delta, column order
//   14-18, 34-38 basic delta, column order (34-38 transparent)
//   24-28, 44-48 basic delta, row order (44-48 transparent)
//   64-68, 104-108, 84-88, 124-128
//                run delta, row order (84-88 and 124-128 transparent)
//
// The delta methods take new colours of as many bits as the code's last
// decimal digit. A code outside the table draws nothing.
//
// Transparent codes decode exactly as their opaque twins. Only when the
// caller names a transparent colour (>= 0) do their pixels of that colour
// leave the target untouched, which lets an object be drawn straight over a
// background; a picture decoded on its own passes -1.
#include "uLogger.h"
#include "uStripLockstep.h"

#include <array>

#include <cstdint>
#include <span>
#include <vector>

enum class TStripMethod : uint8_t {
    None,
    Raw,
    ByteRuns,
    NibbleRuns,
    TableRuns,
    BitDelta,
    BasicDeltaColumns,
    BasicDeltaRows,
    RunDelta,
};

struct TStripCode {
    TStripMethod Method = TStripMethod::None;
    uint8_t PaletteBits = 0;   // bits of a new colour (delta methods)
    bool Transparent = false;  // a code of the transparent groups
};

// What a compression code stands for.
TStripCode ClassifyStripCode(uint8_t code);

enum class TStripStatus {
    Drawn,        // every pixel of the strip was drawn
    UnknownCode,  // nothing drawn
    Truncated,    // the data ended before the strip did; drawn up to there
};

// Where the strips of a picture start: entry s of the table (little-endian
// 32-bit) plus Bias is the index in Data of strip s's code byte.
struct TStripLayout {
    std::span<const uint8_t> Data;
    std::span<const uint8_t> Table;
    int64_t Bias = 0;
};

// A picture is put together in tiles of this many strips: one cache line of
// each row.
constexpr int32_t kTileStrips = 8;
// Tiles decoded side by side at most, where the processor can.
constexpr int32_t kSideBySideTiles = kLockstepTiles;

// Decodes strips, reusing its working memory from one to the next. Each
// strip is decoded in its stream order into a small contiguous buffer and
// then placed; a picture is assembled in tiles a few strips wide, so that
// each row of the target is written a cache line at a time.
class TStripDecoder {
public:
    // Decodes one strip. data runs from the strip's code byte to the end of
    // the bytes that may be read; strip points at the strip's top-left pixel,
    // rows pitch bytes apart. The caller guarantees that 8 columns of height
    // rows fit.
    TStripStatus Decode(std::span<const uint8_t> data, uint8_t *strip, int32_t pitch, int32_t height,
                        int32_t transparent = -1);
    // Decodes a whole picture, as DecodeStrips.
    void DecodePicture(const TStripLayout &layout, std::span<uint8_t> pixels, int32_t width, int32_t height,
                       const TLogger &log, int32_t transparent = -1);
    // Whether whole tiles of strips sharing a delta code are decoded side by
    // side where the processor can (the default). The picture is the same
    // either way; turning it off serves comparisons.
    void SetSideBySide(bool on) { sideBySide_ = on; }

private:
    struct TDecoded;
    class TPicture;
    TDecoded decode(std::span<const uint8_t> data, int32_t height, int32_t transparent, uint8_t *out);
    // Room for one strip of count pixels.
    uint8_t *workArea(size_t count);

    std::vector<uint8_t> scratch_;
    std::vector<uint8_t> tile_;
    TStripLockstep lockstep_;
    bool sideBySide_ = true;
};

// One strip, as TStripDecoder::Decode.
TStripStatus DecodeStrip(std::span<const uint8_t> data, uint8_t *strip, int32_t pitch, int32_t height,
                         int32_t transparent = -1);

// Decodes the width div 8 strips of a width x height picture into pixels
// (row pitch = width). A strip that lies outside the data or whose data ends
// early is reported as a warning and decoding goes on with the next one; the
// pixels a strip does not draw keep what the caller put there. Raises
// EDecoderError when pixels is smaller than width x height.
void DecodeStrips(const TStripLayout &layout, std::span<uint8_t> pixels, int32_t width, int32_t height,
                  const TLogger &log, int32_t transparent = -1);
