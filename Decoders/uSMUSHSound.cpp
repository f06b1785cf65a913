#include "uSMUSHSound.h"

#include "uErrors.h"
#include "uFormat.h"
#include "uSoundBytes.h"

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

void AppendSMUSHSoundPacket(const uint8_t *data, int32_t size, std::vector<int16_t> &samples)
{
    for (int32_t i = 0; i + 1 < size; i += 2)
        samples.push_back(int16_t(uint16_t(data[i] << 8 | data[i + 1])));
}

// ---- the tracks' mix ------------------------------------------------------

namespace {

// A "PSAD" chunk's fields before the track's bytes: track, index, frames,
// flags (16-bit each), volume and pan bytes; some videos give track, index
// and frames as 32-bit big-endian numbers instead, without levels.
constexpr size_t kTrackFields = 10;
constexpr size_t kBigTrackFields = 12;
// "IACT" fields before a stream's bytes: code, flags, a word, user, track,
// index, frames (16-bit each) and a 32-bit size.
constexpr size_t kStreamFields = 18;
constexpr uint16_t kSoundCode = 8;
constexpr uint16_t kSoundFlags = 46;
// Frames mixed at a time.
constexpr size_t kMixBlock = 4096;

int64_t trackKey(uint16_t track)
{
    return track;
}

// Streams of each user and track, apart from the tracks.
int64_t streamKey(uint16_t user, uint16_t track)
{
    return int64_t(1) << 32 | int64_t(user) << 16 | track;
}

// The volume the engine gives a stream of a user: users 1 to 3 (speech,
// music, effects) play at full volume, 100 to 163, 200 to 263 and 300 to
// 363 at twice the number past the hundred.
int32_t streamVolume(uint16_t user)
{
    const int32_t past = user % 100;
    return user >= 100 && user < 400 && past < 64 ? 2 * past : 127;
}

} // namespace

TSMUSHTrack &TSMUSHTrackMixer::start(int64_t key, TSMUSHTrack track)
{
    const auto old = tracks_.find(key);
    if (old != tracks_.end() && !old->second.PlayedOut())
        tracks_.emplace(-++retired_, std::move(old->second));
    return tracks_[key] = std::move(track);
}

void TSMUSHTrackMixer::FeedTrack(std::span<const uint8_t> chunk, const TSoundWarn &warn)
{
    const TSoundBytes b(chunk);
    if (!b.Has(0, kTrackFields))
        return;
    const bool big = b.BE(0, 2) == 0 && b.BE(4, 2) == 0 && b.BE(8, 2) == 0 && b.Has(0, kBigTrackFields);
    const uint16_t track = uint16_t(big ? b.BE(2, 2) : b.LE(0, 2));
    const uint16_t index = uint16_t(big ? b.BE(6, 2) : b.LE(2, 2));
    // No levels: values out of range leave the track's as they are.
    const int32_t volume = big ? -1 : b.Byte(8);
    const int32_t pan = big ? -128 : int8_t(b.Byte(9));
    const auto bytes = b.Part(big ? kBigTrackFields : kTrackFields, chunk.size());
    if (index == 0) {
        start(trackKey(track), TSMUSHTrack(TSMUSHTrack::TKind::Saud, volume < 0 ? 127 : volume, pan))
            .Append(bytes, warn);
        return;
    }
    // A track whose start was not seen has nothing to continue.
    const auto found = tracks_.find(trackKey(track));
    if (found == tracks_.end())
        return;
    found->second.SetLevels(volume, pan);
    found->second.Append(bytes, warn);
}

bool TSMUSHTrackMixer::FeedStream(uint16_t user, uint16_t track, uint16_t index, std::span<const uint8_t> bytes,
                                  const TSoundWarn &warn)
{
    const int64_t key = streamKey(user, track);
    if (index == 0) {
        if (!TSoundBytes(bytes).TagAt(0, "iMUS"))
            return false;
        start(key, TSMUSHTrack(TSMUSHTrack::TKind::Stream, streamVolume(user), 0)).Append(bytes, warn);
        return true;
    }
    const auto found = tracks_.find(key);
    if (found == tracks_.end())
        return false;
    found->second.Append(bytes, warn);
    return true;
}

