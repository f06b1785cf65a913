/*
 * Collects packets from chunks cut at arbitrary places and expands each complete one to samples
 * for the sink. Feed fills packet_ up to the size packetSize reports, which is 2 until the length
 * bytes are in, and an unfinished packet waits for the next call.
 */
#include "uSMUSHSound.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr uint8_t kEscape = 128;
constexpr int kSamplePairs = 1024;

} // namespace

void TSMUSHSoundStream::Feed(std::span<const uint8_t> bytes, const TAudioSink &sink)
{
    size_t at = 0;
    while (at < bytes.size()) {
        // The two length bytes first, then the rest of the packet; every
        // round takes at least one byte.
        const size_t take = std::min(packetSize() - packet_.size(), bytes.size() - at);
        packet_.insert(packet_.end(), bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + take));
        at += take;
        if (packet_.size() < 2 || packet_.size() < packetSize())
            continue;
        // A packet of nothing but its length holds no sound.
        if (packet_.size() > 2 && sink) {
            const std::vector<uint8_t> output = DecodePacket(packet_);
            sink(output.data(), int32_t(output.size()));
        }
        packet_.clear();
    }
}

size_t TSMUSHSoundStream::packetSize() const
{
    if (packet_.size() < 2)
        return 2;
    // High byte first, and the length excludes its own two bytes: 1, 2 means 258 + 2 = 260 bytes
    // in all.
    return (size_t(packet_[0]) << 8 | packet_[1]) + 2;
}

std::vector<uint8_t> TSMUSHSoundStream::DecodePacket(std::span<const uint8_t> packet)
{
    std::vector<uint8_t> output(kSMUSHSoundPacketOutput, 0);
    if (packet.size() < 3)
        return output;
    const int shifts[2] = {packet[2] >> 4, packet[2] & 15};
    size_t in = 3, out = 0;
    for (int sample = 0; sample < 2 * kSamplePairs && in < packet.size(); ++sample) {
        const uint8_t b = packet[in++];
        if (b == kEscape) {
            // An escape without both its bytes ends the packet; the output after it stays zero.
            if (packet.size() - in < 2)
                break;
            output[out] = packet[in];
            output[out + 1] = packet[in + 1];
            in += 2;
        } else {
            // Even samples take the high nibble's shift, odd ones the low: byte 240 is -16, which
            // shifted by 4 gives -256, stored as 255, 0.
            const uint16_t value = uint16_t(int32_t(int8_t(b)) * (1 << shifts[sample & 1]));
            output[out] = uint8_t(value >> 8);
            output[out + 1] = uint8_t(value);
        }
        out += 2;
    }
    return output;
}
