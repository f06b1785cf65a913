/*
 * Gets a MIDI sequence or an AdLib effect out of a sound block. The block's index picks the path:
 * contents of btOldAD blocks are tried as music by AdLibMusicToMidi and as an effect by
 * ReadAdLibEffect, while in others find looks for a MIDI or XMIDI file behind the leading chunks.
 * GetContent tells whether DecodeMidi or DecodeProgram is the one to call. Whatever its source, a
 * sequence passes through NormalizedMidiFile last.
 */
#include "decoderMIDI.h"

#include "uAdLibEffect.h"
#include "uBlockTypeIndex.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uLogger.h"
#include "uMidiFile.h"
#include "uSoundBytes.h"
#include "uXMidi.h"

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
// This and the offsets below count from the start of the contents, two bytes before the mark, so
// 8, 9 and 0x11 of the layout above become 10, 11 and 0x13.
constexpr size_t kInstrumentCount = 10;
constexpr size_t kChannels = 11;
constexpr size_t kInstruments = 0x13;
constexpr size_t kInstrumentSize = 16;
// 19 + 8 * 16 = 147: the track starts there even when fewer than eight instruments are in use.
constexpr size_t kTrack = kInstruments + 8 * kInstrumentSize;
constexpr int32_t kTicksPerBeat = 480;

} // namespace

std::vector<uint8_t> AdLibMusicToMidi(std::span<const uint8_t> contents, std::vector<std::string> &notCarried)
{
    const TSoundBytes b(contents);
    // With everything before the track known to be there, the fixed offsets below need no checks
    // of their own. The empty result tells CanDecode and DecodeMidi that this is no music.
    if (!b.Has(0, kTrack) || b.Byte(kMusicMark) != kMusic)
        return {};
    // Zero is raised to 1 because the speed divides the tempo below.
    const uint8_t speed = std::max<uint8_t>(b.Byte(kSpeed), 1);
    // The cap keeps a larger count from running out of the instrument table into the track.
    const size_t instruments = std::min<size_t>(b.Byte(kInstrumentCount), 8);
    for (size_t i = 0; i < instruments; ++i)
        notCarried.push_back(Format("AdLib instrument %d (channel byte %d): %s",
                                    {int(i), int(b.Byte(kChannels + i)),
                                     HexBytes(b.Part(kInstruments + i * kInstrumentSize, kInstrumentSize))}));
    // The engine's tempo for the speed byte, then its pause of a third of a
    // beat before the first event, which the track stores without a delta.
    const auto events = b.Part(kTrack, contents.size());
    // A set-tempo event at delta 0, announcing three data bytes.
    std::vector<uint8_t> track = {0x00, 0xFF, 0x51, 0x03};
    // The 5 are the three tempo bytes and the two that 160 takes as a MIDI variable-length number,
    // 81 20.
    track.reserve(track.size() + 5 + events.size());
    // Microseconds per beat: speed 128 gives 128000000 / 128 = 1000000, or 60 beats a minute.
    PutBigEndian(track, 500000u * 256u / speed, 3);
    // 480 / 3 ticks, which become the delta of the first event copied from the block.
    PutMidiNumber(track, 160);
    track.insert(track.end(), events.begin(), events.end());

    return MidiFileOfTracks(0, kTicksPerBeat, {track});
}

std::string TMIDIDecoder::GetDisplayName(TBlock &)
{
    return "MIDI Sequence";
}

TMIDIDecoder::TFound TMIDIDecoder::find(const std::vector<uint8_t> &bytes) const
{
    TFound found;
    const TSoundBytes b(bytes);
    // Starting past the block's own header means a file is never found at 0, which leaves 0 free
    // to mean not found.
    size_t at = kChunkHeader;
    // The engine's own chunks first, then the file.
    while (b.Has(at, kChunkHeader) && (b.TagAt(at, "MDhd") || b.TagAt(at, "MDpg"))) {
        const size_t size = b.BE(at + 4, 4);
        const auto contents = b.Part(at + kChunkHeader, size);
        found.Headers.push_back({std::string(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + 4)),
                                 std::vector<uint8_t>(contents.begin(), contents.end())});
        // Steps by the bytes actually taken, not by the stored size, so an oversized chunk does
        // not carry the position past the data. The header alone moves it on by 8, so the loop
        // ends even on empty chunks.
        at += kChunkHeader + contents.size();
    }
    // The first hit of either kind ends the search, so at most one of the two starts is set.
    for (size_t p = at; p <= at + kMidiSearch && b.Has(p, 4); ++p) {
        if (b.TagAt(p, "MThd")) {
            found.MidiStart = p;
            break;
        }
        if (IsXMidi(b.Part(p, bytes.size()))) {
            found.XMidiStart = p;
            break;
        }
    }
    return found;
}

