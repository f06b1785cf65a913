/*
 * Reads an iMUSE sound: a map of records (format, regions, jumps, stops, texts) followed by the
 * samples. ReadiMUSEHeader walks the records up to DATA, checks the format and brings region and
 * jump offsets to one base. ReadiMUSESound then decodes the samples to 16 bits and turns the map's
 * byte offsets into marks counted in frames. DecodeiMUSESamples and iMUSEFrameOfOffset rely on the
 * bit depths the header check lets through: 8, 12 or 16.
 */
#include "uiMUSEFile.h"

#include "uCreativeVoice.h"
#include "uErrors.h"
#include "uFormat.h"

#include <algorithm>

namespace {

constexpr size_t kChunkHeader = 8;

void say(const TSoundWarn &warn, const std::string &message)
{
    if (warn)
        warn(message);
}

// Needs DataStart and DataSize, so it runs after the whole header is read. With samples at 500 and
// a first region at 500, base is 500 and a region at 1500 moves to 1000; with a first region at 0,
// base is 0 and nothing moves.
void checkRegions(TiMUSEHeader &header, const TSoundWarn &warn)
{
    // Region and jump offsets count from the file's start in some games and
    // from the samples' in others: a first region at the samples' start
    // tells the first kind.
    const uint32_t base = !header.Regions.empty() && header.Regions[0].Offset >= header.DataStart
                              ? uint32_t(header.DataStart)
                              : 0;
    for (size_t i = 0; i < header.Regions.size(); ++i) {
        TiMUSERegion &r = header.Regions[i];
        // Taking the smaller of the two stops an offset below the base at 0, where a plain
        // subtraction would wrap round.
        r.Offset -= std::min(r.Offset, base);
        // The sum is made in 64 bits, since two large 32-bit numbers could wrap and seem to fit.
        r.Outside = uint64_t(r.Offset) + r.Length > header.DataSize;
        if (r.Outside)
            say(warn, Format("Region %d (%d bytes from %d) reaches past the sound's %d bytes of samples",
                             {int(i), int(r.Length), int(r.Offset), int(header.DataSize)}));
    }
    for (TiMUSEJump &j : header.Jumps) {
        j.Offset -= std::min(j.Offset, base);
        j.Destination -= std::min(j.Destination, base);
    }
}

} // namespace

TiMUSEHeader ReadiMUSEHeader(std::span<const uint8_t> bytes, const TSoundWarn &warn)
{
    const TSoundBytes b(bytes);
    if (!b.TagAt(0, "iMUS"))
        throw EDecoderError("No iMUSE sound header (iMUS) found");
    TiMUSEHeader header;
    bool format = false, data = false;
    size_t at = kChunkHeader;
    // DATA ends the walk, so records after the samples are not read.
    while (!data && b.Has(at, kChunkHeader)) {
        const std::string tag(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + 4));
        const size_t size = b.BE(at + 4, 4);
        const size_t start = at + kChunkHeader;
        const TSoundBytes body(b.Part(start, size));
        // MAP is a container: stepping over its header only, not its size, lets this same loop
        // read the records inside.
        if (tag == "MAP ") {
            at = start;  // its records follow
            continue;
        }
        // A known record too short for its fields fails its test here and ends in the last branch,
        // skipped with a warning.
        if (tag == "FRMT" && body.Has(0, 20)) {
            header.Bits = int32_t(body.BE(8, 4));
            header.Rate = int32_t(std::min<uint32_t>(body.BE(12, 4), 0x7FFFFFFF));
            header.Channels = int32_t(body.BE(16, 4));
            format = true;
        } else if (tag == "REGN" && body.Has(0, 8)) {
            header.Regions.push_back({body.BE(0, 4), body.BE(4, 4), false});
        } else if (tag == "JUMP" && body.Has(0, 16)) {
            header.Jumps.push_back({body.BE(0, 4), body.BE(4, 4), body.BE(8, 4), body.BE(12, 4)});
        } else if (tag == "STOP" && body.Has(0, 4)) {
            header.Stops.push_back(body.BE(0, 4));
        } else if (tag == "SYNC") {
            header.SyncSizes.push_back(uint32_t(body.Size()));
        } else if (tag == "TEXT" && body.Has(0, 4)) {
            const auto text = body.Part(4, body.Size());
            // The text ends at its first zero byte, or at the record's end if it has none.
            header.Texts.push_back({body.BE(0, 4), std::string(text.begin(), std::find(text.begin(), text.end(), 0))});
        } else if (tag == "DATA") {
            header.DataStart = start;
            // The size of what is really there, not the size claimed, so that later bounds hold
            // for a file cut short.
            header.DataSize = body.Size();
            if (body.Size() < size)
                say(warn, Format("The iMUSE samples claim %d bytes; %d are there", {int(size), int(body.Size())}));
            data = true;
        } else {
            say(warn, Format("Unknown iMUSE map record \"%s\" at %d, skipped", {tag, int(at)}));
        }
        // Records follow each other without padding, even after an odd size.
        at = start + size;
    }
    if (!format)
        throw EDecoderError("The iMUSE sound has no format record (FRMT)");
    if (!data)
        throw EDecoderError("The iMUSE sound has no samples (DATA)");
    if (header.Bits != 8 && header.Bits != 12 && header.Bits != 16)
        throw EDecoderError(Format("iMUSE sounds of %d bits a sample are not supported", {header.Bits}));
    if (header.Channels != 1 && header.Channels != 2)
        throw EDecoderError(Format("iMUSE sounds of %d channels are not supported", {header.Channels}));
    if (header.Rate < kMinSoundRate || header.Rate > kMaxSoundRate) {
        say(warn, Format("The iMUSE sound gives the rate %d Hz, which is damaged; taken as %d Hz",
                         {header.Rate, kFallbackSoundRate}));
        header.Rate = kFallbackSoundRate;
    }
    checkRegions(header, warn);
    return header;
}

