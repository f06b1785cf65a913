#pragma once
// The codecs of the pieces of compressed iMUSE sounds. Each piece unpacks
// to at most kSoundPieceSize bytes.
//   bundle pieces ("COMP" maps): 0 stored, 1 the bit-flag window packer,
//   2 and 3 that packer followed by one or two running sums, 4 to 6 and 10
//   to 12 that packer, two sums and the planes of 12-bit samples
//   (uBundleTwelveBit.h), 13 and 15 a variable-width IMA ADPCM of 16-bit
//   big-endian mono and stereo samples;
//   map pieces ("MCMP" maps): "NULL" stored, "VIMA" a variable-width IMA
//   ADPCM of 16-bit little-endian samples.
// A piece that ends early unpacks as far as it goes; nothing is read or
// written outside the given bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

constexpr size_t kSoundPieceSize = 0x2000;
constexpr size_t kMaxVimaOutput = size_t(1) << 22;

// The unpacked bytes of a bundle piece, or none for a codec this program
// does not unpack.
std::optional<std::vector<uint8_t>> UnpackBundlePiece(int32_t codec, std::span<const uint8_t> piece);

// outputBytes bytes of 16-bit little-endian samples from a VIMA piece (at
// most kMaxVimaOutput).
std::vector<uint8_t> UnpackVimaPiece(std::span<const uint8_t> piece, size_t outputBytes);
