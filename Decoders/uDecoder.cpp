/*
 * Holds the default behaviour of the decoder kinds and the shared way they read a file. Reads go
 * through ReadView, which clips the range to the file and prefers mapped bytes to a copy. Most
 * defaults answer with nothing, so a concrete decoder replaces just what its format has. The
 * Describe methods build the JSON description from those same replaceable calls: the base writes
 * the decoder's name, then the kind adds its own fields. Kinds that work with handles open one for
 * this and close it again, also when reading fails.
 */
#include "uDecoder.h"

#include "uErrors.h"
#include "uFileHandler.h"
#include "uFormat.h"
#include "uMidiFile.h"
#include "uRoomDescription.h"
#include "uSCUMMFile.h"

#include <algorithm>
#include <limits>

int64_t ImageRowBytes(const TImageInfo &info)
{
    // A damaged width or depth counts as no bytes, so a negative size never reaches a buffer. The
    // product is formed in 64 bits: 320 pixels of 4 bits give 160.
    if (info.Width <= 0 || info.BitsPerPixel <= 0)
        return 0;
    return int64_t(info.Width) * info.BitsPerPixel / 8;
}

int64_t ImageBufferSize(const TImageInfo &info)
{
    // Tested apart from the width, as a negative height would otherwise turn the product negative.
    if (info.Height <= 0)
        return 0;
    return ImageRowBytes(info) * info.Height;
}

// ---- TDecoder -------------------------------------------------------------

bool TDecoder::CanDecode(const std::string &, TBlock &)
{
    // Blocks are accepted unless a decoder objects; TCostumeDecoder reverses this default.
    return true;
}

std::string TDecoder::GetDisplayName(TBlock &)
{
    return "null";
}

void TDecoder::Describe(const std::string &, TBlock &block, TJson &out)
{
    // The kinds' own Describe methods call this first and then add to the same object.
    out["decoder"] = GetDisplayName(block);
}

// Turns a file that is not open into an exception, so callers can use the reference without a
// test.
TSCUMMFile &TDecoder::File(const std::string &fileName) const
{
    TSCUMMFile *file = Ctx.Files.GetFile(fileName);
    if (!file)
        throw EDelvorinError(Format("File \"%s\" is not open", {fileName}));
    return *file;
}

std::vector<uint8_t> TDecoder::ReadBytes(const std::string &fileName, int64_t position, int64_t count) const
{
    std::vector<uint8_t> bytes;
    const std::span<const uint8_t> view = ReadView(fileName, position, count, bytes);
    // ReadView answers either with mapped bytes, which are copied here, or with a view of bytes
    // itself. In the second case the data is already in place, and assigning a vector from its own
    // range is not allowed.
    if (view.data() != bytes.data())
        bytes.assign(view.begin(), view.end());
    return bytes;
}

// The view points into the mapped file or into scratch, so the caller must keep scratch alive and
// unchanged while using it. A range that starts outside the file gives an empty view and leaves
// scratch as it was.
std::span<const uint8_t> TDecoder::ReadView(const std::string &fileName, int64_t position, int64_t count,
                                           std::vector<uint8_t> &scratch) const
{
    TSCUMMFile &file = File(fileName);
    if (count <= 0 || position < 0 || position >= file.FileSize())
        return {};
    // Cut to the end of the file, and to what the 32-bit counts of the file calls can carry: 100
    // bytes asked for 40 before the end become 40.
    count = std::min({count, file.FileSize() - position, int64_t(std::numeric_limits<int32_t>::max())});
    const std::span<const uint8_t> mapped = file.MappedBytes(position, static_cast<int32_t>(count));
    if (!mapped.empty())
        return mapped;
    scratch.resize(static_cast<size_t>(count));
    // Shrinks the buffer to the number of bytes read, so a short read shows as a short result and
    // not as trailing zeros.
    scratch.resize(static_cast<size_t>(file.ReadAt(position, scratch.data(), static_cast<int32_t>(count))));
    return scratch;
}

std::vector<uint8_t> TDecoder::ReadBlock(const std::string &fileName, const TBlock &block) const
{
    // The result is shorter than block.Size when the file ends inside the block; callers that need
    // it whole must compare the two.
    return ReadBytes(fileName, block.Offset, block.Size);
}

// ---- kinds ------------------------------------------------------------------

std::string TTextDecoder::GetDisplayName(TBlock &)
{
    return "text";
}

