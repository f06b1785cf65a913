/*
 * Decodes Creative Voice sounds from several kinds of block and joins them with the lip-sync times
 * stored beside them. voiceData strips whatever wraps the sound in each kind of block, and
 * DecodeVoice then reads the bytes with or without a file header and turns the times into marks. A
 * VCTL block and the voice behind it form a pair that can be entered from either side: findSibling
 * lists the parent's children again and matches them by type and position.
 */
#include "decoderVOC.h"

#include "uAnalyzer.h"
#include "uBlockTypeIndex.h"
#include "uErrors.h"
#include "uCreativeVoice.h"
#include "uFormat.h"
#include "uLogger.h"

namespace {

constexpr int32_t kTicksPerSecond = 60;  // lip-sync times count sixtieths of a second
constexpr size_t kChunkHeader = 8;
constexpr size_t kOldChunkHeader = 6;

// The data chunk of an "SBL " resource: its second chunk ("AUdt" or
// "WVdt"), after a short header chunk; sizes count the contents only.
bool findSoundBlasterData(const TSoundBytes &sbl, size_t &start, size_t &length)
{
    size_t at = kChunkHeader;
    for (int chunk = 0; chunk < 2 && sbl.Has(at, kChunkHeader); ++chunk) {
        const size_t size = sbl.BE(at + 4, 4);
        if (chunk == 1) {
            start = at + kChunkHeader;
            // A size larger than what is left is cut, so a truncated resource still gives the
            // sound it holds.
            length = std::min(size, sbl.Size() - start);
            return true;
        }
        // Has has confirmed the header, so the subtraction cannot wrap; testing before the
        // addition keeps a damaged size from moving at past the end.
        if (size > sbl.Size() - at - kChunkHeader)
            return false;
        at += kChunkHeader + size;
    }
    return false;
}

} // namespace

std::string TCreativeVoiceDecoder::GetDisplayName(TBlock &)
{
    return "Creative Voice";
}

TCreativeVoiceDecoder::TVoiceData TCreativeVoiceDecoder::voiceData(const std::string &fileName, const TBlock &block)
{
    TVoiceData data;
    std::vector<uint8_t> bytes = ReadBlock(fileName, block);
    const TSoundBytes b(bytes);
    size_t start = 0, length = bytes.size();
    if (block.Spec->Index == btSBL) {
        // Without a data chunk the voice is empty, rather than the wrapper being read as sound.
        if (!findSoundBlasterData(b, start, length))
            start = length = 0;
    } else if (block.Spec->Index == btOldWA) {
        start = std::min(kOldChunkHeader, bytes.size());
        length = bytes.size() - start;
    }
    const auto part = b.Part(start, length);
    data.Bytes.assign(part.begin(), part.end());
    // File position of the first byte kept, not of the block, so the readers are given the place
    // where their data really starts.
    data.Offset = int64_t(block.Offset) + int64_t(start);
    data.WithHeader = CreativeVoiceHeaderSize(data.Bytes) > 0;
    return data;
}

bool TCreativeVoiceDecoder::FindVoice(const std::string &fileName, const TBlock &lipSync, TBlock &voice)
{
    return findSibling(fileName, lipSync, btCrea, lipSync.End(), false, voice);
}

// Takes the first sibling of the type whose end (endsThere) or start equals place. A block without
// a parent has no siblings to search, so the answer is false.
bool TCreativeVoiceDecoder::findSibling(const std::string &fileName, const TBlock &block, uint8_t type,
                                        int64_t place, bool endsThere, TBlock &found)
{
    if (!block.Parent)
        return false;
    TAnalyzeResult siblings;
    Ctx.Analyzer.AnalyzeIn(fileName, block.Parent, siblings);
    for (const auto &sibling : siblings.Blocks)
        if (sibling->Spec->Index == type && (endsThere ? sibling->End() : int64_t(sibling->Offset)) == place) {
            found.CopyFrom(*sibling);
            // Set so that the block found can itself be used to look for its own siblings.
            found.Parent = block.Parent;
            return true;
        }
    return false;
}

