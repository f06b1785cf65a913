#pragma once
// A compressed iMUSE sound unpacked whole: the pieces a compression map
// ("COMP" or "MCMP") names, each unpacked by its codec and put one after
// the other, give the sound file (its "iMUS" or "RIFF" header and samples).
#include "uSoundBytes.h"

#include <string>
#include <vector>

struct TUnpackedSound {
    std::string Map;                       // "COMP" or "MCMP"
    int32_t Pieces = 0;
    std::vector<std::string> Codecs;       // each codec used once, in order met
    std::vector<std::string> Unsupported;  // codecs this program does not unpack
    std::vector<uint8_t> Bytes;
    bool LittleEndianSamples = false;      // 16-bit samples low byte first
};

// Whether the bytes begin with a compression map.
bool IsCompressedSound(std::span<const uint8_t> bytes);

// bytes: from the map's tag to the end of what holds the sound; offset: the
// file position of their first byte, for the messages. The pieces of a
// codec that is not supported become silence of their unpacked size, with
// a warning naming the codec; a piece cut short is unpacked as far as it
// goes, with a warning.
TUnpackedSound UnpackCompressedSound(std::span<const uint8_t> bytes, int64_t offset, const TSoundWarn &warn);