uint8_t TTextDecoder::GetHighlighting(const std::string &, TBlock &)
{
    return thPlain;
}

// Adds no lines, so WriteLines and the line count of Describe come out empty.
void TTextDecoder::Decode(const std::string &, TBlock &, std::vector<std::string> &) {}

void TTextDecoder::WriteLines(const std::string &fileName, TBlock &block,
                              const std::function<void(std::string_view)> &write)
{
    std::vector<std::string> lines;
    // The lines are gathered first and handed over one by one. They are freed on return, so write
    // must copy a view it wants to keep.
    Decode(fileName, block, lines);
    for (const std::string &line : lines)
        write(line);
}

void TTextDecoder::Describe(const std::string &fileName, TBlock &block, TJson &out)
{
    TDecoder::Describe(fileName, block, out);
    int64_t count = 0;
    // Counts through the writer, so the number matches what WriteLines puts out.
    WriteLines(fileName, block, [&count](std::string_view) { ++count; });
    out["lines"] = count;
}

std::vector<uint8_t> TDecoder::ReadBlockBytes(const std::string &fileName, const TBlock &block, int64_t at,
                                              int64_t count) const
{
    // at counts from the block's start. The request is cut to the block here and to the file in
    // ReadBytes: 20 bytes at 90 of a block of 100 give 10. Without the first cut the bytes of the
    // next block would come along.
    if (at < 0 || at >= block.Size)
        return {};
    return ReadBytes(fileName, int64_t(block.Offset) + at, std::min(count, int64_t(block.Size) - at));
}

std::string TImageDecoder::GetDisplayName(TBlock &)
{
    return "Image";
}

// Leaves the buffer as the caller prepared it.
void TImageDecoder::Decode(const std::string &, TBlock &, TPixelBuffer, int32_t) {}

void TImageDecoder::GetPalette(const std::string &, TBlock &, TPaletteBuffer &, int32_t) {}

int32_t TImageDecoder::GetImageCount(const std::string &, TBlock &)
{
    return 0;
}

void TImageDecoder::GetImageInfo(const std::string &, TBlock &, TImageInfo &info, int32_t)
{
    info = TImageInfo{};
}

int32_t TImageDecoder::GetTransparentColour(const std::string &, TBlock &, int32_t)
{
    // -1 cannot be a palette index, so it can mean that no colour is see-through.
    return -1;
}

void TImageDecoder::Describe(const std::string &fileName, TBlock &block, TJson &out)
{
    TDecoder::Describe(fileName, block, out);
    // The array is put in before the count is known, so the key is there for a block without
    // images too.
    TJson &images = out["images"] = TJson::Array();
    const int32_t count = GetImageCount(fileName, block);
    for (int32_t n = 0; n < count; ++n) {
        TImageInfo info;
        // Only the information is asked for; the pixels are not decoded for a description.
        GetImageInfo(fileName, block, info, n);
        TJson &image = images.Push(TJson::Object());
        image["width"] = info.Width;
        image["height"] = info.Height;
        image["x"] = info.X;
        image["y"] = info.Y;
        image["bits"] = info.BitsPerPixel;
    }
}

std::string TBinaryDecoder::GetDisplayName(TBlock &)
{
    return "Binary";
}

void TBinaryDecoder::Decode(const std::string &, TBlock &, TStream &) {}

std::string TBinaryDecoder::GetFileExtension(const std::string &, TBlock &)
{
    return std::string();
}

std::string TVideoDecoder::GetDisplayName(TBlock &)
{
    return "Video";
}

TDecoderHandle TVideoDecoder::Open(const std::string &, TBlock &)
{
    return 0;
}

void TVideoDecoder::Close(TDecoderHandle) {}

void TVideoDecoder::DecodeFrame(TDecoderHandle, int32_t, bool &, TPaletteBuffer &, TPixelBuffer) {}

void TVideoDecoder::GetFrameAudio(TDecoderHandle, int32_t, const TAudioSink &) {}

void TVideoDecoder::GetVideoInfo(TDecoderHandle, TVideoInfo &info)
{
    // With no frames reported, Describe does not ask for the first one.
    info.FrameCount = 0;
    info.BitsPerPixel = 0;
}

void TVideoDecoder::GetFrameInfo(TDecoderHandle, int32_t, TFrameInfo &info)
{
    info = TFrameInfo{1, 0, 0};
}

