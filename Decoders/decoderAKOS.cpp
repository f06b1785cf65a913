/*
 * Reads a costume block made of tagged sub-blocks and serves its counts, palette, cels and
 * animations through a handle. Open loads the bytes once, notes where each sub-block lies, takes
 * the header fields and settles the colours; later calls find the costume by its handle and read
 * its sections on demand. A missing cel or animation section therefore stops just the calls that
 * need it, not the opening. Cel drawing, cel sizes and animation placement share one lookup
 * through the cel tables, and errors leave as EDecoderError.
 */
#include "decoderAKOS.h"

#include "uAKOSAnimation.h"
#include "uAnalyzer.h"
#include "uBOMP.h"
#include "uBlockTypeIndex.h"
#include "uCostumeCodecs.h"
#include "uLogger.h"

#include <algorithm>

namespace {

// Bytes of a block's own header. Child sizes include it, and the AKHD field offsets in Open are
// written as counted from the block start, so it is subtracted there.
constexpr int64_t kHeader = 8;

// The first child of each tag, as a place in the costume's bytes.
void findSections(const TAnalyzeResult &children, int32_t costumeOffset, int64_t costumeSize, TAKOSData &data)
{
    const std::pair<const char *, TAKOSSection *> wanted[] = {
        {"AKHD", &data.AKHD}, {"AKPL", &data.AKPL}, {"RGBS", &data.RGBS}, {"AKSQ", &data.AKSQ},
        {"AKCH", &data.AKCH}, {"AKOF", &data.AKOF}, {"AKCI", &data.AKCI}, {"AKCD", &data.AKCD},
        {"AKFO", &data.AKFO},
    };
    for (const auto &child : children.Blocks) {
        if (!child->Spec)
            continue;
        // Tags without a block type of their own ("AKFO") are known by name.
        const std::string &childTag = child->Spec->Index == btUnknown ? child->Name : child->Spec->Tag;
        for (const auto &[tag, section] : wanted) {
            // Once a tag is found, later children with the same tag are passed over, so the first
            // one wins.
            if (section->Present || childTag != tag)
                continue;
            // Child offsets count from the same origin as the costume's own. With the costume at
            // 900 and a child at 1000, the payload starts at 1000 - 900 + 8 = 108.
            const int64_t start = std::clamp<int64_t>(int64_t(child->Offset) - costumeOffset + kHeader, 0, costumeSize);
            section->Present = true;
            section->Start = start;
            // Clamping against the room left after Start keeps Start + Size within the costume,
            // which payload relies on when it cuts its span. A child of 28 bytes gives 20 here.
            section->Size = std::clamp<int64_t>(int64_t(child->Size) - kHeader, 0, costumeSize - start);
        }
    }
}

// Passes a section through, or raises an error naming the tag. Sections that may be absent (RGBS,
// AKFO) are not sent through here.
const TAKOSSection &need(const TAKOSSection &section, const char *tag)
{
    if (!section.Present)
        throw EDecoderError(Format("Block \"%s\" not found", {tag}));
    return section;
}

// The section's bytes as a view into data.Bytes, valid while the costume stays open. An absent
// section has Start and Size 0 and so gives an empty span.
std::span<const uint8_t> payload(const TAKOSData &data, const TAKOSSection &section)
{
    return std::span<const uint8_t>(data.Bytes).subspan(size_t(section.Start), size_t(section.Size));
}

uint32_t dwordAt(std::span<const uint8_t> bytes, int64_t at, const std::string &whatIsOutside)
{
    // The low word comes first: 0x5678 then 0x1234 give 0x12345678. The cast before the shift
    // keeps a high word of 0x8000 or more out of the sign bit of an int.
    return uint32_t(CostumeWord(bytes, at, whatIsOutside)) | uint32_t(CostumeWord(bytes, at + 2, whatIsOutside)) << 16;
}

// The first warning of a row decoder, kept to be raised as an error.
class TFirstWarning {
public:
    TFirstWarning()
    {
        // The sink holds this object's address, so the object must stay where it was built for as
        // long as its log is in use.
        log_.SetSink([this](TLogLevel, const std::string &message) {
            if (first_.empty())
                first_ = message;
        });
    }
    const TLogger &Log() const { return log_; }
    const std::string &Message() const { return first_; }

private:
    TLogger log_;
    std::string first_;
};

} // namespace

bool TAKOSCostumeDecoder::CanDecode(const std::string &, TBlock &)
{
    return true;
}

