/*
 * Turns a TGA file held in memory into 32-bit pixels. layoutOf checks the header, unpacks the
 * colour map and finds where the pixel data starts; both public functions go through it, so they
 * refuse the same headers. DecodeTga then walks the data by pixel or by packet, makes a colour of
 * each stored pixel with pixelOf and lets its local put place it. A bad header or a cut colour map
 * throws, while pixel data that ends early only makes the result false.
 */
#include "uTgaPicture.h"

#include "uErrors.h"
#include "uFormat.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr size_t kHeaderBytes = 18;

using TColour = std::array<uint8_t, 4>;  // blue, green, red, opacity
constexpr TColour kBlack = {0, 0, 0, 255};

enum class TTgaKind { Mapped, TrueColour, Grey };

struct TTgaLayout {
    TTgaHeader Header;
    TTgaKind Kind = TTgaKind::TrueColour;
    bool RunLength = false;
    int PixelBytes = 0;
    int PixelBits = 0;
    bool OpacityBit = false;  // 16 bits with one bit of opacity
    bool TopFirst = false;
    bool RightToLeft = false;
    size_t DataStart = 0;
    std::vector<TColour> Map;
    int MapFirst = 0;
};

// Low byte first: 0x34 0x12 gives 0x1234. There is no bounds test, so the caller must know that at
// + 1 lies inside the file.
uint16_t le16(std::span<const uint8_t> file, size_t at) { return uint16_t(file[at] | file[at + 1] << 8); }

// Repeats the top bits below the shifted value so the full range is reached: 31 gives 248 | 7 =
// 255, where the shift alone would stop at 248. The value must not exceed 31.
uint8_t fiveToEight(unsigned value) { return uint8_t(value << 3 | value >> 2); }

// A colour of 15, 16, 24 or 32 bits as the file stores it.
TColour colourOf(const uint8_t *bytes, int bits, bool opacityBit)
{
    switch (bits) {
    case 15:
    case 16: {
        // Five bits each, blue lowest. 0x7C00 is full red: with opacityBit set its clear top bit
        // makes it transparent, otherwise it is opaque.
        const unsigned v = unsigned(bytes[0] | bytes[1] << 8);
        const uint8_t opacity = opacityBit && !(v & 0x8000) ? 0 : 255;
        return {fiveToEight(v & 31), fiveToEight(v >> 5 & 31), fiveToEight(v >> 10 & 31), opacity};
    }
    case 24: return {bytes[0], bytes[1], bytes[2], 255};
    default: return {bytes[0], bytes[1], bytes[2], bytes[3]};
    }
}

[[noreturn]] void unsupported(int type, int bits)
{
    throw EDecoderError(Format("TGA pictures of type %d at %d bits are not supported", {type, bits}));
}

TTgaLayout layoutOf(std::span<const uint8_t> file)
{
    if (file.size() < kHeaderBytes)
        throw EDecoderError("The TGA picture is shorter than its header");
    TTgaLayout layout;
    const int mapType = file[1], type = file[2], mapBits = file[7];
    layout.Header = {le16(file, 12), le16(file, 14)};
    layout.PixelBits = file[16];
    // Rounded up, so a 15-bit pixel takes 2 bytes.
    layout.PixelBytes = (layout.PixelBits + 7) / 8;
    layout.TopFirst = (file[17] & 0x20) != 0;
    layout.RightToLeft = (file[17] & 0x10) != 0;
    layout.OpacityBit = (file[17] & 0x0F) == 1;
    // Types 9 to 11 are the run-length forms of 1 to 3. The switch below refuses other types, so
    // this one comparison is enough.
    layout.RunLength = type >= 9;
    const int bits = layout.PixelBits;
    switch (type) {
    case 1:
    case 9:
        layout.Kind = TTgaKind::Mapped;
        if (mapType != 1 || (bits != 8 && bits != 16) ||
            (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32))
            unsupported(type, bits);
        break;
    case 2:
    case 10:
        if (bits != 15 && bits != 16 && bits != 24 && bits != 32)
            unsupported(type, bits);
        break;
    case 3:
    case 11:
        layout.Kind = TTgaKind::Grey;
        if (bits != 8 && bits != 16)
            unsupported(type, bits);
        break;
    default: unsupported(type, bits);
    }
    if (layout.Header.Width == 0 || layout.Header.Height == 0)
        throw EDecoderError("The TGA picture has no pixels");

    // The ID field, file[0] bytes long, lies between the header and the map and is skipped.
    size_t at = kHeaderBytes + file[0];
    if (mapType == 1) {
        const size_t entryBytes = size_t(mapBits + 7) / 8;
        const size_t mapBytes = le16(file, 5) * entryBytes;
        if (at + mapBytes > file.size())
            throw EDecoderError("The TGA picture ends inside its colour map");
        layout.MapFirst = le16(file, 3);
        // Other kinds may carry a map they do not use: it is passed over.
        for (size_t n = 0; layout.Kind == TTgaKind::Mapped && n < le16(file, 5); ++n)
            layout.Map.push_back(colourOf(file.data() + at + n * entryBytes, mapBits, layout.OpacityBit));
        at += mapBytes;
    }
    // Without a map nothing has tested the ID length against the file. The clamp keeps DecodeTga's
    // file.size() - at from wrapping below zero.
    layout.DataStart = std::min(at, file.size());
    return layout;
}

