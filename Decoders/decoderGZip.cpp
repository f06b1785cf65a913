#include "decoderGZip.h"

#include "uGZipStream.h"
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
        if (got != int32_t(buffer.size()))
            break;
    }
}
