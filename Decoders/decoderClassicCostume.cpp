/*
 * Reads a costume block whose header, limb tables, animations and pictures refer to each other by
 * 16-bit offsets. Open does the bulk of the work: it settles which of two layouts the block has,
 * walks the header, reads the animations, uses them to list the cels and maps the colours. Later
 * calls find the costume by handle and work from those lists and the kept bytes. Stored offsets
 * count from Base, so they are either added to it for the whole block or used as they are on the
 * view that begins there.
 */
#include "decoderClassicCostume.h"

#include "uCostumeCodecs.h"
#include "uFileKinds.h"

#include <algorithm>

namespace {

// Six 16-bit fields: width, height, the x and y offsets, and the x and y moves.
constexpr int64_t kPictureHeader = 12;

// Whether the costume has the version 6 layout, whose payload starts with
// its own size and "CO", putting everything 6 bytes later. The game version
// decides when the file name tells it; otherwise those bytes do.
bool hasVersion6Layout(const std::vector<uint8_t> &bytes, uint8_t gameVersion)
{
    if (gameVersion >= 6)
        return true;
    // Any version below 5 is settled by the bytes. The length test covers the reads of bytes 8 to
    // 13.
    if (gameVersion == 5 || bytes.size() < 16)
        return false;
    const uint32_t ownSize = uint32_t(bytes[8]) | uint32_t(bytes[9]) << 8 | uint32_t(bytes[10]) << 16 |
                             uint32_t(bytes[11]) << 24;
    // The size field leaves out the 8-byte block header: a block of 1008 bytes must hold 1000
    // here. Asking for the letters as well makes a chance match less likely.
    return ownSize == bytes.size() - 8 && bytes[12] == 'C' && bytes[13] == 'O';
}

// The palette size also fixes where the tables after the palette lie, so an unknown format stops
// the opening.
int32_t paletteSizeOf(uint8_t format)
{
    switch (format) {
    case cf16Colours:
    case cf16ColoursShared: return 16;
    case cf32Colours:
    case cf32ColoursShared: return 32;
    default: throw EDecoderError(Format("Unknown costume format 0x%.2x", {int32_t(format)}));
    }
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
    data->Version6 = hasVersion6Layout(data->Bytes, GetGameVersion(fileName));
    const int64_t countAt = data->Version6 ? 14 : 8;  // the animation count
    // Base is 2 in the version 5 layout and 8 in the version 6 one. With it, one set of offsets
    // serves both.
    data->Base = countAt - 6;
    const std::string shortHeader = "The costume header is cut short";
    // One word holds three values. 0xD917 means 0x17 + 1 = 24 animations, format 0x59 (32
    // colours), and bit 15 set for own west pictures.
    const uint16_t countAndFormat = CostumeWord(bytes, countAt, shortHeader);
    data->AnimationCount = (countAndFormat & 0xFF) + 1;
    data->Format = uint8_t(countAndFormat >> 8) & 0x7F;
    data->OwnWestPictures = (countAndFormat & 0x8000) != 0;
    data->PaletteSize = paletteSizeOf(data->Format);

    // The positions from here to animations count from the block start. In the version 5 layout
    // with 16 colours, the palette is at 10, the commands offset at 26 and the limb tables at 28.
    const int64_t colours = countAt + 2;
    data->Commands = CostumeWord(bytes, colours + data->PaletteSize, shortHeader);
    const int64_t tables = colours + data->PaletteSize + 2;
    for (int32_t limb = 0; limb < kClassicLimbs; ++limb)
        data->LimbTables[size_t(limb)] = CostumeWord(bytes, tables + 2 * limb, shortHeader);
    const int64_t animations = tables + 2 * kClassicLimbs;
    // From here on the position counts from Base, as the animation layout's bytes start there.
    data->AnimationOffsets = animations - data->Base;
    const int64_t headerEnd = data->AnimationOffsets + 2 * int64_t(data->AnimationCount);
    // Base is added back because the size is that of the whole block. This must pass before the
    // layout is used, as the animation offsets are read from it.
    if (headerEnd + data->Base > int64_t(bytes.size()))
        throw EDecoderError(shortHeader);

    const TClassicAnimationLayout layout = data->AnimationLayout();
    data->Animations = ReadClassicAnimations(layout);
    // Gathers the known places in the costume that ListClassicCels is given along with the limb
    // tables. The animations have to be read first, since UsedTableEntries works from them.
    TClassicTableBounds bounds;
    bounds.HeaderEnd = headerEnd;
    bounds.Commands = data->Commands;
    // Animations whose offset is 0 add nothing to the list of definitions.
    for (int32_t n = 0; n < data->AnimationCount; ++n)
        if (const uint16_t definition = CostumeWord(layout.Bytes, data->AnimationOffsets + 2 * n, shortHeader))
            bounds.Definitions.push_back(definition);
    bounds.UsedEntries = UsedTableEntries(layout, data->Animations);
    TClassicCelList cels = ListClassicCels(layout.Bytes, data->LimbTables, bounds);
    data->Cels = std::move(cels.Cels);
    data->LimbCels = std::move(cels.LimbCels);

    // The palette bytes are room colour numbers. The span fits, because the commands word right
    // after them has already been read.
    const std::span<const uint8_t> map = bytes.subspan(size_t(colours), size_t(data->PaletteSize));
    TPaletteBuffer room{};
    const bool found = FindCostumeRoomPalette(Ctx, fileName, block, map, room);
    // A null pointer stands for "no room palette", so the zeroed buffer is not used as one.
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
    // Copies 48 or 96 bytes, for 16 or 32 colours; the rest of the caller's palette keeps its
    // contents.
    std::copy_n(data.Colours.begin(), 3 * data.PaletteSize, palette.begin());
}

void TClassicCostumeDecoder::GetCelInfo(TDecoderHandle handle, int32_t celNumber, TCelInfo &info)
{
    const TClassicCostumeData &data = handles_.Get(handle);
    if (celNumber < 0 || celNumber >= int32_t(data.Cels.size()))
        throw EDecoderError(Format("Invalid cel index: %d", {celNumber}));
    const std::span<const uint8_t> bytes(data.Bytes);
    // Picture counts from Base while these bytes are the whole block, so Base is added.
    const int64_t at = data.Base + data.Cels[size_t(celNumber)].Picture;
    const std::string outside = Format("The header of cel %d lies outside the costume", {celNumber});
    info.Width = CostumeWord(bytes, at, outside);
    info.Height = CostumeWord(bytes, at + 2, outside);
    info.X = int16_t(CostumeWord(bytes, at + 4, outside));
    info.Y = int16_t(CostumeWord(bytes, at + 6, outside));
    info.BitsPerPixel = 8;
}

// The cel number is not checked here: callers run GetCelInfo first, which raises an error for a
// bad one. The result may lie past the end of the bytes, which callers handle too.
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
        // The low byte is the limb and the high byte the entry: 0x0302 takes entry 3 of limb 2.
        // Just the pixels are borrowed; the size stays that of the cel's own header.
        if (redirect != 0xFFFF) {
            const uint8_t limb = redirect & 0xFF, entry = redirect >> 8;
            if (limb >= kClassicLimbs)
                throw EDecoderError(Format("Cel %d borrows the pixels of limb %d, which does not exist", {celNumber, int32_t(limb)}));
            const int64_t table = data.Base + data.LimbTables[limb];
            // The other picture has a redirect word of its own, which is stepped over and not
            // followed. With Base 2 and a table entry of 500, the pixels start at 2 + 500 + 12 + 2
            // = 516.
            start = data.Base + CostumeWord(bytes, table + 2 * int64_t(entry), outside) + kPictureHeader + 2;
        }
    }
    return start;
}

