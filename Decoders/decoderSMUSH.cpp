/*
 * Plays SMUSH videos held in a block, one numbered frame at a time. Open lists the block's FRME
 * children and returns a handle, by which the other calls reach the same TSMUSHData. DecodeFrame
 * walks a frame's chunks in file order, updating the palette, the picture and the state kept
 * between frames; GetFrameAudio feeds the same chunks to the sound tracks. Pictures and fades
 * build on earlier frames, so frames are to be decoded in order from 0, or onwards from a state
 * taken by SaveState and put back by RestoreState.
 */
#include "decoderSMUSH.h"

#include "uAnalyzer.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uLogger.h"
#include "uNUTFontReader.h"
#include "uSMUSHChunks.h"
#include "uSMUSHCodec1.h"
#include "uSMUSHReader.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr int32_t kFramesPerSecond = 12;
constexpr int32_t kHeaderPaletteSize = 794;  // AHDR: version, frame count, a word, palette, more
constexpr int32_t kFadeSize = 6;
constexpr int32_t kFullFadeSize = 2308;      // XPAL: a word pair, 768 deltas, a palette
// The codec is at byte 0, the width at 6 and the height at 8; the picture data starts at 14.
constexpr size_t kFrameObjectHeader = 14;

// Chunk sizes are stored high byte first, unlike the words read by SMUSHWordLE: 00 00 03 1A gives
// 3 * 256 + 26 = 794.
uint32_t bigEndian32(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

} // namespace

TSMUSH_CMIDecoder::TSMUSH_CMIDecoder(const TDecoderContext &context) : TVideoDecoder(context) {}

TSMUSH_CMIDecoder::~TSMUSH_CMIDecoder() = default;

std::string TSMUSH_CMIDecoder::GetDisplayName(TBlock &)
{
    return "SMUSH Video";
}

bool TSMUSH_CMIDecoder::CanDecode(const std::string &fileName, TBlock &block)
{
    // A font's glyphs are frames in codecs that no video uses.
    return !LooksLikeNUTFont(
        [&](int64_t at, int64_t count) { return ReadBlockBytes(fileName, block, at, count); });
}

// A closed handle is caught by its empty slot. The reference stays good while videos_ grows, as
// each video has its own allocation, and ends with Close.
TSMUSHData &TSMUSH_CMIDecoder::video(TDecoderHandle handle)
{
    if (handle < 0 || size_t(handle) >= videos_.size() || !videos_[size_t(handle)])
        throw EDecoderError(Format("Invalid video handle: %d", {handle}));
    return *videos_[size_t(handle)];
}

TDecoderHandle TSMUSH_CMIDecoder::Open(const std::string &fileName, TBlock &block)
{
    auto data = std::make_unique<TSMUSHData>();
    data->FileName = fileName;
    data->Animation.CopyFrom(block);
    File(fileName);  // raises when the file is not open
    {
        TBusyScope busy(Ctx.StatusOrNone(), "Preloading frame offsets");
        Ctx.Analyzer.AnalyzeIn(fileName, &data->Animation, data->Children);
    }
    // Frames borrows pointers to blocks that Children owns, so Children must not be listed anew
    // while the video is open.
    for (const auto &child : data->Children.Blocks)
        if (child->Spec && child->Spec->Tag == "FRME")
            data->Frames.push_back(child.get());

    // The video has to be in the list before GetVideoInfo, which finds it by its handle. If that
    // raises, the new entry is still the last one and is taken out again, so a failed Open leaves
    // no slot behind.
    videos_.push_back(std::move(data));
    const TDecoderHandle handle = TDecoderHandle(videos_.size() - 1);
    try {
        TVideoInfo info;
        GetVideoInfo(handle, info);
        videos_.back()->FrameCount = info.FrameCount;
    } catch (...) {
        videos_.pop_back();
        throw;
    }
    return handle;
}

void TSMUSH_CMIDecoder::Close(TDecoderHandle handle)
{
    // The slot is emptied and not erased, so other handles keep their positions; closing twice or
    // with an unknown handle does nothing.
    if (handle >= 0 && size_t(handle) < videos_.size())
        videos_[size_t(handle)].reset();
}

void TSMUSH_CMIDecoder::GetVideoInfo(TDecoderHandle handle, TVideoInfo &info)
{
    TSMUSHData &v = video(handle);
    const auto header = std::find_if(v.Children.Blocks.begin(), v.Children.Blocks.end(),
                                     [](const auto &child) { return child->Spec && child->Spec->Tag == "AHDR"; });
    if (header == v.Children.Blocks.end())
        throw EDecoderError(Format("Block \"%s\" not found", {"AHDR"}));
    // The count follows the 8-byte chunk header and a 2-byte version, hence 10. If its two bytes
    // cannot be read the video has 0 frames, and frameBlock then refuses every number.
    const std::vector<uint8_t> count = ReadBytes(v.FileName, int64_t((*header)->Offset) + 10, 2);
    info = TVideoInfo{};
    info.FrameCount = count.size() == 2 ? SMUSHWordLE(count.data()) : 0;
    info.FramesPerSecond = kFramesPerSecond;
    info.BitsPerPixel = 8;
    info.AudioChannels = 2;
    info.AudioSampleRate = 22050;
    info.AudioBitsPerSample = 16;
}

