/*
 * Turns the chunked bytes of one video sound track into frames at the mix rate, added to a sum
 * that other tracks can share. Append gathers bytes until readHeader reaches the samples; from
 * then on takeSamples keeps program tracks as raw bytes and decodes streams into a queue that
 * playing empties. MixInto pulls frames through current, next and advance, and SMUSHTrackGains
 * weighs the two sides. Running out of bytes still due only pauses a track: its position and phase
 * stay, and a later call resumes there.
 */
#include "uSMUSHTracks.h"

#include "uCreativeVoice.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uiMUSEFile.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Four tag letters and a big-endian size of four bytes; the size does not count these eight.
constexpr size_t kChunkHeader = 8;
// Bytes before a track's samples beyond which its header is taken as damaged.
constexpr size_t kMaxHeader = size_t(1) << 20;
// Sample bytes a track keeps at most.
constexpr size_t kMaxTrackBytes = size_t(1) << 26;
// Stretches that end at once (lying past the samples) one after the other
// before a track's program is taken as playing nothing more.
constexpr int kMaxEmptyStretches = 4096;

// The engine's mixer has sixteen steps of volume; step s plays at 8s - 1
// of 127.
int32_t volumeStep(int32_t volume)
{
    // Volume 0 alone is step 0, so a faint track still sounds: 1 to 7 give step 1, 8 to 15 give 2,
    // and 127 gives 15 + 1 = 16.
    volume = std::clamp(volume, 0, 127);
    return std::min(16, volume / 8 + (volume > 0 ? 1 : 0));
}

int32_t stepShare(int32_t step)
{
    // Step 0 stands apart because the formula would make it -1; step 1 gives 7 and step 16 gives
    // 127.
    return step == 0 ? 0 : 8 * step - 1;
}

// The step a side takes of a mono track's step at place p (-8 the far
// side .. 8 this side): the step times sin(pi/2 (p + 8) / 16), rounded.
int32_t sideStep(int32_t step, int32_t place)
{
    // Filled on the first call and kept. Step 16 at place 0 gives 16 * 0.7071 = 11.3, so 11; place
    // -8 gives 0 and place 8 the whole step.
    static const auto table = [] {
        std::array<std::array<int8_t, 17>, 17> t{};
        for (int s = 0; s <= 16; ++s)
            for (int p = -8; p <= 8; ++p)
                t[size_t(s)][size_t(p + 8)] = int8_t(std::floor(s * std::sin(M_PI / 2 * (p + 8) / 16) + 0.5));
        return t;
    }();
    return table[size_t(step)][size_t(place + 8)];
}

std::string tagAt(const TSoundBytes &b, size_t at)
{
    std::string tag;
    for (size_t i = 0; i < 4; ++i)
        tag += char(b.Byte(at + i));
    return tag;
}

} // namespace

TSideGains SMUSHTrackGains(int32_t volume, int32_t pan, int32_t channels)
{
    const int32_t step = volumeStep(volume);
    if (channels == 2)
        return {stepShare(step), stepShare(step)};
    // Pan 0 becomes 64 and place 0, pan -128 becomes 0 and place -8, pan 127 becomes 127 and place
    // 15 - 8 + 1 = 8. Without the 1 added above 64 the right side would stop at 7.
    const int32_t centred = std::clamp(pan / 2 + 64, 0, 127);
    const int32_t place = step == 0 ? 0 : centred / 8 - 8 + (centred > 64 ? 1 : 0);
    // The sides take mirrored places: at volume 127 and pan 0 both get step 11, a share of 87.
    return {stepShare(sideStep(step, -place)), stepShare(sideStep(step, place))};
}

TSMUSHTrack::TSMUSHTrack(TKind kind, int32_t volume, int32_t pan) : kind_(kind)
{
    // Set first, because SetLevels leaves the volume as it is when the one given is out of range.
    levels_.Volume = 127;
    SetLevels(volume, pan);
}

void TSMUSHTrack::SetLevels(int32_t volume, int32_t pan)
{
    if (volume >= 0 && volume < 128)
        levels_.Volume = volume;
    if (pan > -128 && pan < 128)
        levels_.Pan = pan;
}

