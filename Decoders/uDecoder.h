#pragma once
// The decoder base and the eight decoder kinds. A decoder turns the bytes of
// one block into what a viewer shows or a saver writes. Every operation gets
// the block as the full path of its open file plus the block record; reads go
// through the open file, which undoes the file's byte encoding. Decoders never
// write to game files and keep all their state in their own instance.
//
// Every kind operation has a harmless default (writes nothing, counts 0), so
// a decoder overrides only what it supports.
//
// Failures are raised as EDecoderError (or another EDelvorinError) carrying a
// formatted message; recoverable damage is logged as a warning and decoding
// goes on with what can be read.
#include "uDecoderContext.h"
#include "uDecoderRecords.h"
#include "uDVTypes.h"
#include "uFont.h"
#include "uJson.h"
#include "uSoundRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TSCUMMFile;
class TStream;

class TDecoder {
public:
    explicit TDecoder(const TDecoderContext &context) : Ctx(context) {}
    virtual ~TDecoder() = default;
    TDecoder(const TDecoder &) = delete;
    TDecoder &operator=(const TDecoder &) = delete;

    // Whether this decoder can decode this particular block (default true).
    virtual bool CanDecode(const std::string &fileName, TBlock &block);
    // The name used in informer buttons and dialog titles (default "null").
    virtual std::string GetDisplayName(TBlock &block);
    // The kind number (TDecoderKind; default -1, no kind).
    virtual int32_t GetKindNumber() const { return dkNone; }
    // What the decoder reads of the block, as the command line's inspect
    // shows it: {"decoder": display name} here; kinds and decoders add what
    // they know (sizes, counts, codecs).
    virtual void Describe(const std::string &fileName, TBlock &block, TJson &out);

    const TDecoderContext &Context() const { return Ctx; }

protected:
    // The open file of that name; raises EDelvorinError when it is not open.
    TSCUMMFile &File(const std::string &fileName) const;
    // Up to count decoded bytes at an absolute position; fewer where the file
    // ends, none for a negative count. Never sized by more than the file holds.
    std::vector<uint8_t> ReadBytes(const std::string &fileName, int64_t position, int64_t count) const;
    // The whole block, header included (cut where the file ends).
    std::vector<uint8_t> ReadBlock(const std::string &fileName, const TBlock &block) const;
    // Up to count bytes at a place in the block (fewer where it or the
    // file ends).
    std::vector<uint8_t> ReadBlockBytes(const std::string &fileName, const TBlock &block, int64_t at,
                                        int64_t count) const;
    // The bytes ReadBytes gives, straight from the mapped file where they
    // need no decoding, else read into scratch (valid until scratch changes).
    std::span<const uint8_t> ReadView(const std::string &fileName, int64_t position, int64_t count,
                                      std::vector<uint8_t> &scratch) const;

    TDecoderContext Ctx;
};

// Kind 2: lines of text.
class TTextDecoder : public TDecoder {
public:
    using TDecoder::TDecoder;
    std::string GetDisplayName(TBlock &block) override;
    int32_t GetKindNumber() const override { return dkText; }

    // Replaces lines with the block's text.
    virtual void Decode(const std::string &fileName, TBlock &block, std::vector<std::string> &lines);
    // Hands the lines Decode gives to write, one at a time; decoders of long
    // texts override it to hand each line on as it is made, holding no more
    // of the text than they must.
    virtual void WriteLines(const std::string &fileName, TBlock &block,
                            const std::function<void(std::string_view)> &write);
    // A TTextHighlighting code (default plain text).
    virtual uint8_t GetHighlighting(const std::string &fileName, TBlock &block);
    // Adds "lines": the number of lines decoded.
    void Describe(const std::string &fileName, TBlock &block, TJson &out) override;
};

// Kind 1: indexed (or true-colour) pictures, one or more per block.
class TImageDecoder : public TDecoder {
public:
    using TDecoder::TDecoder;
    std::string GetDisplayName(TBlock &block) override;
    int32_t GetKindNumber() const override { return dkImage; }

