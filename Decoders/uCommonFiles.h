#pragma once
// Bundle entries that are ordinary files of other programs: pictures (TGA,
// PNG, BMP, JPEG, GIF), sounds (WAV) and plain text. They are told by their
// first bytes; TGA, which has no mark of its own, by its name and a header
// that makes sense.
#include "uDVTypes.h"

#include <cstdint>
#include <string>
#include <vector>

enum class TCommonFormat { None, TGA, PNG, BMP, JPEG, GIF, WAV, Text };

// What the first bytes of an entry read as. head holds the entry's first
// kCommonFormatHead bytes (fewer when it is shorter); entrySize is the
// whole entry's. Only named bundle entries are considered: chunks of the
// game's own files are not common files whatever their bytes.
TCommonFormat CommonFileFormat(const TBlock &block, const std::vector<uint8_t> &head, int64_t entrySize);
constexpr int64_t kCommonFormatHead = 4096;

// ".tga", ".png", ... (with the period); empty for None.
std::string CommonFormatExtension(TCommonFormat format);
// "TGA", "PNG", "BMP", "JPEG", "GIF", "WAV", "Text"; empty for None.
std::string CommonFormatName(TCommonFormat format);
// Whether the format is a picture.
bool IsCommonPicture(TCommonFormat format);