void TSMUSHTrack::Append(std::span<const uint8_t> bytes, const TSoundWarn &warn)
{
    if (damaged_)
        return;
    if (inSamples_) {
        takeSamples(bytes);
        return;
    }
    header_.insert(header_.end(), bytes.begin(), bytes.end());
    readHeader(warn);
}

// Walks header_ from its start on every call, so a chunk cut short is met again whole once more
// bytes have come. The program is gathered afresh each time for the same reason.
void TSMUSHTrack::readHeader(const TSoundWarn &warn)
{
    const TSoundBytes b(header_);
    const bool saud = kind_ == TKind::Saud;
    // Clearing header_ leaves b without valid bytes, so nothing may read b after this call.
    auto damage = [&](const std::string &what) {
        if (warn)
            warn(what);
        damaged_ = true;
        header_.clear();
    };
    if (!b.Has(0, 4))
        return;
    if (!b.TagAt(0, saud ? "SAUD" : "iMUS"))
        return damage(Format("A sound track begins with \"%s\", not \"%s\"; it is left silent",
                             {tagAt(b, 0), saud ? "SAUD" : "iMUS"}));
    std::vector<uint8_t> program;
    bool haveProgram = false;
    for (size_t at = kChunkHeader; b.Has(at, kChunkHeader);) {
        const std::string tag = tagAt(b, at);
        const size_t size = b.BE(at + 4, 4);
        const size_t start = at + kChunkHeader;
        if (tag == (saud ? "SDAT" : "DATA")) {
            samplesAnnounced_ = size;
            if (!saud) {
                try {
                    const TiMUSEHeader format = ReadiMUSEHeader(b.Part(0, start), {});
                    bits_ = format.Bits;
                    rate_ = format.Rate;
                    channels_ = format.Channels;
                } catch (const EDecoderError &e) {
                    return damage(Format("A sound stream of the video: %s; it is left silent", {e.what()}));
                }
            } else {
                // The rate is handed over here, so only an "SHDR" ahead of the samples counts.
                // With no program the samples play once through.
                program_ = haveProgram ? TSAUDProgram(std::move(program), rate_) : TSAUDProgram();
                hasProgram_ = haveProgram;
            }
            inSamples_ = true;
            // Copied out before header_ is cleared: these are the first sample bytes, which came
            // in the same chunk as the header.
            const std::vector<uint8_t> rest(header_.begin() + std::ptrdiff_t(std::min(start, header_.size())), header_.end());
            header_.clear();
            takeSamples(rest);
            return;
        }
        // The map of a stream holds its records; they are read with it.
        if (!saud && tag == "MAP ") {
            // Steps over the eight header bytes only, so the records inside are walked as chunks
            // of their own until "DATA" turns up.
            at = start;
            continue;
        }
        if (!b.Has(start, size))
            break;  // the rest comes with the next chunk
        if (saud && tag == "STRK" && size > 0) {
            const auto code = b.Part(start, size);
            program.assign(code.begin(), code.end());
            haveProgram = true;
        } else if (saud && tag == "SHDR" && size == 4) {
            const uint32_t rate = b.LE(start, 4);
            // A rate outside the limits is passed over and the track keeps the mix rate it started
            // with.
            if (rate >= uint32_t(kMinSoundRate) && rate <= uint32_t(kMaxSoundRate))
                rate_ = int32_t(rate);
        }
        at = start + size;
    }
    if (header_.size() > kMaxHeader)
        damage(Format("A sound track's header runs past %d bytes without its samples; it is left silent", {int(kMaxHeader)}));
}

