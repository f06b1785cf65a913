/*
 * Finds by trial which frame sizes and depths an encoder takes. It looks for one accepted
 * combination, then changes one property at a time around it and words the outcome as lines of
 * text. The encoder is reached only through the query function, so the probing works with any such
 * function.
 */
#include "uCodecRestrictions.h"

#include "uFFmpegModule.h"
#include "uFormat.h"

#include <iterator>
#include <tuple>

namespace {

constexpr int32_t kWidths[] = {160, 176, 320, 352, 640, 720};
constexpr int32_t kHeights[] = {120, 144, 240, 288, 480, 576};
constexpr int32_t kDepths[] = {8, 16, 24, 32};

// The step a dimension must be a multiple of: 0 none found, -1 unknown.
int32_t multipleOf(const std::function<bool(int32_t add)> &passesWith)
{
    // Adds 8, 4, 2 and 1 in turn. The first refused addition suggests twice its size as the step,
    // and adding four times its size has to pass to confirm it. If 8 and 4 pass and 2 is refused,
    // 8 is tried again and the step is 4.
    for (int k = 3; k >= 0; --k) {
        if (passesWith(1 << k))
            continue;
        if (!passesWith(1 << (k + 2)))
            return -1;
        return 1 << (k + 1);
    }
    return 0;
}

} // namespace

std::vector<std::string> ProbeRestrictions(const TFormatQuery &accepts)
{
    std::vector<std::string> lines;
    int32_t w = 0, h = 0, d = 0;
    // The first hit is kept, smallest width first; once d is set, accepts is no longer called. As
    // no listed depth is 0, d == 0 means nothing was found.
    for (int32_t width : kWidths)
        for (int32_t height : kHeights)
            for (int32_t depth : kDepths)
                if (!d && accepts(width, height, depth))
                    std::tie(w, h, d) = std::make_tuple(width, height, depth);
    if (!d)
        return {"Couldn't find compatible format.", "Possible reasons:", "*  Codec may only support YUV",
                "*  Codec may be locked", "*  Codec may be decompression-only"};

    std::vector<int32_t> depths;
    for (int32_t depth : kDepths)
        if (accepts(w, h, depth))
            depths.push_back(depth);
    // Starting from an accepted frame means a refusal comes from the one dimension changed.
    const int32_t widthStep = multipleOf([&](int32_t add) { return accepts(w + add, h, d); });
    const int32_t heightStep = multipleOf([&](int32_t add) { return accepts(w, h + add, d); });

    bool multipleLine = false;
    if (widthStep > 0) {
        lines.push_back(Format("Width must be a multiple of %d", {widthStep}));
        multipleLine = true;
    } else if (widthStep < 0) {
        lines.push_back(Format("Width: unknown (%dx%d worked)", {w, h}));
    }
    if (heightStep > 0) {
        lines.push_back(Format("Height must be a multiple of %d", {heightStep}));
        multipleLine = true;
    } else if (heightStep < 0) {
        lines.push_back(Format("Height: unknown (%dx%d worked)", {w, h}));
    }
    if (depths.size() != std::size(kDepths)) {
        std::string line = "Valid depths:";
        for (int32_t depth : depths)
            line += Format(" %d", {depth});
        lines.push_back(line);
    } else if (!multipleLine) {
        lines.push_back("No known restrictions");
    }
    return lines;
}

TFormatQuery EncoderFormatQuery(const std::string &encoder)
{
    return FFmpegModule().EncoderFormatQuery(encoder);
}