bool TCreativeVoiceDecoder::CanDecode(const std::string &fileName, TBlock &block)
{
    // A lip-sync block counts as a sound only when a voice starts right where it ends.
    if (block.Spec->Index == btVCTL) {
        TBlock voice;
        return FindVoice(fileName, block, voice);
    }
    // Only these two kinds have their contents tested; the others are accepted by type alone.
    if (block.Spec->Index != btOldWA && block.Spec->Index != btSBL)
        return true;
    const TVoiceData data = voiceData(fileName, block);
    return data.WithHeader || StartsWithVoiceBlock(data.Bytes);
}

// Reads big-endian 16-bit values behind the block header up to the end of the block. An odd last
// byte is ignored, and an end marker of 0xFFFF is returned like any other value.
std::vector<uint32_t> TCreativeVoiceDecoder::LipSyncTimes(const std::string &fileName, const TBlock &lipSync)
{
    const std::vector<uint8_t> bytes = ReadBlock(fileName, lipSync);
    const TSoundBytes b(bytes);
    std::vector<uint32_t> times;
    for (size_t at = kChunkHeader; b.Has(at, 2); at += 2)
        times.push_back(b.BE(at, 2));
    return times;
}

bool TCreativeVoiceDecoder::FindLipSync(const std::string &fileName, const TBlock &voice, TBlock &lipSync)
{
    return findSibling(fileName, voice, btVCTL, voice.Offset, true, lipSync);
}

TDecodedSound TCreativeVoiceDecoder::DecodeVoice(const std::string &fileName, const TBlock &voice,
                                                 const TBlock *lipSync)
{
    const TVoiceData data = voiceData(fileName, voice);
    const TSoundWarn warn = [this](const std::string &message) { Ctx.Log.Warning(message); };
    // Decoding comes first because the marks below need the sample rate it finds.
    TDecodedSound sound = data.WithHeader ? ReadCreativeVoiceFile(data.Bytes, data.Offset, warn)
                                          : ReadCreativeVoiceBlocks(data.Bytes, data.Offset, warn);
    if (lipSync) {
        // The mouth moves until the first time, rests until the second, and
        // so on.
        const std::vector<uint32_t> times = LipSyncTimes(fileName, *lipSync);
        std::vector<TSoundMark> marks;
        // Times become sample positions: 30 at 11025 Hz gives 30 * 11025 / 60 = 5512, rounded
        // down. The 64-bit product cannot overflow, and 0xFFFF ends the list.
        for (size_t i = 0; i < times.size() && times[i] != 0xFFFF; ++i)
            marks.push_back({int64_t(times[i]) * sound.SampleRate / kTicksPerSecond,
                             Format(i % 2 == 0 ? "Mouth rests (%d/60 s)" : "Mouth moves (%d/60 s)", {times[i]})});
        // The lip-sync marks go in front of the sound's own, so the joined list is not sorted by
        // position.
        marks.insert(marks.end(), sound.Marks.begin(), sound.Marks.end());
        sound.Marks = std::move(marks);
    }
    return sound;
}

TDecodedSound TCreativeVoiceDecoder::DecodeSound(const std::string &fileName, TBlock &block, int32_t)
{
    // Entered from the lip-sync block, the voice is searched forwards; entered from the voice, the
    // times are searched backwards. Both ways decode the same pair.
    if (block.Spec->Index == btVCTL) {
        TBlock voice;
        if (!FindVoice(fileName, block, voice))
            throw EDecoderError(Format("No voice follows the VCTL block at %d", {block.Offset}));
        return DecodeVoice(fileName, voice, &block);
    }
    TBlock lipSync;
    // Only Crea voices are searched for lip-sync times; the other kinds are decoded without them.
    const bool hasLipSync = block.Spec->Index == btCrea && FindLipSync(fileName, block, lipSync);
    return DecodeVoice(fileName, block, hasLipSync ? &lipSync : nullptr);
}

void TCreativeVoiceDecoder::DescribeSound(const std::string &fileName, TBlock &block, int32_t, TJson &out)
{
    TBlock lipSync;
    // A VCTL block describes its own times, whether or not a voice follows. A sound without times
    // leaves out untouched.
    if (block.Spec->Index == btVCTL)
        lipSync.CopyFrom(block);
    else if (block.Spec->Index != btCrea || !FindLipSync(fileName, block, lipSync))
        return;
    TJson &times = out["lip_sync"] = TJson::Array();
    for (uint32_t t : LipSyncTimes(fileName, lipSync))
        times.Push(int64_t(t));
}
