/*
 * Recognises a gzip member by its first two bytes, unpacks it piece by piece into a stream and
 * reports its header fields. Unpacking and describing both lay a stream limited to the block over
 * the file and put a new gzip reader on it, so neither depends on an earlier call.
 */
#include "decoderGZip.h"

#include "uGZipStream.h"
#include "uJson.h"
#include "uSCUMMFile.h"

#include <array>

bool TGZipDecoder::CanDecode(const std::string &fileName, TBlock &block)
{
    const std::vector<uint8_t> start = ReadBytes(fileName, block.Offset, 2);
    return start.size() == 2 && start[0] == 0x1F && start[1] == 0x8B;
}

std::string TGZipDecoder::GetDisplayName(TBlock &)
{
    return "Decompressed ZLib file";
}

void TGZipDecoder::Decode(const std::string &fileName, TBlock &block, TStream &target)
{
    // Reading stops at the block's end, whatever the member claims.
    TSCUMMBlockStream entry(File(fileName), block.Offset, block.Size);
    TGZipReader reader(entry);
    std::array<uint8_t, 1024> buffer;
    while (!reader.Finished()) {
        const int32_t got = reader.Read(buffer.data(), int32_t(buffer.size()));
        target.Write(buffer.data(), got);
        // A short read marks the end of the data: 2500 unpacked bytes arrive as 1024, 1024 and
        // 452, and the last ends the loop.
        if (got != int32_t(buffer.size()))
            break;
    }
}

void TGZipDecoder::Describe(const std::string &fileName, TBlock &block, TJson &out)
{
    TBinaryDecoder::Describe(fileName, block, out);
    TSCUMMBlockStream entry(File(fileName), block.Offset, block.Size);
    TGZipReader reader(entry);
    out["storedName"] = reader.StoredFileName();
    out["comment"] = reader.Comment();
    out["text"] = reader.IsText();
    out["modificationTime"] = int64_t(reader.ModificationTime());
    out["level"] = reader.CompressionLevel();
    out["operatingSystem"] = int32_t(reader.OperatingSystem());
    // ISIZE, the last four bytes of a single member: what unpacking will check.
    const std::vector<uint8_t> tail = ReadBytes(fileName, block.End() - 4, 4);
    // Least significant byte first: 00 04 00 00 gives 1024. Going through uint32_t keeps sizes of
    // 2 GB and more positive.
    if (tail.size() == 4)
        out["trailerSize"] = int64_t(uint32_t(tail[0]) | uint32_t(tail[1]) << 8 | uint32_t(tail[2]) << 16 | uint32_t(tail[3]) << 24);
}
