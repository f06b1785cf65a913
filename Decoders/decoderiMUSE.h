#pragma once
// iMUSE digital sounds: "iMUS" files of 8, 12 or 16-bit samples, plain or
// packed piece by piece under a compression map ("COMP" in bundles, "MCMP"
// in the later engine's entries), whose unpacked file may also be a wave
// file or a voice file. Offered on the sound entries of bundles, on "iMUS" blocks and on
// the maps themselves.
#include "uCompressedSound.h"
#include "uDecoder.h"

class TiMUSEDecoder : public TSoundDecoder {
public:
    using TSoundDecoder::TSoundDecoder;
    std::string GetDisplayName(TBlock &block) override;
    // Entries only when they begin with "iMUS" or a compression map.
    bool CanDecode(const std::string &fileName, TBlock &block) override;
    TDecodedSound DecodeSound(const std::string &fileName, TBlock &block, int32_t soundNumber) override;

protected:
    // Adds "regions", "jumps", "stops", "syncs", "texts" and, for a packed
    // sound, "compression": the map, its pieces, the codecs used and those
    // that are not supported.
    void DescribeSound(const std::string &fileName, TBlock &block, int32_t soundNumber, TJson &out) override;

private:
    // The sound file's bytes, unpacked when packed.
    struct TSource {
        std::vector<uint8_t> Bytes;
        bool Packed = false;
        TUnpackedSound Unpacked;  // when packed, its facts (Bytes moved out)
    };
    TSource source(const std::string &fileName, const TBlock &block);
    TSoundWarn warner() const;
};
