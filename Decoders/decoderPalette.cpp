/*
 * Turns the colour data of a game block into a palette buffer of three bytes per colour. The
 * block's type index decides how many palettes there are, how many colours each has and where the
 * bytes start. A PALS is followed through its WRAP to one APAL, which is then decoded by the same
 * method as a loose APAL. File reads end in readColours, which caps them at 256 colours. The two
 * fixed 16-colour palettes come from tables in memory and need neither file nor block.
 */
#include "decoderPalette.h"

#include "uAnalyzer.h"
#include "uBlockTypeIndex.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uSCUMMFile.h"

#include <algorithm>

namespace {

// An AHDR of 802 bytes has room for a full palette: the colours start at byte 14 and take 768
// bytes, so they end at byte 782.
constexpr int32_t kAHDRPaletteSize = 802;

// A block without a Spec counts as btNull, so callers can compare or switch on the type without
// testing the pointer first.
uint8_t typeOf(const TBlock &block)
{
    return block.Spec ? block.Spec->Index : uint8_t(btNull);
}

// Colours in a block's payload after its 8-byte header.
int32_t payloadColours(const TBlock &block)
{
    // Division drops an incomplete last colour: a block of 778 bytes has 770 payload bytes and
    // gives 256 colours. Blocks of 8 bytes or fewer give 0.
    return block.Size > 8 ? (block.Size - 8) / 3 : 0;
}

// Takes 64 bits and accepts negative counts, so callers can subtract first and clamp afterwards.
int32_t clampColours(int64_t count)
{
    return static_cast<int32_t>(std::clamp<int64_t>(count, 0, kPaletteEntries));
}

} // namespace

// ---- TSimplePaletteDecoder ----------------------------------------------------

bool TSimplePaletteDecoder::CanDecode(const std::string &, TBlock &block)
{
    return typeOf(block) != btAHDR || block.Size == kAHDRPaletteSize;
}

std::string TSimplePaletteDecoder::GetDisplayName(TBlock &block)
{
    return typeOf(block) == btAHDR ? "Initial Video Palette" : "Palette";
}

int32_t TSimplePaletteDecoder::GetPaletteCount(const std::string &fileName, TBlock &block)
{
    switch (typeOf(block)) {
    // A CLUT offers its stored colours and the same colours from entry 16 on.
    case btCLUT:
    case btOldPA:
        return 2;
    case btPALS: {
        TBlock offs;
        // The table holds 4 bytes per palette after its header, so an OFFS of 20 bytes announces
        // 3. Sizes under 8 are refused before the subtraction.
        if (!Ctx.Analyzer.FindBlock("OFFS", fileName, &block, 0, offs, true) || offs.Size < 8)
            return 0;
        // The offset table's size comes from the file: there are no more
        // palettes than the "APAL" blocks that are there.
        return std::min((offs.Size - 8) / 4, countPalsEntries(fileName, block));
    }
    default:
        return 1;
    }
}

int32_t TSimplePaletteDecoder::GetColourCount(const std::string &fileName, TBlock &block, int32_t paletteNumber)
{
    switch (typeOf(block)) {
    case btCLUT:
        // A CLUT of 776 bytes has 256 colours as palette 0 and 240 as palette 1. With only 10
        // stored colours, palette 1 comes to -6 and is clamped to 0.
        return clampColours(int64_t(payloadColours(block)) - (paletteNumber == 1 ? 16 : 0));
    case btPALS: {
        TBlock apal;
        // An index past the last APAL counts as 0 colours, but a PALS without a WRAP still raises
        // from findPalsEntry.
        if (!findPalsEntry(fileName, block, paletteNumber, apal))
            return 0;
        return clampColours(payloadColours(apal));
    }
    case btAHDR:
        return kPaletteEntries;
    default:
        return clampColours(payloadColours(block));
    }
}

std::string TSimplePaletteDecoder::GetPaletteName(const std::string &fileName, TBlock &block,
                                                  int32_t paletteNumber)
{
    if (typeOf(block) == btCLUT && paletteNumber == 1)
        return "Amiga Palette";
    return TPaletteDecoder::GetPaletteName(fileName, block, paletteNumber);
}

void TSimplePaletteDecoder::DecodePalette(const std::string &fileName, TBlock &block, TPaletteBuffer &palette,
                                          int32_t paletteNumber)
{
    switch (typeOf(block)) {
    // The extra 48 bytes are 16 colours of 3 bytes. The count drops by the same 16, so the read
    // still ends within the payload.
    case btCLUT:
        // The Amiga palette is the stored one from colour 16 on.
        if (paletteNumber == 1)
            readColours(fileName, int64_t(block.Offset) + 8 + 48, int64_t(payloadColours(block)) - 16, palette);
        else
            readColours(fileName, int64_t(block.Offset) + 8, payloadColours(block), palette);
        return;
    case btPALS: {
        TBlock apal;
        if (!findPalsEntry(fileName, block, paletteNumber, apal))
            throw EDecoderError(Format("Invalid palette index: %d", {paletteNumber}));
        // The APAL takes the default branch of this switch, so the call recurses only once.
        DecodePalette(fileName, apal, palette, 0);
        return;
    }
    case btAHDR:
        if (block.Size != kAHDRPaletteSize)
            throw EDecoderError("Unknown AHDR block");
        // After the header: version, frame count and one more 16-bit field.
        readColours(fileName, int64_t(block.Offset) + 14, kPaletteEntries, palette);
        return;
    case btOldPA:
        // The 6-byte old header and a 16-bit byte count; both palettes are one.
        readColours(fileName, int64_t(block.Offset) + 8, payloadColours(block), palette);
        return;
    default:
        // The whole payload as the block was listed: the analyser knows
        // whether the stored size counts the header (SMUSH palettes do not).
        readColours(fileName, int64_t(block.Offset) + 8, payloadColours(block), palette);
        return;
    }
}