std::vector<uint8_t> TMIDIDecoder::oldContents(const std::string &fileName, const TBlock &block)
{
    const std::vector<uint8_t> bytes = ReadBlock(fileName, block);
    const auto contents = TSoundBytes(bytes).Part(kOldChunkHeader, bytes.size());
    return std::vector<uint8_t>(contents.begin(), contents.end());
}

bool TMIDIDecoder::CanDecode(const std::string &fileName, TBlock &block)
{
    if (block.Spec->Index == btOldAD) {
        const std::vector<uint8_t> contents = oldContents(fileName, block);
        // AdLibMusicToMidi needs a place for its notes on the instruments, which are of no use for
        // a yes or no.
        std::vector<std::string> ignored;
        return !AdLibMusicToMidi(contents, ignored).empty() || ReadAdLibEffect(contents).has_value();
    }
    const TFound found = find(ReadBlock(fileName, block));
    return found.MidiStart != 0 || found.XMidiStart != 0;
}

TSoundContent TMIDIDecoder::GetContent(const std::string &fileName, TBlock &block, int32_t)
{
    if (block.Spec->Index == btOldAD && ReadAdLibEffect(oldContents(fileName, block)))
        return TSoundContent::Program;
    // Given for whatever is no AdLib effect, without a look for a sequence; DecodeMidi throws if
    // there is none.
    return TSoundContent::Midi;
}

TMidiSequence TMIDIDecoder::DecodeMidi(const std::string &fileName, TBlock &block, int32_t)
{
    const TSoundWarn warn = [this](const std::string &message) { Ctx.Log.Warning(message); };
    TMidiSequence sequence;
    std::vector<uint8_t> midi;
    if (block.Spec->Index == btOldAD) {
        midi = AdLibMusicToMidi(oldContents(fileName, block), sequence.NotCarried);
    } else {
        const std::vector<uint8_t> bytes = ReadBlock(fileName, block);
        const TFound found = find(bytes);
        if (found.XMidiStart)
            midi = XMidiToStandardMidi(TSoundBytes(bytes).Part(found.XMidiStart, bytes.size()), sequence.NotCarried, warn);
        else if (found.MidiStart)
            midi.assign(bytes.begin() + std::ptrdiff_t(found.MidiStart), bytes.end());
    }
    // Still empty when the AD contents are no music or when find came back with neither start.
    if (midi.empty())
        throw EDecoderError(Format("The %s block at %d holds no MIDI sequence", {block.Spec->Tag, block.Offset}));
    sequence.File = NormalizedMidiFile(midi, warn);
    return sequence;
}

TSoundProgram TMIDIDecoder::DecodeProgram(const std::string &fileName, TBlock &block, int32_t)
{
    // Blocks of another index are turned down without being read.
    const std::optional<TAdLibEffect> effect =
        block.Spec->Index == btOldAD ? ReadAdLibEffect(oldContents(fileName, block)) : std::nullopt;
    if (!effect)
        throw EDecoderError(Format("The %s block at %d holds no AdLib sound effect", {block.Spec->Tag, block.Offset}));
    TSoundProgram program;
    program.Lines = AdLibEffectListing(*effect);
    // The listing's first line becomes the title and is then removed, so it does not show twice;
    // this counts on the listing having at least one line.
    program.Title = program.Lines.front();
    program.Lines.erase(program.Lines.begin());
    return program;
}

void TMIDIDecoder::DescribeSound(const std::string &fileName, TBlock &block, int32_t, TJson &out)
{
    DescribeSequence(fileName, block, out);
}

void TMIDIDecoder::DescribeSequence(const std::string &fileName, TBlock &block, TJson &out)
{
    if (block.Spec->Index == btOldAD) {
        const std::optional<TAdLibEffect> effect = ReadAdLibEffect(oldContents(fileName, block));
        // Contents that do not read as an effect are put down as music without being tested for
        // it.
        out["layout"] = effect ? "AdLib effect" : "AdLib music";
        if (!effect)
            return;
        TJson &described = out["effect"] = TJson::Object();
        described["priority"] = int32_t(effect->Priority);
        described["channel"] = int32_t(effect->Channel);
        TJson &channels = described["channels"] = TJson::Array();
        for (const TAdLibChannel &channel : effect->Channels) {
            TJson &c = channels.Push(TJson::Array());
            for (const TAdLibCommand &command : channel.Commands) {
                const char *kind = command.Kind == TAdLibCommand::TKind::Instrument ? "instrument"
                                   : command.Kind == TAdLibCommand::TKind::Notes    ? "notes"
                                                                                    : "loop";
                // A command without bytes shows its kind alone; otherwise the bytes follow in
                // hexadecimal.
                c.Push(command.Bytes.empty() ? std::string(kind) : std::string(kind) + " " + HexBytes(command.Bytes));
            }
        }
        return;
    }
    const TFound found = find(ReadBlock(fileName, block));
    out["layout"] = found.XMidiStart ? "extended" : "standard";
    TJson &headers = out["header"] = TJson::Object();
    for (const auto &[tag, contents] : found.Headers)
        headers[tag] = HexBytes(contents);
}