std::string TAKOSCostumeDecoder::GetDisplayName(TBlock &)
{
    return "Costume";
}

TDecoderHandle TAKOSCostumeDecoder::Open(const std::string &fileName, TBlock &block)
{
    auto data = std::make_unique<TAKOSData>();
    data->FileName = fileName;
    data->BlockOffset = block.Offset;
    data->Bytes = ReadBlock(fileName, block);
    CheckWholeCostume(data->Bytes, block);
    TAnalyzeResult children;
    Ctx.Analyzer.AnalyzeIn(fileName, &block, children);
    findSections(children, block.Offset, int64_t(data->Bytes.size()), *data);

    const std::span<const uint8_t> header = payload(*data, need(data->AKHD, "AKHD"));
    const std::string shortHeader = "The costume header \"AKHD\" is too short";
    // AKHD offsets are written from the block start while the span starts after the header, so
    // offset 10 is read at 2.
    data->Flags = CostumeWord(header, 10 - kHeader, shortHeader);
    data->AnimationCount = CostumeWord(header, 12 - kHeader, shortHeader);
    data->CelCount = CostumeWord(header, 14 - kHeader, shortHeader);
    data->Codec = CostumeWord(header, 16 - kHeader, shortHeader);
    // AKPL holds one byte for each colour, so its payload size is the number of colours.
    data->PaletteSize = int32_t(need(data->AKPL, "AKPL").Size);

    if (data->RGBS.Present) {
        const std::span<const uint8_t> rgbs = payload(*data, data->RGBS);
        // Three bytes a colour, limited by the palette size, the bytes RGBS really has and the
        // buffer. 32 colours ask for 96 bytes; if RGBS has 60, the colours from number 20 on stay
        // zero.
        const size_t count = std::min({size_t(data->PaletteSize) * 3, rgbs.size(), size_t(kPaletteBufferSize)});
        std::copy_n(rgbs.begin(), count, data->Colours.begin());
    } else {
        TPaletteBuffer room{};
        const bool found = FindCostumeRoomPalette(Ctx, fileName, block, payload(*data, data->AKPL), room);
        // When no room palette is found a null pointer is passed, so that the zeroed buffer is not
        // taken for real colours.
        data->Colours = MapCostumeColours(payload(*data, data->AKPL), found ? &room : nullptr, Ctx.Log);
    }
    // The costume gets its handle last. An error raised earlier frees the data and leaves no
    // handle behind.
    return handles_.Add(std::move(data));
}

void TAKOSCostumeDecoder::Close(TDecoderHandle handle)
{
    handles_.Close(handle);
}

void TAKOSCostumeDecoder::GetCostumeInfo(TDecoderHandle handle, TCostumeInfo &info)
{
    const TAKOSData &data = handles_.Get(handle);
    info = TCostumeInfo{data.AnimationCount, data.CelCount, data.PaletteSize};
}

void TAKOSCostumeDecoder::GetPalette(TDecoderHandle handle, TPaletteBuffer &palette)
{
    const TAKOSData &data = handles_.Get(handle);
    // Writes three bytes for each costume colour, at most a full buffer; the rest of the caller's
    // palette keeps its contents.
    const size_t count = std::min<size_t>(size_t(data.PaletteSize) * 3, kPaletteBufferSize);
    std::copy_n(data.Colours.begin(), count, palette.begin());
}

