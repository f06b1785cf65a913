#pragma once
// Sound data built in code: Creative Voice blocks and files, iMUSE files of
// every sample size, the two compression maps, standard MIDI files, wave
// files, and the sample encodings a test compares against.
#include "fixtureBuilders.h"

#include <cmath>
#include <string>
#include <vector>

namespace soundfix {

using fixtures::Bytes;
using fixtures::Concat;
using fixtures::Text;
using fixtures::U16BE;
using fixtures::U16LE;
using fixtures::U32BE;
using fixtures::U32LE;

inline Bytes U24LE(uint32_t v)
{
    return Bytes{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)};
}

// One voice block: its type, the 24-bit length and the body.
inline Bytes VoiceBlock(uint8_t type, const Bytes &body)
{
    return Concat({Bytes{type}, U24LE(uint32_t(body.size())), body});
}

// A voice file: the 26-byte header (terminated as given), the blocks, the
// end block.
inline Bytes VoiceFile(const std::vector<Bytes> &blocks, uint8_t headerEnd = 0x1A)
{
    Bytes out = Concat({Text("Creative Voice File"), Bytes{headerEnd}, U16LE(26), U16LE(0x010A), U16LE(0x1129)});
    for (const Bytes &b : blocks)
        out = Concat({out, b});
    return Concat({out, Bytes{0}});
}

// Sound data with a rate byte, 8-bit unsigned.
inline Bytes SoundBlock(uint8_t timeConstant, const Bytes &samples)
{
    return VoiceBlock(1, Concat({Bytes{timeConstant, 0}, samples}));
}

// A test signal: a sine of the given period, as 16-bit samples.
inline std::vector<int16_t> Sine(size_t count, double period, double amplitude = 20000)
{
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = int16_t(std::lround(amplitude * std::sin(2 * M_PI * double(i) / period)));
    return out;
}

inline Bytes Unsigned8(const std::vector<int16_t> &samples)
{
    Bytes out;
    for (int16_t s : samples)
        out.push_back(uint8_t((s >> 8) + 128));
    return out;
}

inline Bytes Signed16(const std::vector<int16_t> &samples, bool bigEndian)
{
    Bytes out;
    for (int16_t s : samples) {
        const auto u = uint16_t(s);
        if (bigEndian)
            out.insert(out.end(), {uint8_t(u >> 8), uint8_t(u)});
        else
            out.insert(out.end(), {uint8_t(u), uint8_t(u >> 8)});
    }
    return out;
}

// Pairs of 12-bit samples (the top 12 bits of each) in three bytes.
inline Bytes Packed12(const std::vector<int16_t> &samples)
{
    Bytes out;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        const int a = (samples[i] + 0x8000) >> 4, b = (samples[i + 1] + 0x8000) >> 4;
        out.insert(out.end(), {uint8_t(a), uint8_t((a >> 8) | (b >> 8) << 4), uint8_t(b)});
    }
    return out;
}

// What a sample is after being stored with that many bits.
inline int16_t Quantized(int16_t s, int bits)
{
    return int16_t(s & ~((1 << (16 - bits)) - 1));
}

struct Region {
    uint32_t Offset, Length;
};

// An iMUSE file of the given format and samples; region and jump offsets as
// stored.
inline Bytes ImuseFile(int bits, int rate, int channels, const Bytes &data, const std::vector<Region> &regions = {},
                       const std::vector<std::string> &texts = {}, uint32_t claimedDataSize = 0)
{
    Bytes records = fixtures::ChunkContents("FRMT", Concat({U32BE(0), U32BE(0), U32BE(uint32_t(bits)),
                                                            U32BE(uint32_t(rate)), U32BE(uint32_t(channels))}));
    for (const Region &r : regions)
        records = Concat({records, fixtures::ChunkContents("REGN", Concat({U32BE(r.Offset), U32BE(r.Length)}))});
    for (const std::string &t : texts)
        records = Concat({records, fixtures::ChunkContents("TEXT", Concat({U32BE(0), Text(t), Bytes{0}}))});
    records = Concat({records, fixtures::ChunkContents("JUMP", Concat({U32BE(4), U32BE(0), U32BE(1), U32BE(0)})),
                      fixtures::ChunkContents("SYNC", Bytes(6, 1)), fixtures::ChunkContents("STOP", U32BE(8))});
    const Bytes samples = Concat({Text("DATA"), U32BE(claimedDataSize ? claimedDataSize : uint32_t(data.size())), data});
    const Bytes body = Concat({fixtures::ChunkContents("MAP ", records), samples});
    return Concat({Text("iMUS"), U32BE(uint32_t(body.size())), body});
}