void TClassicCostumeDecoder::DecodeCel(TDecoderHandle handle, int32_t celNumber, TPixelBuffer pixels)
{
    TCelInfo info;
    // Comes first because it checks the cel number that celDataStart uses as an index.
    GetCelInfo(handle, celNumber, info);
    const TClassicCostumeData &data = handles_.Get(handle);
    CheckCelBuffer(pixels, info);
    const std::span<const uint8_t> bytes(data.Bytes);
    const int64_t start = celDataStart(data, celNumber);
    // A cel without pixels may start at or past the end; the min below then gives it an empty
    // span.
    if (start >= int64_t(bytes.size()) && ImageBufferSize(info) > 0)
        throw EDecoderError(Format("The pixels of cel %d lie outside the costume", {celNumber}));
    // PaletteSize can only be 16 or 32 here, as Open refuses other formats.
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
    // Counts from where the pixels are really read, after a redirect, to the end of the costume.
    // It is an upper limit, not the packed length; a start past the end gives 0.
    return std::max<int64_t>(int64_t(data.Bytes.size()) - celDataStart(data, celNumber), 0);
}

const TClassicAnimation &TClassicCostumeDecoder::animation(const TClassicCostumeData &data,
                                                           int32_t animationNumber) const
{
    if (animationNumber < 0 || animationNumber > data.AnimationCount - 1)
        throw EDecoderError(Format("Invalid animation index: %d", {animationNumber}));
    const TClassicAnimation &animation = data.Animations[size_t(animationNumber)];
    // A definition that could not be read keeps its message from Open, and it is raised on use.
    // One bad definition thus leaves the costume's other animations usable.
    if (!animation.Error.empty())
        throw EDecoderError(animation.Error);
    return animation;
}