    // Draws image imageNumber into the caller's zero-filled buffer of
    // ImageBufferSize(info) bytes.
    virtual void Decode(const std::string &fileName, TBlock &block, TPixelBuffer pixels,
                        int32_t imageNumber);
    virtual void GetPalette(const std::string &fileName, TBlock &block, TPaletteBuffer &palette,
                            int32_t imageNumber);
    // Default 0.
    virtual int32_t GetImageCount(const std::string &fileName, TBlock &block);
    // Default: all fields 0.
    virtual void GetImageInfo(const std::string &fileName, TBlock &block, TImageInfo &info,
                              int32_t imageNumber);
    // The colour number of an indexed picture that is see-through (default
    // -1: none).
    virtual int32_t GetTransparentColour(const std::string &fileName, TBlock &block, int32_t imageNumber);
    // Adds "images": [{"width", "height", "x", "y", "bits"}].
    void Describe(const std::string &fileName, TBlock &block, TJson &out) override;
};

// Kind 8: a plain byte stream, written by the binary saver.
class TBinaryDecoder : public TDecoder {
public:
    using TDecoder::TDecoder;
    std::string GetDisplayName(TBlock &block) override;
    int32_t GetKindNumber() const override { return dkBinary; }

    // Default: writes nothing.
    virtual void Decode(const std::string &fileName, TBlock &block, TStream &target);
    // The extension, with its period, of a file of what Decode writes
    // (".png"); empty (the default) when the block's own name says it.
    virtual std::string GetFileExtension(const std::string &fileName, TBlock &block);
};

// What the next frame of an open video is decoded against (the codecs'
// pictures and whatever else earlier frames left), taken to come back to: a
// player that jumps back restores the state after an earlier frame and plays
// on from there instead of from the first frame.
class TVideoDecoderState {
public:
    virtual ~TVideoDecoderState() = default;
    // The memory it holds.
    virtual size_t Bytes() const = 0;
};

// Kind 7: videos, worked on through a handle of an opened block.
class TVideoDecoder : public TDecoder {
public:
    using TDecoder::TDecoder;
    std::string GetDisplayName(TBlock &block) override;
    int32_t GetKindNumber() const override { return dkVideo; }

    // Default 0.
    virtual TDecoderHandle Open(const std::string &fileName, TBlock &block);
    virtual void Close(TDecoderHandle handle);
    virtual void DecodeFrame(TDecoderHandle handle, int32_t frameNumber, bool &paletteChanged,
                             TPaletteBuffer &palette, TPixelBuffer pixels);
    // Hands the frame's sound to the sink, packet by packet.
    virtual void GetFrameAudio(TDecoderHandle handle, int32_t frameNumber, const TAudioSink &sink);
    // Default: frame count 0, bits per pixel 0.
    virtual void GetVideoInfo(TDecoderHandle handle, TVideoInfo &info);
    // Default: 1, 0, 0.
    virtual void GetFrameInfo(TDecoderHandle handle, int32_t frameNumber, TFrameInfo &info);
    // Default: none, the decoder cannot go back (a player then opens the
    // video again and plays from the first frame).
    virtual std::unique_ptr<TVideoDecoderState> SaveState(TDecoderHandle handle);
    // Takes a state that SaveState of this decoder gave; raises
    // EDecoderError for any other.
    virtual void RestoreState(TDecoderHandle handle, const TVideoDecoderState &state);
    // Adds "frames", "width", "height" (of the first frame) and "rate".
    void Describe(const std::string &fileName, TBlock &block, TJson &out) override;
};

// Kind 9: walk boxes.
class TBoxDecoder : public TDecoder {
public:
    using TDecoder::TDecoder;
    std::string GetDisplayName(TBlock &block) override;
    int32_t GetKindNumber() const override { return dkBoxes; }

