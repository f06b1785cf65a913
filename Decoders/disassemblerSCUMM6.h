#pragma once
// Versions 6 and 7 of the SCUMM bytecode: stack based, so most instructions
// carry no operand bytes. Only what the bytes hold is recorded (pushed
// constants and variables, assigned variables, jump offsets, messages,
// sub-operation codes); the decompiler rebuilds the rest from the stack.
#include "disassemblerBase.h"

#include <span>
#include <vector>

class TSCUMM6Disassembler : public TSCUMMDisassembler {
public:
    TSCUMM6Disassembler();

    // What the bytes after an opcode or sub-operation code hold.
    enum TOperand : uint8_t {
        opNone,
        opByte,      // an unsigned byte constant
        opInt,       // ReadInt: a signed word (version 8: a signed long)
        opByteVar,   // a byte that is a global variable's number
        opVar,       // ReadVar
        opJump,      // ReadInt, a jump offset from the instruction's end
        opMessage,   // an in-line message
        opCString,   // a zero-terminated string
    };
    // One code of a compound instruction. Token7, when not 0, is the token
    // that version 7 uses instead.
    struct TSubOperation {
        uint8_t Code;
        uint16_t Token;
        TOperand Operand = opNone;
        uint16_t Token7 = 0;
    };
    struct TCompound {
        uint16_t LeadToken;     // an entry of its own for the opcode byte; 0: none
        bool VariableFirst;     // a variable follows the code, whatever the code
        uint16_t InvalidToken;  // for codes not in Codes
        std::vector<TSubOperation> Codes;
    };

    // A version's opcodes, as data.
    struct TPlainOpcode {  // an entry without arguments
        uint8_t Opcode;
        uint16_t Token;
    };
    struct TOperandOpcode {
        uint8_t Opcode;
        uint16_t Token;
        TOperand Operand;
    };
    struct TPrintOpcode {
        uint8_t Opcode;
        uint16_t Token;
        bool Actor;  // speaks for an actor: its begin code names one
    };
    struct TCompoundOpcode {
        uint8_t Opcode;
        const TCompound *Compound;
    };
    struct TOpcodeTables {
        std::span<const TPlainOpcode> Plain;
        std::span<const TOperandOpcode> WithOperand;
        std::span<const TPrintOpcode> Print;
        std::span<const TCompoundOpcode> Compound;
        uint8_t OverrideOpcode;  // followed by the jump opcode and an offset
        uint8_t JumpOpcode;
    };

protected:
    // One sub-operation after a print opcode (versions 6-7 codes).
    void DecodePrintOps(uint16_t token, TSCUMMArgs args) override;

    // The 256 handlers of the tables; opcodes not in them are invalid.
    std::vector<TOpcodeHandler> BuildOpcodeTable(const TOpcodeTables &tables);
    // Handler makers shared with version 8.
    TOpcodeHandler Simple(uint16_t token, TOperand operand = opNone);
    TOpcodeHandler Versioned(uint16_t token6, uint16_t token7);
    TOpcodeHandler Compound(const TCompound &compound);
    TOpcodeHandler Print(uint16_t token, bool actorFlag);
    TOpcodeHandler Override(uint8_t jumpOpcode);

    // Reads the operand and adds the entry with leading arguments first.
    void Emit(uint16_t token, TOperand operand, TSCUMMArgs leading = {});
    // The print sub-operation at FPos, by the given code table.
    void DecodePrintCode(const std::vector<TSubOperation> &codes, uint8_t beginCode);
    uint16_t ForVersion(uint16_t token, uint16_t token7) const
    {
        return FVersion == 7 && token7 ? token7 : token;
    }

    bool FActorPrint = false;  // the print opcode speaks for an actor

private:
    std::vector<TOpcodeHandler> opcodeTable();
};
