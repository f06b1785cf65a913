#include "decoderMCMP.h"

#include "uFormat.h"
#include "uLogger.h"

namespace {

constexpr int32_t kEntrySize = 9;
constexpr int32_t kCodecNameSize = 5;  // four characters and a zero byte

// Big-endian numbers out of bytes that may end early (missing bytes are 0).
class TZeroPaddedReader {
public:
    explicit TZeroPaddedReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint32_t At(size_t position, int width) const
    {
        uint32_t value = 0;
        for (int i = 0; i < width; ++i)
            value = value << 8 | (position + size_t(i) < bytes_.size() ? bytes_[position + size_t(i)] : 0u);
        return value;
    }
    std::string CString(size_t position, size_t max) const
    {
        std::string text;
        for (size_t i = position; i < position + max && i < bytes_.size() && bytes_[i] != 0; ++i)
            text += char(bytes_[i]);
        return text;
    }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace

std::string TMCMPDecoder::GetDisplayName(TBlock &)
{
    return "Compression Entry List";
}

TMCMPDecoder::TMap TMCMPDecoder::readMap(const std::string &fileName, const TBlock &block) const
{
    const int64_t start = block.Offset;
    const int32_t count = int32_t(TZeroPaddedReader(ReadBytes(fileName, start + 4, 2)).At(0, 2));
    const int64_t namesAt = start + 6 + int64_t(kEntrySize) * count;
    const uint32_t nameTableSize = TZeroPaddedReader(ReadBytes(fileName, namesAt, 2)).At(0, 2);

    TMap map;
    const TZeroPaddedReader nameTable(ReadBytes(fileName, namesAt + 2, nameTableSize));
    for (uint32_t i = 0; i < nameTableSize / kCodecNameSize; ++i)
        map.CodecNames.push_back(nameTable.CString(size_t(i) * kCodecNameSize, kCodecNameSize));

    // An entry cut short reads zeros; entries that start past the file's end
    // are not there at all (a damaged count would list thousands of them).
    std::vector<uint8_t> entryBytes = ReadBytes(fileName, start + 6, int64_t(kEntrySize) * count);
    const int32_t present = int32_t((entryBytes.size() + kEntrySize - 1) / kEntrySize);
    // Listing and describing both read the map; its warning is said once.
    if (present < count && warnedMaps_.Add(fileName, start))
        Ctx.Log.Warning(Format("The compression map ends early: %d of %d entries", {present, count}));
    const TZeroPaddedReader entries(std::move(entryBytes));
    for (int32_t i = 0; i < present; ++i) {
        const size_t at = size_t(i) * kEntrySize;
        map.Entries.push_back({entries.At(at, 1), entries.At(at + 1, 4), entries.At(at + 5, 4)});
    }
    return map;
}

void TMCMPDecoder::Decode(const std::string &fileName, TBlock &block, std::vector<std::string> &lines)
{
    const TMap map = readMap(fileName, block);
    for (size_t i = 0; i < map.Entries.size(); ++i) {
        const TEntry &e = map.Entries[i];
        // A codec number beyond the name table is shown by its number.
        const std::string name = e.Codec < map.CodecNames.size() ? map.CodecNames[e.Codec] : Format("#%d?", {e.Codec});
        lines.push_back(Format("%.3d - %-8s: Decompressed: 0x%.4x, Compressed: 0x%.4x",
                               {int(i), name, e.Decompressed, e.Compressed}));
    }
}

void TMCMPDecoder::Describe(const std::string &fileName, TBlock &block, TJson &out)
{
    TTextDecoder::Describe(fileName, block, out);
    const TMap map = readMap(fileName, block);
    TJson &codecs = out["codecs"] = TJson::Array();
    for (const std::string &name : map.CodecNames)
        codecs.Push(name);
    int64_t decompressed = 0, compressed = 0;
    for (const TEntry &e : map.Entries) {
        decompressed += e.Decompressed;
        compressed += e.Compressed;
    }
    out["pieces"] = int64_t(map.Entries.size());
    out["decompressed"] = decompressed;
    out["compressed"] = compressed;
}