std::unique_ptr<TVideoDecoderState> TVideoDecoder::SaveState(TDecoderHandle)
{
    // Null tells the caller there is no state to go back to; RestoreState raises to match, so a
    // decoder that supports this must replace both.
    return nullptr;
}

void TVideoDecoder::RestoreState(TDecoderHandle, const TVideoDecoderState &)
{
    throw EDecoderError("This video decoder cannot go back to an earlier frame");
}

void TVideoDecoder::Describe(const std::string &fileName, TBlock &block, TJson &out)
{
    TDecoder::Describe(fileName, block, out);
    // Opened before the try block: when Open itself raises, there is no handle to close.
    const TDecoderHandle handle = Open(fileName, block);
    try {
        TVideoInfo info;
        GetVideoInfo(handle, info);
        TFrameInfo frame;
        // Width and height are taken from the first frame; without frames the initial values of
        // TFrameInfo are written.
        if (info.FrameCount > 0)
            GetFrameInfo(handle, 0, frame);
        out["frames"] = info.FrameCount;
        out["width"] = frame.Width;
        out["height"] = frame.Height;
        out["rate"] = info.FramesPerSecond;
    } catch (...) {
        // Gives the handle back before the exception travels on; the normal path closes it after
        // the last field.
        Close(handle);
        throw;
    }
    Close(handle);
}

std::string TBoxDecoder::GetDisplayName(TBlock &)
{
    return "Boxes";
}

void TBoxDecoder::DecodeBox(const std::string &, TBlock &, TBoxRecord &, int32_t) {}

void TBoxDecoder::GetBoxInfo(const std::string &, TBlock &, TBoxInfo &) {}

void TBoxDecoder::Describe(const std::string &fileName, TBlock &block, TJson &out)
{
    TDecoder::Describe(fileName, block, out);
    DescribeBoxes(*this, fileName, block, out);
}

std::string TRoomDecoder::GetDisplayName(TBlock &)
{
    return "Room";
}

TDecoderHandle TRoomDecoder::Open(const std::string &, TBlock &)
{
    // -1 is no valid list index, so it cannot be mistaken for an opened room.
    return -1;
}

void TRoomDecoder::Close(TDecoderHandle) {}
void TRoomDecoder::GetRoomInfo(TDecoderHandle, TRoomInfo &) {}

std::string TRoomDecoder::GetPaletteName(TDecoderHandle, int32_t paletteNumber)
{
    return Format("Palette %d", {paletteNumber});
}

void TRoomDecoder::DrawBackground(TDecoderHandle, TPixelBuffer) {}
void TRoomDecoder::GetObjectHeader(TDecoderHandle, int32_t, TObjectInfo &) {}
void TRoomDecoder::DrawObjectImage(TDecoderHandle, int32_t, TPixelBuffer, int32_t) {}
void TRoomDecoder::DrawZPlane(TDecoderHandle, int32_t, TPixelBuffer) {}
void TRoomDecoder::DecodePalette(TDecoderHandle, int32_t, TPaletteBuffer &) {}
void TRoomDecoder::DecodeBox(TDecoderHandle, int32_t, TBoxRecord &) {}

void TRoomDecoder::Describe(const std::string &fileName, TBlock &block, TJson &out)
{
    TDecoder::Describe(fileName, block, out);
    DescribeRoom(*this, fileName, block, out);
}

bool TCostumeDecoder::CanDecode(const std::string &, TBlock &)
{
    // Unlike the base class, a costume decoder takes no block until it says so itself.
    return false;
}

std::string TCostumeDecoder::GetDisplayName(TBlock &)
{
    return "Costume";
}

TDecoderHandle TCostumeDecoder::Open(const std::string &, TBlock &)
{
    return -1;
}

void TCostumeDecoder::Close(TDecoderHandle) {}

void TCostumeDecoder::GetCostumeInfo(TDecoderHandle, TCostumeInfo &info)
{
    info = TCostumeInfo{};
}

void TCostumeDecoder::GetPalette(TDecoderHandle, TPaletteBuffer &) {}

void TCostumeDecoder::GetCelInfo(TDecoderHandle, int32_t, TCelInfo &info)
{
    info = TCelInfo{};
}

void TCostumeDecoder::DecodeCel(TDecoderHandle, int32_t, TPixelBuffer) {}
void TCostumeDecoder::GetAnimationChannels(TDecoderHandle, int32_t, TAnimationChannels &) {}

