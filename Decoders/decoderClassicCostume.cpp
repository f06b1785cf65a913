/*
 * Opens costumes whose header, limb tables and pictures lie in one run of bytes without tagged
 * parts. Open finds where the header starts, reads the counts, format and limb tables, and has
 * listCels collect the pictures, as the costume stores no cel count; a cel number is a place in
 * that list. Offsets in the costume count from Base, so the methods add it before reading bytes.
 * GetCelInfo checks the cel number and must run before celDataStart, which finds the pixels,
 * either the cel's own or borrowed ones.
 */
#include "decoderClassicCostume.h"

#include "uCostumeCodecs.h"
#include "uFileKinds.h"

#include <algorithm>
#include <set>

namespace {

constexpr int32_t kLimbs = 16;
constexpr int64_t kPictureHeader = 12;

// Where the animation count lies: version 6 costumes start their payload with
// their own size and "CO" before it. The game version decides when the file
// name tells it; otherwise those bytes do.
int64_t animationCountPosition(const std::vector<uint8_t> &bytes, uint8_t gameVersion)
{
    // The count follows the 8-byte block header directly, or lies behind six more bytes: a 4-byte
    // size and two letters.
    constexpr int64_t version5 = 8, version6 = 14;
    if (gameVersion >= 6)
        return version6;
    // The length test also keeps the byte reads below inside the data.
    if (gameVersion == 5 || bytes.size() < 16)
        return version5;
    const uint32_t ownSize = uint32_t(bytes[8]) | uint32_t(bytes[9]) << 8 | uint32_t(bytes[10]) << 16 |
                             uint32_t(bytes[11]) << 24;
    // The stored size leaves out the 8-byte block header: a block of 500 bytes must say 492. Size
    // and letters both have to agree, so that ordinary header bytes are not easily mistaken for
    // them.
    return ownSize == bytes.size() - 8 && bytes[12] == 'C' && bytes[13] == 'O' ? version6 : version5;
}

int32_t paletteSizeOf(uint8_t format)
{
    switch (format) {
    case cf16Colours:
    case cf16ColoursShared: return 16;
    case cf32Colours:
    case cf32ColoursShared: return 32;
    // An unknown format has to stop Open, because the place of the limb tables depends on the
    // palette size.
    default: throw EDecoderError(Format("Unknown costume format 0x%.2x", {int32_t(format)}));
    }
}

// Every picture of every limb table, each once. A table runs to the next
// table or to the first picture it names, whichever comes first; entries
// that name no picture (0 for an unused slot) are passed over.
std::vector<TClassicCel> listCels(const TClassicCostumeData &data, int64_t headerEnd)
{
    const std::span<const uint8_t> bytes(data.Bytes);
    const int64_t dataEnd = int64_t(bytes.size()) - data.Base;
    // Holds the tables still to be listed. Offsets within the header or past the data are left
    // out, so limbs with such tables add no cels.
    std::set<int64_t> tables;
    for (uint16_t table : data.LimbTables)
        if (table >= headerEnd && table < dataEnd)
            tables.insert(table);
    std::vector<TClassicCel> cels;
    std::set<int64_t> seen;
    for (int32_t limb = 0; limb < kLimbs; ++limb) {
        const int64_t table = data.LimbTables[limb];
        if (!tables.count(table))
            continue;
        tables.erase(table);  // a shared table is listed with its first limb
        int64_t end = dataEnd;
        for (uint16_t other : data.LimbTables)
            if (other > table && other < end)
                end = other;
        for (int64_t at = table; at + 2 <= end; at += 2) {
            const int64_t picture = CostumeWord(bytes, data.Base + at, "A limb table lies outside the costume");
            // Passes over entries that point at or before themselves, and pictures whose 12-byte
            // header would not fit in the data.
            if (picture < at + 2 || picture + kPictureHeader > dataEnd)
                continue;
            // Pictures are not read as table entries. A table at 100 whose first entry names 120
            // has at most ten entries, at 100 to 118; a later entry naming a lower picture
            // shortens it again.
            end = std::min(end, picture);
            // A picture named by several entries or limbs becomes one cel, kept with the limb that
            // came first. This order fixes the cel numbers.
            if (seen.insert(picture).second)
                cels.push_back({limb, picture});
        }
    }
    return cels;
}

} // namespace

bool TClassicCostumeDecoder::CanDecode(const std::string &, TBlock &)
{
    return true;
}