struct McmpPiece {
    uint8_t Codec;
    uint32_t Decompressed;
    Bytes Data;
};

// An "MCMP" map with the codecs "NULL" and "VIMA", then the pieces.
inline Bytes McmpSound(const std::vector<McmpPiece> &pieces)
{
    Bytes out = Concat({Text("MCMP"), U16BE(uint32_t(pieces.size()))});
    for (const McmpPiece &p : pieces)
        out = Concat({out, Bytes{p.Codec}, U32BE(p.Decompressed), U32BE(uint32_t(p.Data.size()))});
    out = Concat({out, U16BE(10), Text("NULL"), Bytes{0}, Text("VIMA"), Bytes{0}});
    for (const McmpPiece &p : pieces)
        out = Concat({out, p.Data});
    return out;
}

struct CompPiece {
    uint32_t Codec;
    Bytes Data;
};

// Bytes packed by the window packer of bundle codec 1 as literals only: a
// flag bit 1 before each byte, sixteen to a little-endian word that comes
// before the bytes it flags; then the end (flags 0 1, a copy of length
// nibble 0 whose extra byte is 0).
inline Bytes WindowPacked(const Bytes &bytes)
{
    Bytes out;
    size_t word = 0;
    int used = 16;
    auto bit = [&](int value) {
        if (used == 16) {
            word = out.size();
            out.insert(out.end(), {0, 0});
            used = 0;
        }
        if (value)
            out[word + size_t(used / 8)] |= uint8_t(1 << (used % 8));
        ++used;
    };
    for (uint8_t b : bytes) {
        bit(1);
        // The reader takes the next flag word as soon as a word is used up.
        if (used == 16)
            bit(0), --used, out[word] = out[word];
        out.push_back(b);
    }
    bit(0);
    bit(1);
    out.insert(out.end(), {0, 0, 0});
    return out;
}

// What bundle codec 2 (one running sum) and codecs 3 to 12 (a running sum
// from the third byte, then one from the second) turn back into bytes.
inline Bytes Differences(const Bytes &bytes, int sums)
{
    Bytes out(bytes);
    for (int pass = 0; pass < sums; ++pass) {
        const size_t from = pass == 0 ? 1 : 2;  // the last sum taken comes off first
        const Bytes before(out);
        for (size_t i = before.size(); i-- > from;)
            out[i] = uint8_t(before[i] - before[i - 1]);
    }
    return out;
}

// The planes that bundle codecs 4, 5 and 6 (interleaved: 10, 11 and 12)
// store for the bytes of a 12-bit sound that a piece covers, starting
// phase bytes into a triple (0 for codecs 4 and 10, 1 for 5 and 11, 2 for 6
// and 12): the top eight bits of each sample the piece holds, then their
// low nibbles, the bytes shared with the neighbouring pieces at the ends.
// Written from the layout, for pieces of 3n + 2 bytes (others are cut
// short of what the codecs make of them).
inline Bytes TwelveBitPlanes(const Bytes &piece, int phase, bool interleaved)
{
    const size_t size = piece.size(), tops = size * 8 / 12;
    auto byte = [&](ptrdiff_t at) { return at >= 0 && size_t(at) < size ? piece[size_t(at)] : uint8_t(0); };
    // A sample along the triples, which start phase bytes before the piece.
    auto sample = [&](size_t s) {
        const ptrdiff_t triple = ptrdiff_t(s / 2 * 3) - phase;
        return s % 2 == 0 ? uint32_t(byte(triple + 1) & 0x0F) << 8 | byte(triple)
                          : uint32_t(byte(triple + 1) >> 4) << 8 | byte(triple + 2);
    };
    Bytes planes(size, 0);
    auto nibble = [&](size_t n, bool lowFirst, uint8_t value) {
        const bool low = (n % 2 == 0) == lowFirst;
        if (tops + n / 2 < size)
            planes[tops + n / 2] |= low ? value : uint8_t(value << 4);
    };
    if (size < 2)
        return piece;
    if (phase == 2) {
        planes[size - 1] = piece[0];
        planes[tops - 1] = piece[size - 1];
        for (size_t k = 0; k + 1 < tops; ++k) {
            planes[k] = uint8_t(sample(k + 2) >> 4);
            nibble(k, true, uint8_t(sample(k + 2) & 0x0F));
        }
    } else {
        const size_t first = size_t(phase);  // sample 0 of phase 1 starts in the piece before
        for (size_t k = 0; k < tops; ++k) {
            planes[k] = uint8_t(sample(k + first) >> 4);
            nibble(k + 1, false, uint8_t(sample(k + first) & 0x0F));
        }
        // Nibble 0: the top of the sample shared with the piece before
        // (phase 1) or after (phase 0).
        nibble(0, false, uint8_t(phase == 1 ? piece[0] & 0x0F : sample(tops) >> 8));
    }
    if (!interleaved)
        return planes;
    Bytes stored(planes);
    const size_t third = size / 3;
    for (size_t i = 0; i < third; ++i) {
        stored[i] = planes[2 * i];
        stored[third + i] = planes[2 * i + 1];
    }
    return stored;
}

