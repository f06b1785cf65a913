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

void AppendSMUSHSoundPacket(const uint8_t *data, int32_t size, std::vector<int16_t> &samples)
{
    for (int32_t i = 0; i + 1 < size; i += 2)
        samples.push_back(int16_t(uint16_t(data[i] << 8 | data[i + 1])));
}

namespace {

constexpr size_t kTrackHeader = 10;  // track, index, frames, flags (16-bit each), volume, pan
constexpr size_t kChunkHeader = 8;

uint32_t bigEndian32(std::span<const uint8_t> bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Where the samples of a track's first chunk begin: after "SAUD" and the
// chunks before its "SDAT"; the end when there is none.
size_t firstSamples(std::span<const uint8_t> data)
{
    size_t at = kChunkHeader;  // "SAUD" and its size
    while (at + kChunkHeader <= data.size()) {
        const bool samples = data[at] == 'S' && data[at + 1] == 'D' && data[at + 2] == 'A' && data[at + 3] == 'T';
        if (samples)
            return at + kChunkHeader;
        const uint64_t size = bigEndian32(data, at + 4);
        if (size > data.size() - at - kChunkHeader)
            break;
        at += kChunkHeader + size_t(size);
    }
    return data.size();
}

} // namespace

void TSMUSHTrackMixer::Feed(std::span<const uint8_t> chunk)
{
    if (chunk.size() < kTrackHeader)
        return;
    const uint16_t track = uint16_t(chunk[0] | chunk[1] << 8);
    const uint16_t index = uint16_t(chunk[2] | chunk[3] << 8);
    const std::span<const uint8_t> data = chunk.subspan(kTrackHeader);
    const size_t from = index == 0 ? firstSamples(data) : 0;
    std::deque<uint8_t> &held = tracks_[track];
    held.insert(held.end(), data.begin() + std::ptrdiff_t(from), data.end());
}

void TSMUSHTrackMixer::Emit(int64_t frames, bool flush, const TAudioSink &sink)
{
    if (tracks_.empty() || !sink)
        return;
    size_t count = 0;
    for (const auto &[track, held] : tracks_)
        count = std::max(count, flush ? held.size() : std::min(held.size(), size_t(std::max<int64_t>(frames, 0))));
    if (count == 0)
        return;
    std::vector<uint8_t> out(count * 4);
    for (size_t i = 0; i < count; ++i) {
        int32_t sum = 0;
        for (const auto &[track, held] : tracks_)
            if (i < held.size())
                sum += (int32_t(held[i]) - 128) * 256;
        const uint16_t value = uint16_t(int16_t(std::clamp<int32_t>(sum, -0x8000, 0x7FFF)));
        for (size_t c = 0; c < 2; ++c) {
            out[4 * i + 2 * c] = uint8_t(value >> 8);
            out[4 * i + 2 * c + 1] = uint8_t(value);
        }
    }
    for (auto &[track, held] : tracks_)
        held.erase(held.begin(), held.begin() + std::ptrdiff_t(std::min(count, held.size())));
    sink(out.data(), int32_t(out.size()));
}