void TClassicCostumeDecoder::GetAnimationChannels(TDecoderHandle handle, int32_t animationNumber,
                                                  TAnimationChannels &channels)
{
    const TClassicCostumeData &data = handles_.Get(handle);
    // Limbs the animation does not name stay 0.
    channels.fill(0);
    for (const TClassicLimbPart &part : animation(data, animationNumber).Limbs) {
        switch (part.Action) {
        case TClassicLimbPart::laPlay: channels[size_t(part.Limb)] = part.Loops ? 5 : 4; break;
        case TClassicLimbPart::laStop: channels[size_t(part.Limb)] = 1; break;
        case TClassicLimbPart::laHide: channels[size_t(part.Limb)] = 6; break;
        case TClassicLimbPart::laShow: channels[size_t(part.Limb)] = 7; break;
        }
    }
}

TAnimationSteps TClassicCostumeDecoder::GetAnimationSteps(TDecoderHandle handle, int32_t animationNumber)
{
    const TClassicCostumeData &data = handles_.Get(handle);
    const TClassicAnimation &definition = animation(data, animationNumber);
    const TClassicAnimationLayout layout = data.AnimationLayout();
    const std::span<const uint8_t> bytes = layout.Bytes;
    TAnimationSteps steps;
    // Animations 0, 4, 8 and so on are the west ones.
    steps.Mirrored = animationNumber % 4 == 0 && !data.OwnWestPictures;
    const auto played = PlayClassicAnimation(layout, definition);
    steps.LoopsTo = played.LoopsTo;
    for (const std::vector<int32_t> &at : played.States) {
        auto &step = steps.Steps.emplace_back();
        // Each picture moves the ones of the limbs after it.
        int32_t moveX = 0, moveY = 0;
        // Entry i of a state belongs to definition.Limbs[i] and is a position counted from the
        // commands' start; a negative one draws nothing.
        for (size_t i = 0; i < at.size(); ++i) {
            if (at[i] < 0)
                continue;
            const int32_t limb = definition.Limbs[i].Limb;
            const TClassicCommand command =
                ClassifyClassicCommand(bytes[size_t(data.Commands + at[i])], data.Version6);
            const std::vector<int32_t> &cels = data.LimbCels[size_t(limb)];
            // Skips commands that are not pictures, picture numbers past the limb's table and
            // entries without a cel (-1). A skipped limb does not move the ones after it.
            if (command.Kind != TClassicCommand::ckPicture || size_t(command.Value) >= cels.size() ||
                cels[size_t(command.Value)] < 0)
                continue;
            const int32_t cel = cels[size_t(command.Value)];
            // No Base is added here, since these bytes already begin at it.
            const int64_t header = data.Cels[size_t(cel)].Picture;
            const std::string outside = Format("The header of cel %d lies outside the costume", {cel});
            // The picture is placed by the moves of the limbs before it; its own are added
            // afterwards.
            step.push_back({limb, cel, moveX + int16_t(CostumeWord(bytes, header + 4, outside)),
                            moveY + int16_t(CostumeWord(bytes, header + 6, outside))});
            moveX += int16_t(CostumeWord(bytes, header + 8, outside));
            // The vertical move counts upwards, so it is subtracted. After a picture with moves 3
            // and 5, one with offsets 2 and -8 lands at 3 + 2 = 5 and -5 - 8 = -13.
            moveY -= int16_t(CostumeWord(bytes, header + 10, outside));
        }
    }
    return steps;
}

void TClassicCostumeDecoder::DescribeCostume(TDecoderHandle handle, TJson &out)
{
    const TClassicCostumeData &data = handles_.Get(handle);
    out["codec"] = 1;
    out["format"] = int32_t(data.Format);
    out["own_west_pictures"] = data.OwnWestPictures;
}

// Goes through animation, so a number out of range or an unreadable definition raises an error
// instead of giving an empty description.
void TClassicCostumeDecoder::DescribeAnimation(TDecoderHandle handle, int32_t animationNumber, TJson &out)
{
    const TClassicCostumeData &data = handles_.Get(handle);
    DescribeClassicAnimation(data.AnimationLayout(), animation(data, animationNumber), data.LimbCels, out);
}