// A "COMP" map with its pieces after the table.
inline Bytes CompSound(const std::vector<CompPiece> &pieces)
{
    Bytes table = Concat({Text("COMP"), U32BE(uint32_t(pieces.size())), U32BE(0), U32BE(0)});
    uint32_t at = uint32_t(16 + 16 * pieces.size());
    Bytes data;
    for (const CompPiece &p : pieces) {
        table = Concat({table, U32BE(at), U32BE(uint32_t(p.Data.size())), U32BE(p.Codec), U32BE(0)});
        at += uint32_t(p.Data.size());
        data = Concat({data, p.Data});
    }
    return Concat({table, data});
}

// ---- the sound of SMUSH videos -------------------------------------------------

// An instruction of a sound track's program: the code, the count of the
// bytes after it, those bytes.
inline Bytes SaudOp(uint8_t code, const Bytes &operands)
{
    return Concat({Bytes{code, uint8_t(operands.size())}, operands});
}

// Plays length sample bytes from offset (at the rate given, or the track's).
inline Bytes SaudPlay(uint32_t offset, uint32_t length, uint32_t rate = 0)
{
    return rate ? SaudOp(6, Concat({U32BE(offset), U32BE(length), U32BE(rate)})) : SaudOp(1, Concat({U32BE(offset), U32BE(length)}));
}

// "SAUD": the program ("STRK"), then "SDAT" announcing announced sample
// bytes (the samples' size when 0) and the first of them.
inline Bytes Saud(const Bytes &program, const Bytes &samples, uint32_t announced = 0)
{
    const Bytes body = Concat({fixtures::ChunkContents("STRK", program), Text("SDAT"),
                               U32BE(announced ? announced : uint32_t(samples.size())), samples});
    return Concat({Text("SAUD"), U32BE(uint32_t(body.size())), body});
}

// A "PSAD" chunk of a track: track, index, frames, flags (16-bit
// little-endian), volume and pan, then the track's bytes.
inline Bytes TrackChunk(uint16_t track, uint16_t index, uint8_t volume, int8_t pan, const Bytes &bytes)
{
    return fixtures::ChunkContents("PSAD", Concat({U16LE(track), U16LE(index), U16LE(3), U16LE(0),
                                                   Bytes{volume, uint8_t(pan)}, bytes}));
}

// An "IACT" chunk of the sound's code and flags with bytes of a stream of
// the user (speech 1, music 2, effects 3, or 100 + volume / 2 ...), track
// and index.
inline Bytes StreamChunk(uint16_t user, uint16_t track, uint16_t index, const Bytes &bytes)
{
    return fixtures::ChunkContents("IACT", Concat({U16LE(8), U16LE(46), U16LE(0), U16LE(user), U16LE(track),
                                                   U16LE(index), U16LE(3), U32LE(0), bytes}));
}

// A picture of 320 x 200 in one colour, run-length coded.
inline Bytes PlainPicture()
{
    Bytes data;
    for (int line = 0; line < 200; ++line)
        data = Concat({data, U16LE(6), Bytes{255, 7, 255, 7, 127, 7}});
    return fixtures::ChunkContents("FOBJ", Concat({U16LE(1), U16LE(0), U16LE(0),
                                                             U16LE(320), U16LE(200),
                                                             U32LE(0), data}));
}

