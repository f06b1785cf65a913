#pragma once
// What export writes for a sound: a 16-bit PCM wave file of sampled sound
// at its own rate and channels, a standard MIDI file of a sequence, a text
// file listing a program for a sound chip, and a wave file of a bundle as
// it is. The command line and the whole-game
// export write sounds through here.
#include "uDecoder.h"

#include <string>
#include <vector>

struct TSoundFile {
    std::string Extension;  // ".wav", ".mid", ".txt", or the stored file's own
    std::vector<uint8_t> Bytes;
};

// The file of sound soundNumber of the block.
TSoundFile SoundFileOf(TSoundDecoder &decoder, const std::string &fileName, TBlock &block, int32_t soundNumber);

// A RIFF wave file of 16-bit PCM samples.
std::vector<uint8_t> WaveFileBytes(const TDecodedSound &sound);

// A program's title and lines, one a line.
std::vector<uint8_t> ProgramText(const TSoundProgram &program);
