#include "decoderSCUMMFont.h"

bool TSCUMMFontDecoder::CanDecode(const std::string &fileName, TBlock &block)
{
    return TFontSource::Holds(fileName, block,
                              [&](int64_t at, int64_t count) { return ReadBlockBytes(fileName, block, at, count); });
}

TFont TSCUMMFontDecoder::ReadFont(const std::string &fileName, TBlock &block)
{
    return fonts_.Font(ReadBlock(fileName, block), block);
}