TAnimationSteps TCostumeDecoder::GetAnimationSteps(TDecoderHandle, int32_t)
{
    return {};
}

int32_t TCostumeDecoder::GetTransparentColour(TDecoderHandle)
{
    // 0 is a colour number here, not a sign for none as -1 is with images.
    return 0;
}

int64_t TCostumeDecoder::GetCelDataSize(TDecoderHandle, int32_t)
{
    // -1 keeps an unanswered size apart from a cel of 0 bytes.
    return -1;
}

// This and DescribeAnimation let a decoder add fields to the description without repeating the
// opening, closing and loops of Describe.
void TCostumeDecoder::DescribeCostume(TDecoderHandle, TJson &) {}
void TCostumeDecoder::DescribeAnimation(TDecoderHandle, int32_t, TJson &) {}

void TCostumeDecoder::Describe(const std::string &fileName, TBlock &block, TJson &out)
{
    TDecoder::Describe(fileName, block, out);
    // Opened before the closer exists, so a failing Open leads to no Close.
    const TDecoderHandle handle = Open(fileName, block);
    // Closed whatever happens while reading.
    struct TCloser {
        TCostumeDecoder &Decoder;
        TDecoderHandle Handle;
        // Runs on return and while an exception passes. Close must not raise here: an exception
        // leaving a destructor ends the program.
        ~TCloser() { Decoder.Close(Handle); }
    } closer{*this, handle};
    TCostumeInfo info;
    GetCostumeInfo(handle, info);
    out["animations"] = info.AnimationCount;
    out["cels"] = info.CelCount;
    out["palette_size"] = info.PaletteSize;
    DescribeCostume(handle, out);
    TJson &cels = out["cel_info"] = TJson::Array();
    for (int32_t n = 0; n < info.CelCount; ++n) {
        TCelInfo cel;
        // An error here is not caught, so one unreadable cel ends the whole description, in
        // contrast to the animations below.
        GetCelInfo(handle, n, cel);
        TJson &entry = cels.Push(TJson::Object());
        entry["width"] = cel.Width;
        entry["height"] = cel.Height;
        entry["x"] = cel.X;
        entry["y"] = cel.Y;
    }
    // One damaged animation does not hide the others.
    TJson &animations = out["animation_info"] = TJson::Array();
    for (int32_t n = 0; n < info.AnimationCount; ++n) {
        TJson &entry = animations.Push(TJson::Object());
        try {
            DescribeAnimation(handle, n, entry);
        } catch (const EDecoderError &e) {
            // Starts the entry afresh, as DescribeAnimation may have written some fields before it
            // raised. Other kinds of exception are not held back.
            entry = TJson::Object();
            entry["error"] = std::string(e.what());
        }
    }
}

std::string TFontDecoder::GetDisplayName(TBlock &)
{
    return "Font";
}

TFont TFontDecoder::ReadFont(const std::string &, TBlock &block)
{
    // Raises instead of returning an empty font, so Describe fails as well for a decoder without
    // its own ReadFont. Spec may be null, hence the test before its tag is read.
    throw EDecoderError(Format("No font in the %s block at %d", {block.Spec ? block.Spec->Tag : "", block.Offset}));
}

void TFontDecoder::Describe(const std::string &fileName, TBlock &block, TJson &out)
{
    TDecoder::Describe(fileName, block, out);
    DescribeFont(ReadFont(fileName, block), out);
}

std::string TPaletteDecoder::GetDisplayName(TBlock &)
{
    return "Palette";
}

int32_t TPaletteDecoder::GetPaletteCount(const std::string &, TBlock &)
{
    return 0;
}

int32_t TPaletteDecoder::GetColourCount(const std::string &, TBlock &, int32_t)
{
    return 0;
}

std::string TPaletteDecoder::GetPaletteName(const std::string &, TBlock &, int32_t paletteNumber)
{
    // Numbers are shown as they are counted, so the first palette is "Palette 0".
    return Format("Palette %d", {paletteNumber});
}

// Writes nothing; a buffer the caller has cleared stays cleared.
void TPaletteDecoder::DecodePalette(const std::string &, TBlock &, TPaletteBuffer &, int32_t) {}

void TPaletteDecoder::Describe(const std::string &fileName, TBlock &block, TJson &out)
{
    TDecoder::Describe(fileName, block, out);
    TJson &palettes = out["palettes"] = TJson::Array();
    const int32_t count = GetPaletteCount(fileName, block);
    for (int32_t n = 0; n < count; ++n) {
        TJson &palette = palettes.Push(TJson::Object());
        palette["name"] = GetPaletteName(fileName, block, n);
        palette["colours"] = GetColourCount(fileName, block, n);
    }
}

