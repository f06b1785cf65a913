/*
 * Turns RIFF wave and AIFF bytes into 16-bit samples. The tags at the start choose a chunk walker,
 * which fills a TPcmLayout with the format and a view of the sample bytes. Both walkers then share
 * the same two steps: checkFormat refuses or repairs the numbers, and readPcm converts the
 * samples. checkFormat has to come first, since readPcm divides by the channel count.
 */
#include "uWaveFile.h"

#include "uErrors.h"
#include "uFormat.h"

#include <cmath>

namespace {

constexpr uint16_t kPcm = 1;
constexpr uint16_t kExtensible = 0xFFFE;

// The rate of an AIFF file: an 80-bit extended float.
int32_t extendedRate(const TSoundBytes &b, size_t at)
{
    // The exponent is stored with 16383 added, and the mantissa's top bit stands for 1, hence the
    // 63 below. For 44100 Hz the exponent field 0x400E gives 15 and the mantissa begins with
    // 0xAC44, so 44100 * 2^48 is scaled by 2^-48. Exponents above 30 would not fit an int32_t; the
    // 0 returned for them makes checkFormat warn and take 22050 Hz.
    const int exponent = int(b.BE(at, 2) & 0x7FFF) - 16383;
    const uint64_t mantissa = uint64_t(b.BE(at + 2, 4)) << 32 | b.BE(at + 6, 4);
    if (mantissa == 0 || exponent < 0 || exponent > 30)
        return 0;
    return int32_t(std::ldexp(double(mantissa), exponent - 63));
}

// What the two walkers hand on. Data is a view into the caller's bytes, which must outlive it.
struct TPcmLayout {
    int32_t Rate = 0, Channels = 0, Bits = 0;
    bool BigEndian = false;
    std::span<const uint8_t> Data;
};

void checkFormat(const TPcmLayout &layout, const TSoundWarn &warn, TDecodedSound &sound)
{
    // A wrong channel count is fatal because the samples could not be told apart, whereas a wrong
    // rate only changes the speed and is replaced.
    if (layout.Channels < 1 || layout.Channels > 8)
        throw EDecoderError(Format("The wave file gives %d channels", {layout.Channels}));
    sound.SampleRate = layout.Rate;
    if (layout.Rate < 1000 || layout.Rate > 192000) {
        if (warn)
            warn(Format("The wave file gives the rate %d Hz, which is damaged; taken as 22050 Hz", {layout.Rate}));
        sound.SampleRate = 22050;
    }
    sound.Channels = layout.Channels;
    sound.SourceBits = layout.Bits;
    sound.Codec = "PCM";
}

void readPcm(const TPcmLayout &layout, TDecodedSound &sound)
{
    // Odd bit counts take whole bytes: 12 bits are read as 2 bytes a sample.
    const size_t width = size_t(layout.Bits + 7) / 8;
    if (width < 1 || width > 4)
        throw EDecoderError(Format("Wave files of %d bits a sample are not supported", {layout.Bits}));
    size_t count = layout.Data.size() / width;
    // Only whole frames count: 7 stereo samples become 6.
    count -= count % size_t(layout.Channels);
    count = std::min<size_t>(count, size_t(kMaxSoundSamples));
    sound.Samples.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t *p = layout.Data.data() + i * width;
        // The top 16 bits of each sample; 8-bit RIFF samples are unsigned.
        uint16_t top;
        // Flipping the top bit turns unsigned into signed: the midpoint 0x80 becomes 0 and 0xFF
        // becomes 0x7F00. For wider little-endian samples the top bytes are the last two, so 24
        // bits use p[2] and p[1] and drop p[0].
        if (width == 1)
            top = uint16_t((layout.BigEndian ? p[0] : uint8_t(p[0] ^ 0x80)) << 8);
        else if (layout.BigEndian)
            top = uint16_t(p[0] << 8 | p[1]);
        else
            top = uint16_t(p[width - 1] << 8 | p[width - 2]);
        sound.Samples.push_back(int16_t(top));
    }
}

