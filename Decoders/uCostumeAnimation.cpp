/*
 * Draws every step of a costume animation into frames of one common size and origin. A first pass
 * over the steps decodes the cels and finds the area they cover together; a second paints them
 * into a fresh frame per step. Both passes take their cels from the same cache, so they skip the
 * same undrawable ones and the area holds everything painted. The size limits are checked before
 * the frames are allocated.
 */
#include "uCostumeAnimation.h"

#include "uDecodedCel.h"
#include "uErrors.h"
#include "uFormat.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>

namespace {

// What one animation may hold: its decoded cels, and its steps. The cels
// and places come from the file.
constexpr int64_t kMaxAnimationBytes = int64_t(1) << 26;
// The pixels all steps' cels may cover together.
constexpr int64_t kMaxDrawnPixels = int64_t(1) << 28;

// The cels of an animation, each decoded once; a failure is told once.
class TCelCache {
public:
    // The decoder and the callback are kept by reference and have to outlive the cache.
    TCelCache(TCostumeDecoder &decoder, TDecoderHandle handle, const TPictureFailure &failed)
        : decoder_(decoder), handle_(handle), failed_(failed)
    {
    }
    // Null for a cel that cannot be drawn or has no pixels.
    const TDecodedImage *Get(int32_t cel)
    {
        // The empty slot goes in before decoding, so a cel that fails stays empty and is neither
        // tried nor reported again.
        auto [entry, added] = cels_.try_emplace(cel);
        if (added) {
            try {
                entry->second = DecodeCostumeCel(decoder_, handle_, cel);
            } catch (const EDelvorinError &e) {
                if (failed_)
                    failed_(cel, e.what());
            }
            if (entry->second)
                bytes_ += int64_t(entry->second->Pixels.size());
            // Thrown outside the try block, so it ends the whole animation instead of counting as
            // one failed cel.
            if (bytes_ > kMaxAnimationBytes)
                throw EDecoderError("The cels of the animation are too large to hold");
        }
        const std::optional<TDecodedImage> &image = entry->second;
        // The pointer stays good while further cels are added, because map elements do not move.
        return image && image->Info.Width > 0 && image->Info.Height > 0 ? &*image : nullptr;
    }

private:
    TCostumeDecoder &decoder_;
    TDecoderHandle handle_;
    const TPictureFailure &failed_;
    std::map<int32_t, std::optional<TDecodedImage>> cels_;
    int64_t bytes_ = 0;
};

// The left edge of a placed cel: a mirrored cel lies on the other side of
// the actor's position.
int64_t leftOf(const TPlacedCel &placed, int32_t width, bool mirrored)
{
    // A cel 30 wide at X = 10 covers 10 to 40; mirrored it covers -40 to -10, so its left edge is
    // -40. X is widened before the sign changes, so its lowest value does not overflow.
    return mirrored ? -int64_t(placed.X) - width : placed.X;
}

struct TArea {
    // The edges start inside out, so the first cel sets all four, and an area that got none counts
    // as empty.
    int64_t Left = std::numeric_limits<int64_t>::max();
    int64_t Top = std::numeric_limits<int64_t>::max();
    int64_t Right = std::numeric_limits<int64_t>::min();
    int64_t Bottom = std::numeric_limits<int64_t>::min();
    bool Empty() const { return Left >= Right || Top >= Bottom; }
};

void draw(TDecodedImage &frame, const TArea &area, const TDecodedImage &cel, int64_t left, int64_t top,
          bool mirrored, int32_t transparent)
{
    const int32_t w = cel.Info.Width, h = cel.Info.Height;
    for (int32_t y = 0; y < h; ++y) {
        // There is no clipping: the cel has to lie within the area, which also keeps these offsets
        // from going negative.
        uint8_t *row = frame.Pixels.data() + size_t(top - area.Top + y) * size_t(frame.RowBytes);
        for (int32_t x = 0; x < w; ++x) {
            // Mirroring reads the source row from its right end: with w = 4, x = 0 takes pixel 3.
            const uint8_t colour = cel.Pixels[size_t(y) * size_t(w) + size_t(mirrored ? w - 1 - x : x)];
            // Transparent pixels are skipped so that cels drawn earlier in the step show through.
            if (colour != transparent)
                row[size_t(left - area.Left + x)] = colour;
        }
    }
}

} // namespace

TComposedAnimation ComposeAnimation(TCostumeDecoder &decoder, TDecoderHandle handle, int32_t animationNumber,
                                    const TPictureFailure &failed)
{
    const TAnimationSteps steps = decoder.GetAnimationSteps(handle, animationNumber);
    TCelCache cels(decoder, handle, failed);
    TArea area;
    int64_t drawn = 0;
    for (const auto &step : steps.Steps) {
        for (const TPlacedCel &placed : step) {
            const TDecodedImage *cel = cels.Get(placed.Cel);
            if (!cel)
                continue;
            // Every placement counts, not every distinct cel, because a file can place one cached
            // cel many times and each costs drawing time.
            drawn += int64_t(cel->Info.Width) * cel->Info.Height;
            if (drawn > kMaxDrawnPixels)
                throw EDecoderError(Format("Animation %d draws too many cels to show", {animationNumber}));
            const int64_t left = leftOf(placed, cel->Info.Width, steps.Mirrored);
            area.Left = std::min(area.Left, left);
            area.Right = std::max(area.Right, left + cel->Info.Width);
            area.Top = std::min(area.Top, int64_t(placed.Y));
            area.Bottom = std::max(area.Bottom, int64_t(placed.Y) + cel->Info.Height);
        }
    }
    // This has to come before the subtractions below, which would overflow on the starting edges.
    if (area.Empty())
        throw EDecoderError(Format("Animation %d draws no cel", {animationNumber}));
    const int64_t width = area.Right - area.Left, height = area.Bottom - area.Top;
    // One byte per pixel in each step: at 640 x 480 a frame takes 307200 bytes, so 218 steps fit
    // and 219 do not.
    if (width * height * int64_t(steps.Steps.size()) > kMaxAnimationBytes)
        throw EDecoderError(Format("Animation %d of %d steps of %d x %d pixels is too large to show",
                                   {animationNumber, int64_t(steps.Steps.size()), width, height}));

    TDecodedImage blank;
    // The frame keeps the area's left and top, which may be negative, so its place relative to the
    // actor is not lost.
    blank.Info = TImageInfo{int32_t(area.Left), int32_t(area.Top), int32_t(width), int32_t(height), 8};
    blank.RowBytes = width;
    blank.HasPalette = true;
    decoder.GetPalette(handle, blank.Palette);
    TCostumeInfo info;
    decoder.GetCostumeInfo(handle, info);
    blank.PaletteEntries = info.PaletteSize;
    const int32_t transparent = decoder.GetTransparentColour(handle);
    blank.TransparentIndex = transparent;
    // Pixels no cel covers stay transparent.
    blank.Pixels.assign(size_t(width * height), uint8_t(transparent));

    TComposedAnimation composed;
    composed.LoopsTo = steps.LoopsTo;
    for (const auto &step : steps.Steps) {
        // Each step starts from the blank frame, not from the step before, so nothing carries over
        // between steps.
        TDecodedImage &frame = composed.Steps.emplace_back(blank);
        // Cels are painted in list order, later ones over earlier ones.
        for (const TPlacedCel &placed : step)
            if (const TDecodedImage *cel = cels.Get(placed.Cel))
                draw(frame, area, *cel, leftOf(placed, cel->Info.Width, steps.Mirrored), placed.Y, steps.Mirrored,
                     transparent);
    }
    return composed;
}