// Appends to out and returns the bytes used, which can be fewer than given: 10 bytes of 12-bit
// data hold 3 whole units, so 6 samples are added and 9 is returned.
size_t DecodeiMUSESamples(std::span<const uint8_t> data, int32_t bits, bool littleEndian, size_t maxSamples,
                          std::vector<int16_t> &out)
{
    const size_t width = bits == 12 ? 3 : size_t(bits) / 8;
    const size_t perUnit = bits == 12 ? 2 : 1;  // samples in width bytes
    if (width == 0)
        return 0;
    // The limit is counted in whole units too, so a 12-bit pair is never split.
    const size_t units = std::min(data.size() / width, maxSamples / perUnit);
    const size_t first = out.size();
    out.resize(first + units * perUnit);
    // Taken only after the resize, which may move the samples.
    int16_t *to = out.data() + first;
    const uint8_t *in = data.data();
    if (bits == 8) {
        // Unsigned bytes are centred on 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        for (size_t i = 0; i < units; ++i)
            to[i] = int16_t((int(in[i]) - 128) * 256);
    } else if (bits == 16) {
        for (size_t i = 0; i < units; ++i)
            to[i] = int16_t(littleEndian ? in[2 * i] | in[2 * i + 1] << 8 : in[2 * i] << 8 | in[2 * i + 1]);
    } else {
        // Two samples in three bytes: the low byte of the first, the high
        // nibbles of both, the low byte of the second.
        for (size_t i = 0; i < units; ++i) {
            const uint8_t *p = in + 3 * i;
            // Bytes 0x34, 0x52, 0x67 hold 0x234 and 0x567. Shifted up to 16 bits and centred by
            // taking off 0x8000, they become -23744 and -10640; the middle value 0x800 becomes 0.
            to[2 * i] = int16_t((((p[1] & 0x0F) << 8 | p[0]) << 4) - 0x8000);
            to[2 * i + 1] = int16_t((((p[1] & 0xF0) << 4 | p[2]) << 4) - 0x8000);
        }
    }
    return units * width;
}

int64_t iMUSEFrameOfOffset(const TiMUSEHeader &header, int64_t offset)
{
    // Twelve-bit samples take three bytes a pair.
    const int64_t bitsPerFrame = int64_t(header.Bits) * header.Channels;
    // Counting in bits avoids the one and a half bytes of a 12-bit sample: in 12-bit stereo a
    // frame has 24 bits, so offset 300 is frame 100. An offset inside a frame gives that frame.
    return bitsPerFrame > 0 ? offset * 8 / bitsPerFrame : 0;
}

TDecodedSound ReadiMUSESound(std::span<const uint8_t> bytes, bool littleEndian, const TSoundWarn &warn)
{
    const TiMUSEHeader header = ReadiMUSEHeader(bytes, warn);
    const auto data = TSoundBytes(bytes).Part(header.DataStart, header.DataSize);
    TDecodedSound sound;
    sound.SampleRate = header.Rate;
    sound.Channels = header.Channels;
    sound.SourceBits = header.Bits;
    sound.Codec = "PCM";
    std::vector<int16_t> &out = sound.Samples;
    DecodeiMUSESamples(data, header.Bits, littleEndian, size_t(kMaxSoundSamples), out);
    // Drops a last frame that lacks a channel: 7 stereo samples become 6.
    out.resize(out.size() / size_t(sound.Channels) * size_t(sound.Channels));
    for (size_t i = 0; i < header.Regions.size(); ++i)
        sound.Marks.push_back({iMUSEFrameOfOffset(header, header.Regions[i].Offset), Format("Region %d", {int(i)})});
    for (size_t i = 0; i < header.Jumps.size(); ++i)
        sound.Marks.push_back({iMUSEFrameOfOffset(header, header.Jumps[i].Offset),
                               Format("Jump %d to frame %d (hook %d)",
                                      {int(i), int(iMUSEFrameOfOffset(header, header.Jumps[i].Destination)),
                                       int(header.Jumps[i].Hook)})});
    for (uint32_t stop : header.Stops)
        sound.Marks.push_back({iMUSEFrameOfOffset(header, stop), "Stop"});
    for (const TiMUSEText &text : header.Texts)
        sound.Marks.push_back({iMUSEFrameOfOffset(header, text.Offset), "Text: " + text.Text});
    // The marks were added kind by kind. A stable sort puts them in playing order and keeps
    // regions before jumps, stops and texts at the same frame.
    std::stable_sort(sound.Marks.begin(), sound.Marks.end(),
                     [](const TSoundMark &a, const TSoundMark &b) { return a.Frame < b.Frame; });
    return sound;
}