// An "ANIM" of one frame for each list of chunks, each frame the picture
// and the chunks.
inline Bytes VideoOfFrames(const std::vector<std::vector<Bytes>> &frames)
{
    Bytes body = fixtures::ChunkContents("AHDR", Concat({U16LE(2), U16LE(uint32_t(frames.size())),
                                                                   U16LE(0), Bytes(768, 0), Bytes(20, 0)}));
    for (const std::vector<Bytes> &chunks : frames) {
        Bytes frame = PlainPicture();
        for (const Bytes &chunk : chunks)
            frame = Concat({frame, chunk});
        body = Concat({body, fixtures::ChunkContents("FRME", frame)});
    }
    return fixtures::ChunkContents("ANIM", body);
}

// ---- extended MIDI files -------------------------------------------------------

// An IFF chunk: tag, big-endian size, contents, a pad byte after odd ones.
inline Bytes IffChunk(const std::string &tag, const Bytes &contents)
{
    Bytes out = fixtures::ChunkContents(tag, contents);
    if (contents.size() % 2)
        out.push_back(0);
    return out;
}

// A sequence: "FORM" of "XMID" with its timbres and branch points (when
// given) and its events.
inline Bytes XMidiSequence(const Bytes &events, const Bytes &timbres = {}, const Bytes &branches = {})
{
    Bytes body = Text("XMID");
    if (!timbres.empty())
        body = Concat({body, IffChunk("TIMB", timbres)});
    if (!branches.empty())
        body = Concat({body, IffChunk("RBRN", branches)});
    return IffChunk("FORM", Concat({body, IffChunk("EVNT", events)}));
}

// A directory ("FORM" of "XDIR" with the count) and the catalogue ("CAT "
// of "XMID") of the sequences.
inline Bytes XMidiFile(const std::vector<Bytes> &sequences)
{
    Bytes catalogue = Text("XMID");
    for (const Bytes &sequence : sequences)
        catalogue = Concat({catalogue, sequence});
    return Concat({IffChunk("FORM", Concat({Text("XDIR"), IffChunk("INFO", U16LE(uint32_t(sequences.size())))})),
                   IffChunk("CAT ", catalogue)});
}

// A variable-length quantity of MIDI files.
inline Bytes Vlq(uint32_t v)
{
    Bytes out{uint8_t(v & 0x7F)};
    while (v >>= 7)
        out.insert(out.begin(), uint8_t(0x80 | (v & 0x7F)));
    return out;
}

inline Bytes MidiFile(uint16_t format, uint16_t division, const std::vector<Bytes> &tracks)
{
    Bytes out = Concat({Text("MThd"), U32BE(6), U16BE(format), U16BE(uint32_t(tracks.size())), U16BE(division)});
    for (const Bytes &t : tracks)
        out = Concat({out, Text("MTrk"), U32BE(uint32_t(t.size())), t});
    return out;
}

// A track of every kind of event: tempo, program, notes with running
// status, a controller, pitch bend, the engine's sysex, the end.
inline Bytes RichTrack()
{
    return Concat({Bytes{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},  // 500000 us a beat
                   Bytes{0x00, 0xC0, 0x05}, Bytes{0x00, 0x90, 60, 100}, Vlq(240), Bytes{62, 90},  // running status
                   Vlq(240), Bytes{60, 0},                                                     // note off as velocity 0
                   Bytes{0x10, 0xB0, 7, 100}, Bytes{0x00, 0xE0, 0x00, 0x40},
                   Bytes{0x00, 0xF0}, Vlq(5), Bytes{0x7D, 0x10, 0x01, 0x02, 0xF7},
                   Vlq(480), Bytes{0x80, 62, 0}, Bytes{0x00, 0xFF, 0x2F, 0x00}});
}

// A 16-bit PCM RIFF wave file.
inline Bytes WaveFile(int rate, int channels, const std::vector<int16_t> &samples)
{
    const Bytes data = Signed16(samples, false);
    return Concat({Text("RIFF"), U32LE(uint32_t(36 + data.size())), Text("WAVE"), Text("fmt "), U32LE(16), U16LE(1),
                   U16LE(uint32_t(channels)), U32LE(uint32_t(rate)), U32LE(uint32_t(rate * channels * 2)),
                   U16LE(uint32_t(channels * 2)), U16LE(16), Text("data"), U32LE(uint32_t(data.size())), data});
}

} // namespace soundfix
