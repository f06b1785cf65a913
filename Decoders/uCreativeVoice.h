#pragma once
// Creative Voice data: the voice files of the talkie games and the sampled
// sound effects of the sound resources. A file is a 26-byte header
// ("Creative Voice File") and blocks; a resource may hold the blocks alone.
// Every block type is read: sound data with its rate byte (8-bit unsigned
// or 16-bit signed samples), continuations, silence, markers, texts,
// repeats, the extended block that sets rate and channels of the next data,
// and the newer sound data block that gives them itself.
#include "uSoundBytes.h"
#include "uSoundRecords.h"

// Where a voice file's header says its blocks start; 0 when the bytes are
// no voice file. The header text may end with 0x1A or 0x00.
size_t CreativeVoiceHeaderSize(std::span<const uint8_t> bytes);

// The sound of a voice file. offset is the file position of the bytes'
// first byte, for the messages.
TDecodedSound ReadCreativeVoiceFile(std::span<const uint8_t> bytes, int64_t offset, const TSoundWarn &warn);
// The sound of blocks without a file header.
TDecodedSound ReadCreativeVoiceBlocks(std::span<const uint8_t> blocks, int64_t offset, const TSoundWarn &warn);
// Whether the bytes begin with a sound data block that fits in them.
bool StartsWithVoiceBlock(std::span<const uint8_t> blocks);

// The rate of a sound data block's rate byte (the classic time constant).
int32_t VoiceRateOfTimeConstant(uint8_t timeConstant);

// Rates a sound can have; others are damaged fields.
constexpr int32_t kMinSoundRate = 1000;
constexpr int32_t kMaxSoundRate = 192000;
// What a damaged rate is taken as.
constexpr int32_t kFallbackSoundRate = 22050;
