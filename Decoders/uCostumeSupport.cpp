/*
 * Guards the reads and buffers of the costume decoders and finds real colours for costumes whose
 * palette holds room colour numbers. FindCostumeRoomPalette tries the costume's own room first,
 * then walks the ROOM blocks of the file, judging each palette by how the costume would look in
 * it. MapCostumeColours turns the room palette, or its absence, into the costume's own colours.
 * The checks raise EDecoderError, while a palette that is not found is just a false result.
 */
#include "uCostumeSupport.h"

#include "uAnalyzer.h"
#include "uBlockTypeIndex.h"
#include "uFileHandler.h"
#include "uLogger.h"
#include "uSCUMMFile.h"

#include <algorithm>
#include <array>
#include <limits>
#include <set>

void CheckWholeCostume(const std::vector<uint8_t> &bytes, const TBlock &block)
{
    // TDecoder::ReadBlock shortens its result at the end of the file without an error, so this
    // comparison is what reveals a truncated costume.
    if (int64_t(bytes.size()) < block.Size)
        throw EDecoderError("The costume is cut short by the end of the file");
}

void CheckCelBuffer(TPixelBuffer pixels, const TCelInfo &info)
{
    if (int64_t(pixels.size()) < ImageBufferSize(info))
        throw EDecoderError(Format("The image buffer of %d bytes is too small for %d x %d pixels",
                                   {int64_t(pixels.size()), info.Width, info.Height}));
}

uint16_t CostumeWord(std::span<const uint8_t> bytes, int64_t at, const std::string &whatIsOutside)
{
    // Both bytes of the word must lie inside: of 10 bytes, at = 8 passes and at = 9 throws.
    if (at < 0 || at + 2 > int64_t(bytes.size()))
        throw EDecoderError(whatIsOutside);
    return uint16_t(bytes[size_t(at)] | bytes[size_t(at) + 1] << 8);
}

namespace {

uint8_t typeOf(const TBlock *block)
{
    // 0 stands for both no block and no known type; ownRoom gives up on either.
    return block && block->Spec ? block->Spec->Index : 0;
}

} // namespace

namespace {

// The colours of a room: its "CLUT", else its first "APAL".
bool readRoomPalette(const TDecoderContext &context, const std::string &fileName, TBlock &room,
                     TPaletteBuffer &palette)
{
    TAnalyzer &analyzer = context.Analyzer;
    TBlock source;
    if (!analyzer.FindBlockOfType(btCLUT, fileName, &room, 0, source, false) &&
        !analyzer.FindBlockOfType(btAPAL, fileName, &room, 0, source, true))
        return false;
    TSCUMMFile *file = context.Files.GetFile(fileName);
    if (!file)
        return false;
    // The block's first 8 bytes are not colours: a size of 56 leaves 48 bytes, or 16 colours. A
    // size below 8 gives 0 instead of a negative count.
    const int64_t count = std::clamp<int64_t>(int64_t(source.Size) - 8, 0, kPaletteBufferSize);
    const int64_t available = std::clamp<int64_t>(file->FileSize() - (int64_t(source.Offset) + 8), 0, count);
    // Colours that the block lacks or the file cuts off stay black, and nothing remains of the
    // room read into the same buffer before.
    palette.fill(0);
    if (available > 0) {
        const std::vector<uint8_t> colours = file->ReadBytes(int64_t(source.Offset) + 8, int32_t(available));
        std::copy(colours.begin(), colours.end(), palette.begin());
    }
    return true;
}

// The room the costume is stored with: its parent, or the "ROOM" beside it.
bool ownRoom(const TDecoderContext &context, const std::string &fileName, const TBlock &costume, TBlock &room)
{
    TBlock *parent = costume.Parent;
    if (!parent || typeOf(parent) == 0)
        return false;
    if (typeOf(parent) == btROOM) {
        room.CopyFrom(*parent);
        return true;
    }
    return context.Analyzer.FindBlockOfType(btROOM, fileName, parent, 0, room, false);
}

// Whether the costume's colours (colour 0 aside) come out as more than one
// colour: a room palette that makes them all alike does not show it.
bool showsCostume(std::span<const uint8_t> map, const TPaletteBuffer &palette)
{
    std::set<std::array<uint8_t, 3>> colours;
    for (size_t i = 1; i < map.size(); ++i) {
        const size_t at = 3 * size_t(map[i]);
        // The set merges equal colours: if map is {0, 5, 9} and room colours 5 and 9 are both
        // black, it holds one entry and the room is turned down.
        colours.insert({palette[at], palette[at + 1], palette[at + 2]});
    }
    return colours.size() > 1;
}

constexpr int32_t kMaxRoomsTried = 256;

} // namespace

bool FindCostumeRoomPalette(const TDecoderContext &context, const std::string &fileName, const TBlock &costume,
                            std::span<const uint8_t> map, TPaletteBuffer &palette)
{
    TBlock room;
    const bool haveOwn = ownRoom(context, fileName, costume, room) && readRoomPalette(context, fileName, room, palette);
    if (haveOwn && showsCostume(map, palette))
        return true;
    // Costumes are shown in other rooms than the one they are stored with.
    TPaletteBuffer other{};
    TBlock found;
    int32_t from = 0;
    for (int32_t tried = 0; tried < kMaxRoomsTried &&
                            context.Analyzer.FindBlockOfType(btROOM, fileName, nullptr, from, found, true);
         ++tried) {
        if (readRoomPalette(context, fileName, found, other) && showsCostume(map, other)) {
            palette = other;
            return true;
        }
        // The next search starts where this room ends, and that start is 32-bit, so an end that
        // does not fit stops the walk.
        if (found.End() >= std::numeric_limits<int32_t>::max())
            break;
        from = int32_t(found.End());
    }
    // No room shows more than one colour, so the own room's colours are still preferred to none.
    if (haveOwn)
        readRoomPalette(context, fileName, room, palette);
    return haveOwn;
}

TPaletteBuffer MapCostumeColours(std::span<const uint8_t> map, const TPaletteBuffer *roomPalette, const TLogger &log)
{
    TPaletteBuffer colours{};
    const size_t count = std::min<size_t>(map.size(), kPaletteEntries);
    if (!roomPalette)
        log.Warning("The costume's room palette was not found; its colours are shown as grey levels");
    for (size_t i = 0; i < count; ++i) {
        for (size_t c = 0; c < 3; ++c) {
            // Without a room, 16 entries are spread over 0 to 255 in steps of 17; a single entry
            // becomes 0, which avoids dividing by zero.
            colours[3 * i + c] = roomPalette ? (*roomPalette)[3 * size_t(map[i]) + c]
                                             : uint8_t(count > 1 ? i * 255 / (count - 1) : 0);
        }
    }
    return colours;
}
