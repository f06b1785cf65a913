#pragma once
// The music of the SCUMM games as standard MIDI files: the "ROL ", "ADL ",
// "GMD ", "MIDI", "SPK " and "AMI " blocks, which hold a MIDI file after
// their own headers ("MDhd", sometimes "MDpg"), and the "AD" music of the
// older games: AdLib instruments and one MIDI track, made into a file.
#include "uDecoder.h"

class TMIDIDecoder : public TSoundDecoder {
public:
    using TSoundDecoder::TSoundDecoder;
    std::string GetDisplayName(TBlock &block) override;
    // When the block holds a MIDI file, or is "AD" music.
    bool CanDecode(const std::string &fileName, TBlock &block) override;
    TSoundContent GetContent(const std::string &fileName, TBlock &block, int32_t soundNumber) override;
    TMidiSequence DecodeMidi(const std::string &fileName, TBlock &block, int32_t soundNumber) override;

protected:
    // Adds "header": what the engine's own header chunks hold.
    void DescribeSound(const std::string &fileName, TBlock &block, int32_t soundNumber, TJson &out) override;

private:
    struct TFound {
        size_t MidiStart = 0;               // where "MThd" begins, 0 when there is none
        std::vector<std::pair<std::string, std::vector<uint8_t>>> Headers;  // "MDhd", "MDpg"
    };
    TFound find(const std::vector<uint8_t> &bytes) const;
};

// The MIDI file made of the "AD" music of the older games (its contents
// after the block header): tempo from its speed byte, then its track; the
// AdLib instruments it defines go to notCarried. Empty for a sound effect.
std::vector<uint8_t> AdLibMusicToMidi(std::span<const uint8_t> contents, std::vector<std::string> &notCarried);
