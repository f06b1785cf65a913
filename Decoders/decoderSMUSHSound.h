#pragma once
// The sound track of a SMUSH video as one sound: for an "ANIM" the very
// samples its AVI export writes (the "IACT" packets, and the "IACT" iMUSE
// streams and "PSAD" tracks mixed, 22050 Hz stereo), for a "SANM" its
// "Wave" packets (VIMA coded, at the rate and channels of the header's
// "Wave").
#include "decoderSMUSH.h"

class TSMUSHSoundDecoder : public TSoundDecoder {
public:
    explicit TSMUSHSoundDecoder(const TDecoderContext &context);
    std::string GetDisplayName(TBlock &block) override;
    // When the first frames hold sound chunks.
    bool CanDecode(const std::string &fileName, TBlock &block) override;
    TDecodedSound DecodeSound(const std::string &fileName, TBlock &block, int32_t soundNumber) override;

private:
    TDecodedSound animationSound(const std::string &fileName, TBlock &block);
    TDecodedSound waveSound(const std::string &fileName, const TBlock &block);

    TSMUSH_CMIDecoder video_;
};
