#pragma once
// The sound interleaved with SMUSH frames ("IACT" chunks): a stream of
// packets that may span chunks and frames. Each complete packet decodes to
// 4096 bytes of 16-bit stereo samples, high byte first.
#include "uDecoderRecords.h"

#include <cstdint>
#include <span>
#include <vector>

constexpr int32_t kSMUSHSoundPacketOutput = 4096;

class TSMUSHSoundStream {
public:
    // Takes the bytes of one chunk; every packet they complete goes to sink.
    void Feed(std::span<const uint8_t> bytes, const TAudioSink &sink);
    // Forgets a packet begun but not finished.
    void Reset() { packet_.clear(); }
    size_t BytesHeld() const { return packet_.size(); }

    // The 4096 output bytes of one whole packet (length word included).
    static std::vector<uint8_t> DecodePacket(std::span<const uint8_t> packet);

private:
    // The whole packet's size as far as its length bytes are held (2 until then).
    size_t packetSize() const;

    std::vector<uint8_t> packet_;
};