void TSMUSHTrack::takeSamples(std::span<const uint8_t> bytes)
{
    // Bytes beyond the announced size are dropped, so samplesArrived_ never passes
    // samplesAnnounced_.
    const uint64_t room = samplesAnnounced_ - std::min(samplesArrived_, samplesAnnounced_);
    bytes = bytes.first(size_t(std::min<uint64_t>(bytes.size(), room)));
    // Counts what arrived, not what is kept: a track cut at kMaxTrackBytes must still reach
    // allArrived, or it would wait forever.
    samplesArrived_ += bytes.size();
    if (kind_ == TKind::Saud) {
        const size_t keep = std::min(bytes.size(), kMaxTrackBytes - std::min(kMaxTrackBytes, saudSamples_.size()));
        saudSamples_.insert(saudSamples_.end(), bytes.begin(), bytes.begin() + std::ptrdiff_t(keep));
        return;
    }
    // A sample may be split between chunks, so the undecoded tail of the last one goes in front of
    // the new bytes.
    partial_.insert(partial_.end(), bytes.begin(), bytes.end());
    std::vector<int16_t> decoded;
    const size_t room16 = kMaxTrackBytes / 2 - std::min(kMaxTrackBytes / 2, streamFrames_.size());
    const size_t used = DecodeiMUSESamples(partial_, bits_, false, room16, decoded);
    streamFrames_.insert(streamFrames_.end(), decoded.begin(), decoded.end());
    partial_.erase(partial_.begin(), partial_.begin() + std::ptrdiff_t(used));
    // Frames the mix has already stepped past are discarded on arrival, which keeps the stream in
    // time.
    for (; framesToPass_ > 0 && streamFrames_.size() >= size_t(channels_); --framesToPass_)
        streamFrames_.erase(streamFrames_.begin(), streamFrames_.begin() + channels_);
    // Without this the undecoded bytes would pile up with every further chunk.
    if (used == 0 && partial_.size() > 8)
        partial_.clear();  // no room left for samples
}

TSMUSHTrack::TPeek TSMUSHTrack::current(int32_t &left, int32_t &right, const TSoundWarn &warn)
{
    if (!inSamples_)
        return damaged_ ? TPeek::None : TPeek::NotYet;
    if (kind_ == TKind::Stream) {
        // A stereo frame cut between chunks plays once its second sample is there.
        if (streamFrames_.size() >= size_t(channels_)) {
            // With one channel both indexes are 0, so a mono stream gives the same sample to both
            // sides.
            left = streamFrames_[0];
            right = streamFrames_[size_t(channels_ - 1)];
            return TPeek::Have;
        }
        return allArrived() ? TPeek::None : TPeek::NotYet;
    }
    // A program whose stretches all lie past the samples plays nothing.
    for (int skipped = 0;; ++skipped) {
        if (haveSpan_ && spanPlayed_ < span_.Length) {
            const uint64_t at = uint64_t(span_.Offset) + spanPlayed_;
            if (at < saudSamples_.size()) {
                // Unsigned 8-bit to signed 16-bit: 128 becomes 0, 0 becomes -32768 and 255 becomes
                // 32512.
                left = right = (int32_t(saudSamples_[size_t(at)]) - 128) * 256;
                return TPeek::Have;
            }
            // A stretch past the samples ends where they end.
            if (at < samplesAnnounced_ && !allArrived())
                return TPeek::NotYet;
            haveSpan_ = false;
        }
        if (programEnded_)
            return TPeek::None;
        if (skipped == kMaxEmptyStretches || !nextSpan(warn)) {
            programEnded_ = true;
            return TPeek::None;
        }
        // spanStarted_ tells MixInto to reset the phase, so a new stretch begins exactly on its
        // first sample.
        haveSpan_ = spanStarted_ = true;
        spanPlayed_ = 0;
    }
}

bool TSMUSHTrack::nextSpan(const TSoundWarn &warn)
{
    if (hasProgram_)
        return program_.Next(span_, levels_, warn);
    // Without a program the samples play once, whole.
    if (wholePlayed_)
        return false;
    // Set before the length is checked, so an empty track is also asked only once.
    wholePlayed_ = true;
    span_ = {0, uint32_t(std::min<uint64_t>(samplesAnnounced_, 0xFFFFFFFF)), rate_};
    return span_.Length > 0;
}