// Returns 0 when the WRAP is missing, where findPalsEntry raises, so asking for the palette count
// does not fail on such a block.
int32_t TSimplePaletteDecoder::countPalsEntries(const std::string &fileName, TBlock &pals)
{
    TBlock wrap;
    if (!Ctx.Analyzer.FindBlock("WRAP", fileName, &pals, 0, wrap, false))
        return 0;
    TAnalyzeResult children;
    Ctx.Analyzer.AnalyzeIn(fileName, &wrap, children);
    return int32_t(std::count_if(children.Blocks.begin(), children.Blocks.end(),
                                 [](const auto &child) { return typeOf(*child) == btAPAL; }));
}

// Numbers count from 0 over the APAL children alone: with children OFFS, APAL, APAL, n = 1 finds
// the third child. The WRAP is looked up before n is tested, so a missing WRAP raises even for a
// negative n.
bool TSimplePaletteDecoder::findPalsEntry(const std::string &fileName, TBlock &pals, int32_t n, TBlock &apal)
{
    TBlock wrap;
    if (!Ctx.Analyzer.FindBlock("WRAP", fileName, &pals, 0, wrap, false))
        throw EDecoderError(Format("Block \"%s\" not found", {"WRAP"}));
    if (n < 0)
        return false;
    TAnalyzeResult children;
    Ctx.Analyzer.AnalyzeIn(fileName, &wrap, children);
    int32_t seen = 0;
    for (const auto &child : children.Blocks) {
        if (typeOf(*child) != btAPAL)
            continue;
        if (seen++ == n) {
            // The entry is copied to the caller's block because the list it was found in ends with
            // this call.
            apal.CopyFrom(*child);
            return true;
        }
    }
    return false;
}

// The palette buffer must have room for 768 bytes. Entries beyond the colours read keep their
// earlier contents, and a count of zero or less returns without reading the file.
void TSimplePaletteDecoder::readColours(const std::string &fileName, int64_t position, int64_t colourCount,
                                        TPaletteBuffer &palette) const
{
    const int32_t colours = clampColours(colourCount);
    if (colours == 0)
        return;
    const std::vector<uint8_t> bytes = ReadBytes(fileName, position, int64_t(colours) * 3);
    std::copy(bytes.begin(), bytes.end(), palette.begin());
}

// ---- TPalette16Decoder ----------------------------------------------------------

const TPalette16 &C64Palette()
{
    static const TPalette16 palette = {
          0,   0,   0,  252, 252, 252,  168,   0,   0,    0, 168, 168,
        168,   0, 168,    0, 168,   0,    0,   0, 168,  252, 252,  84,
        252,  84,  84,  168,  84,   0,  252,  84,  84,   84,  84,  84,
        168, 168, 168,   84, 252,  84,   84,  84, 252,   84,  84,  84,
    };
    return palette;
}

const TPalette16 &EGAPalette()
{
    // Entry 6 has its green at 87 instead of 171, which makes it the usual EGA brown rather than a
    // dark yellow.
    static const TPalette16 palette = {
          0,   0,   0,    0,   0, 171,    0, 171,   0,    0, 171, 171,
        171,   0,   0,  171,   0, 171,  171,  87,   0,  171, 171, 171,
         87,  87,  87,   87,  87, 255,   87, 255,  87,   87, 255, 255,
        255,  87,  87,  255,  87, 255,  255, 255,  87,  255, 255, 255,
    };
    return palette;
}

int32_t TPalette16Decoder::GetPaletteCount(const std::string &, TBlock &)
{
    return 2;
}

int32_t TPalette16Decoder::GetColourCount(const std::string &, TBlock &, int32_t)
{
    return kPalette16Colours;
}

std::string TPalette16Decoder::GetPaletteName(const std::string &fileName, TBlock &block, int32_t paletteNumber)
{
    switch (paletteNumber) {
    case 0: return "C64 Palette";
    case 1: return "EGA Palette";
    default: return TPaletteDecoder::GetPaletteName(fileName, block, paletteNumber);
    }
}

void TPalette16Decoder::DecodePalette(const std::string &, TBlock &, TPaletteBuffer &palette, int32_t paletteNumber)
{
    Decode16(palette, paletteNumber);
}

// Needs no decoder object, so the version 1 room decoder can call it directly. The source pointer
// stays null for numbers other than 0 and 1.
void TPalette16Decoder::Decode16(TPaletteBuffer &palette, int32_t paletteNumber)
{
    const TPalette16 *source = paletteNumber == 0 ? &C64Palette() : paletteNumber == 1 ? &EGAPalette() : nullptr;
    if (!source)
        return;
    // The 16 colours, then the rest of the first 256 bytes cleared.
    std::copy(source->begin(), source->end(), palette.begin());
    std::fill(palette.begin() + source->size(), palette.begin() + 256, uint8_t(0));
}