// Finds a cel in two steps: its AKOF entry gives the place of its pixels in AKCD and the place of
// its header in AKCI, and the header gives size, offsets and moves.
TAKOSCostumeDecoder::TCelPlace TAKOSCostumeDecoder::celPlace(const TAKOSData &data, int32_t celNumber) const
{
    if (celNumber < 0 || celNumber > data.CelCount - 1)
        throw EDecoderError(Format("Invalid cel index: %d", {celNumber}));
    const std::span<const uint8_t> offsets = payload(data, need(data.AKOF, "AKOF"));
    const std::span<const uint8_t> headers = payload(data, need(data.AKCI, "AKCI"));
    const std::string outsideAKOF = Format("The offsets of cel %d lie outside \"AKOF\"", {celNumber});
    // An AKOF entry is six bytes: a 32-bit pixel offset, then a 16-bit header offset. Cel 2 has
    // them at 12 and 16.
    const int64_t entry = int64_t(celNumber) * 6;
    TCelPlace place;
    place.DataOffset = dwordAt(offsets, entry, outsideAKOF);
    const int64_t at = CostumeWord(offsets, entry + 4, outsideAKOF);
    const std::string outsideAKCI = Format("The header of cel %d lies outside \"AKCI\"", {celNumber});
    place.Info.Width = CostumeWord(headers, at, outsideAKCI);
    place.Info.Height = CostumeWord(headers, at + 2, outsideAKCI);
    // The drawing offsets follow when the header holds them.
    if (at + 8 <= int64_t(headers.size())) {
        // Offsets and moves are signed: 0xFFFE means -2.
        place.Info.X = int16_t(CostumeWord(headers, at + 4, outsideAKCI));
        place.Info.Y = int16_t(CostumeWord(headers, at + 6, outsideAKCI));
    }
    // The moves need 12 bytes from the header's start to the end of AKCI, or they stay 0. In an
    // AKCI of 60 bytes a header at 48 gets its moves; one at 50 gets its drawing offsets (58 fits)
    // but no moves (62 does not).
    if (at + 12 <= int64_t(headers.size())) {
        place.MoveX = int16_t(CostumeWord(headers, at + 8, outsideAKCI));
        place.MoveY = int16_t(CostumeWord(headers, at + 10, outsideAKCI));
    }
    place.Info.BitsPerPixel = 8;
    return place;
}

void TAKOSCostumeDecoder::GetCelInfo(TDecoderHandle handle, int32_t celNumber, TCelInfo &info)
{
    info = celPlace(handles_.Get(handle), celNumber).Info;
}

void TAKOSCostumeDecoder::DecodeCel(TDecoderHandle handle, int32_t celNumber, TPixelBuffer pixels)
{
    const TAKOSData &data = handles_.Get(handle);
    const TCelPlace place = celPlace(data, celNumber);
    const TCelInfo &info = place.Info;
    CheckCelBuffer(pixels, info);
    const std::span<const uint8_t> cels = payload(data, need(data.AKCD, "AKCD"));
    // A cel without pixels may point at or past the end of AKCD; it is let through with an empty
    // span, which the min below makes possible.
    if (place.DataOffset >= int64_t(cels.size()) && ImageBufferSize(info) > 0)
        throw EDecoderError(Format("The data of cel %d lies outside \"AKCD\"", {celNumber}));
    const std::span<const uint8_t> celData = cels.subspan(std::min(size_t(place.DataOffset), cels.size()));
    const std::string endsEarly = Format("The data of cel %d ends early", {celNumber});
    switch (data.Codec) {
    case akColumnRuns: {
        const int32_t lengthBits = ColumnRunLengthBits(data.PaletteSize);
        if (lengthBits < 0)
            throw EDecoderError(Format("Invalid palette size: %d", {data.PaletteSize}));
        if (!DecodeColumnRuns(celData, lengthBits, pixels, info.Width, info.Height))
            throw EDecoderError(endsEarly);
        break;
    }
    case akRowRuns: {
        // The row decoder reports trouble through its log alone, so its first warning is caught
        // and turned into an error like those of the other codecs.
        TFirstWarning warning;
        DecodeBOMPRows(celData, 0, pixels, info.Width, info.Height, warning.Log());
        if (!warning.Message().empty())
            throw EDecoderError(endsEarly + ": " + warning.Message());
        break;
    }
    case akBitPackedRows:
        if (!DecodeBitPackedRows(celData, pixels, info.Width, info.Height))
            throw EDecoderError(endsEarly);
        break;
    // Open does not check the codec, so a costume with another one can still be opened and its
    // cels measured; the error comes on drawing.
    default:
        throw EDecoderError(Format("Unknown AKOS codec %d", {data.Codec}));
    }
}

// The bytes from the cel's start to the end of AKCD, since no length is read for a cel. It is an
// upper limit: with 1000 bytes and an offset of 400 the answer is 600, and 0 when the offset lies
// past the end.
int64_t TAKOSCostumeDecoder::GetCelDataSize(TDecoderHandle handle, int32_t celNumber)
{
    const TAKOSData &data = handles_.Get(handle);
    const TCelPlace place = celPlace(data, celNumber);
    const int64_t cels = int64_t(payload(data, need(data.AKCD, "AKCD")).size());
    return std::max<int64_t>(cels - place.DataOffset, 0);
}

std::vector<TAKOSLimbPart> TAKOSCostumeDecoder::animation(const TAKOSData &data, int32_t animationNumber) const
{
    if (animationNumber < 0 || animationNumber > data.AnimationCount - 1)
        throw EDecoderError(Format("Invalid animation index: %d", {animationNumber}));
    return ReadAKOSAnimation(payload(data, need(data.AKCH, "AKCH")), animationNumber);
}