size_t TSMUSHPlayState::Bytes() const
{
    return sizeof(TSMUSHPlayState) + Codec37.MemoryBytes() + Codec47.MemoryBytes() + StoredFrame.size() +
           Audio.BytesHeld();
}

namespace {

struct TSMUSHSavedState : TVideoDecoderState {
    explicit TSMUSHSavedState(const TSMUSHPlayState &state) : State(state) {}
    size_t Bytes() const override { return State.Bytes(); }
    TSMUSHPlayState State;
};

} // namespace

std::unique_ptr<TVideoDecoderState> TSMUSH_CMIDecoder::SaveState(TDecoderHandle handle)
{
    return std::make_unique<TSMUSHSavedState>(video(handle));
}

void TSMUSH_CMIDecoder::RestoreState(TDecoderHandle handle, const TVideoDecoderState &state)
{
    TSMUSHData &v = video(handle);
    const auto *saved = dynamic_cast<const TSMUSHSavedState *>(&state);
    if (!saved)
        throw EDecoderError("Not a state of a SMUSH video");
    // The cast limits the assignment to the play state, the part that SaveState copied. A state of
    // another kind has raised before this point, with the video unchanged.
    static_cast<TSMUSHPlayState &>(v) = saved->State;
}

const TBlock &TSMUSH_CMIDecoder::frameBlock(TSMUSHData &v, int32_t frameNumber, TIndexMessage message)
{
    // Both limits count: with 100 frames announced and 98 FRME blocks found, numbers 98 and 99 are
    // refused.
    if (frameNumber < 0 || frameNumber >= v.FrameCount || size_t(frameNumber) >= v.Frames.size()) {
        if (message == TIndexMessage::Frame)
            throw EDecoderError(Format("Invalid frame index: %d (Max: %d)", {frameNumber, v.FrameCount}));
        throw EDecoderError(Format("Invalid index: %d", {frameNumber}));
    }
    return *v.Frames[size_t(frameNumber)];
}

std::span<const uint8_t> TSMUSH_CMIDecoder::frameBytes(TSMUSHData &v, const TBlock &frame)
{
    // A frame's size, its picture and its sound are asked for one after the
    // other: the bytes are found once for the three.
    if (v.ReadFrame == &frame)
        return v.ReadView;
    // Forgotten first, so that a read that raises cannot leave the old frame paired with a changed
    // buffer. The view may lie in v.ReadBytes, so it is to be used only until another frame is
    // read.
    v.ReadFrame = nullptr;
    const std::span<const uint8_t> size = ReadView(v.FileName, int64_t(frame.Offset) + 4, 4, v.ReadBytes);
    v.ReadView = size.size() < 4 ? std::span<const uint8_t>{}
                                 : ReadView(v.FileName, int64_t(frame.Offset) + 8, int64_t(bigEndian32(size.data())),
                                            v.ReadBytes);
    v.ReadFrame = &frame;
    return v.ReadView;
}

void TSMUSH_CMIDecoder::GetFrameInfo(TDecoderHandle handle, int32_t frameNumber, TFrameInfo &info)
{
    TSMUSHData &v = video(handle);
    const TBlock &frame = frameBlock(v, frameNumber, TIndexMessage::Index);
    const std::span<const uint8_t> bytes = frameBytes(v, frame);
    info.Width = v.Width;
    info.Height = v.Height;
    // The size starts as that of the pictures decoded so far, and the last object that fits
    // replaces it. Ten bytes are enough to reach the height at 8 and 9.
    for (const TSMUSHChunk &chunk : SMUSHChunks(bytes, frame.Offset))
        if (chunk.Tag == "FOBJ" && chunk.Data.size() >= 10) {
            const int32_t width = SMUSHWordLE(&chunk.Data[6]), height = SMUSHWordLE(&chunk.Data[8]);
            // An object too large to draw is skipped when the frame is
            // decoded, so it does not size the frame either.
            if (int64_t(width) * height > kMaxPicturePixels)
                continue;
            info.Width = width;
            info.Height = height;
        }
}

