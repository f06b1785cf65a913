#pragma once
// Creative Voice sounds: a voice ("Crea") with the lip-sync times of the
// "VCTL" before it (also offered on the "VCTL"), the sampled effects of "SBL " resources and the "WA"
// sounds of the older files that hold voice data.
#include "uDecoder.h"

class TCreativeVoiceDecoder : public TSoundDecoder {
public:
    using TSoundDecoder::TSoundDecoder;
    std::string GetDisplayName(TBlock &block) override;
    // A "WA" only when it holds voice data (others hold speaker music).
    bool CanDecode(const std::string &fileName, TBlock &block) override;
    TDecodedSound DecodeSound(const std::string &fileName, TBlock &block, int32_t soundNumber) override;

    // The voice with the lip-sync times of lipSync (none: without them).
    TDecodedSound DecodeVoice(const std::string &fileName, const TBlock &voice, const TBlock *lipSync);
    // The lip-sync times of a "VCTL", in 1/60 seconds.
    std::vector<uint32_t> LipSyncTimes(const std::string &fileName, const TBlock &lipSync);
    // The "VCTL" right before a voice among its parent's children, if any.
    bool FindLipSync(const std::string &fileName, const TBlock &voice, TBlock &lipSync);
    // The voice right after a "VCTL", if any.
    bool FindVoice(const std::string &fileName, const TBlock &lipSync, TBlock &voice);

protected:
    // Adds "lip_sync": the times of the "VCTL" before a voice.
    void DescribeSound(const std::string &fileName, TBlock &block, int32_t soundNumber, TJson &out) override;

private:
    // The voice data of a block: a voice file or bare blocks, and where.
    struct TVoiceData {
        std::vector<uint8_t> Bytes;
        int64_t Offset = 0;
        bool WithHeader = false;
    };
    TVoiceData voiceData(const std::string &fileName, const TBlock &block);
    // The sibling of that type that begins (or, endsThere, ends) at place.
    bool findSibling(const std::string &fileName, const TBlock &block, uint8_t type, int64_t place, bool endsThere,
                     TBlock &found);
};
