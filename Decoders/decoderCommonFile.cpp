/*
 * Recognises an entry from its first bytes and copies it out byte for byte. CanDecode and Describe
 * store the format they find in lastFormat_, which GetDisplayName reads without looking at its
 * block, so one of them has to run on the same block first. GetFileExtension works the format out
 * afresh and leaves that field alone.
 */
#include "decoderCommonFile.h"

#include "uJson.h"
#include "uSCUMMFile.h"
#include "uStreams.h"

#include <algorithm>
#include <array>

TCommonFormat TCommonFileDecoder::FormatOf(const std::string &fileName, const TBlock &block) const
{
    // A block shorter than kCommonFormatHead is read only to its own end, so bytes of the next
    // entry take no part in the test.
    const int64_t headSize = std::min<int64_t>(block.Size, kCommonFormatHead);
    return CommonFileFormat(block, ReadBytes(fileName, block.Offset, headSize), block.Size);
}

bool TCommonFileDecoder::CanDecode(const std::string &fileName, TBlock &block)
{
    lastFormat_ = FormatOf(fileName, block);
    return lastFormat_ != TCommonFormat::None;
}

std::string TCommonFileDecoder::GetDisplayName(TBlock &)
{
    return lastFormat_ == TCommonFormat::None ? std::string("File") : CommonFormatName(lastFormat_) + " File";
}

void TCommonFileDecoder::Decode(const std::string &fileName, TBlock &block, TStream &target)
{
    // In pieces: entries may be large.
    TSCUMMBlockStream entry(File(fileName), block.Offset, block.Size);
    std::array<uint8_t, 65536> buffer;
    for (;;) {
        const int32_t got = entry.Read(buffer.data(), int32_t(buffer.size()));
        if (got <= 0)
            break;
        target.Write(buffer.data(), got);
    }
}

std::string TCommonFileDecoder::GetFileExtension(const std::string &fileName, TBlock &block)
{
    return CommonFormatExtension(FormatOf(fileName, block));
}

void TCommonFileDecoder::Describe(const std::string &fileName, TBlock &block, TJson &out)
{
    lastFormat_ = FormatOf(fileName, block);
    TBinaryDecoder::Describe(fileName, block, out);
    out["format"] = CommonFormatName(lastFormat_);
}
