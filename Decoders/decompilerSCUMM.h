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

    // Whether later decodes write structured source (if / else and while
    // blocks) instead of plain jumps; off by default.
    void SetStructured(bool structured) { FStructured = structured; }
    bool Structured() const { return FStructured; }

protected:
    void Undump() override;

private:
    bool FStructured = false;
};