size_t TSMUSHTrackMixer::mix(size_t frames, bool ended, const std::map<int64_t, size_t> *limits,
                             std::vector<uint8_t> &out, const TSoundWarn &warn)
{
    std::vector<int32_t> sums(2 * frames, 0);
    size_t count = 0;
    for (auto &[key, track] : tracks_) {
        size_t wanted = frames;
        if (limits) {
            const auto limit = limits->find(key);
            wanted = limit == limits->end() ? 0 : std::min(wanted, limit->second);
        }
        count = std::max(count, track.MixInto(sums, wanted, ended, warn));
    }
    out.resize(4 * count);
    for (size_t i = 0; i < 2 * count; ++i) {
        const uint16_t value = uint16_t(int16_t(std::clamp<int32_t>(sums[i], -0x8000, 0x7FFF)));
        out[2 * i] = uint8_t(value >> 8);
        out[2 * i + 1] = uint8_t(value);
    }
    std::erase_if(tracks_, [](const auto &entry) { return entry.second.PlayedOut(); });
    return count;
}

void TSMUSHTrackMixer::Emit(int64_t frames, bool flush, const TAudioSink &sink, const TSoundWarn &warn)
{
    std::vector<uint8_t> out;
    if (!flush) {
        // In blocks: the frames due grow while every track waits.
        while (frames > 0 && !tracks_.empty()) {
            const size_t block = size_t(std::min<int64_t>(frames, int64_t(kMixBlock)));
            const size_t count = mix(block, false, nullptr, out, warn);
            if (count > 0 && sink)
                sink(out.data(), int32_t(out.size()));
            if (count < block)
                break;
            frames -= int64_t(count);
        }
        return;
    }
    // What each track may still play: its samples once more.
    std::map<int64_t, size_t> left;
    for (const auto &[key, track] : tracks_)
        left[key] = track.FramesHeldAtMost();
    while (!tracks_.empty()) {
        const size_t count = mix(kMixBlock, true, &left, out, warn);
        if (count == 0)
            break;
        for (auto &[key, frames] : left)
            frames -= std::min(frames, count);
        if (sink)
            sink(out.data(), int32_t(out.size()));
    }
}

size_t TSMUSHTrackMixer::BytesHeld() const
{
    size_t held = 0;
    for (const auto &[key, track] : tracks_)
        held += track.BytesHeld();
    return held;
}

// ---- one video's sound -----------------------------------------------------

void TSMUSHAudio::Feed(const std::string &tag, std::span<const uint8_t> data, const TAudioSink &sink,
                       const TSoundWarn &warn)
{
    if (tag == "PSAD") {
        tracks_.FeedTrack(data, warn);
        return;
    }
    if (tag != "IACT" || data.size() < kStreamFields)
        return;
    const TSoundBytes b(data);
    const uint16_t code = uint16_t(b.LE(0, 2)), flags = uint16_t(b.LE(2, 2));
    if (code != kSoundCode && flags != kSoundFlags)
        return;  // the game's own data
    if (flags != kSoundFlags)
        throw EDecoderError(Format("Unknown IACT flags: %d", {flags}));
    const auto stream = data.subspan(kStreamFields);
    if (!tracks_.FeedStream(uint16_t(b.LE(6, 2)), uint16_t(b.LE(8, 2)), uint16_t(b.LE(10, 2)), stream, warn))
        packets_.Feed(stream, sink);
}

void TSMUSHAudio::EndFrame(int32_t frameNumber, int32_t frameCount, int32_t framesPerSecond, const TAudioSink &sink,
                           const TSoundWarn &warn)
{
    // The tracks play at the video's pace: each frame hands on its share,
    // the last one also all that is left.
    const TAudioSink counted = [&](const uint8_t *data, int32_t size) {
        framesEmitted_ += size / 4;
        if (sink)
            sink(data, size);
    };
    const int64_t due = int64_t(frameNumber + 1) * TSMUSHTrackMixer::kRate / std::max(framesPerSecond, 1) - framesEmitted_;
    tracks_.Emit(due, false, counted, warn);
    if (frameNumber == frameCount - 1)
        tracks_.Emit(0, true, counted, warn);
}
