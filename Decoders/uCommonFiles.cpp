/*
 * Recognises ordinary files among named entries and gives the extension and name for each kind.
 * The tests run from distinctive signatures to looser checks, and the first match wins, so their
 * order matters. Only the head is looked at; the size of the whole entry serves just the BMP
 * check.
 */
#include "uCommonFiles.h"

#include "uBlockNames.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

bool startsWith(const std::vector<uint8_t> &head, const char *mark, size_t length, size_t at = 0)
{
    // The length test comes first, so a short head fails instead of being read past its end.
    // "WAVE" at 8 needs 12 bytes.
    return head.size() >= at + length && std::memcmp(head.data() + at, mark, length) == 0;
}

// Neither reader checks bounds; the header tests below first require 18 bytes, enough for the
// furthest field they read.
uint32_t le16(const std::vector<uint8_t> &b, size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8; }
uint32_t le32(const std::vector<uint8_t> &b, size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

bool nameEndsWith(const std::string &name, const char *extension)
{
    const size_t length = std::strlen(extension);
    // Only the name is lowered, so the extension has to be given in lower case. The cast matters
    // because tolower is undefined for negative char values.
    return name.size() >= length &&
           std::equal(name.end() - std::ptrdiff_t(length), name.end(), extension,
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// A BMP file header and the size of the header after it.
bool bmpHeader(const std::vector<uint8_t> &head, int64_t entrySize)
{
    if (!startsWith(head, "BM", 2) || head.size() < 18)
        return false;
    const uint32_t dataAt = le32(head, 10), infoSize = le32(head, 14);
    const bool knownInfo = infoSize == 12 || infoSize == 40 || infoSize == 52 || infoSize == 56 ||
                           infoSize == 64 || infoSize == 108 || infoSize == 124;
    // Two letters are a weak mark, so the pixel offset must also make sense: with a 40-byte info
    // header it is at least 54. It is compared with the entry's size, not the head's, as pixels
    // may start beyond the head. Testing knownInfo first keeps the sum from wrapping.
    return knownInfo && dataAt >= 14 + infoSize && dataAt <= uint64_t(entrySize);
}

// A TGA header: colour map type, image type and depth of the kinds there
// are, and a picture of some size.
bool tgaHeader(const std::vector<uint8_t> &head)
{
    if (head.size() < 18)
        return false;
    const uint8_t mapType = head[1], imageType = head[2], depth = head[16];
    const bool knownType = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 ||
                           imageType == 10 || imageType == 11;
    const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    // The words at 12 and 14 are width and height.
    return mapType <= 1 && knownType && knownDepth && le16(head, 12) > 0 && le16(head, 14) > 0;
}

// Text: no zero bytes, and hardly any control characters but line ends and
// tabs, in what was read.
bool looksLikeText(const std::vector<uint8_t> &head)
{
    if (head.empty())
        return false;
    size_t odd = 0;
    for (uint8_t c : head) {
        if (c == 0)
            return false;
        // Bytes from 0x80 up are not counted, so text in 8-bit character sets passes.
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f')
            ++odd;
    }
    // At most one byte in a hundred may be odd: 40 in a full head of 4096, none in a head shorter
    // than 100.
    return odd * 100 <= head.size();
}

} // namespace

TCommonFormat CommonFileFormat(const TBlock &block, const std::vector<uint8_t> &head, int64_t entrySize)
{
    const std::string name = IdentifyBlock(block).EntryName;
    if (name.empty())
        return TCommonFormat::None;
    if (startsWith(head, "\x89PNG\r\n\x1A\n", 8))
        return TCommonFormat::PNG;
    if (startsWith(head, "\xFF\xD8\xFF", 3))
        return TCommonFormat::JPEG;
    if (startsWith(head, "GIF87a", 6) || startsWith(head, "GIF89a", 6))
        return TCommonFormat::GIF;
    // RIFF is a container for other kinds too, hence the second mark.
    if (startsWith(head, "RIFF", 4) && startsWith(head, "WAVE", 4, 8))
        return TCommonFormat::WAV;
    if (bmpHeader(head, entrySize))
        return TCommonFormat::BMP;
    if (nameEndsWith(name, ".tga") && tgaHeader(head))
        return TCommonFormat::TGA;
    // Last, as the loosest test: it would accept much that a signature identifies better.
    if (looksLikeText(head))
        return TCommonFormat::Text;
    return TCommonFormat::None;
}

std::string CommonFormatExtension(TCommonFormat format)
{
    // Without a default case, compilers can warn when a new format is not handled here.
    switch (format) {
    case TCommonFormat::TGA: return ".tga";
    case TCommonFormat::PNG: return ".png";
    case TCommonFormat::BMP: return ".bmp";
    case TCommonFormat::JPEG: return ".jpg";
    case TCommonFormat::GIF: return ".gif";
    case TCommonFormat::WAV: return ".wav";
    case TCommonFormat::Text: return ".txt";
    case TCommonFormat::None: break;
    }
    return std::string();
}

std::string CommonFormatName(TCommonFormat format)
{
    switch (format) {
    case TCommonFormat::TGA: return "TGA";
    case TCommonFormat::PNG: return "PNG";
    case TCommonFormat::BMP: return "BMP";
    case TCommonFormat::JPEG: return "JPEG";
    case TCommonFormat::GIF: return "GIF";
    case TCommonFormat::WAV: return "WAV";
    case TCommonFormat::Text: return "Text";
    case TCommonFormat::None: break;
    }
    return std::string();
}

bool IsCommonPicture(TCommonFormat format)
{
    return format == TCommonFormat::TGA || format == TCommonFormat::PNG || format == TCommonFormat::BMP ||
           format == TCommonFormat::JPEG || format == TCommonFormat::GIF;
}
