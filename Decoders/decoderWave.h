#pragma once
// Wave files of bundles ("RIFF" blocks, ".WAV" and ".AIF" entries that are
// plain files): played from their PCM samples, exported as they are. Wave
// data packed by a compression map is the iMUSE decoder's.
#include "uDecoder.h"

class TWaveDecoder : public TSoundDecoder {
public:
    using TSoundDecoder::TSoundDecoder;
    std::string GetDisplayName(TBlock &block) override;
    // When the block is a wave or AIFF file not packed by a compression map.
    bool CanDecode(const std::string &fileName, TBlock &block) override;
    TDecodedSound DecodeSound(const std::string &fileName, TBlock &block, int32_t soundNumber) override;
    // The block's bytes: the file itself.
    std::vector<uint8_t> StoredFile(const std::string &fileName, TBlock &block, int32_t soundNumber) override;
};
