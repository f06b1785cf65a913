#pragma once
// A decoder of any kind over the fonts of blocks: offered for the blocks
// that hold one (TFontSource::Holds), each reading fonts through a source of
// its own.
#include "uDecoder.h"
#include "uFontSource.h"

template <class TKind>
class TFontBlockDecoder : public TKind {
public:
    explicit TFontBlockDecoder(const TDecoderContext &context) : TKind(context), fonts_(context.Log) {}

    // Charsets and NUT fonts.
    bool CanDecode(const std::string &fileName, TBlock &block) override
    {
        return TFontSource::Holds(fileName, block, [&](int64_t at, int64_t count) {
            return this->ReadBlockBytes(fileName, block, at, count);
        });
    }

protected:
    // The block's font; raises EDecoderError when it cannot be read.
    const TFont &BlockFont(const std::string &fileName, TBlock &block)
    {
        return fonts_.Font(this->ReadBlock(fileName, block), block);
    }

private:
    TFontSource fonts_;
};
