/*
 * Turns a chain of voice blocks into one run of 16-bit samples with a rate, a channel count and
 * marks. Both reading functions build a TVoiceReader, whose Read walks the blocks in order and
 * lets block pass them on by type. Data and silence must get through accept, which compares them
 * with the sound so far, before sound_ grows. Later blocks lean on earlier ones: format_ serves
 * continuations and silences, extended_ waits for the next plain sound block, and repeatFrom_
 * marks an open repeat. Damage is reported through warn, and reading goes on with what can be
 * used.
 */
#include "uCreativeVoice.h"

#include "uFormat.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr char kSignature[] = "Creative Voice File";
// 19 letters: the array's closing zero is taken off, because the byte that follows the text in a
// file may also be 0x1A.
constexpr size_t kSignatureLength = sizeof(kSignature) - 1;
constexpr size_t kBlockHeader = 4;  // type byte and 24-bit length

enum TVoiceBlock : uint8_t {
    vbEnd = 0,
    vbSound = 1,
    vbContinue = 2,
    vbSilence = 3,
    vbMarker = 4,
    vbText = 5,
    vbRepeat = 6,
    vbRepeatEnd = 7,
    vbExtended = 8,
    vbNewSound = 9,
};

// How the sample bytes of a data block are stored.
enum class TVoiceCodec { Unsigned8, Signed16, ALaw, MuLaw, Unsupported };

// Rate 0 stands for a format no data block has set yet; accept finds it below kMinSoundRate and
// replaces it. CodecNumber is the number from the file, kept for the message about an unsupported
// codec.
struct TVoiceFormat {
    int32_t Rate = 0;
    int32_t Channels = 1;
    TVoiceCodec Codec = TVoiceCodec::Unsigned8;
    int32_t CodecNumber = 0;
};

int16_t aLaw(uint8_t code)
{
    // The XOR undoes the inversion of every other bit. 0xD5 becomes 0x80, exponent 0 and magnitude
    // 8, so the sample is 8; 0xAA becomes 0xFF, (0xF8 | 0x100) << 6, so it is 32256. A set top bit
    // means positive here, the reverse of muLaw.
    code ^= 0x55;
    const int exponent = (code >> 4) & 7;
    int magnitude = (code & 15) << 4 | 8;
    if (exponent > 0)
        magnitude = (magnitude | 0x100) << (exponent - 1);
    return int16_t(code & 0x80 ? magnitude : -magnitude);
}

int16_t muLaw(uint8_t code)
{
    // The code is stored with its bits inverted. The bias 0x84 goes in before the shift and comes
    // off after it: 0xFF becomes 0 and gives 0x84 - 0x84 = 0, while 0x00 becomes 0xFF and gives
    // 132 - (252 << 7) = -32124.
    code = uint8_t(~code);
    const int exponent = (code >> 4) & 7;
    const int magnitude = (((code & 15) << 3) + 0x84) << exponent;
    return int16_t(code & 0x80 ? 0x84 - magnitude : magnitude - 0x84);
}

// Reads the blocks one after the other into one sound.
class TVoiceReader {
public:
    // Keeps a reference to warn, so that function must outlive the reader.
    TVoiceReader(std::span<const uint8_t> blocks, int64_t offset, const TSoundWarn &warn)
        : bytes_(blocks), offset_(offset), warn_(warn)
    {
    }

    // Good for one call: the sound is moved out at the end and the reader is spent.
    TDecodedSound Read()
    {
        size_t at = 0;
        while (at < bytes_.Size()) {
            const uint8_t type = bytes_.Byte(at);
            // An end block may be a lone type byte, so it is recognised before the four header
            // bytes are asked for.
            if (type == vbEnd)
                break;
            if (!bytes_.Has(at, kBlockHeader)) {
                say(Format("The voice block at %d is cut short in its header", {int(offset_ + int64_t(at))}));
                break;
            }
            const size_t length = bytes_.LE(at + 1, 3);
            // A length that runs past the end is cut to the bytes present: 1000 claimed with 600
            // left gives 600, and at then lands exactly on the end, which stops the loop.
            const size_t held = std::min(length, bytes_.Size() - at - kBlockHeader);
            if (held < length)
                say(Format("The voice block at %d claims %d bytes; %d are there", {int(offset_ + int64_t(at)),
                                                                                   int(length), int(held)}));
            block(type, at, TSoundBytes(bytes_.Part(at + kBlockHeader, held)));
            at += kBlockHeader + held;
            // Once the sample bound is reached nothing more could be added, so the remaining
            // blocks are not walked, marks included.
            if (full())
                break;
        }
        // Zero channels means accept has let nothing in. Such a sound still leaves with one
        // channel and the fallback rate.
        if (sound_.Channels == 0)
            sound_.Channels = 1;
        if (sound_.SampleRate == 0)
            sound_.SampleRate = kFallbackSoundRate;
        sound_.Codec = "PCM";
        return std::move(sound_);
    }

private:
    void say(const std::string &message) const
    {
        if (warn_)
            warn_(message);
    }
    int64_t position(size_t at) const { return offset_ + int64_t(at); }
    bool full() const { return int64_t(sound_.Samples.size()) >= kMaxSoundSamples; }

