#pragma once
// iMUSE digital sound files: "iMUS", a map ("MAP " with "FRMT", "REGN",
// "JUMP", "STOP", "SYNC" and "TEXT" records) and the samples ("DATA") of 8,
// 12 (two samples in three bytes) or 16 bits, mono or stereo.
#include "uSoundBytes.h"
#include "uSoundRecords.h"

#include <string>
#include <vector>

struct TiMUSERegion {
    uint32_t Offset = 0;  // bytes into the samples
    uint32_t Length = 0;
    bool Outside = false; // reaches past the samples
};

struct TiMUSEJump {
    uint32_t Offset = 0, Destination = 0, Hook = 0, Fade = 0;
};

struct TiMUSEText {
    uint32_t Offset = 0;
    std::string Text;
};

struct TiMUSEHeader {
    int32_t Bits = 0, Rate = 0, Channels = 0;
    size_t DataStart = 0;    // where the samples begin, from the "iMUS" tag
    size_t DataSize = 0;     // the sample bytes there are (cut to the bytes given)
    std::vector<TiMUSERegion> Regions;
    std::vector<TiMUSEJump> Jumps;
    std::vector<uint32_t> Stops;
    std::vector<uint32_t> SyncSizes;
    std::vector<TiMUSEText> Texts;
};

// Reads the header of bytes beginning with "iMUS". Raises EDecoderError
// when there is no format record or no data; damaged sizes are cut to the
// bytes there are, a damaged rate is taken as 22050 Hz, regions that reach
// past the samples are marked, all with warnings.
TiMUSEHeader ReadiMUSEHeader(std::span<const uint8_t> bytes, const TSoundWarn &warn);

// The samples of an iMUSE file, with its regions, jumps, stops and texts
// as marks. littleEndian: 16-bit samples stored low byte first (as the
// later engine's compressed sounds unpack).
TDecodedSound ReadiMUSESound(std::span<const uint8_t> bytes, bool littleEndian, const TSoundWarn &warn);

// Decodes the whole samples at the start of data (8-bit unsigned, 12-bit in
// triples of two samples, 16-bit high byte first or, littleEndian, low
// byte first) into out, at most maxSamples of them; gives the bytes used.
size_t DecodeiMUSESamples(std::span<const uint8_t> data, int32_t bits, bool littleEndian, size_t maxSamples,
                          std::vector<int16_t> &out);

// The byte offset of samples as a sample frame.
int64_t iMUSEFrameOfOffset(const TiMUSEHeader &header, int64_t offset);
