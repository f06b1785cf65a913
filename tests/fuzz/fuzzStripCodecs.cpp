// The strip codecs on a fuzzed strip picture, side by side and strip by
// strip: both ways must draw the same picture. Bytes: height - 1, strips,
// transparent colour (255: none), then the strip block as a room stores it.
#include "uLogger.h"
#include "uStripCodecs.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int32_t height = data[0] + 1;
    const int32_t width = data[1] * 8;
    const int32_t transparent = data[2] == 255 ? -1 : data[2];
    const std::span<const uint8_t> picture(data + 3, size - 3);
    // The picture is a strip block: an 8-byte header, then the table.
    const TStripLayout layout{picture, picture.subspan(std::min<size_t>(8, picture.size())), 0};
    TLogger log;
    std::vector<uint8_t> sideBySide(size_t(width) * size_t(height), 0x5A), oneByOne = sideBySide;
    TStripDecoder decoder;
    decoder.DecodePicture(layout, sideBySide, width, height, log, transparent);
    decoder.SetSideBySide(false);
    decoder.DecodePicture(layout, oneByOne, width, height, log, transparent);
    if (sideBySide != oneByOne)
        __builtin_trap();
    return 0;
}
