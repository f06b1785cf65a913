#include "uSMUSHSound.h"

#include <algorithm>

namespace {

constexpr uint8_t kEscape = 128;
constexpr int kSamplePairs = 1024;

} // namespace

void TSMUSHSoundStream::Feed(std::span<const uint8_t> bytes, const TAudioSink &sink)
{
    size_t at = 0;
    while (at < bytes.size()) {
        // The two length bytes first, then the rest of the packet.
        size_t wanted = 2;
        if (packet_.size() >= 2)
            wanted = (size_t(packet_[0]) << 8 | packet_[1]) + 2;
        const size_t take = std::min(wanted - packet_.size(), bytes.size() - at);
        packet_.insert(packet_.end(), bytes.begin() + ptrdiff_t(at), bytes.begin() + ptrdiff_t(at + take));
        at += take;
        if (packet_.size() > 2 && packet_.size() == wanted) {
            const std::vector<uint8_t> output = DecodePacket(packet_);
            if (sink)
                sink(output.data(), int32_t(output.size()));
            packet_.clear();
        }
    }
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
            if (packet.size() - in < 2)
                break;
            output[out] = packet[in];
            output[out + 1] = packet[in + 1];
            in += 2;
        } else {
            const uint16_t value = uint16_t(int32_t(int8_t(b)) * (1 << shifts[sample & 1]));
            output[out] = uint8_t(value >> 8);
            output[out + 1] = uint8_t(value);
        }
        out += 2;
    }
    return output;
}
