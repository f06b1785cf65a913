#pragma once
// The reading half of every SCUMM script disassembler: the main loop, the
// operand readers and the message and print decoders that the version classes
// share. A version class only installs its 256 opcode handlers (and replaces
// a reader where its bytecode differs); each handler reads its operands and
// adds one command entry per instruction or sub-operation.
//
// Damaged scripts never make a reader leave the block: an instruction cut by
// the block's end, an unterminated message or a jump out of the block becomes
// an error entry (token 0 with the reason as its one string argument) and a
// warning, and reading goes on where it can.
#include "uSCUMMCommands.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TSCUMMDisassembler {
public:
    using TOpcodeHandler = std::function<void()>;
    using TWarningSink = std::function<void(const std::string &)>;

    TSCUMMDisassembler();
    virtual ~TSCUMMDisassembler() = default;
    TSCUMMDisassembler(const TSCUMMDisassembler &) = delete;
    TSCUMMDisassembler &operator=(const TSCUMMDisassembler &) = delete;

    // Reads the block's bytes from start (the header size) to size and adds
    // the entries to commands. data holds the whole block, header included.
    virtual void Disassemble(const uint8_t *data, uint32_t size, uint8_t version, uint32_t start,
                             TSCUMMCommands &commands);
    // Where warnings about damaged scripts go (offsets are block offsets).
    void SetWarningSink(TWarningSink sink) { FWarn = std::move(sink); }
    // Opcodes read by the last Disassemble (a compound instruction is one).
    uint32_t InstructionCount() const { return FInstructionCount; }

protected:
    // Installs the version's handlers; exactly 256, one per opcode byte.
    virtual void SetOpcodeTable(std::vector<TOpcodeHandler> handlers);
    // Token 0 without arguments; consumes only the opcode byte.
    virtual void InvalidOpcode();
    // A signed 16-bit constant (32-bit in version 8) as a number argument.
    virtual TSCUMMArg ReadInt();
    // A variable when FOpcode & mask, otherwise a constant byte or word.
    virtual TSCUMMArg ReadByteParam(uint8_t mask);
    virtual TSCUMMArg ReadWordParam(uint8_t mask);
    virtual TSCUMMArg ReadResultVar();
    // A variable reference of versions 3-7: a word, bit 15 bit variable
    // (numbered by the low 15 bits), bit 14 local (by the low 12 bits), bit
    // 13 indexed (then a second word for the index, added to the first as
    // the engine does: a constant index gives the variable it reaches).
    virtual TSCUMMArg ReadVar();
    virtual uint8_t ReadByteOperand();
    // The print command, then its sub-operations up to 0xFF (versions 3-5).
    virtual void DecodePrintOps(uint16_t token, TSCUMMArgs args);
    // An in-line message up to its 0 byte: adds the entry with the leading
    // arguments, the text and the list of variables the message shows, and
    // marks where its control sequences lie.
    virtual void DecodeString(uint16_t token, TSCUMMArgs args);
    // The rest of a control sequence after its 0xFF or 0xFE byte: the code
    // and its operand, written into the message text (the variables it shows
    // added to shown).
    virtual void DecodeMessageControl(std::string &text, TSCUMMArg &shown);

    uint8_t ReadByte();
    int16_t ReadWord();
    uint16_t ReadUWord();
    int32_t ReadDWord();
    // Items up to a 0xFF lead byte; bit 7 of each lead byte marks a variable.
    TSCUMMArg ReadList();
    // Bytes up to a 0 byte, as a string argument.
    TSCUMMArg ReadCString();

    // Adds an entry covering FStart..FPos and moves FStart to FPos.
    void AddCommand(uint16_t token, TSCUMMArgs args = {});
    // Adds an error entry covering FStart..FPos and logs the reason.
    void AddError(const std::string &reason);
    // After the entry of a jump: an error entry when offset, counted from
    // the end of the instruction, leads outside the script's code.
    void CheckJumpTarget(int32_t offset);
    void Warn(const std::string &message) const;

    uint8_t FOpcode = 0;
    std::array<TOpcodeHandler, 256> FOpcodes;
    const uint8_t *FData = nullptr;
    uint32_t FSize = 0;
    uint32_t FPos = 0;
    uint32_t FStart = 0;
    uint32_t FCodeStart = 0;  // first byte after the header
    TSCUMMCommands *FCommands = nullptr;
    uint8_t FVersion = 0;

private:
    uint32_t FInstructionCount = 0;
    uint32_t FUnknownOpcodes = 0;
    // Raises the cut-instruction signal unless count more bytes remain.
    void need(uint32_t count) const;
    TWarningSink FWarn;
};
