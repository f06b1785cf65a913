/*
 * Finds the blocks that hold a picture, its size and its palette, and passes their bytes to the
 * strip and row decoders. Decode first calls GetImageInfo, which checks the image number and
 * bounds the size, so the drawing uses the same size that callers are told. FindPicture then picks
 * the picture block, and the block's type decides between rows and strips. Objects reuse this path
 * and change only the image count, place, block number and transparent colour. The older bitmaps
 * skip the search, because their block is itself the strip picture.
 */
#include "decoderMMucus.h"

#include "uAnalyzer.h"
#include "uBOMP.h"
#include "uBlockTypeIndex.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uImageHelpers.h"
#include "uLogger.h"
#include "uStripCodecs.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Where the rows of a "BOMP" picture start, from the block's start: after a
// longer header when the block is reached by a table of offsets.
constexpr size_t kBOMPRowsInWrap = 16;
constexpr size_t kBOMPRows = 18;
// The strip table of an older room bitmap: after the 6-byte block header and
// 4 more bytes; its positions count from the end of the block header.
constexpr size_t kOldStripTable = 10;
constexpr int64_t kOldStripBias = 6;
constexpr int64_t kPaletteStart = 8;
constexpr int32_t kHeaderWidthAt = 6;
// GetImageInfo reads four bytes from the width on, so the height has to start within them: 8 - 6 =
// 2 makes it bytes 2 and 3 of that read.
constexpr int32_t kHeaderHeightAt = 8;

std::string notFound(const std::string &tag)
{
    return Format("Block \"%s\" not found", {tag});
}

// A null block and a block without a Spec both count as btNull, so callers can compare types
// without testing the pointer first.
uint8_t typeOf(const TBlock *block)
{
    return block && block->Spec ? block->Spec->Index : uint8_t(btNull);
}

// Bytes past the end count as zero, so a short vector gives a smaller number, not a read out of
// range. The bytes 10 02 00 00 give 0x210, or 528.
uint32_t littleEndian32(const std::vector<uint8_t> &bytes, size_t at = 0)
{
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v |= uint32_t(at + i < bytes.size() ? bytes[at + i] : 0) << (8 * i);
    return v;
}

// The block's parent; none for a block at the top of its file (whose parent
// is the file itself).
TBlock *parentOf(const TBlock &block)
{
    return typeOf(block.Parent) == btNull ? nullptr : block.Parent;
}

// A search's smallest offset, or nothing when it lies beyond any block.
bool asOffset(int64_t position, int32_t &offset)
{
    // The position arrives as 64 bits so that a block offset plus a 32-bit table entry cannot wrap
    // before this test. On false the offset keeps its old value.
    if (position < 0 || position > std::numeric_limits<int32_t>::max())
        return false;
    offset = int32_t(position);
    return true;
}

} // namespace

// ---- TMMucusDecoder -----------------------------------------------------------

bool TMMucusDecoder::CanDecode(const std::string &, TBlock &block)
{
    return typeOf(block.Parent) == btROOM;
}

int32_t TMMucusDecoder::GetImageCount(const std::string &, TBlock &)
{
    return 1;
}

void TMMucusDecoder::CheckIndex(const std::string &fileName, TBlock &block, int32_t imageNumber)
{
    // GetImageCount is virtual, so the same check serves rooms, with the single image 0, and
    // objects, with the count from their header.
    if (imageNumber < 0 || imageNumber >= GetImageCount(fileName, block))
        throw EDecoderError(Format("Invalid index: %d", {imageNumber}));
}

void TMMucusDecoder::GetImageInfo(const std::string &fileName, TBlock &block, TImageInfo &info, int32_t imageNumber)
{
    CheckIndex(fileName, block, imageNumber);
    const TRoomSize size = GetRoomSize(Ctx, fileName, parentOf(block));
    info = TImageInfo{0, 0, size.Width, size.Height, 8};
    BoundBySize(fileName, block, info);
}

void TMMucusDecoder::BoundBySize(const std::string &fileName, const TBlock &block, TImageInfo &info)
{
    // The size that counts is that of the whole block passed in, not of the "SMAP" or "BOMP"
    // inside it, so asking for the size needs no picture search.
    bounds_.Apply(info, block.Size, fileName, block.Offset, 0, Ctx.Log);
}

void TMMucusDecoder::ReadPalette(const std::string &fileName, const TBlock &source, TPaletteBuffer &palette) const
{
    // A 56-byte block has 56 - 8 = 48 bytes of colours, enough for 16. Buffer bytes beyond those
    // read keep what the caller had in them.
    const int64_t count = std::min<int64_t>(kPaletteBufferSize, int64_t(source.Size) - kPaletteStart);
    const std::vector<uint8_t> colours = ReadBytes(fileName, int64_t(source.Offset) + kPaletteStart, count);
    std::copy(colours.begin(), colours.end(), palette.begin());
}

