#pragma once
// The music of the SCUMM games as standard MIDI files: the "ROL ", "ADL ",
// "GMD ", "MIDI", "SPK " and "AMI " blocks, which hold a MIDI file or an
// extended MIDI file (uXMidi.h) after their own headers ("MDhd", sometimes
// "MDpg"), and the "AD" music of the older games: AdLib instruments and one
// MIDI track, made into a file. The "AD" sound effects, commands to the
// AdLib chip, are listed (uAdLibEffect.h).
#include "uDecoder.h"

class TMIDIDecoder : public TSoundDecoder {
public:
    using TSoundDecoder::TSoundDecoder;
    std::string GetDisplayName(TBlock &block) override;
    // When the block holds a MIDI file, or is "AD" music.
    bool CanDecode(const std::string &fileName, TBlock &block) override;
    // A program for an "AD" sound effect, else a sequence.
    TSoundContent GetContent(const std::string &fileName, TBlock &block, int32_t soundNumber) override;
    TMidiSequence DecodeMidi(const std::string &fileName, TBlock &block, int32_t soundNumber) override;
    TSoundProgram DecodeProgram(const std::string &fileName, TBlock &block, int32_t soundNumber) override;

    // Adds "layout" ("standard", "extended", "AdLib music" or "AdLib
    // effect"), "header": what the engine's own header chunks hold, and for
    // an effect "effect": its priority, channel and channels' commands.
    void DescribeSequence(const std::string &fileName, TBlock &block, TJson &out);

protected:
    void DescribeSound(const std::string &fileName, TBlock &block, int32_t soundNumber, TJson &out) override;

private:
    struct TFound {
        size_t MidiStart = 0;   // where "MThd" begins, 0 when there is none
        size_t XMidiStart = 0;  // where an extended file's "FORM" begins, 0 when there is none
        std::vector<std::pair<std::string, std::vector<uint8_t>>> Headers;  // "MDhd", "MDpg"
    };
    TFound find(const std::vector<uint8_t> &bytes) const;
    // The contents of an "AD" block after its header.
    std::vector<uint8_t> oldContents(const std::string &fileName, const TBlock &block);
};

// The MIDI file made of the "AD" music of the older games (its contents
// after the block header): tempo from its speed byte, then its track; the
// AdLib instruments it defines go to notCarried. Empty for a sound effect.
std::vector<uint8_t> AdLibMusicToMidi(std::span<const uint8_t> contents, std::vector<std::string> &notCarried);
