#pragma once
// The sounds of a container block, one after the other: the voices of a
// voice file ("SOU "), the device versions of a sound resource ("SOUN",
// "SO"): every voice, effect and MIDI sequence found among its children
// and the containers inside it, each decoded by its own decoder.
#include "decoderMIDI.h"
#include "decoderVOC.h"

class TSoundListDecoder : public TSoundDecoder {
public:
    explicit TSoundListDecoder(const TDecoderContext &context);
    std::string GetDisplayName(TBlock &block) override;
    // When the block holds at least one sound.
    bool CanDecode(const std::string &fileName, TBlock &block) override;
    int32_t GetSoundCount(const std::string &fileName, TBlock &block) override;
    TSoundContent GetContent(const std::string &fileName, TBlock &block, int32_t soundNumber) override;
    TDecodedSound DecodeSound(const std::string &fileName, TBlock &block, int32_t soundNumber) override;
    TMidiSequence DecodeMidi(const std::string &fileName, TBlock &block, int32_t soundNumber) override;
    TSoundProgram DecodeProgram(const std::string &fileName, TBlock &block, int32_t soundNumber) override;

protected:
    // Adds "block": the tag and offset of the sound's own block, and what
    // the sequences' decoder says of a sequence.
    void DescribeSound(const std::string &fileName, TBlock &block, int32_t soundNumber, TJson &out) override;

private:
    struct TMember {
        TBlock Block;
        TBlock LipSync;
        bool HasLipSync = false;
        TSoundDecoder *Decoder = nullptr;
    };
    // The sounds of the container, listed once for the last container asked.
    const std::vector<TMember> &members(const std::string &fileName, const TBlock &block);
    void collect(const std::string &fileName, TBlock &container, int depth, std::vector<TMember> &found);
    TMember member(const std::string &fileName, TBlock &block, int32_t soundNumber);

    TCreativeVoiceDecoder voices_;
    TMIDIDecoder sequences_;
    std::vector<TMember> members_;
    std::string cachedFile_;
    int32_t cachedOffset_ = 0;
    int32_t cachedSize_ = 0;
    bool cached_ = false;
};
