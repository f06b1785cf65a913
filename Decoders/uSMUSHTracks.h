#pragma once
// The sound tracks of a SMUSH video that its mixer plays together:
//   the tracks of "PSAD" chunks: "SAUD" with a program ("STRK") that says
//   which stretches of its 8-bit unsigned mono samples ("SDAT") play, at
//   what rate and with what volume and pan;
//   the iMUSE streams of "IACT" chunks: an "iMUS" file (its map's format
//   record, then "DATA" of 8, 12 or 16-bit samples, mono or stereo).
// A track's bytes arrive chunk by chunk; it gives its samples at the mix
// rate (resampled linearly) with the volume and pan it has when they are
// mixed, as the engine's mixer sets them.
#include "uSAUDProgram.h"
#include "uSoundBytes.h"

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

constexpr int32_t kSMUSHMixRate = 22050;

// What share of full scale (0..127) each side of the mix takes of a track
// of that volume (0..127) and pan (-128 left .. 127 right): the engine's
// sixteen steps of volume and, for mono tracks, seventeen places between
// the sides on a constant-power curve. Stereo tracks keep their sides.
struct TSideGains {
    int32_t Left = 0;
    int32_t Right = 0;
};
TSideGains SMUSHTrackGains(int32_t volume, int32_t pan, int32_t channels);

class TSMUSHTrack {
public:
    enum class TKind { Saud, Stream };
    TSMUSHTrack() = default;
    TSMUSHTrack(TKind kind, int32_t volume, int32_t pan);

    // Takes the track's bytes of one chunk (after the chunk's track fields).
    // Damage is warned of; the track then ends where it is.
    void Append(std::span<const uint8_t> bytes, const TSoundWarn &warn);
    // A later chunk's levels; values out of range keep the old ones.
    void SetLevels(int32_t volume, int32_t pan);

    // Adds up to frames stereo frames to mix (two sums a frame) and gives
    // how many it added: fewer when it waits for bytes that have not
    // arrived, or has played out. ended: no more bytes will come.
    size_t MixInto(std::vector<int32_t> &mix, size_t frames, bool ended, const TSoundWarn &warn);

    // Every byte the track announces has arrived and been played (or the
    // track is damaged).
    bool PlayedOut() const;
    // Frames at the mix rate that the samples held would make, played once.
    size_t FramesHeldAtMost() const;
    size_t BytesHeld() const;
    int32_t Rate() const { return rate_; }
    int32_t Channels() const { return channels_; }

private:
    enum class TPeek { Have, NotYet, None };
    void readHeader(const TSoundWarn &warn);
    void takeSamples(std::span<const uint8_t> bytes);
    bool allArrived() const { return samplesArrived_ >= samplesAnnounced_; }
    // The frame to play now (running the program to its next stretch when
    // one is played out) and the one after it in the same stretch.
    TPeek current(int32_t &left, int32_t &right, const TSoundWarn &warn);
    TPeek next(int32_t &left, int32_t &right) const;
    void advance();
    bool nextSpan(const TSoundWarn &warn);

    TKind kind_ = TKind::Saud;
    TSAUDLevels levels_;
    bool damaged_ = false;
    // The bytes before the samples, until their header ("SDAT", "DATA").
    std::vector<uint8_t> header_;
    bool inSamples_ = false;
    uint64_t samplesAnnounced_ = 0;
    uint64_t samplesArrived_ = 0;
    int32_t rate_ = kSMUSHMixRate;
    int32_t channels_ = 1;
    int32_t bits_ = 8;

    // "SAUD": every sample byte (its program may play one more than once)
    // and the stretch playing.
    std::vector<uint8_t> saudSamples_;
    TSAUDProgram program_;
    bool hasProgram_ = false;
    bool wholePlayed_ = false;
    bool programEnded_ = false;
    TSAUDSpan span_;
    uint64_t spanPlayed_ = 0;
    bool haveSpan_ = false;
    bool spanStarted_ = false;

    // "iMUS": frames decoded and not played, bytes of a sample not whole yet.
    std::deque<int16_t> streamFrames_;
    std::vector<uint8_t> partial_;
    uint64_t framesToPass_ = 0;  // played past before they arrived

    // Resampling: how far between the frame playing and the next the mix
    // stands, in parts of the mix rate.
    int64_t phase_ = 0;
};