TDecodedSound readRiff(const TSoundBytes &b, const TSoundWarn &warn)
{
    TPcmLayout layout;
    uint16_t coding = 0;
    bool haveFormat = false, haveData = false;
    // Chunks start after the 12 bytes of "RIFF", size and "WAVE". The walk stops at the data
    // chunk, so the format has to come before it.
    for (size_t at = 12; b.Has(at, 8) && !haveData;) {
        const size_t size = b.LE(at + 4, 4);
        const size_t start = at + 8;
        if (b.TagAt(at, "fmt ") && b.Has(start, 16)) {
            coding = uint16_t(b.LE(start, 2));
            layout.Channels = int32_t(b.LE(start + 2, 2));
            layout.Rate = int32_t(std::min<uint32_t>(b.LE(start + 4, 4), 0x7FFFFFFF));
            layout.Bits = int32_t(b.LE(start + 14, 2));
            // The extensible form keeps its real coding in the first two bytes of the subformat
            // identifier, 24 bytes into the chunk.
            if (coding == kExtensible && b.Has(start, 26))
                coding = uint16_t(b.LE(start + 24, 2));
            haveFormat = true;
        } else if (b.TagAt(at, "data")) {
            layout.Data = b.Part(start, size);
            if (layout.Data.size() < size && warn)
                warn(Format("The wave data claims %d bytes; %d are there", {int(size), int(layout.Data.size())}));
            haveData = true;
        }
        // Chunks are padded to even lengths: one of 5 bytes is followed by the next after 6.
        at = start + size + (size & 1);
    }
    if (!haveFormat || !haveData)
        throw EDecoderError("The wave file has no format or no data chunk");
    if (coding != kPcm)
        throw EDecoderError(Format("Wave files coded as %d are not supported (only PCM)", {int(coding)}));
    TDecodedSound sound;
    checkFormat(layout, warn, sound);
    readPcm(layout, sound);
    return sound;
}

TDecodedSound readAiff(const TSoundBytes &b, const TSoundWarn &warn)
{
    TPcmLayout layout;
    layout.BigEndian = true;
    bool haveFormat = false, haveData = false;
    // Unlike the RIFF walk, this one goes on past the samples, so COMM may come after SSND.
    for (size_t at = 12; b.Has(at, 8);) {
        const size_t size = b.BE(at + 4, 4);
        const size_t start = at + 8;
        if (b.TagAt(at, "COMM") && b.Has(start, 18)) {
            layout.Channels = int32_t(b.BE(start, 2));
            layout.Bits = int32_t(b.BE(start + 6, 2));
            layout.Rate = extendedRate(b, start + 8);
            haveFormat = true;
        } else if (b.TagAt(at, "SSND") && b.Has(start, 8)) {
            // The samples follow an 8-byte header whose first number is a further offset. With
            // size 1008 and offset 0, 1000 bytes are left; an offset past the chunk gives an empty
            // part instead of a wrapped size.
            const size_t skip = 8 + b.BE(start, 4);
            layout.Data = b.Part(start + skip, size > skip ? size - skip : 0);
            haveData = true;
        }
        at = start + size + (size & 1);
    }
    if (!haveFormat || !haveData)
        throw EDecoderError("The AIFF file has no COMM or no SSND chunk");
    TDecodedSound sound;
    checkFormat(layout, warn, sound);
    readPcm(layout, sound);
    return sound;
}

} // namespace

bool IsRiffWave(std::span<const uint8_t> bytes)
{
    const TSoundBytes b(bytes);
    return b.TagAt(0, "RIFF") && b.TagAt(8, "WAVE");
}

bool IsAiff(std::span<const uint8_t> bytes)
{
    const TSoundBytes b(bytes);
    return b.TagAt(0, "FORM") && (b.TagAt(8, "AIFF") || b.TagAt(8, "AIFC"));
}

TDecodedSound ReadWaveFile(std::span<const uint8_t> bytes, const TSoundWarn &warn)
{
    const TSoundBytes b(bytes);
    if (IsRiffWave(bytes))
        return readRiff(b, warn);
    if (IsAiff(bytes))
        return readAiff(b, warn);
    throw EDecoderError("Not a RIFF wave or AIFF file");
}

std::string StoredSoundExtension(std::span<const uint8_t> bytes)
{
    if (IsRiffWave(bytes))
        return ".wav";
    if (IsAiff(bytes))
        return ".aif";
    return ".bin";
}
