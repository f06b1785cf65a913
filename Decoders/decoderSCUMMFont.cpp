/*
 * Serves ReadFont by passing file and block on to BlockFont.
 */
#include "decoderSCUMMFont.h"

TFont TSCUMMFontDecoder::ReadFont(const std::string &fileName, TBlock &block)
{
    return BlockFont(fileName, block);
}
