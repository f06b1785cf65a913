#pragma once
// The plain records that decoders hand to viewers, savers and the command
// line: palettes, pixel buffers and the information records of each kind.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Decoder kind numbers; viewers and savers are matched to decoders by them.
// 0 is the hex viewer's, which no decoder has; 3, 4 and 6 are unused. 12
// is the sound kind, newer than the others.
enum TDecoderKind : int32_t {
    dkNone = -1,
    dkHex = 0,
    dkImage = 1,
    dkText = 2,
    dkPalette = 5,
    dkVideo = 7,
    dkBinary = 8,
    dkBoxes = 9,
    dkRoom = 10,
    dkCostume = 11,
    dkFont = 12,
    dkSound = 13,
};

// Text highlighting codes of the text kind.
enum TTextHighlighting : uint8_t {
    thPlain = 0,
    thLua = 1,
    thSCUMMListing = 2,
    thSCUMMDecompiled = 3,
};

constexpr int32_t kPaletteEntries = 256;
constexpr int32_t kPaletteBufferSize = 3 * kPaletteEntries;

// 256 entries of red, green, blue, one byte each, used as stored. The caller
// provides it (usually zero-filled); a decoder writes from entry 0 upward and
// leaves the entries it does not write as they were.
using TPaletteBuffer = std::array<uint8_t, kPaletteBufferSize>;

// Rows from top to bottom, each width * bits-per-pixel / 8 bytes, no padding.
// The caller allocates and zero-fills it after asking for the image size; a
// decoder writes nothing beyond its end, whatever the file says.
using TPixelBuffer = std::span<uint8_t>;

struct TImageInfo {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BitsPerPixel = 0;
    // At 32 bits per pixel: the fourth byte of a pixel is its opacity (0
    // see-through, 255 opaque) rather than unused.
    bool Alpha = false;
};

// A costume cel is described like an image.
using TCelInfo = TImageInfo;

// Bytes in one row of an image: width * bits-per-pixel / 8 (0 for nonsense).
int64_t ImageRowBytes(const TImageInfo &info);
// Bytes of the whole pixel buffer of an image (0 for nonsense sizes).
int64_t ImageBufferSize(const TImageInfo &info);

struct TVideoInfo {
    int32_t FrameCount = 0;
    int32_t FramesPerSecond = 0;
    int32_t BitsPerPixel = 0;
    int32_t AudioChannels = 0;
    int32_t AudioSampleRate = 0;
    int32_t AudioBitsPerSample = 0;
};

struct TFrameInfo {
    int32_t Reserved = 1;  // set by the kind's default; no viewer reads it
    int32_t Width = 0;
    int32_t Height = 0;
};

struct TBoxInfo {
    int32_t Layout = 0;  // the game's box format: 2, 3 or 8
    int32_t Count = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

struct TBoxRecord {
    int32_t P1X = 0, P1Y = 0;
    int32_t P2X = 0, P2Y = 0;
    int32_t P3X = 0, P3Y = 0;
    int32_t P4X = 0, P4Y = 0;
    int32_t ZPlane = 0;
    int32_t Flags = 0;
    int32_t Scale = 0;
    int32_t ScaleSlot = 0;
    int32_t Unknown = 0;
};

struct TRoomInfo {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t ObjectCount = 0;
    int32_t ZPlaneCount = 0;
    int32_t PaletteCount = 0;
    int32_t BoxCount = 0;
    int32_t TransparentColor = -1;  // -1: none
    int32_t BoxLayout = 0;
};

struct TCostumeInfo {
    int32_t AnimationCount = 0;
    int32_t CelCount = 0;
    int32_t PaletteSize = 0;  // not read by the costume viewer
};

// The channel table of one costume animation.
using TAnimationChannels = std::array<uint8_t, 16>;

// A cel drawn by one step of a costume animation: its top-left corner
// relative to the actor's position, as the costume is stored (not mirrored).
struct TPlacedCel {
    int32_t Limb = 0;
    int32_t Cel = 0;
    int32_t X = 0;
    int32_t Y = 0;
};

// The steps of one costume animation as the game plays it from its start,
// each step once, each the cels its limbs draw in drawing order. Mirrored:
// the game draws this animation mirrored left to right (the facing that has
// no pictures of its own).
struct TAnimationSteps {
    std::vector<std::vector<TPlacedCel>> Steps;
    int32_t LoopsTo = 0;  // the step that follows the last: an earlier one, or the last when it stays
    bool Mirrored = false;
};

// An animation is followed until it comes back to a step it has shown or
// stops changing, and no further than this.
constexpr int32_t kMaxAnimationSteps = 512;

// Receives the decoded sound of a video frame, one packet at a time.
using TAudioSink = std::function<void(const uint8_t *data, int32_t size)>;

// Handle of an opened block (video, room, costume): the decoder's own index.
using TDecoderHandle = int32_t;
