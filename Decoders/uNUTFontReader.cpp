/*
 * Turns a NUT font block into a TFont by walking chunks at two levels: the block's own list, then
 * the parts of each frame, whose first FOBJ becomes a glyph. A glyph's code is its frame's place
 * in the order, so a frame that gives no picture still takes up a code. Faults of single glyphs
 * are gathered in TFaults while reading and logged once per kind at the end, while a missing or
 * too short AHDR raises at once. LooksLikeNUTFont is a separate, cheap test on the head of the
 * block and its first frame.
 */
#include "uNUTFontReader.h"

#include "uErrors.h"
#include "uFormat.h"
#include "uLogger.h"
#include "uSMUSHCodec1.h"
#include "uSMUSHCodec21.h"
#include "uSMUSHReader.h"

#include <algorithm>

namespace {

// A 4-byte tag and a 4-byte big-endian size that does not count these 8 bytes.
constexpr int64_t kChunkHeader = 8;
// Frame object: codec, x, y, width, height (16-bit each), 4 bytes unused,
// then the codec's data.
constexpr int64_t kObjectHeader = 14;
constexpr int32_t kFontCodecA = 21;
constexpr int32_t kFontCodecB = 44;
// The game keeps 256 glyphs of a font; what a block holds beyond is not read.
constexpr int32_t kMaxGlyphs = 256;
// Chunks looked at in the font and in one frame.
constexpr size_t kMaxFontChunks = 4 * kMaxGlyphs;
constexpr size_t kMaxFrameChunks = 16;

uint32_t dwordBE(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

struct TChunk {
    std::string Tag;
    int64_t At = 0;                  // of its header, from the block's start
    std::span<const uint8_t> Data;  // cut where the outer data ends
    bool CutShort = false;
};

// Up to limit chunks of data, which starts at that place of the block; a
// header cut off by the end ends the list.
std::vector<TChunk> chunksOf(std::span<const uint8_t> data, int64_t at, size_t limit)
{
    std::vector<TChunk> chunks;
    size_t p = 0;
    while (p + kChunkHeader <= data.size() && chunks.size() < limit) {
        TChunk chunk;
        chunk.Tag.assign(reinterpret_cast<const char *>(data.data() + p), 4);
        // Adding at keeps the place relative to the block even for chunks nested in a frame.
        chunk.At = at + int64_t(p);
        const uint64_t size = dwordBE(data.data() + p + 4);
        // Cannot wrap below zero: the loop condition has made sure that a whole header fits at p.
        const size_t left = data.size() - p - kChunkHeader;
        chunk.CutShort = size > left;
        // A size past the end is cut to what is there: 100 claimed with 60 left gives 60 bytes and
        // CutShort, and p then lands on the end, which stops the loop.
        chunk.Data = data.subspan(p + kChunkHeader, size_t(std::min<uint64_t>(size, left)));
        chunks.push_back(chunk);
        p += kChunkHeader + chunk.Data.size();
    }
    return chunks;
}

// The result points into chunks, so it is valid only while that vector lives unchanged.
const TChunk *firstObject(const std::vector<TChunk> &chunks)
{
    for (const TChunk &chunk : chunks)
        if (chunk.Tag == "FOBJ")
            return &chunk;
    return nullptr;
}

// Glyph codes by kind of fault; one code can stand in several lists.
struct TFaults {
    std::vector<int32_t> NoObject, Cut, OtherCodec, OverBudget;
};

// Returning early leaves the glyph as it was made, without pixels but still in the font. The
// budget is shared by all glyphs and shrinks only when one gets its pixels.
void readGlyph(const TChunk &object, int64_t blockOffset, int32_t code, int64_t &budget, TFontGlyph &glyph,
               TFaults &faults)
{
    const std::span<const uint8_t> d = object.Data;
    if (d.size() < size_t(kObjectHeader)) {
        faults.Cut.push_back(code);
        return;
    }
    const int32_t width = SMUSHWordLE(&d[6]), height = SMUSHWordLE(&d[8]);
    // Multiplied in 64 bits, since two 16-bit sides can reach 65535 * 65535 = 4294836225. The test
    // comes before the allocation, so a damaged header cannot ask for huge memory.
    if (int64_t(width) * height > budget) {
        faults.OverBudget.push_back(code);
        return;
    }
    glyph.Present = true;
    glyph.Codec = SMUSHWordLE(&d[0]);
    // Offsets are signed: 0xFFFE means -2.
    glyph.XOffset = int16_t(SMUSHWordLE(&d[2]));
    glyph.YOffset = int16_t(SMUSHWordLE(&d[4]));
    glyph.Width = width;
    glyph.Height = height;
    glyph.Offset = blockOffset + object.At;
    // Filled before decoding, so pixels the codec never reaches, or a codec not handled below,
    // stay see-through.
    glyph.Pixels.assign(size_t(width) * size_t(height), kFontSeeThrough);
    budget -= int64_t(glyph.Pixels.size());
    const std::span<const uint8_t> codes = d.subspan(kObjectHeader);
    bool complete = true;
    if (glyph.Codec == 1)
        complete = DecodeSMUSHCodec1(codes, height, glyph.Pixels);
    else if (glyph.Codec == kFontCodecA || glyph.Codec == kFontCodecB)
        complete = DecodeSMUSHCodec21(codes, width, height, glyph.Pixels);
    else
        faults.OtherCodec.push_back(code);
    if (!complete || object.CutShort)
        faults.Cut.push_back(code);
}

// The format must take the block's place first and the list of codes second.
void warn(const TLogger &log, const std::vector<int32_t> &codes, const char *format, int64_t blockOffset)
{
    if (!codes.empty())
        log.Warning(Format(format, {blockOffset, FontCodeList(codes)}));
}

} // namespace

bool LooksLikeNUTFont(const TBlockBytes &read)
{
    const std::vector<uint8_t> head = read(0, 2 * kChunkHeader);
    if (head.size() < size_t(2 * kChunkHeader) || std::string(head.begin() + 8, head.begin() + 12) != "AHDR")
        return false;
    // Steps over the block's header, the AHDR's header and its contents: an AHDR size of 6 puts
    // the first frame at 22.
    const int64_t frame = 2 * kChunkHeader + int64_t(dwordBE(&head[12]));
    // Two chunk headers and the 16-bit codec that opens the frame object, at byte 16.
    const std::vector<uint8_t> first = read(frame, 2 * kChunkHeader + 2);
    if (first.size() < size_t(2 * kChunkHeader + 2) || std::string(first.begin(), first.begin() + 4) != "FRME" ||
        std::string(first.begin() + 8, first.begin() + 12) != "FOBJ")
        return false;
    const int32_t codec = SMUSHWordLE(&first[16]);
    // Codec 1 does not count here, though readGlyph decodes it, as it does not mark a font.
    return codec == kFontCodecA || codec == kFontCodecB;
}

TFont ReadNUTFont(std::span<const uint8_t> block, int64_t blockOffset, const TLogger &log)
{
    // Steps over the block's own header; a block shorter than that gives an empty list and so the
    // error below.
    const std::vector<TChunk> chunks =
        chunksOf(block.subspan(std::min<size_t>(block.size(), kChunkHeader)), kChunkHeader, kMaxFontChunks);
    if (chunks.empty() || chunks.front().Tag != "AHDR" || chunks.front().Data.size() < 4)
        throw EDecoderError(Format("The NUT font at %d has no AHDR header", {blockOffset}));
    const int32_t named = SMUSHWordLE(&chunks.front().Data[2]);

    TFont font;
    font.Format = TFontFormat::NUT;
    font.BitsPerPixel = 8;
    font.PenTakesOffsets = false;
    TFaults faults;
    int64_t budget = kMaxFontPixels;
    int32_t frames = 0;
    for (size_t n = 1; n < chunks.size(); ++n) {
        // Only FRME chunks are counted, and counting goes on past the limit for the warning: 300
        // frames give 256 glyphs and a message naming 300.
        if (chunks[n].Tag != "FRME" || ++frames > kMaxGlyphs)
            continue;
        const int32_t code = int32_t(font.Glyphs.size());
        // Added before the frame is read, so that a faulty frame does not shift the codes of those
        // after it.
        TFontGlyph &glyph = font.Glyphs.emplace_back();
        const std::vector<TChunk> parts = chunksOf(chunks[n].Data, chunks[n].At + kChunkHeader, kMaxFrameChunks);
        if (const TChunk *object = firstObject(parts))
            readGlyph(*object, blockOffset, code, budget, glyph, faults);
        else
            faults.NoObject.push_back(code);
        // The games' fonts make every glyph a line tall.
        font.LineHeight = std::max(font.LineHeight, glyph.Height);
    }
    // Past the limit the header's count is not compared, as the glyphs were cut on purpose.
    if (frames > kMaxGlyphs)
        log.Warning(Format("The NUT font at %d holds %d frames; glyphs beyond the first %d are not read",
                           {blockOffset, frames, kMaxGlyphs}));
    else if (named != int32_t(font.Glyphs.size()))
        log.Warning(Format("The NUT font at %d names %d glyphs in its header and holds %d",
                           {blockOffset, named, int32_t(font.Glyphs.size())}));
    warn(log, faults.NoObject, "The NUT font at %d has frames without a glyph for codes %s", blockOffset);
    warn(log, faults.OverBudget, "The NUT font at %d has more glyph pixels than a font holds; codes %s are left out",
         blockOffset);
    warn(log, faults.OtherCodec, "The NUT font at %d stores codes %s in codecs other than 1, 21 and 44, which are not "
         "supported; they are left blank", blockOffset);
    warn(log, faults.Cut, "The NUT font at %d ends inside the glyphs of codes %s; their missing pixels are see-through",
         blockOffset);
    return font;
}
