#pragma once
// The sound interleaved with SMUSH frames: "IACT" chunks carry a stream of
// packets that may span chunks and frames, each complete packet decoding to
// 4096 bytes of 16-bit stereo samples, high byte first; "PSAD" chunks carry
// tracks of 8-bit samples ("SAUD" with its "SDAT" data, continued by the
// track's later chunks), mixed here into the same stereo output.
#include "uDecoderRecords.h"

#include <cstdint>
#include <deque>
#include <map>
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

// Appends a sink's packet (16-bit samples, high byte first) to samples.
void AppendSMUSHSoundPacket(const uint8_t *data, int32_t size, std::vector<int16_t> &samples);

// The "PSAD" tracks of a video, mixed at 22050 Hz into 16-bit stereo, one
// frame's share at a time.
class TSMUSHTrackMixer {
public:
    static constexpr int32_t kRate = 22050;

    // Takes the bytes of one "PSAD" chunk.
    void Feed(std::span<const uint8_t> chunk);
    // Hands the mix of frames sample frames to the sink (fewer when no track
    // holds that many; all that is held when flush is set). Nothing before
    // the first track.
    void Emit(int64_t frames, bool flush, const TAudioSink &sink);
    bool HasTracks() const { return !tracks_.empty(); }
    size_t BytesHeld() const
    {
        size_t held = 0;
        for (const auto &[track, samples] : tracks_)
            held += samples.size();
        return held;
    }
    void Reset() { tracks_.clear(); }

private:
    std::map<uint16_t, std::deque<uint8_t>> tracks_;  // unsigned 8-bit samples not mixed yet
};