void TMMucusDecoder::GetPalette(const std::string &fileName, TBlock &block, TPaletteBuffer &palette, int32_t)
{
    TBlock source;
    TBlock *room = parentOf(block);
    // The "APAL" search runs only when there is no "CLUT", and the error is raised only when both
    // fail; source then holds whichever was found.
    if (!room || (!Ctx.Analyzer.FindBlockOfType(btCLUT, fileName, room, 0, source, false) &&
                  !Ctx.Analyzer.FindBlock("APAL", fileName, room, 0, source, true)))
        throw EDecoderError("Palette not found");
    ReadPalette(fileName, source, palette);
}

void TMMucusDecoder::DecodeStripBlocks(const std::string &fileName, const TBlock &tableBlock,
                                       const TBlock &dataBlock, const TImageInfo &info, TPixelBuffer pixels) const
{
    const std::vector<uint8_t> data = ReadBlock(fileName, dataBlock);
    // One strip covers 8 pixels of width and has a 4-byte entry: 320 pixels make 40 strips and 160
    // bytes. A negative width counts as 0.
    const int64_t entries = int64_t(std::max(info.Width, 0) / 8) * 4;
    std::vector<uint8_t> table;
    std::span<const uint8_t> tableBytes;
    if (tableBlock.Offset == dataBlock.Offset) {
        // Table and strips share one block here, so the table is a view into data past the 8-byte
        // header. A block shorter than that gives an empty table.
        tableBytes = std::span<const uint8_t>(data).subspan(std::min<size_t>(8, data.size()));
    } else {
        const int64_t payload = std::max<int64_t>(0, int64_t(tableBlock.Size) - 8);
        // The span points into this vector, which is therefore declared outside the branch to live
        // until DecodeStrips returns.
        table = ReadBytes(fileName, int64_t(tableBlock.Offset) + 8, std::min(entries, payload));
        tableBytes = table;
    }
    // The last value turns positions counted from the table block into indexes into data. With the
    // table at 1000 and the data at 1200 it is -200, so an entry of 208 means data byte 8.
    const TStripLayout layout{data, tableBytes, int64_t(tableBlock.Offset) - dataBlock.Offset};
    DecodeStrips(layout, pixels, info.Width, info.Height, Ctx.Log);
}

bool TMMucusDecoder::FindPicture(const std::string &fileName, TBlock &block, int32_t imageNumber, TBlock &picture)
{
    TAnalyzer &analyzer = Ctx.Analyzer;
    TBlock wrap;
    if (!analyzer.FindBlock("WRAP", fileName, &block, 0, wrap, true)) {
        // The number is hexadecimal: image 15 of an object has block number 16 and so the name
        // "IM10".
        const std::string name = Format("IM%.2x", {ImageBlockNumber(imageNumber)});
        TBlock image;
        if (!analyzer.FindBlock(name, fileName, &block, 0, image, true))
            throw EDecoderError(notFound(name));
        if (!analyzer.FindBlock("SMAP", fileName, &image, 0, picture, true) &&
            !analyzer.FindBlock("BOMP", fileName, &image, 0, picture, true))
            throw EDecoderError(notFound("SMAP or BOMP"));
        return false;
    }
    TBlock offsets;
    if (!analyzer.FindBlock("OFFS", fileName, &wrap, 0, offsets, true))
        throw EDecoderError(notFound("OFFS"));
    // Entries follow the 8-byte header, so image 2 has its entry at 16. An entry that would pass
    // the end of the block is left empty and ends in the "not found" error below.
    const int64_t entryAt = 8 + 4 * int64_t(imageNumber);
    const std::vector<uint8_t> entry =
        entryAt + 4 <= offsets.Size ? ReadBytes(fileName, offsets.Offset + entryAt, 4) : std::vector<uint8_t>();
    // The picture the entry points at: the first of either kind from there
    // on, so that a table mixing both kinds finds each.
    int32_t from = 0;
    TBlock strips, rows;
    // Entries count from the start of "OFFS": with that block at 5000, an entry of 24 starts the
    // search at 5024.
    const bool found = entry.size() == 4 && asOffset(int64_t(offsets.Offset) + littleEndian32(entry), from);
    const bool haveStrips = found && analyzer.FindBlock("SMAP", fileName, &wrap, from, strips, true);
    const bool haveRows = found && analyzer.FindBlock("BOMP", fileName, &wrap, from, rows, true);
    if (!haveStrips && !haveRows)
        throw EDecoderError(notFound("SMAP or BOMP"));
    // Offsets are compared only when both searches succeeded. If the next "BOMP" is at 6000 and
    // the next "SMAP" at 9000, the rows win, as the strips belong to a later image.
    picture.CopyFrom(haveStrips && (!haveRows || strips.Offset <= rows.Offset) ? strips : rows);
    return true;
}

