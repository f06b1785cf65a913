#pragma once
// Versions 3 to 5 of the SCUMM bytecode: register-based instructions whose
// opcode bits 0x80, 0x40 and 0x20 say which of the first three parameters are
// variables. One table serves all three versions.
//
// Most opcodes read a fixed run of operands and make one entry; they are
// described by an operand format (see ReadOperands) and share one handler.
// The compound instructions (actor, verb, room, expression, ...) have their
// own handlers.
#include "disassemblerBase.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

class TSCUMM3Disassembler : public TSCUMMDisassembler {
public:
    TSCUMM3Disassembler();

    void Disassemble(const uint8_t *data, uint32_t size, uint8_t version, uint32_t start,
                     TSCUMMCommands &commands) override;

    // One opcode family read the same way.
    struct TSimpleOpcode {
        uint16_t Token;
        // Operand letters, read in order:
        //   b8 b4 b2  ReadByteParam(0x80 / 0x40 / 0x20)
        //   w8 w4 w2  ReadWordParam(0x80 / 0x40 / 0x20)
        //   R         ReadResultVar          V  ReadVar
        //   W         signed word constant   Y  byte constant
        //   J         jump offset (signed word from the instruction's end)
        //   L         ReadList               M  in-line message (always last)
        //   F         flags from the opcode bits 0x20 (1) and 0x40 (2)
        //   X         a variable whose reference is a signed word, unchanged
        //   O         a byte that becomes FOpcode (selects the later parameters)
        const char *Operands;
        std::vector<uint8_t> Opcodes;
    };

    // One sub-operation of a compound instruction, by its code.
    struct TSubOperation {
        uint8_t Code;
        uint16_t Token;
        const char *Operands;
    };

    // The opcode families of this version's table that read a fixed run of
    // operands (a static table).
    static const std::vector<TSimpleOpcode> &SimpleOpcodeTable();

protected:
    // Points the handler slots of the rows' opcodes at DoSimple. The rows must
    // outlive the disassembler (they are static tables).
    void InstallSimpleOpcodes(const std::vector<TSimpleOpcode> &rows);
    // Appends the operands that format describes to args. Stops at an 'M'
    // and returns true: the in-line message follows (it always comes last).
    bool ReadOperands(const char *format, TSCUMMArgs &args);
    // The same, also giving the jump offset when the format has one.
    bool ReadOperands(const char *format, TSCUMMArgs &args, std::optional<int32_t> &jump);
    // Reads the operands after args and makes the entry (through
    // DecodeString when a message ends them); a jump offset among them is
    // checked against the script's bounds.
    void EmitCommand(uint16_t token, const char *format, TSCUMMArgs args);

    // Points the handler slots of opcodes at handler.
    static void Route(std::vector<TOpcodeHandler> &handlers, std::initializer_list<uint8_t> opcodes,
                      const TOpcodeHandler &handler);

    // A verb of do-sentence that ends the instruction: the engine stops (or
    // resets) the sentence and reads no objects after it.
    struct TSentenceEnd {
        uint8_t Verb;
        uint16_t Token;
    };
    // Points the do-sentence opcodes (0x19 and its parameter-bit variants)
    // at a handler that ends at a constant verb of endings.
    void RouteSentence(std::vector<TSentenceEnd> endings);

    // Handlers shared with the version 1-2 table.
    void DoSimple();
    void DoAssignArray();
    void DoPseudoRoom();
    void DoSleep(int32_t jiffies);
    // Three bytes, least significant first.
    int32_t ReadTriple();

private:
    void DoDrawObject();
    void DoSentence();
    // Before the instructions that version 4 runs and version 5 has no
    // handler for: in a version 5 script, a warning entry of no bytes.
    void WarnVersion4Only();
    void DoResource();
    void DoActor();
    void DoPrint();
    void DoOverride();
    void DoRoomFade();
    void DoVerb();
    void DoVerbSets();
    void DoExpression();

    // Reads one sub-operation byte into FOpcode and returns its low five bits.
    uint8_t ReadSubOperation();
    // Reads the operands of the sub-operation whose code matches and makes
    // its entry; an unknown code makes an invalidToken entry without
    // arguments.
    void AddSubOperation(uint8_t code, const std::vector<TSubOperation> &table, uint16_t invalidToken);
    // Sub-operations until a 0xFF byte, which becomes an endToken entry.
    void ReadSubOperationsUntilEnd(const std::vector<TSubOperation> &table, uint16_t invalidToken,
                                   uint16_t endToken);

protected:
    // Rows of the current table, by opcode (null for a compound opcode).
    std::array<const TSimpleOpcode *, 256> FSimple{};

private:
    std::vector<TSentenceEnd> FSentenceEnds;
    // Version 4 instructions already warned of in this script.
    bool FVersion4Warned = false;
    // Nesting of expression instructions (an expression can run an opcode,
    // which can be another expression).
    int32_t FExpressionDepth = 0;
};