    void block(uint8_t type, size_t at, const TSoundBytes &body)
    {
        switch (type) {
        case vbSound:
            soundBlock(at, body);
            break;
        case vbContinue:
            // Uses the format of the latest sound block. That is stored even when the block itself
            // was left out, so the continuation of an unsupported codec is left out as well.
            samples(at, body.All(), format_);
            break;
        case vbSilence:
            silence(at, body);
            break;
        case vbMarker:
            mark(Format("Marker %d", {int(body.LE(0, 2))}));
            break;
        case vbText: {
            const auto text = body.All();
            const auto end = std::find(text.begin(), text.end(), uint8_t(0));
            mark("Text: " + std::string(text.begin(), end));
            break;
        }
        case vbRepeat:
            repeatCount_ = int32_t(body.LE(0, 2));
            // One repeat is open at a time: a second start before the end replaces the first. The
            // position is a sample index, not a frame.
            repeatFrom_ = sound_.Samples.size();
            mark(repeatCount_ == 0xFFFF ? std::string("Repeat start (repeats without end)")
                                        : Format("Repeat start (%d more times)", {repeatCount_}));
            break;
        case vbRepeatEnd:
            repeat(at);
            break;
        case vbExtended:
            extended(at, body);
            break;
        case vbNewSound:
            newSoundBlock(at, body);
            break;
        default:
            say(Format("Unknown voice block type %d at %d, skipped", {int(type), int(position(at))}));
        }
    }

    // Whether the block's body holds its fixed part; says so when not.
    bool holds(size_t at, const TSoundBytes &body, size_t count, const char *what) const
    {
        if (body.Has(0, count))
            return true;
        say(Format("The %s block at %d is too short", {what, int(position(at))}));
        return false;
    }

    void soundBlock(size_t at, const TSoundBytes &body)
    {
        if (!holds(at, body, 2, "sound data"))
            return;
        TVoiceFormat format;
        // A pending extended block overrules this block's own rate and codec bytes, and is then
        // dropped so that it serves a single block.
        if (extended_) {
            format = *extended_;
            extended_.reset();
        } else {
            format.Rate = VoiceRateOfTimeConstant(body.Byte(0));
            format.CodecNumber = body.Byte(1);
            format.Codec = body.Byte(1) == 0 ? TVoiceCodec::Unsigned8
                                              : body.Byte(1) == 4 ? TVoiceCodec::Signed16 : TVoiceCodec::Unsupported;
        }
        format_ = format;
        samples(at, body.Part(2, body.Size()), format);
    }

    void newSoundBlock(size_t at, const TSoundBytes &body)
    {
        // Of the twelve fixed bytes the first eight are read: rate, bits, channels and codec.
        if (!holds(at, body, 12, "sound data"))
            return;
        TVoiceFormat format;
        // The limit keeps the unsigned field from turning negative in the cast; accept then treats
        // so high a rate as damaged.
        format.Rate = int32_t(std::min<uint32_t>(body.LE(0, 4), 0x7FFFFFFF));
        const uint8_t bits = body.Byte(4);
        format.Channels = std::max<int32_t>(1, body.Byte(5));
        format.CodecNumber = int32_t(body.LE(6, 2));
        // Codecs 0 and 4 must agree with the bits field, while 6 and 7 take one byte per sample
        // whatever it says.
        switch (format.CodecNumber) {
        case 0: format.Codec = bits == 8 ? TVoiceCodec::Unsigned8 : TVoiceCodec::Unsupported; break;
        case 4: format.Codec = bits == 16 ? TVoiceCodec::Signed16 : TVoiceCodec::Unsupported; break;
        case 6: format.Codec = TVoiceCodec::ALaw; break;
        case 7: format.Codec = TVoiceCodec::MuLaw; break;
        default: format.Codec = TVoiceCodec::Unsupported;
        }
        format_ = format;
        samples(at, body.Part(12, body.Size()), format);
    }

