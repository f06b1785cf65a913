/*
 * Loads a bitmap whole into memory, checks its headers and copies out pixels and colours. Anything
 * but an uncompressed 8-bit bitmap with all its rows present yields an empty optional, and so does
 * a file that cannot be opened, since it reads as empty. The result is therefore to be tested
 * before use.
 */
#pragma once
// Reads the 8-bit Windows bitmaps that hold the known pictures of the real
// game data, as rows of palette indexes from the top.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

struct TTruthBitmap {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Pixels;  // top row first, no padding
    std::vector<uint8_t> Colours; // red, green, blue per colour table entry
};

inline std::optional<TTruthBitmap> ReadTruthBitmap(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t at) { return uint32_t(file[at]) | uint32_t(file[at + 1]) << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M' || u16(28) != 8 || u32(30) != 0)
        return std::nullopt;
    TTruthBitmap bitmap;
    bitmap.Width = int32_t(u32(18));
    const int32_t storedHeight = int32_t(u32(22));
    const bool bottomUp = storedHeight > 0;
    bitmap.Height = bottomUp ? storedHeight : -storedHeight;
    const size_t pitch = (size_t(bitmap.Width) + 3) / 4 * 4;
    const size_t start = u32(10);
    if (bitmap.Width <= 0 || start + pitch * size_t(bitmap.Height) > file.size())
        return std::nullopt;
    // The table follows the 14-byte file header and an info header that states its own size, so it
    // starts at 14 + 40 = 54 for the usual one.
    const size_t tableAt = 14 + size_t(u32(14));
    // A count of 0 stands for the full 256.
    const size_t colours = u32(46) ? u32(46) : 256;
    // Entries are stored as blue, green, red and a spare byte; the loop ends early rather than
    // read pixels as colours.
    for (size_t i = 0; i < colours && tableAt + 4 * i + 3 <= start; ++i)
        bitmap.Colours.insert(bitmap.Colours.end(),
                              {file[tableAt + 4 * i + 2], file[tableAt + 4 * i + 1], file[tableAt + 4 * i]});
    for (int32_t y = 0; y < bitmap.Height; ++y) {
        const size_t row = start + pitch * size_t(bottomUp ? bitmap.Height - 1 - y : y);
        bitmap.Pixels.insert(bitmap.Pixels.end(), file.begin() + long(row), file.begin() + long(row + size_t(bitmap.Width)));
    }
    return bitmap;
}