bool TSMUSH_CMIDecoder::readHeaderPalette(TSMUSHData &v, TPaletteBuffer &palette)
{
    const std::vector<uint8_t> header = ReadBytes(v.FileName, int64_t(v.Animation.Offset) + 8, 8);
    if (header.size() < 8 || std::memcmp(header.data(), "AHDR", 4) != 0) {
        Ctx.Log.Warning("AHDR Palette not found");
        return false;
    }
    if (bigEndian32(&header[4]) != uint32_t(kHeaderPaletteSize)) {
        Ctx.Log.Warning("Unknown AHDR");
        return false;
    }
    // The palette comes after the block's 8-byte header, the AHDR chunk's 8-byte header and 6
    // bytes of version, frame count and one word. A short read replaces only the first colours.
    const std::vector<uint8_t> colours = ReadBytes(v.FileName, int64_t(v.Animation.Offset) + 16 + 6, kPaletteBufferSize);
    std::copy(colours.begin(), colours.end(), palette.begin());
    return true;
}

void TSMUSH_CMIDecoder::fadePalette(TSMUSHData &v, const TSMUSHChunk &chunk, TPaletteBuffer &palette)
{
    const size_t size = chunk.Data.size();
    if (size == size_t(kFullFadeSize)) {
        const uint8_t *p = chunk.Data.data() + 4;
        for (size_t i = 0; i < v.PaletteDeltas.size(); ++i, p += 2)
            v.PaletteDeltas[i] = int16_t(SMUSHWordLE(p));
        std::copy_n(p, kPaletteBufferSize, palette.begin());
    } else if (size == size_t(kFadeSize)) {
        for (size_t i = 0; i < palette.size(); ++i) {
            // Each short XPAL moves the caller's palette one step, so the previous frame's palette
            // must be handed in. A value of 100 with a delta of 1280 gives 12900 + 1280 = 14180,
            // and 14180 / 128 = 110. A negative sum becomes 0, and results above 255 become 255.
            const int32_t t = palette[i] * 129 + v.PaletteDeltas[i];
            palette[i] = uint8_t(t < 0 ? 0 : std::min(t / 128, 255));
        }
    }
}

void TSMUSH_CMIDecoder::decodeFrameObject(TSMUSHData &v, const TSMUSHChunk &chunk, TPixelBuffer pixels)
{
    if (chunk.Data.size() < kFrameObjectHeader) {
        Ctx.Log.Warning(Format("The SMUSH frame object at %d is too short", {chunk.Offset}));
        return;
    }
    const uint8_t *h = chunk.Data.data();
    const int32_t codec = SMUSHWordLE(h), w = SMUSHWordLE(h + 6), height = SMUSHWordLE(h + 8);
    // The first object accepted fixes the video's size, and later ones of another size are
    // skipped. The codec 37 and 47 buffers depend on this, being allocated once for that size.
    const bool otherSize = v.Width > 0 && v.Height > 0 && (w != v.Width || height != v.Height);
    if (otherSize || !IsPictureSize(w, height)) {
        Ctx.Log.Warning(Format("Skipping frame with weird width/height (w: %d, h: %d)", {w, height}));
        return;
    }
    v.Width = w;
    v.Height = height;
    const std::span<const uint8_t> data = chunk.Data.subspan(kFrameObjectHeader);
    bool complete = true;
    switch (codec) {
    case 1:
    case 3: complete = DecodeSMUSHCodec1(data, height, pixels.first(std::min(pixels.size(), size_t(w) * height))); break;
    case 37:
        if (!v.Codec37.Allocated())
            v.Codec37.Allocate(w, height);
        complete = v.Codec37.Decode(data, w, height, pixels);
        break;
    case 47:
        if (!v.Codec47.Allocated())
            v.Codec47.Allocate(w, height);
        // Built at the first codec 47 object and then shared by this decoder's videos.
        if (!codec47Tables_)
            codec47Tables_ = std::make_unique<TSMUSHCodec47Tables>();
        complete = v.Codec47.Decode(data, w, height, *codec47Tables_, pixels);
        break;
    default: throw EDecoderError(Format("Unknown SMUSH Codec %d", {codec}));
    }
    if (!complete || chunk.CutShort)
        Ctx.Log.Warning(Format("The SMUSH frame object at %d (codec %d) ends before its picture is complete",
                               {chunk.Offset, codec}));
    // STOR only sets the flag; the next object that gets this far is the one kept, in the same
    // frame or a later one. A skipped object returns earlier and leaves the flag set.
    if (v.StorePending) {
        v.StoredFrame.resize(size_t(w) * height);
        std::copy_n(pixels.begin(), std::min(pixels.size(), v.StoredFrame.size()), v.StoredFrame.begin());
        v.StorePending = false;
    }
}