std::string TClassicCostumeDecoder::GetDisplayName(TBlock &)
{
    return "Costume";
}

TDecoderHandle TClassicCostumeDecoder::Open(const std::string &fileName, TBlock &block)
{
    auto data = std::make_unique<TClassicCostumeData>();
    data->FileName = fileName;
    data->Bytes = ReadBlock(fileName, block);
    CheckWholeCostume(data->Bytes, block);
    const std::span<const uint8_t> bytes(data->Bytes);
    const int64_t countAt = animationCountPosition(data->Bytes, GetGameVersion(fileName));
    // Offsets count from six bytes before the animation count: from byte 2 when the count is at 8,
    // from byte 8 when it is at 14.
    data->Base = countAt - 6;
    const std::string shortHeader = "The costume header is cut short";
    const uint16_t countAndFormat = CostumeWord(bytes, countAt, shortHeader);
    // The low byte holds the count less one, so 0 means one animation. In the high byte the top
    // bit is a flag of its own and is masked off before the format is looked up.
    data->AnimationCount = (countAndFormat & 0xFF) + 1;
    data->Format = uint8_t(countAndFormat >> 8) & 0x7F;
    data->OwnWestPictures = (countAndFormat & 0x8000) != 0;
    data->PaletteSize = paletteSizeOf(data->Format);

    const int64_t colours = countAt + 2;
    // Two bytes between the colours and the limb tables are skipped. With the count at 8 and 16
    // colours, the colours start at 10, the tables at 28 and the animation offsets at 60.
    const int64_t tables = colours + data->PaletteSize + 2;
    for (int32_t limb = 0; limb < kLimbs; ++limb)
        data->LimbTables[limb] = CostumeWord(bytes, tables + 2 * limb, shortHeader);
    const int64_t animations = tables + 2 * kLimbs;
    // Counted from Base like the limb tables, so that listCels can compare the two. In the layout
    // above, five animations give 60 + 10 - 2 = 68.
    const int64_t headerEnd = animations + 2 * int64_t(data->AnimationCount) - data->Base;
    // Passing this test also means that the colour numbers lie inside the bytes, so the subspan
    // further down is in range.
    if (headerEnd + data->Base > int64_t(bytes.size()))
        throw EDecoderError(shortHeader);
    // Needs Base and the limb tables, so it comes after both are set.
    data->Cels = listCels(*data, headerEnd);

    const std::span<const uint8_t> map = bytes.subspan(size_t(colours), size_t(data->PaletteSize));
    TPaletteBuffer room{};
    const bool found = FindCostumeRoomPalette(Ctx, fileName, block, map, room);
    data->Colours = MapCostumeColours(map, found ? &room : nullptr, Ctx.Log);
    return handles_.Add(std::move(data));
}

void TClassicCostumeDecoder::Close(TDecoderHandle handle)
{
    handles_.Close(handle);
}

void TClassicCostumeDecoder::GetCostumeInfo(TDecoderHandle handle, TCostumeInfo &info)
{
    const TClassicCostumeData &data = handles_.Get(handle);
    info = TCostumeInfo{data.AnimationCount, int32_t(data.Cels.size()), data.PaletteSize};
}

void TClassicCostumeDecoder::GetPalette(TDecoderHandle handle, TPaletteBuffer &palette)
{
    const TClassicCostumeData &data = handles_.Get(handle);
    // The palette size is 16 or 32 here, so 48 or 96 bytes are written and the rest of the
    // caller's buffer stays as it was.
    std::copy_n(data.Colours.begin(), 3 * data.PaletteSize, palette.begin());
}

void TClassicCostumeDecoder::GetCelInfo(TDecoderHandle handle, int32_t celNumber, TCelInfo &info)
{
    const TClassicCostumeData &data = handles_.Get(handle);
    if (celNumber < 0 || celNumber >= int32_t(data.Cels.size()))
        throw EDecoderError(Format("Invalid cel index: %d", {celNumber}));
    const std::span<const uint8_t> bytes(data.Bytes);
    const int64_t at = data.Base + data.Cels[size_t(celNumber)].Picture;
    const std::string outside = Format("The header of cel %d lies outside the costume", {celNumber});
    info.Width = CostumeWord(bytes, at, outside);
    info.Height = CostumeWord(bytes, at + 2, outside);
    // The drawing offsets are signed words: 0xFFFF means -1.
    info.X = int16_t(CostumeWord(bytes, at + 4, outside));
    info.Y = int16_t(CostumeWord(bytes, at + 6, outside));
    info.BitsPerPixel = 8;
}

