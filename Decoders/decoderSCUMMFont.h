#pragma once
// The fonts of the games (charsets and NUT fonts) for the font viewer,
// which draws sample text with them.
#include "uFontBlockDecoder.h"

class TSCUMMFontDecoder : public TFontBlockDecoder<TFontDecoder> {
public:
    using TFontBlockDecoder::TFontBlockDecoder;
    TFont ReadFont(const std::string &fileName, TBlock &block) override;
};