std::string TSoundDecoder::GetDisplayName(TBlock &)
{
    return "Sound";
}

int32_t TSoundDecoder::GetSoundCount(const std::string &, TBlock &)
{
    // Together with the Samples default of GetContent this lets a decoder with one sampled sound
    // replace DecodeSound alone.
    return 1;
}

TSoundContent TSoundDecoder::GetContent(const std::string &, TBlock &, int32_t)
{
    return TSoundContent::Samples;
}

TDecodedSound TSoundDecoder::DecodeSound(const std::string &, TBlock &, int32_t)
{
    return {};
}

TMidiSequence TSoundDecoder::DecodeMidi(const std::string &, TBlock &, int32_t)
{
    return {};
}

TSoundProgram TSoundDecoder::DecodeProgram(const std::string &, TBlock &, int32_t)
{
    return {};
}

std::vector<uint8_t> TSoundDecoder::StoredFile(const std::string &, TBlock &, int32_t)
{
    return {};
}

void TSoundDecoder::DescribeSound(const std::string &, TBlock &, int32_t, TJson &) {}

void TSoundDecoder::Describe(const std::string &fileName, TBlock &block, TJson &out)
{
    TDecoder::Describe(fileName, block, out);
    TJson &sounds = out["sounds"] = TJson::Array();
    const int32_t count = GetSoundCount(fileName, block);
    for (int32_t n = 0; n < count; ++n) {
        TJson &sound = sounds.Push(TJson::Object());
        // The content type picks the one decoding call that is made and the fields that follow.
        // The sound is decoded in full for its figures, so describing a block costs as much as
        // reading its sounds.
        const TSoundContent content = GetContent(fileName, block, n);
        if (content == TSoundContent::Midi) {
            sound["content"] = "midi";
            const TMidiSequence sequence = DecodeMidi(fileName, block, n);
            DescribeMidiFile(sequence, sound);
        } else if (content == TSoundContent::Program) {
            sound["content"] = "program";
            const TSoundProgram program = DecodeProgram(fileName, block, n);
            sound["title"] = program.Title;
            TJson &lines = sound["lines"] = TJson::Array();
            for (const std::string &line : program.Lines)
                lines.Push(line);
        } else {
            sound["content"] = "samples";
            const TDecodedSound decoded = DecodeSound(fileName, block, n);
            sound["rate"] = decoded.SampleRate;
            sound["channels"] = decoded.Channels;
            sound["bits"] = decoded.SourceBits;
            sound["codec"] = decoded.Codec;
            sound["frames"] = decoded.FrameCount();
            sound["seconds"] = decoded.Seconds();
            TJson &marks = sound["marks"] = TJson::Array();
            for (const TSoundMark &mark : decoded.Marks) {
                TJson &m = marks.Push(TJson::Object());
                m["frame"] = mark.Frame;
                m["text"] = mark.Text;
            }
        }
        // Called last for each sound, so a decoder can add to the common fields or overwrite them.
        DescribeSound(fileName, block, n, sound);
    }
}

void DescribeMidiFile(const TMidiSequence &sequence, TJson &out)
{
    // The figures are counted from the finished MIDI file, not from the data it was made from. The
    // not_carried lines come from the sequence itself, as the file cannot tell what was left out
    // of it.
    const TMidiSummary summary = ReadMidiSummary(sequence.File, {});
    out["format"] = summary.Format;
    out["division"] = summary.Division;
    out["events"] = summary.Events();
    out["notes"] = summary.Notes();
    TJson &tempos = out["tempos"] = TJson::Array();
    for (int64_t tempo : summary.Tempos)
        tempos.Push(tempo);
    TJson &tracks = out["tracks"] = TJson::Array();
    for (const TMidiTrackSummary &track : summary.Tracks) {
        TJson &t = tracks.Push(TJson::Object());
        t["events"] = track.Events;
        t["notes"] = track.Notes;
        t["sysex"] = track.SystemExclusive;
        t["meta"] = track.Meta;
        t["ticks"] = track.Ticks;
    }
    TJson &notCarried = out["not_carried"] = TJson::Array();
    for (const std::string &line : sequence.NotCarried)
        notCarried.Push(line);
}
