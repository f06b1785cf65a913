#pragma once
// The sound interleaved with SMUSH frames, handed on frame by frame as the
// video plays, 16-bit stereo samples at 22050 Hz, high byte first:
//   "IACT" chunks of the sound's code carry either a stream of packets that
//   may span chunks and frames, each complete packet decoding to 4096 bytes
//   of samples (handed on as it completes), or, where a track's first chunk
//   begins with "iMUS", an iMUSE stream;
//   "PSAD" chunks carry the tracks of the older videos.
// The iMUSE streams and the tracks (uSMUSHTracks.h) are mixed, each with
// its volume and pan, one frame's share at a time.
#include "uDecoderRecords.h"
#include "uSMUSHTracks.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

constexpr int32_t kSMUSHSoundPacketOutput = 4096;

class TSMUSHSoundStream {
public:
    // Takes the bytes of one chunk; every packet they complete goes to sink.
    void Feed(std::span<const uint8_t> bytes, const TAudioSink &sink);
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

// The tracks and iMUSE streams of a video, mixed into 16-bit stereo.
class TSMUSHTrackMixer {
public:
    static constexpr int32_t kRate = kSMUSHMixRate;

    // Takes the contents of one "PSAD" chunk.
    void FeedTrack(std::span<const uint8_t> chunk, const TSoundWarn &warn);
    // Takes the stream bytes of an "IACT" chunk of that user, track and
    // index; false when they are no iMUSE stream's (a first chunk that
    // does not begin with "iMUS", a later one of no stream begun).
    bool FeedStream(uint16_t user, uint16_t track, uint16_t index, std::span<const uint8_t> bytes,
                    const TSoundWarn &warn);
    // Hands the mix of frames sample frames to the sink (fewer when no
    // track holds that many); flush: all the tracks hold, the video having
    // ended (a track whose program repeats plays its samples once more at
    // most).
    void Emit(int64_t frames, bool flush, const TAudioSink &sink, const TSoundWarn &warn);
    size_t BytesHeld() const;

private:
    // Starts the track of key anew; one still playing plays on beside it.
    TSMUSHTrack &start(int64_t key, TSMUSHTrack track);
    // Mixes at most frames frames into out (high byte first); how many.
    size_t mix(size_t frames, bool ended, const std::map<int64_t, size_t> *limits, std::vector<uint8_t> &out,
               const TSoundWarn &warn);

    std::map<int64_t, TSMUSHTrack> tracks_;
    int64_t retired_ = 0;  // keys given to tracks that play on beside their successors
};

// The sound of one open video, frame after frame.
class TSMUSHAudio {
public:
    // Takes one chunk of the frame being played; packets it completes go to
    // the sink. Raises EDecoderError for an "IACT" of the sound's code with
    // flags other than the sound's; other "IACT" chunks hold the game's own
    // data and are passed over.
    void Feed(const std::string &tag, std::span<const uint8_t> data, const TAudioSink &sink,
              const TSoundWarn &warn);
    // After a frame's chunks: the mix of the tracks up to the frame's end
    // at the video's pace, all that is left after the last frame.
    void EndFrame(int32_t frameNumber, int32_t frameCount, int32_t framesPerSecond, const TAudioSink &sink,
                  const TSoundWarn &warn);
    size_t BytesHeld() const { return packets_.BytesHeld() + tracks_.BytesHeld(); }

private:
    TSMUSHSoundStream packets_;
    TSMUSHTrackMixer tracks_;
    int64_t framesEmitted_ = 0;  // sample frames of the tracks handed on
};
