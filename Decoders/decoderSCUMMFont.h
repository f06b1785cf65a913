#pragma once
// The fonts of the games (charsets and NUT fonts) for the font viewer,
// which draws sample text with them.
#include "uDecoder.h"
#include "uFontSource.h"

class TSCUMMFontDecoder : public TFontDecoder {
public:
    explicit TSCUMMFontDecoder(const TDecoderContext &context) : TFontDecoder(context), fonts_(context.Log) {}

    // Charsets and NUT fonts.
    bool CanDecode(const std::string &fileName, TBlock &block) override;
    TFont ReadFont(const std::string &fileName, TBlock &block) override;

private:
    TFontSource fonts_;
};