TColour pixelOf(const TTgaLayout &layout, const uint8_t *bytes)
{
    switch (layout.Kind) {
    case TTgaKind::Mapped: {
        // Stored indexes count from MapFirst: with MapFirst 16, index 20 picks entry 4. An index
        // outside the map on either side gives black instead of a read out of bounds.
        const int index = (layout.PixelBits == 8 ? bytes[0] : le16({bytes, 2}, 0)) - layout.MapFirst;
        return index >= 0 && size_t(index) < layout.Map.size() ? layout.Map[size_t(index)] : kBlack;
    }
    case TTgaKind::Grey: return {bytes[0], bytes[0], bytes[0], layout.PixelBits == 16 ? bytes[1] : uint8_t(255)};
    default: return colourOf(bytes, layout.PixelBits, layout.OpacityBit);
    }
}

} // namespace

TTgaHeader ReadTgaHeader(std::span<const uint8_t> file) { return layoutOf(file).Header; }

bool DecodeTga(std::span<const uint8_t> file, std::span<uint8_t> pixels)
{
    const TTgaLayout layout = layoutOf(file);
    const size_t width = size_t(layout.Header.Width), height = size_t(layout.Header.Height);
    const size_t count = width * height;
    if (pixels.size() < count * 4)
        throw EDecoderError("The TGA picture is larger than the room given for it");

    // Pixels in the file's order, then each put where its row and column say.
    const size_t step = size_t(layout.PixelBytes);
    size_t at = layout.DataStart, done = 0;
    const auto put = [&](const TColour &colour) {
        const size_t row = done / width, column = done % width;
        // Rows come bottom first unless the header says otherwise. In a 4 x 3 picture of that
        // kind, the pixel with done = 1 goes to y = 2, x = 1, which is byte 36.
        const size_t y = layout.TopFirst ? row : height - 1 - row;
        const size_t x = layout.RightToLeft ? width - 1 - column : column;
        std::copy(colour.begin(), colour.end(), pixels.begin() + std::ptrdiff_t((y * width + x) * 4));
        ++done;
    };
    while (done < count) {
        if (!layout.RunLength) {
            if (at + step > file.size())
                break;
            put(pixelOf(layout, file.data() + at));
            at += step;
            continue;
        }
        // A packet: a repeated pixel or up to 128 pixels as they are, which
        // may run on into the next row.
        if (at >= file.size())
            break;
        const uint8_t packet = file[at++];
        // The low seven bits hold the length less one: 0x83 repeats one pixel 4 times, 0x03 brings
        // 4 separate ones. A packet longer than the picture is cut, so put never writes past the
        // last pixel.
        const size_t length = std::min<size_t>((packet & 0x7F) + 1u, count - done);
        if (packet & 0x80) {
            if (at + step > file.size())
                break;
            const TColour colour = pixelOf(layout, file.data() + at);
            at += step;
            for (size_t n = 0; n < length; ++n)
                put(colour);
        } else {
            // Only whole pixels still in the file are drawn; a cut packet keeps those and then
            // ends the loop.
            const size_t present = std::min(length, (file.size() - at) / step);
            for (size_t n = 0; n < present; ++n, at += step)
                put(pixelOf(layout, file.data() + at));
            if (present < length)
                break;
        }
    }
    // Must be taken before the filling below, which brings done up to count in any case.
    const bool whole = done == count;
    while (done < count)
        put(kBlack);
    return whole;
}