void TAKOSCostumeDecoder::GetAnimationChannels(TDecoderHandle handle, int32_t animationNumber,
                                               TAnimationChannels &channels)
{
    const std::vector<TAKOSLimbPart> limbs = animation(handles_.Get(handle), animationNumber);
    // Limbs the animation does not name stay 0.
    channels.fill(0);
    // Channel type byte -> channel kind.
    static constexpr uint8_t kinds[] = {2, 1, 5, 4, 6, 7, 3};
    for (const TAKOSLimbPart &limb : limbs) {
        if (limb.Type >= std::size(kinds))
            throw EDecoderError(Format("Unknown channel type: %d", {limb.Type}));
        channels[size_t(limb.Limb)] = kinds[limb.Type];
    }
}

TAnimationSteps TAKOSCostumeDecoder::GetAnimationSteps(TDecoderHandle handle, int32_t animationNumber)
{
    const TAKOSData &data = handles_.Get(handle);
    const std::vector<TAKOSLimbPart> limbs = animation(data, animationNumber);
    const std::span<const uint8_t> sequence = payload(data, need(data.AKSQ, "AKSQ"));
    TAnimationSteps steps;
    const bool eightFacings = (data.Flags & 2) != 0;
    // With four facings animations 0, 4 and 8 are mirrored; with eight facings 6 and 14 are, as 14
    // % 8 = 6. Flag bit 0 turns this off for the whole costume.
    steps.Mirrored = !(data.Flags & 1) && animationNumber % (eightFacings ? 8 : 4) == (eightFacings ? 6 : 0);
    // AKFO is passed without need, so a costume lacking it hands over an empty span instead of
    // failing.
    const auto played = PlayAKOSAnimation({sequence, payload(data, data.AKFO)}, limbs);
    steps.LoopsTo = played.LoopsTo;
    for (const std::vector<int64_t> &at : played.States) {
        auto &step = steps.Steps.emplace_back();
        int32_t moveX = 0, moveY = 0;  // each cel moves those of the limbs after it
        // Each state runs parallel to limbs: entry i is the sequence position of limbs[i], and a
        // negative one draws nothing in this step.
        for (size_t i = 0; i < at.size(); ++i) {
            if (at[i] < 0)
                continue;
            const TAKOSDrawing drawing = AKOSDrawingAt(sequence, at[i]);
            for (const TAKOSDrawing::TCel &cel : drawing.Cels) {
                // This cel's place comes from the sequence itself. Its AKCI header is not read, so
                // it adds no move of its own.
                if (!cel.OwnPlace) {
                    step.push_back({limbs[i].Limb, cel.Cel, moveX + cel.X, moveY + cel.Y});
                    continue;
                }
                TCelPlace place;
                try {
                    place = celPlace(data, cel.Cel);
                } catch (const EDecoderError &) {
                    // Left for the drawing to report, with the cels that can be drawn.
                    step.push_back({limbs[i].Limb, cel.Cel, moveX, moveY});
                    continue;
                }
                // The cel is placed before its own move is added, so the move reaches just the
                // cels drawn after it.
                step.push_back({limbs[i].Limb, cel.Cel, moveX + place.Info.X, moveY + place.Info.Y});
                moveX += place.MoveX;
                // A cel's vertical move counts upwards, so it is subtracted: moves of 3 and 4
                // shift what follows by +3 and -4. The drawing's own move below is added on both
                // axes.
                moveY -= place.MoveY;
            }
            moveX += drawing.MoveX;
            moveY += drawing.MoveY;
        }
    }
    return steps;
}

int32_t TAKOSCostumeDecoder::GetTransparentColour(TDecoderHandle handle)
{
    // Codecs that DecodeCel does not know also get 255.
    return handles_.Get(handle).Codec == akColumnRuns ? 0 : 255;
}

void TAKOSCostumeDecoder::DescribeCostume(TDecoderHandle handle, TJson &out)
{
    out["codec"] = handles_.Get(handle).Codec;
}

void TAKOSCostumeDecoder::DescribeAnimation(TDecoderHandle handle, int32_t animationNumber, TJson &out)
{
    const TAKOSData &data = handles_.Get(handle);
    DescribeAKOSAnimation(payload(data, need(data.AKSQ, "AKSQ")), animation(data, animationNumber), out);
}
