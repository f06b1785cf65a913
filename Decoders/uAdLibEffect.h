#pragma once
// The AdLib sound effects of the older games ("AD" blocks without the
// music mark): a priority, a channel, then up to three channels of
// commands to the sound chip, read until the end byte 0xFF:
//   1 and 14 bytes: an instrument (the frequency and key registers A0 and
//     B0, the feedback register C0, the registers 20, 40, 60, 80 and E0 of
//     each of the two operators, one more byte);
//   2 and 10 bytes: two notes of 5 bytes (flags, three envelope bytes, a
//     length);
//   0x80: back to the channel's start;
//   any other byte: the next channel starts.
// They are no note sequence and hold no samples: they are listed.
#include "uSoundBytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TAdLibCommand {
    enum class TKind { Instrument, Notes, Loop } Kind = TKind::Instrument;
    std::vector<uint8_t> Bytes;  // after the command's byte
};

struct TAdLibChannel {
    uint8_t Start = 0;  // the byte that started it (none for the first)
    std::vector<TAdLibCommand> Commands;
};

struct TAdLibEffect {
    uint8_t Priority = 0;
    uint8_t Channel = 0;
    std::vector<TAdLibChannel> Channels;
};

// The effect in the contents of an "AD" block (after its header); none
// when they hold no effect (the music mark, commands running past the
// contents or without their end, more than three channels).
std::optional<TAdLibEffect> ReadAdLibEffect(std::span<const uint8_t> contents);

// One line a command, under a line for the effect and one a channel.
std::vector<std::string> AdLibEffectListing(const TAdLibEffect &effect);
