#pragma once
// The 12-bit codecs of bundle pieces: 4, 5, 6 and 10, 11, 12. A 12-bit sound
// stores two samples in three bytes (the first sample's low byte, the top
// nibbles of both, the second sample's low byte), and its pieces of 0x2000
// bytes cut through those triples. These codecs store a piece as planes
// after the window packer and two running sums: the top eight bits of each
// sample the piece holds, then the samples' low four bits as nibbles; the
// bytes of the samples a piece shares with its neighbours sit at the
// planes' ends. Where the piece starts in a triple gives the codec:
//   4 and 10 at a triple's start, 5 and 11 at its middle byte, 6 and 12 at
//   its last byte;
// codecs 10, 11 and 12 also interleave the first two thirds of the planes
// byte by byte.
#include <cstdint>
#include <vector>

// Whether the codec is one of these.
bool IsTwelveBitBundleCodec(int32_t codec);

// Turns the planes (the piece as the window packer and the sums leave it)
// into the piece's bytes of the sound, in place. Bytes the planes do not
// give are 0 for codecs 4 to 6 and keep the planes' values for 10 to 12.
void UnshuffleTwelveBitPiece(int32_t codec, std::vector<uint8_t> &bytes);