void TMMucusDecoder::Decode(const std::string &fileName, TBlock &block, TPixelBuffer pixels, int32_t imageNumber)
{
    TImageInfo info;
    GetImageInfo(fileName, block, info, imageNumber);
    TBlock picture;
    const bool wrapped = FindPicture(fileName, block, imageNumber, picture);

    if (typeOf(&picture) == btBOMP) {
        const std::vector<uint8_t> data = ReadBlock(fileName, picture);
        DecodeBOMPRows(data, wrapped ? kBOMPRowsInWrap : kBOMPRows, pixels, info.Width, info.Height, Ctx.Log);
        return;
    }

    // Newer strip pictures keep their strip table in an "OFFS" of their own,
    // with the strips in the block that follows it.
    TBlock offsets;
    if (!Ctx.Analyzer.FindBlock("OFFS", fileName, &picture, 0, offsets, true)) {
        DecodeStripBlocks(fileName, picture, picture, info, pixels);
        return;
    }
    TBlock data;
    // The block after "OFFS" starts where that one ends. If none is found there, the whole picture
    // serves as data; the table positions still count from "OFFS", and DecodeStripBlocks adjusts
    // for the difference.
    int32_t after = 0;
    if (!asOffset(offsets.End(), after) || !Ctx.Analyzer.FindBlockAt(after, fileName, &picture, data, true))
        data.CopyFrom(picture);
    DecodeStripBlocks(fileName, offsets, data, info, pixels);
}

// ---- TMMucusObjectDecoder ---------------------------------------------------------

bool TMMucusObjectDecoder::CanDecode(const std::string &fileName, TBlock &block)
{
    return GetImageCount(fileName, block) > 0;
}

int32_t TMMucusObjectDecoder::GetImageCount(const std::string &fileName, TBlock &block)
{
    try {
        // Each image takes at least four bytes of the block (an offset entry,
        // or more as a block of its own): a damaged header may claim
        // thousands that are not there.
        const int32_t most = std::max(block.Size, 0) / 4;
        // A block of 40 bytes can hold at most 10 images. The limit is kept from going negative
        // because clamp needs its upper bound not to be below the lower one.
        return std::clamp(ReadObjectHeader(Ctx, fileName, &block).ImageCount, 0, most);
    } catch (const EDelvorinError &) {
        return 0;
    }
}

void TMMucusObjectDecoder::GetImageInfo(const std::string &fileName, TBlock &block, TImageInfo &info,
                                        int32_t imageNumber)
{
    CheckIndex(fileName, block, imageNumber);
    const TObjectInfo header = ReadObjectHeader(Ctx, fileName, &block);
    info = TImageInfo{header.X, header.Y, header.Width, header.Height, 8};
    BoundBySize(fileName, block, info);
}

int32_t TMMucusObjectDecoder::GetTransparentColour(const std::string &fileName, TBlock &block, int32_t)
{
    // The colour number is the word after the "TRNS" header.
    constexpr int64_t valueAt = 8;
    TBlock trns;
    TBlock *room = parentOf(block);
    if (!room || !Ctx.Analyzer.FindBlock("TRNS", fileName, room, 0, trns, false) || trns.Size < valueAt + 2)
        return -1;
    const std::vector<uint8_t> value = ReadBytes(fileName, int64_t(trns.Offset) + valueAt, 2);
    return value.size() == 2 ? int32_t(value[0] | value[1] << 8) : -1;
}

// ---- TMMucusOldDecoder ------------------------------------------------------------

bool TMMucusOldDecoder::CanDecode(const std::string &, TBlock &)
{
    return true;
}

void TMMucusOldDecoder::GetImageInfo(const std::string &fileName, TBlock &block, TImageInfo &info,
                                     int32_t imageNumber)
{
    CheckIndex(fileName, block, imageNumber);
    TBlock header;
    TBlock *room = parentOf(block);
    if (!room || !Ctx.Analyzer.FindBlockOfType(btOldHD, fileName, room, 0, header, false))
        throw EDecoderError(notFound("HD"));
    // Bytes missing from the read count as 0 in the size. The bytes 40 01 C8 00 give 320 by 200,
    // before bounding.
    const std::vector<uint8_t> bytes = ReadBytes(fileName, int64_t(header.Offset) + kHeaderWidthAt, 4);
    auto word = [&](size_t at) { return at + 1 < bytes.size() ? int32_t(bytes[at] | bytes[at + 1] << 8) : 0; };
    info = TImageInfo{0, 0, word(0), word(kHeaderHeightAt - kHeaderWidthAt), 8};
    BoundBySize(fileName, block, info);
}

void TMMucusOldDecoder::GetPalette(const std::string &fileName, TBlock &block, TPaletteBuffer &palette, int32_t)
{
    TBlock source;
    TBlock *room = parentOf(block);
    if (!room || !Ctx.Analyzer.FindBlockOfType(btOldPA, fileName, room, 0, source, false))
        throw EDecoderError("Palette not found");
    ReadPalette(fileName, source, palette);
}

void TMMucusOldDecoder::Decode(const std::string &fileName, TBlock &block, TPixelBuffer pixels, int32_t imageNumber)
{
    TImageInfo info;
    GetImageInfo(fileName, block, info, imageNumber);
    const std::vector<uint8_t> data = ReadBlock(fileName, block);
    // Table and strips lie in the same block, and the bias of 6 is added to each position: an
    // entry of 200 means byte 206 of data. A block shorter than 10 bytes gives an empty table.
    const TStripLayout layout{data, std::span<const uint8_t>(data).subspan(std::min(kOldStripTable, data.size())),
                              kOldStripBias};
    DecodeStrips(layout, pixels, info.Width, info.Height, Ctx.Log);
}