    void extended(size_t at, const TSoundBytes &body)
    {
        if (!holds(at, body, 4, "extended"))
            return;
        TVoiceFormat format;
        format.Channels = body.Byte(3) + 1;
        // The time constant covers the channels together: 59732 in stereo gives 256000000 / (2 *
        // 5804) = 22053 Hz. The field is at most 65535, so the divisor cannot be 0.
        format.Rate = int32_t(256000000 / (format.Channels * (65536 - int64_t(body.LE(0, 2)))));
        format.CodecNumber = body.Byte(2);
        format.Codec = format.CodecNumber == 0 ? TVoiceCodec::Unsigned8 : TVoiceCodec::Unsupported;
        extended_ = format;
    }

    // The sound takes the rate and channels of its first data; later data
    // of another rate keeps its samples, of other channels is left out.
    bool accept(size_t at, TVoiceFormat &format)
    {
        // The rate is corrected in the caller's copy, which also keeps the division in silence
        // away from 0.
        if (format.Rate < kMinSoundRate || format.Rate > kMaxSoundRate) {
            say(Format("The sound data at %d gives the rate %d Hz, which is damaged; taken as %d Hz",
                       {int(position(at)), format.Rate, kFallbackSoundRate}));
            format.Rate = kFallbackSoundRate;
        }
        if (format.Codec == TVoiceCodec::Unsupported) {
            say(Format("The sound data at %d uses codec %d, which is not supported; left out",
                       {int(position(at)), format.CodecNumber}));
            return false;
        }
        if (sound_.Channels == 0) {
            sound_.SampleRate = format.Rate;
            sound_.Channels = format.Channels;
            sound_.SourceBits = format.Codec == TVoiceCodec::Signed16 ? 16 : 8;
            return true;
        }
        if (format.Channels != sound_.Channels) {
            say(Format("The sound data at %d has %d channels, the sound %d; left out",
                       {int(position(at)), format.Channels, sound_.Channels}));
            return false;
        }
        // Nothing is resampled: the data plays at the sound's rate, faster or slower than its own.
        if (format.Rate != sound_.SampleRate)
            say(Format("The sound data at %d has the rate %d Hz, the sound %d Hz",
                       {int(position(at)), format.Rate, sound_.SampleRate}));
        return true;
    }

    void samples(size_t at, std::span<const uint8_t> data, TVoiceFormat format)
    {
        if (!accept(at, format))
            return;
        // The inner minimum keeps the unsigned subtraction from wrapping; a full sound leaves room
        // for 0 samples.
        const size_t room = size_t(kMaxSoundSamples) - std::min(sound_.Samples.size(), size_t(kMaxSoundSamples));
        std::vector<int16_t> &out = sound_.Samples;
        const size_t before = out.size();
        const bool wide = format.Codec == TVoiceCodec::Signed16;
        // An odd last byte of 16-bit data is dropped.
        const size_t count = std::min(wide ? data.size() / 2 : data.size(), room);
        out.resize(before + count);
        int16_t *to = out.data() + before;
        for (size_t i = 0; i < count; ++i) {
            switch (format.Codec) {
            case TVoiceCodec::Signed16: to[i] = int16_t(uint16_t(data[2 * i] | data[2 * i + 1] << 8)); break;
            case TVoiceCodec::ALaw: to[i] = aLaw(data[i]); break;
            case TVoiceCodec::MuLaw: to[i] = muLaw(data[i]); break;
            // Unsigned bytes are centred on 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
            // 32512.
            default: to[i] = int16_t((int(data[i]) - 128) * 256);
            }
        }
        // Every frame whole.
        out.resize(before + (out.size() - before) / size_t(sound_.Channels) * size_t(sound_.Channels));
    }

    void silence(size_t at, const TSoundBytes &body)
    {
        if (!holds(at, body, 3, "silence"))
            return;
        // Channels come from the latest data. The codec is overwritten, since an unsupported one
        // would make accept refuse a silence that has no samples to decode.
        TVoiceFormat format = format_;
        format.Rate = VoiceRateOfTimeConstant(body.Byte(2));
        format.Codec = TVoiceCodec::Unsigned8;
        if (!accept(at, format))
            return;
        // The silence lasts its own rate's samples, counted at the sound's rate.
        const int64_t frames = (int64_t(body.LE(0, 2)) + 1) * sound_.SampleRate / format.Rate;
        // A stored length of 9999 at 10000 Hz is 10000 samples; in a sound of 22050 Hz that makes
        // 22050 frames, one second in both.
        appendZeros(frames * sound_.Channels);
    }

