#include "decoderMIDI.h"

#include "uBlockTypeIndex.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uLogger.h"
#include "uMidiFile.h"
#include "uSoundBytes.h"

namespace {

constexpr size_t kChunkHeader = 8;
constexpr size_t kOldChunkHeader = 6;
// The engine looks for the MIDI file this far into the block's contents.
constexpr size_t kMidiSearch = 48;

// "AD" music: two bytes, the music mark 0x80, the speed, a play-once flag,
// then at 8 the instrument count, at 9 their channels, at 0x11 eight
// instruments of 16 bytes, and the track.
constexpr size_t kMusicMark = 2;
constexpr uint8_t kMusic = 0x80;
constexpr size_t kSpeed = 3;
constexpr size_t kInstrumentCount = 10;
constexpr size_t kChannels = 11;
constexpr size_t kInstruments = 0x13;
constexpr size_t kInstrumentSize = 16;
constexpr size_t kTrack = kInstruments + 8 * kInstrumentSize;
constexpr int32_t kTicksPerBeat = 480;

void putBE(std::vector<uint8_t> &out, uint32_t value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.push_back(uint8_t(value >> (8 * i)));
}

std::string hexBytes(std::span<const uint8_t> bytes)
{
    std::string text;
    for (uint8_t b : bytes)
        text += Format(text.empty() ? "%.2x" : " %.2x", {unsigned(b)});
    return text;
}

} // namespace

std::vector<uint8_t> AdLibMusicToMidi(std::span<const uint8_t> contents, std::vector<std::string> &notCarried)
{
    const TSoundBytes b(contents);
    if (!b.Has(0, kTrack) || b.Byte(kMusicMark) != kMusic)
        return {};
    const uint8_t speed = std::max<uint8_t>(b.Byte(kSpeed), 1);
    const size_t instruments = std::min<size_t>(b.Byte(kInstrumentCount), 8);
    for (size_t i = 0; i < instruments; ++i)
        notCarried.push_back(Format("AdLib instrument %d (channel byte %d): %s",
                                    {int(i), int(b.Byte(kChannels + i)),
                                     hexBytes(b.Part(kInstruments + i * kInstrumentSize, kInstrumentSize))}));
    std::vector<uint8_t> track;
    // The engine's tempo for the speed byte, then its pause of a third of a
    // beat before the first event, which the track stores without a delta.
    const uint32_t tempo = 500000u * 256u / speed;
    track.insert(track.end(), {0x00, 0xFF, 0x51, 0x03});
    putBE(track, tempo, 3);
    track.insert(track.end(), {0x81, 0x20});  // 160 ticks
    const auto events = b.Part(kTrack, contents.size());
    track.insert(track.end(), events.begin(), events.end());

    std::vector<uint8_t> file;
    putBE(file, 0x4D546864, 4);
    putBE(file, 6, 4);
    putBE(file, 0, 2);
    putBE(file, 1, 2);
    putBE(file, kTicksPerBeat, 2);
    putBE(file, 0x4D54726B, 4);
    putBE(file, uint32_t(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

std::string TMIDIDecoder::GetDisplayName(TBlock &)
{
    return "MIDI Sequence";
}

TMIDIDecoder::TFound TMIDIDecoder::find(const std::vector<uint8_t> &bytes) const
{
    TFound found;
    const TSoundBytes b(bytes);
    size_t at = kChunkHeader;
    // The engine's own chunks first, then the file.
    while (b.Has(at, kChunkHeader) && (b.TagAt(at, "MDhd") || b.TagAt(at, "MDpg"))) {
        const size_t size = b.BE(at + 4, 4);
        const auto contents = b.Part(at + kChunkHeader, size);
        found.Headers.push_back({std::string(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + 4)),
                                 std::vector<uint8_t>(contents.begin(), contents.end())});
        at += kChunkHeader + contents.size();
    }
    for (size_t p = at; p <= at + kMidiSearch && b.Has(p, 4); ++p)
        if (b.TagAt(p, "MThd")) {
            found.MidiStart = p;
            break;
        }
    return found;
}

bool TMIDIDecoder::CanDecode(const std::string &fileName, TBlock &block)
{
    const std::vector<uint8_t> bytes = ReadBlock(fileName, block);
    if (block.Spec->Index == btOldAD) {
        std::vector<std::string> ignored;
        return !AdLibMusicToMidi(TSoundBytes(bytes).Part(kOldChunkHeader, bytes.size()), ignored).empty();
    }
    return find(bytes).MidiStart != 0;
}

TSoundContent TMIDIDecoder::GetContent(const std::string &, TBlock &, int32_t)
{
    return TSoundContent::Midi;
}

TMidiSequence TMIDIDecoder::DecodeMidi(const std::string &fileName, TBlock &block, int32_t)
{
    const std::vector<uint8_t> bytes = ReadBlock(fileName, block);
    TMidiSequence sequence;
    std::vector<uint8_t> midi;
    if (block.Spec->Index == btOldAD) {
        midi = AdLibMusicToMidi(TSoundBytes(bytes).Part(kOldChunkHeader, bytes.size()), sequence.NotCarried);
    } else if (const size_t start = find(bytes).MidiStart) {
        midi.assign(bytes.begin() + std::ptrdiff_t(start), bytes.end());
    }
    if (midi.empty())
        throw EDecoderError(Format("The %s block at %d holds no MIDI sequence", {block.Spec->Tag, block.Offset}));
    sequence.File = NormalizedMidiFile(midi, [this](const std::string &message) { Ctx.Log.Warning(message); });
    return sequence;
}

void TMIDIDecoder::DescribeSound(const std::string &fileName, TBlock &block, int32_t, TJson &out)
{
    if (block.Spec->Index == btOldAD)
        return;
    TJson &headers = out["header"] = TJson::Object();
    for (const auto &[tag, contents] : find(ReadBlock(fileName, block)).Headers)
        headers[tag] = hexBytes(contents);
}