TSMUSHTrack::TPeek TSMUSHTrack::next(int32_t &left, int32_t &right) const
{
    if (kind_ == TKind::Stream) {
        if (streamFrames_.size() >= 2 * size_t(channels_)) {
            left = streamFrames_[size_t(channels_)];
            right = streamFrames_[size_t(2 * channels_ - 1)];
            return TPeek::Have;
        }
        return allArrived() ? TPeek::None : TPeek::NotYet;
    }
    // Never looks into the following stretch: the last sample of one is held, not blended with the
    // next.
    if (!haveSpan_ || spanPlayed_ + 1 >= span_.Length)
        return TPeek::None;
    const uint64_t at = uint64_t(span_.Offset) + spanPlayed_ + 1;
    if (at < saudSamples_.size()) {
        left = right = (int32_t(saudSamples_[size_t(at)]) - 128) * 256;
        return TPeek::Have;
    }
    return at < samplesAnnounced_ && !allArrived() ? TPeek::NotYet : TPeek::None;
}

void TSMUSHTrack::advance()
{
    if (kind_ == TKind::Saud) {
        ++spanPlayed_;
        return;
    }
    // A frame passed over before it arrives is passed over when it does.
    if (streamFrames_.size() < size_t(channels_)) {
        // Happens when one step of the mix covers several frames: at 44100 each output frame
        // passes two, and the second may not be here yet.
        ++framesToPass_;
        return;
    }
    streamFrames_.erase(streamFrames_.begin(), streamFrames_.begin() + channels_);
}

size_t TSMUSHTrack::MixInto(std::vector<int32_t> &mix, size_t frames, bool ended, const TSoundWarn &warn)
{
    frames = std::min(frames, mix.size() / 2);
    size_t n = 0;
    while (n < frames) {
        int32_t left, right;
        if (current(left, right, warn) != TPeek::Have)
            break;
        if (spanStarted_) {
            phase_ = 0;
            spanStarted_ = false;
        }
        // At phase 0 the frame is used as it is, so a track at the mix rate never waits for its
        // successor.
        if (phase_ != 0) {
            int32_t nextLeft, nextRight;
            const TPeek then = next(nextLeft, nextRight);
            // Leaves before anything is added or advanced, so the next call takes up this same
            // frame.
            if (then == TPeek::NotYet && !ended)
                break;
            if (then == TPeek::Have) {
                // At 11025 the phase alternates between 0 and 11025, so between samples 100 and
                // 200 comes 100 + 100 * 11025 / 22050 = 150.
                left += int32_t(int64_t(nextLeft - left) * phase_ / kSMUSHMixRate);
                right += int32_t(int64_t(nextRight - right) * phase_ / kSMUSHMixRate);
            }
        }
        // Read after current, which may have run the program with levels_ in hand.
        const int32_t volume = std::min(127, levels_.Volume * levels_.Master / 127);
        const TSideGains gains = SMUSHTrackGains(volume, levels_.Pan, channels_);
        // Adds to what is there, so several tracks can share one mix; the sums are not clipped
        // here.
        mix[2 * n] += left * gains.Left / 127;
        mix[2 * n + 1] += right * gains.Right / 127;
        ++n;
        phase_ += kind_ == TKind::Saud ? span_.Rate : rate_;
        while (phase_ >= kSMUSHMixRate) {
            phase_ -= kSMUSHMixRate;
            advance();
        }
    }
    return n;
}

bool TSMUSHTrack::PlayedOut() const
{
    if (damaged_)
        return true;
    // Before the header is read both counts are 0 and allArrived is already true, so inSamples_
    // has to be asked as well.
    if (!inSamples_ || !allArrived())
        return false;
    // programEnded_ is set only when current looks for another stretch, so a program track counts
    // as played out after MixInto has tried to go past its end.
    return kind_ == TKind::Saud ? programEnded_ : streamFrames_.size() < size_t(channels_);
}

size_t TSMUSHTrack::FramesHeldAtMost() const
{
    const bool saud = kind_ == TKind::Saud;
    const uint64_t frames = saud ? saudSamples_.size() : streamFrames_.size() / size_t(channels_);
    // The lower rate gives the larger estimate: 1000 samples at 11025 make 2000 frames, plus the 2
    // spare.
    const int32_t rate = saud && haveSpan_ ? std::min(span_.Rate, rate_) : rate_;
    return size_t(frames * uint64_t(kSMUSHMixRate) / uint64_t(std::max(rate, 1)) + 2);
}

size_t TSMUSHTrack::BytesHeld() const
{
    return header_.size() + saudSamples_.size() + streamFrames_.size() * sizeof(int16_t) + partial_.size();
}
