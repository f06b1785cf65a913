#pragma once
// The listing of a disassembled script: one line per command entry with its
// offset, up to eight of its bytes, the token's mnemonic and the arguments.
#include "decompilerBase.h"

class TSCUMMUndumper : public TBaseDecompiler {
public:
    explicit TSCUMMUndumper(const TScriptWriterInput &input) : TBaseDecompiler(input), FData(input.Data) {}
    void Run(uint8_t version) override;

    // The listing line of one entry at offset; data holds the block.
    std::string ListingLine(uint32_t offset, const TSCUMMCommandEntry &entry, const uint8_t *data,
                            uint32_t dataSize);
    // A listing line of text for the length bytes at offset.
    static std::string ListingLine(uint32_t offset, uint32_t length, const uint8_t *data, uint32_t dataSize,
                                   const std::string &text);

private:
    const uint8_t *FData = nullptr;
};