    void repeat(size_t at)
    {
        if (!repeatFrom_) {
            say(Format("The repeat end at %d has no repeat start", {int(position(at))}));
            return;
        }
        const size_t from = *repeatFrom_;
        repeatFrom_.reset();
        // An endless repeat is left as marks, with no copies made.
        if (repeatCount_ == 0xFFFF) {
            mark("Repeat end (back to the repeat start)");
            return;
        }
        mark("Repeat end");
        // Measured before the loop, so each pass copies the original stretch and not the grown
        // one. The first playing is already there: a count of 2 makes three in all.
        const size_t length = sound_.Samples.size() - from;
        for (int32_t n = 0; n < repeatCount_ && !full(); ++n)
            appendCopy(from, length);
    }

    void appendZeros(int64_t count)
    {
        count = std::min<int64_t>(count, kMaxSoundSamples - int64_t(sound_.Samples.size()));
        if (count > 0)
            sound_.Samples.resize(sound_.Samples.size() + size_t(count), 0);
    }

    // Appends length samples from from on once more, as far as the sound's
    // bound allows.
    void appendCopy(size_t from, size_t length)
    {
        std::vector<int16_t> &out = sound_.Samples;
        // Positions are kept as indexes because resize may move the samples. The source ends at
        // the old end at the latest, so the ranges do not overlap.
        const size_t end = out.size();
        const size_t count = std::min<size_t>(length, size_t(kMaxSoundSamples) - end);
        out.resize(end + count);
        std::copy_n(out.begin() + std::ptrdiff_t(from), count, out.begin() + std::ptrdiff_t(end));
    }

    void mark(const std::string &text)
    {
        // A mark may come before any data, while the channel count is still 0.
        const int32_t channels = std::max(sound_.Channels, 1);
        sound_.Marks.push_back({int64_t(sound_.Samples.size()) / channels, text});
    }

    TSoundBytes bytes_;
    int64_t offset_;
    const TSoundWarn &warn_;
    TDecodedSound sound_;
    TVoiceFormat format_;
    std::optional<TVoiceFormat> extended_;
    std::optional<size_t> repeatFrom_;
    int32_t repeatCount_ = 0;
};

} // namespace

int32_t VoiceRateOfTimeConstant(uint8_t timeConstant)
{
    // 166 gives 1000000 / 90 = 11111 Hz. The divisor runs from 256 down to 1; from 251 on the
    // result exceeds kMaxSoundRate and accept replaces it.
    return 1000000 / (256 - int32_t(timeConstant));
}

size_t CreativeVoiceHeaderSize(std::span<const uint8_t> bytes)
{
    const TSoundBytes b(bytes);
    if (!b.Has(0, 26) || std::memcmp(bytes.data(), kSignature, kSignatureLength) != 0)
        return 0;
    if (b.Byte(kSignatureLength) != 0x1A && b.Byte(kSignatureLength) != 0)
        return 0;
    // A header size below 26 is raised to 26, so blocks cannot start inside the fixed header.
    return std::max<size_t>(b.LE(20, 2), 26);
}

TDecodedSound ReadCreativeVoiceFile(std::span<const uint8_t> bytes, int64_t offset, const TSoundWarn &warn)
{
    const size_t header = CreativeVoiceHeaderSize(bytes);
    if (header == 0) {
        if (warn)
            warn(Format("No Creative Voice header at %d", {int(offset)}));
        // Reading no blocks yields an empty sound with the default rate and channel.
        return TVoiceReader({}, offset, warn).Read();
    }
    const auto blocks = TSoundBytes(bytes).Part(header, bytes.size());
    return TVoiceReader(blocks, offset + int64_t(header), warn).Read();
}

TDecodedSound ReadCreativeVoiceBlocks(std::span<const uint8_t> blocks, int64_t offset, const TSoundWarn &warn)
{
    return TVoiceReader(blocks, offset, warn).Read();
}

bool StartsWithVoiceBlock(std::span<const uint8_t> blocks)
{
    const TSoundBytes b(blocks);
    // The size test comes first, which keeps the subtraction below from wrapping. Unlike Read,
    // this does not accept a block that is cut short.
    return b.Has(0, 6) && (b.Byte(0) == vbSound || b.Byte(0) == vbNewSound) && b.LE(1, 3) >= 2 &&
           b.LE(1, 3) <= blocks.size() - kBlockHeader;
}
