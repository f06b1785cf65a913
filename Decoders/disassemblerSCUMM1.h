#pragma once
// Versions 1 and 2 of the SCUMM bytecode: the register-based instructions of
// versions 3-5 with their own opcode table, one-byte variable numbers and
// 7-bit messages whose high bit stands for a trailing blank.
#include "disassemblerSCUMM3.h"

class TSCUMM1Disassembler : public TSCUMM3Disassembler {
public:
    TSCUMM1Disassembler();

    static const std::vector<TSimpleOpcode> &SimpleOpcodeTable();

protected:
    // One unsigned byte: a global variable 0-255.
    TSCUMMArg ReadVar() override;
    void DecodeString(uint16_t token, TSCUMMArgs args) override;

private:
    void DoResource1();
    void DoActor1();
    void DoPrint1();
    void DoRoom1();
    void DoOverride1();
    void DoVerb1();
};