void TSMUSH_CMIDecoder::DecodeFrame(TDecoderHandle handle, int32_t frameNumber, bool &paletteChanged,
                                    TPaletteBuffer &palette, TPixelBuffer pixels)
{
    TSMUSHData &v = video(handle);
    const TBlock &frame = frameBlock(v, frameNumber, TIndexMessage::Frame);
    paletteChanged = false;
    // The header palette goes in before the chunks, so an NPAL or XPAL in frame 0 acts on top of
    // it.
    if (frameNumber == 0)
        paletteChanged = readHeaderPalette(v, palette);
    const std::span<const uint8_t> bytes = frameBytes(v, frame);
    for (const TSMUSHChunk &chunk : SMUSHChunks(bytes, frame.Offset)) {
        if (chunk.Tag == "NPAL") {
            std::copy_n(chunk.Data.begin(), std::min(chunk.Data.size(), palette.size()), palette.begin());
            paletteChanged = true;
        } else if (chunk.Tag == "XPAL") {
            fadePalette(v, chunk, palette);
            paletteChanged = true;
        } else if (chunk.Tag == "FOBJ") {
            decodeFrameObject(v, chunk, pixels);
        } else if (chunk.Tag == "STOR") {
            v.StorePending = true;
        } else if (chunk.Tag == "FTCH" && !v.StoredFrame.empty()) {
            // The kept picture replaces what the buffer holds, and objects later in the frame are
            // drawn over it. An FTCH with nothing stored yet is ignored.
            std::copy_n(v.StoredFrame.begin(), std::min(pixels.size(), v.StoredFrame.size()), pixels.begin());
        }
    }
}

void TSMUSH_CMIDecoder::GetFrameAudio(TDecoderHandle handle, int32_t frameNumber, const TAudioSink &sink)
{
    TSMUSHData &v = video(handle);
    const TBlock &frame = frameBlock(v, frameNumber, TIndexMessage::Frame);
    const std::span<const uint8_t> bytes = frameBytes(v, frame);
    const TSoundWarn warn = [this](const std::string &message) { Ctx.Log.Warning(message); };
    // Each chunk is passed on with its tag and none is picked out here. EndFrame has to come after
    // the frame's last chunk.
    for (const TSMUSHChunk &chunk : SMUSHChunks(bytes, frame.Offset))
        v.Audio.Feed(chunk.Tag, chunk.Data, sink, warn);
    // The last frame there is hands on what the tracks hold, however many
    // frames the header announces.
    const int32_t frames = std::min(v.FrameCount, int32_t(v.Frames.size()));
    v.Audio.EndFrame(frameNumber, frames, kFramesPerSecond, sink, warn);
}

bool TSMUSH_CMIDecoder::IsPictureSize(int32_t width, int32_t height)
{
    // The product is formed in 64 bits, as two 16-bit words can multiply past the signed 32-bit
    // range.
    return width >= 320 && height >= 200 && int64_t(width) * height <= kMaxPicturePixels;
}

TSMUSH_CMIDecoder::TSummary TSMUSH_CMIDecoder::Summarize(TDecoderHandle handle)
{
    TSMUSHData &v = video(handle);
    TSummary summary;
    // No picture is decoded, so codecs that DecodeFrame would refuse are listed too. The size is
    // that of the first object that passes IsPictureSize, and stays 0 by 0 when none does.
    for (const TBlock *frame : v.Frames) {
        const std::span<const uint8_t> bytes = frameBytes(v, *frame);
        for (const TSMUSHChunk &chunk : SMUSHChunks(bytes, frame->Offset)) {
            if (chunk.Tag != "FOBJ" || chunk.Data.size() < 10)
                continue;
            const int32_t codec = SMUSHWordLE(chunk.Data.data());
            if (std::find(summary.Codecs.begin(), summary.Codecs.end(), codec) == summary.Codecs.end())
                summary.Codecs.push_back(codec);
            const int32_t w = SMUSHWordLE(&chunk.Data[6]), h = SMUSHWordLE(&chunk.Data[8]);
            if (summary.Width == 0 && IsPictureSize(w, h)) {
                summary.Width = w;
                summary.Height = h;
            }
        }
    }
    std::sort(summary.Codecs.begin(), summary.Codecs.end());
    return summary;
}

void TSMUSH_CMIDecoder::Describe(const std::string &fileName, TBlock &block, TJson &out)
{
    TVideoDecoder::Describe(fileName, block, out);
    const TDecoderHandle handle = Open(fileName, block);
    TSummary summary;
    // The handle belongs to this call alone, so it must be closed also when reading a frame
    // raises.
    try {
        summary = Summarize(handle);
    } catch (...) {
        Close(handle);
        throw;
    }
    Close(handle);
    out["width"] = summary.Width;
    out["height"] = summary.Height;
    TJson &codecs = out["codecs"] = TJson::Array();
    for (int32_t codec : summary.Codecs)
        codecs.Push(codec);
}