// Gives the place of a cel's pixels in Bytes. The cel number is used as an index without a check,
// so callers run GetCelInfo first. The result may lie past the end, which the callers handle.
int64_t TClassicCostumeDecoder::celDataStart(const TClassicCostumeData &data, int32_t celNumber) const
{
    const std::span<const uint8_t> bytes(data.Bytes);
    const int64_t picture = data.Base + data.Cels[size_t(celNumber)].Picture;
    int64_t start = picture + kPictureHeader;
    if (data.Format == cf16ColoursShared || data.Format == cf32ColoursShared) {
        // Two bytes name a limb and a picture of its table whose pixels are
        // drawn instead; 0xFF 0xFF keeps the pixels that follow.
        const std::string outside = Format("The pixels of cel %d lie outside the costume", {celNumber});
        const uint16_t redirect = CostumeWord(bytes, start, outside);
        start += 2;
        if (redirect != 0xFFFF) {
            const uint8_t limb = redirect & 0xFF, entry = redirect >> 8;
            if (limb >= kLimbs)
                throw EDecoderError(Format("Cel %d borrows the pixels of limb %d, which does not exist", {celNumber, int32_t(limb)}));
            const int64_t table = data.Base + data.LimbTables[limb];
            // A word of 0x0503 means entry 5 of limb 3, found 10 bytes into that limb's table. The
            // borrowed picture has its own 12-byte header and redirect word, so 14 bytes are
            // skipped; its redirect is not followed, which rules out endless chains.
            start = data.Base + CostumeWord(bytes, table + 2 * int64_t(entry), outside) + kPictureHeader + 2;
        }
    }
    return start;
}

void TClassicCostumeDecoder::DecodeCel(TDecoderHandle handle, int32_t celNumber, TPixelBuffer pixels)
{
    TCelInfo info;
    GetCelInfo(handle, celNumber, info);
    const TClassicCostumeData &data = handles_.Get(handle);
    CheckCelBuffer(pixels, info);
    const std::span<const uint8_t> bytes(data.Bytes);
    const int64_t start = celDataStart(data, celNumber);
    // A cel without pixels may start anywhere; the clamp below then gives the decoder an empty
    // view.
    if (start >= int64_t(bytes.size()) && ImageBufferSize(info) > 0)
        throw EDecoderError(Format("The pixels of cel %d lie outside the costume", {celNumber}));
    const int32_t lengthBits = ColumnRunLengthBits(data.PaletteSize);
    const auto celData = bytes.subspan(size_t(std::min<int64_t>(start, int64_t(bytes.size()))));
    if (!DecodeColumnRuns(celData, lengthBits, pixels, info.Width, info.Height))
        throw EDecoderError(Format("The data of cel %d ends early", {celNumber}));
}

int64_t TClassicCostumeDecoder::GetCelDataSize(TDecoderHandle handle, int32_t celNumber)
{
    TCelInfo info;
    GetCelInfo(handle, celNumber, info);  // checks the cel number
    const TClassicCostumeData &data = handles_.Get(handle);
    // Counts from the pixels to the end of the costume, including whatever lies behind them. For
    // borrowed pixels it counts from the borrowed place.
    return std::max<int64_t>(int64_t(data.Bytes.size()) - celDataStart(data, celNumber), 0);
}

void TClassicCostumeDecoder::GetAnimationChannels(TDecoderHandle handle, int32_t animationNumber,
                                                  TAnimationChannels &channels)
{
    const TClassicCostumeData &data = handles_.Get(handle);
    if (animationNumber < 0 || animationNumber > data.AnimationCount - 1)
        throw EDecoderError(Format("Invalid animation index: %d", {animationNumber}));
    channels.fill(0);
}

void TClassicCostumeDecoder::DescribeCostume(TDecoderHandle handle, TJson &out)
{
    const TClassicCostumeData &data = handles_.Get(handle);
    // The number that column runs have among the "AKOS" codecs; DecodeCel uses the same coder
    // here.
    out["codec"] = 1;
    out["format"] = int32_t(data.Format);
    out["own_west_pictures"] = data.OwnWestPictures;
}
