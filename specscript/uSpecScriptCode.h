#pragma once
// The byte code of compiled block declarations: opcodes, value types and the
// code buffer, shared by the compiler and the stack machine.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum TSpecOpcode : uint8_t {
    opEND = 0,
    opPUSHVAR = 1,
    opPUSHINT = 2,
    opPUSHSTR = 3,
    opDECLBYTE = 4,
    opDECLWORD = 5,
    opDECLDWORD = 6,
    opDECLFLOAT = 7,
    opDECLSTRING = 8,
    opDECLCHAR = 9,
    opADD = 10,
    opSUB = 11,
    opMUL = 12,
    opDIV = 13,
    opREM = 14,
    opCMPEQ = 15,
    opCMPNE = 16,
    opCMPLE = 17,
    opCMPGE = 18,
    opCMPLT = 19,
    opCMPGT = 20,
    opLAND = 21,
    opLOR = 22,
    opBAND = 23,
    opBOR = 24,
    opNOT = 25,
    opSTORE = 26,
    opJZ = 27,
    opJMP = 28,
    opREADLE = 29,
    opREADBE = 30,
    opEMIT = 31,
    opSEEK = 32,
    opCALL = 33,
};

// Value types; the numbers are also the READ type operands.
enum TSpecType : uint8_t {
    stByte = 0,
    stWord = 1,
    stDWord = 2,
    stString = 3,
    stChar = 4,
    stFloat = 5,
    stInvalid = 6,
};

enum class TTypeGroup { Integer, Text, Float, None };

TTypeGroup TypeGroup(uint8_t type);
// "byte", "word", "dword", "string", "char", "float" or "invalid".
const char *TypeName(uint8_t type);

// A string operand holds one length byte, so at most this many bytes.
constexpr size_t kMaxStringOperand = 255;

// One block declaration's code. Operands follow their opcode: 32-bit
// little-endian signed integers, strings as a length byte and the bytes.
// Jump targets are absolute positions within the same buffer.
class TCodeBuffer {
public:
    const std::vector<uint8_t> &Bytes() const { return bytes_; }
    int32_t Size() const { return static_cast<int32_t>(bytes_.size()); }

    void EmitOp(TSpecOpcode op) { bytes_.push_back(op); }
    void EmitInt(int32_t value);
    // The text must fit a string operand (kMaxStringOperand bytes).
    void EmitString(const std::string &text);
    void EmitOp(TSpecOpcode op, int32_t operand);
    // A jump with a target to be patched; returns the operand's position.
    int32_t EmitJump(TSpecOpcode op);
    void PatchInt(int32_t position, int32_t value);

private:
    std::vector<uint8_t> bytes_;
};

// Compiled block declarations by name, exactly as written.
using TCompiledBlocks = std::map<std::string, TCodeBuffer>;

// The declaration that describes blocks with this tag: blanks and periods
// become underscores ("SOU " -> SOU_, ".LUA" -> _LUA).
std::string DeclarationNameForTag(const std::string &tag);
