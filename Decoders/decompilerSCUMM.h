#pragma once
// "Decompiled Script (SCUMM)": a SCUMM script block as source text, one
// statement per line, each line led by the offset of its first instruction.
// The first pass is the listing's; the second writes statements instead.
#include "decoderSCUMM.h"

class TSCUMMDecompiler : public TSCUMMDecoder {
public:
    using TSCUMMDecoder::TSCUMMDecoder;

    std::string GetDisplayName(TBlock &block) override;
    uint8_t GetHighlighting(const std::string &fileName, TBlock &block) override;

protected:
    void Undump() override;
};
