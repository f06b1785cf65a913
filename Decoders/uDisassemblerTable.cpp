/*
 * Maps a SCUMM version to a new disassembler that the caller owns, with neighbouring versions
 * sharing a class. Version 0 and those above 8 give null, so the result must be tested before use.
 */
#include "uDisassemblerTable.h"

#include "disassemblerSCUMM1.h"
#include "disassemblerSCUMM6.h"
#include "disassemblerSCUMM8.h"

std::unique_ptr<TSCUMMDisassembler> CreateSCUMMDisassembler(uint8_t version)
{
    switch (version) {
    case 1:
    case 2:
        return std::make_unique<TSCUMM1Disassembler>();
    case 3:
    case 4:
    case 5:
        return std::make_unique<TSCUMM3Disassembler>();
    case 6:
    case 7:
        return std::make_unique<TSCUMM6Disassembler>();
    case 8:
        return std::make_unique<TSCUMM8Disassembler>();
    default:
        return nullptr;
    }
}