    virtual void DecodeBox(const std::string &fileName, TBlock &block, TBoxRecord &box, int32_t boxNumber);
    virtual void GetBoxInfo(const std::string &fileName, TBlock &block, TBoxInfo &info);
    // Adds "layout" and "boxes": [{"points", "zplane", "flags", "scale",
    // "scale_slot", "unknown"}].
    void Describe(const std::string &fileName, TBlock &block, TJson &out) override;
};

// Kind 10: rooms (background, objects, z-planes, palettes, boxes together).
class TRoomDecoder : public TDecoder {
public:
    using TDecoder::TDecoder;
    std::string GetDisplayName(TBlock &block) override;
    int32_t GetKindNumber() const override { return dkRoom; }

    // Default -1 (nothing opened).
    virtual TDecoderHandle Open(const std::string &fileName, TBlock &block);
    virtual void Close(TDecoderHandle handle);
    virtual void GetRoomInfo(TDecoderHandle handle, TRoomInfo &info);
    // Default "Palette %d" with the palette number.
    virtual std::string GetPaletteName(TDecoderHandle handle, int32_t paletteNumber);
    virtual void DrawBackground(TDecoderHandle handle, TPixelBuffer pixels);
    virtual void GetObjectHeader(TDecoderHandle handle, int32_t objectNumber, TObjectInfo &info);
    virtual void DrawObjectImage(TDecoderHandle handle, int32_t objectNumber, TPixelBuffer pixels,
                                 int32_t imageNumber);
    // Width * height bits, eight pixels a byte, most significant bit first.
    virtual void DrawZPlane(TDecoderHandle handle, int32_t zPlaneNumber, TPixelBuffer bits);
    virtual void DecodePalette(TDecoderHandle handle, int32_t paletteNumber, TPaletteBuffer &palette);
    virtual void DecodeBox(TDecoderHandle handle, int32_t boxNumber, TBoxRecord &box);
    // Adds "room" (sizes and counts) and "objects": the rectangles of the
    // object images that the composed room shows.
    void Describe(const std::string &fileName, TBlock &block, TJson &out) override;
};

// Kind 11: costumes. Not offered unless the decoder overrides CanDecode.
class TCostumeDecoder : public TDecoder {
public:
    using TDecoder::TDecoder;
    bool CanDecode(const std::string &fileName, TBlock &block) override;
    std::string GetDisplayName(TBlock &block) override;
    int32_t GetKindNumber() const override { return dkCostume; }

    // Default -1 (nothing opened).
    virtual TDecoderHandle Open(const std::string &fileName, TBlock &block);
    virtual void Close(TDecoderHandle handle);
    // Default 0, 0, 0.
    virtual void GetCostumeInfo(TDecoderHandle handle, TCostumeInfo &info);
    virtual void GetPalette(TDecoderHandle handle, TPaletteBuffer &palette);
    // Default: all fields 0.
    virtual void GetCelInfo(TDecoderHandle handle, int32_t celNumber, TCelInfo &info);
    virtual void DecodeCel(TDecoderHandle handle, int32_t celNumber, TPixelBuffer pixels);
    virtual void GetAnimationChannels(TDecoderHandle handle, int32_t animationNumber,
                                      TAnimationChannels &channels);
    // What each step of animation n draws (default: no steps). Raises
    // EDecoderError for an animation number out of range or a definition
    // that cannot be read.
    virtual TAnimationSteps GetAnimationSteps(TDecoderHandle handle, int32_t animationNumber);
    // The colour number drawn see-through (default 0).
    virtual int32_t GetTransparentColour(TDecoderHandle handle);
    // The bytes a cel's pixels may be read from (from its data to the end of
    // what holds it), or -1 when unknown (the default). No codec draws more
    // than kMaxPixelsPerCelByte pixels a byte, so a larger cel is damaged.
    virtual int64_t GetCelDataSize(TDecoderHandle handle, int32_t celNumber);

