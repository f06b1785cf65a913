#pragma once
// Version 8 of the SCUMM bytecode: the stack machine of versions 6-7 with
// other opcode numbers, 32-bit constants and 32-bit variable references.
#include "disassemblerSCUMM6.h"

class TSCUMM8Disassembler : public TSCUMM6Disassembler {
public:
    TSCUMM8Disassembler();

protected:
    TSCUMMArg ReadInt() override;
    // A signed 32-bit reference, kept as it is (bit 31 bit variable, bit 30
    // local).
    TSCUMMArg ReadVar() override;
    void DecodePrintOps(uint16_t token, TSCUMMArgs args) override;
    // Every code of a version 8 message has a 32-bit operand.
    void DecodeMessageControl(std::string &text, TSCUMMArg &shown) override;

private:
    std::vector<TOpcodeHandler> opcodeTable();
};
