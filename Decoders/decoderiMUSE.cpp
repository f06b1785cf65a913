/*
 * Finds the bytes of a digital sound from whichever block points at it, unpacks them when they are
 * compressed, and then decodes or describes the result. CanDecode sorts blocks by type and leading
 * tag; DecodeSound and DescribeSound both go through source(), so they work on the same unpacked
 * bytes. What those bytes begin with, not the block type, decides whether they are read as wave,
 * voice or iMUSE data.
 */
#include "decoderiMUSE.h"

#include "uBlockTypeIndex.h"
#include "uCreativeVoice.h"
#include "uErrors.h"
#include "uLogger.h"
#include "uSCUMMFile.h"
#include "uWaveFile.h"
#include "uiMUSEFile.h"

namespace {

bool isEntry(uint8_t type)
{
    return type == btDotIMU || type == btDotIMC || type == btDotIMX || type == btDotWAV;
}

std::string tagOf(const std::vector<uint8_t> &bytes)
{
    // Too few bytes give an empty tag, which equals none of the tags compared below, so a short
    // read is treated as no match.
    return bytes.size() >= 4 ? std::string(bytes.begin(), bytes.begin() + 4) : std::string();
}

} // namespace

std::string TiMUSEDecoder::GetDisplayName(TBlock &)
{
    return "iMUSE Sound";
}

TSoundWarn TiMUSEDecoder::warner() const
{
    // The callback captures this, so it must not be kept longer than the decoder lives.
    return [this](const std::string &message) { Ctx.Log.Warning(message); };
}

bool TiMUSEDecoder::CanDecode(const std::string &fileName, TBlock &block)
{
    // A wave header is this decoder's only inside a packed entry.
    if (block.Spec->Index == btRIFF) {
        const std::string parentTag =
            block.Parent && block.Parent->Spec ? tagOf(ReadBytes(fileName, block.Parent->Offset, 4)) : std::string();
        return parentTag == "MCMP" || parentTag == "COMP";
    }
    // Types other than the entry types and btRIFF are accepted without reading the file.
    if (!isEntry(block.Spec->Index))
        return true;
    const std::string tag = tagOf(ReadBytes(fileName, block.Offset, 4));
    return tag == "iMUS" || tag == "COMP" || tag == "MCMP";
}

TiMUSEDecoder::TSource TiMUSEDecoder::source(const std::string &fileName, const TBlock &block)
{
    // A map, or the header after it, stands for the packed sound of the
    // entry that holds them.
    int64_t start = block.Offset;
    int64_t end = block.End();
    const bool inside = block.Spec->Index == btiMUS || block.Spec->Index == btRIFF || block.Spec->Index == btMCMP ||
                        block.Spec->Index == btCOMP;
    if (inside && block.Parent && block.Parent->Spec && isEntry(block.Parent->Spec->Index)) {
        // The parent's tag decides, since an entry may also hold a plain sound, whose block keeps
        // its own range. With a packed entry at 1000 to 5000 and a header block at 1040, the read
        // covers 1000 to 5000, because unpacking has to start at the map.
        const std::string parentTag = tagOf(ReadBytes(fileName, block.Parent->Offset, 4));
        if (parentTag == "COMP" || parentTag == "MCMP") {
            start = block.Parent->Offset;
            end = block.Parent->End();
        }
    }
    // A map block's own end need not cover the packed data behind it, so the range is stretched to
    // the parent's end, or to the end of the file when there is no parent. The maximum keeps it
    // from shrinking.
    if (block.Spec->Index == btMCMP || block.Spec->Index == btCOMP)
        end = block.Parent ? std::max<int64_t>(end, block.Parent->End()) : File(fileName).FileSize();
    TSource source;
    source.Bytes = ReadBytes(fileName, start, end - start);
    if (IsCompressedSound(source.Bytes)) {
        source.Unpacked = UnpackCompressedSound(source.Bytes, start, warner());
        // The unpacked bytes move to Bytes, where callers look for plain and packed sounds alike;
        // Unpacked keeps the map, pieces and codecs.
        source.Bytes = std::move(source.Unpacked.Bytes);
        source.Packed = true;
    }
    return source;
}

TDecodedSound TiMUSEDecoder::DecodeSound(const std::string &fileName, TBlock &block, int32_t)
{
    TSource s = source(fileName, block);
    TDecodedSound sound;
    if (IsRiffWave(s.Bytes))
        sound = ReadWaveFile(s.Bytes, warner());
    else if (CreativeVoiceHeaderSize(s.Bytes) > 0)
        sound = ReadCreativeVoiceFile(s.Bytes, block.Offset, warner());
    else
        sound = ReadiMUSESound(s.Bytes, s.Packed && s.Unpacked.LittleEndianSamples, warner());
    if (s.Packed) {
        // The codecs of the packing replace the name set by the reader: two codecs "A" and "B"
        // give "A+B", and an empty list leaves the name empty.
        sound.Codec.clear();
        for (const std::string &codec : s.Unpacked.Codecs)
            sound.Codec += (sound.Codec.empty() ? "" : "+") + codec;
    }
    return sound;
}

void TiMUSEDecoder::DescribeSound(const std::string &fileName, TBlock &block, int32_t, TJson &out)
{
    TSource s = source(fileName, block);
    if (s.Packed) {
        TJson &compression = out["compression"] = TJson::Object();
        compression["map"] = s.Unpacked.Map;
        compression["pieces"] = s.Unpacked.Pieces;
        TJson &codecs = compression["codecs"] = TJson::Array();
        for (const std::string &codec : s.Unpacked.Codecs)
            codecs.Push(codec);
        TJson &unsupported = compression["unsupported"] = TJson::Array();
        for (const std::string &codec : s.Unpacked.Unsupported)
            unsupported.Push(codec);
    }
    // Wave and voice data have no iMUSE header to list, so their description ends with the
    // compression facts, if any.
    if (IsRiffWave(s.Bytes) || CreativeVoiceHeaderSize(s.Bytes) > 0)
        return;
    const TiMUSEHeader header = ReadiMUSEHeader(s.Bytes, {});
    TJson &regions = out["regions"] = TJson::Array();
    for (const TiMUSERegion &r : header.Regions) {
        TJson &region = regions.Push(TJson::Object());
        region["offset"] = int64_t(r.Offset);
        region["length"] = int64_t(r.Length);
        region["outside"] = r.Outside;
    }
    TJson &jumps = out["jumps"] = TJson::Array();
    for (const TiMUSEJump &j : header.Jumps) {
        TJson &jump = jumps.Push(TJson::Object());
        jump["offset"] = int64_t(j.Offset);
        jump["destination"] = int64_t(j.Destination);
        jump["hook"] = int64_t(j.Hook);
        jump["fade"] = int64_t(j.Fade);
    }
    TJson &stops = out["stops"] = TJson::Array();
    // Widened from uint32_t so that values above 2147483647 stay positive.
    for (uint32_t stop : header.Stops)
        stops.Push(int64_t(stop));
    TJson &syncs = out["syncs"] = TJson::Array();
    for (uint32_t size : header.SyncSizes)
        syncs.Push(int64_t(size));
    TJson &texts = out["texts"] = TJson::Array();
    for (const TiMUSEText &t : header.Texts)
        texts.Push(t.Text);
}
