/*
 * Lists the pieces of a compression map and sums their sizes. Decode and Describe both get the map
 * from readMap, which reads six bytes for the entry count, then as many bytes as a map of that
 * count may take, and leaves the rest to ParseMcmpMap. A map cut short is warned of but still
 * used, with the entries it has.
 */
#include "decoderMCMP.h"

#include "uFormat.h"
#include "uLogger.h"

std::string TMCMPDecoder::GetDisplayName(TBlock &)
{
    return "Compression Entry List";
}

TMcmpMap TMCMPDecoder::readMap(const std::string &fileName, const TBlock &block) const
{
    const std::vector<uint8_t> head = ReadBytes(fileName, block.Offset, 6);
    // Big-endian 16-bit number at offset 4: bytes 01 2C give 300. A head of another length than
    // six gives 0.
    const int32_t count = head.size() == 6 ? int32_t(head[4] << 8 | head[5]) : 0;
    const TMcmpMap map = ParseMcmpMap(ReadBytes(fileName, block.Offset, int64_t(McmpMapBytesAtMost(count))));
    // Listing and describing both read the map; its warning is said once.
    if (int32_t(map.Entries.size()) < map.Count && warnedMaps_.Add(fileName, block.Offset))
        Ctx.Log.Warning(Format("The compression map ends early: %d of %d entries", {int(map.Entries.size()), map.Count}));
    return map;
}

void TMCMPDecoder::Decode(const std::string &fileName, TBlock &block, std::vector<std::string> &lines)
{
    const TMcmpMap map = readMap(fileName, block);
    for (size_t i = 0; i < map.Entries.size(); ++i) {
        const TMcmpEntry &e = map.Entries[i];
        // A codec number beyond the name table is shown by its number.
        const std::string name = e.Codec < map.CodecNames.size() ? map.CodecNames[e.Codec] : Format("#%d?", {e.Codec});
        lines.push_back(Format("%.3d - %-8s: Decompressed: 0x%.4x, Compressed: 0x%.4x",
                               {int(i), name, e.Decompressed, e.Compressed}));
    }
}

void TMCMPDecoder::Describe(const std::string &fileName, TBlock &block, TJson &out)
{
    TTextDecoder::Describe(fileName, block, out);
    const TMcmpMap map = readMap(fileName, block);
    TJson &codecs = out["codecs"] = TJson::Array();
    for (const std::string &name : map.CodecNames)
        codecs.Push(name);
    // 64 bits wide, since the sizes of thousands of entries may add up past 32 bits.
    int64_t decompressed = 0, compressed = 0;
    for (const TMcmpEntry &e : map.Entries) {
        decompressed += e.Decompressed;
        compressed += e.Compressed;
    }
    out["pieces"] = int64_t(map.Entries.size());
    out["decompressed"] = decompressed;
    out["compressed"] = compressed;
}