    // Adds "animations", "cels", "palette_size", what DescribeCostume adds,
    // "cel_info": [{"width", "height", "x", "y"}] and "animation_info": one
    // object per animation, what DescribeAnimation adds, or {"error"} for an
    // animation that cannot be read; from a handle opened and closed here.
    void Describe(const std::string &fileName, TBlock &block, TJson &out) override;

protected:
    // The decoder's own facts of an opened costume (default none).
    virtual void DescribeCostume(TDecoderHandle handle, TJson &out);
    // The limbs of animation n with their command sequences (default none).
    virtual void DescribeAnimation(TDecoderHandle handle, int32_t animationNumber, TJson &out);
};

constexpr int64_t kMaxPixelsPerCelByte = 256;

// Kind 12: fonts, shown as sample text drawn with them.
class TFontDecoder : public TDecoder {
public:
    using TDecoder::TDecoder;
    std::string GetDisplayName(TBlock &block) override;
    int32_t GetKindNumber() const override { return dkFont; }

    // The block's font. Default: raises EDecoderError.
    virtual TFont ReadFont(const std::string &fileName, TBlock &block);
    // Adds what DescribeFont adds.
    void Describe(const std::string &fileName, TBlock &block, TJson &out) override;
};

// Kind 5: one or more palettes per block.
class TPaletteDecoder : public TDecoder {
public:
    using TDecoder::TDecoder;
    std::string GetDisplayName(TBlock &block) override;
    int32_t GetKindNumber() const override { return dkPalette; }

    // Default 0.
    virtual int32_t GetPaletteCount(const std::string &fileName, TBlock &block);
    // Default 0.
    virtual int32_t GetColourCount(const std::string &fileName, TBlock &block, int32_t paletteNumber);
    // Default "Palette %d" with the number.
    virtual std::string GetPaletteName(const std::string &fileName, TBlock &block, int32_t paletteNumber);
    // Default: writes nothing.
    virtual void DecodePalette(const std::string &fileName, TBlock &block, TPaletteBuffer &palette,
                               int32_t paletteNumber);
    // Adds "palettes": [{"name", "colours"}].
    void Describe(const std::string &fileName, TBlock &block, TJson &out) override;
};

// Kind 12: sounds, one or more per block: sampled sound or a MIDI sequence.
class TSoundDecoder : public TDecoder {
public:
    using TDecoder::TDecoder;
    std::string GetDisplayName(TBlock &block) override;
    int32_t GetKindNumber() const override { return dkSound; }

    // Default 1.
    virtual int32_t GetSoundCount(const std::string &fileName, TBlock &block);
    // Default: samples.
    virtual TSoundContent GetContent(const std::string &fileName, TBlock &block, int32_t soundNumber);
    // Default: no samples.
    virtual TDecodedSound DecodeSound(const std::string &fileName, TBlock &block, int32_t soundNumber);
    // Default: an empty sequence.
    virtual TMidiSequence DecodeMidi(const std::string &fileName, TBlock &block, int32_t soundNumber);
    // Default: an empty program.
    virtual TSoundProgram DecodeProgram(const std::string &fileName, TBlock &block, int32_t soundNumber);
    // A sound that is a file of a common format already (a wave file of a
    // bundle) is written as it is: its bytes; empty for every other sound
    // (the default).
    virtual std::vector<uint8_t> StoredFile(const std::string &fileName, TBlock &block, int32_t soundNumber);

    // Adds "sounds": per sound its "content" and, for samples, "rate",
    // "channels", "bits", "codec", "frames", "seconds" and "marks"; for a
    // sequence what DescribeMidi adds; for a program its "title" and
    // "lines". DescribeSound adds a decoder's own.
    void Describe(const std::string &fileName, TBlock &block, TJson &out) override;

protected:
    // The decoder's own facts of one sound (default none).
    virtual void DescribeSound(const std::string &fileName, TBlock &block, int32_t soundNumber, TJson &out);
};

// Adds what a written MIDI file holds: "format", "division", "events",
// "notes", "tempos", "tracks" (events, notes, sysex, meta and ticks of
// each) and "not_carried".
void DescribeMidiFile(const TMidiSequence &sequence, TJson &out);
