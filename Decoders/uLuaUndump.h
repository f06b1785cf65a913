#pragma once
// Compiled Lua 3.1 chunks of the later games: the chunk reader (undumper),
// the function tree it builds and the instruction decoder over the opcode
// table. The chunk's bytes are held by the caller; every pass over a
// function's code decodes it from there. Damaged or hostile chunks raise
// ELuaError with a clear message.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// Raised for a chunk that cannot be read: a bad header, a truncated chunk,
// counts larger than the chunk, unknown opcodes, jumps out of a function.
class ELuaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TLuaProtoFunc;

enum TLuaObjectKind : uint8_t { lkNumber = 0, lkString = 1, lkFunction = 2 };

// One constant of a function.
struct TLuaObject {
    uint8_t Kind = lkNumber;
    float Number = 0;
    std::string Str;                      // the string's own bytes, unescaped
    int64_t Position = 0;                 // where a string's stored bytes start in the file
    std::unique_ptr<TLuaProtoFunc> Func;  // body of a function constant, if read
};

// One entry of a function's local-variable list; an empty name closes a scope.
struct TLuaLocVar {
    std::string VarName;
    uint16_t VarLine = 0;
};

// One decoded instruction; also the row type of the opcode table.
struct TLuaOpcodeInfo {
    const char *Mnemonic = "";
    int32_t OpSize = 1;
    uint8_t OpClass = 0;
    int32_t ImpliedArg = -1;
    int32_t Arg = -1;
    int32_t Arg2 = -1;
    int32_t Position = 0;  // relative to the function's code start

    // The first operand that is present (implied, then read ones), or -1.
    int32_t A() const;
    // The second operand that is present (the first when only one is), or -1.
    int32_t B() const;
    // Where a jump goes, relative to the code start (jump classes only).
    int32_t JumpTarget() const;
};

// Instruction classes; 42-45 are the pseudo-instructions of the code header
// and the filler byte.
enum TLuaOpClass : uint8_t {
    lcENDCODE = 0, lcPUSHNIL, lcPUSHNUMBER, lcPUSHCONSTANT, lcPUSHUPVALUE, lcPUSHLOCAL, lcGETGLOBAL,
    lcGETTABLE, lcGETDOTTED, lcPUSHSELF, lcCREATEARRAY, lcSETLOCAL, lcSETGLOBAL, lcSETTABLE0,
    lcSETTABLE, lcSETLIST, lcSETMAP, lcEQOP, lcNEQOP, lcLTOP, lcLEOP, lcGTOP, lcGEOP, lcADDOP,
    lcSUBOP, lcMULTOP, lcDIVOP, lcPOWOP, lcCONCOP, lcMINUSOP, lcNOTOP, lcONTJMP, lcONFJMP, lcJMP,
    lcIFFJMP, lcIFTUPJMP, lcIFFUPJMP, lcCLOSURE, lcCALLFUNC, lcRETCODE, lcSETLINE, lcPOP,
    lcSTACK, lcVARARGS, lcARGS, lcNOP,
};

// One function of a chunk.
struct TLuaProtoFunc {
    int32_t CodeSize = 0;
    uint16_t LineDefined = 0;  // 0 marks the main function
    int32_t CodeOffset = 0;    // absolute position of the first code byte
    std::string SourceName;
    std::span<const uint8_t> Code;  // within the bytes the chunk was loaded from
    std::vector<TLuaObject> Constants;
    std::vector<TLuaLocVar> Locals;
    // What the code holds from its start through the first ENDCODE, checked
    // when the chunk is loaded: the number of instructions, and whether
    // one of them is a line record (SETLINE).
    int32_t InstructionCount = 0;
    bool HasOwnLineRecords = false;

    bool IsMain() const { return LineDefined == 0; }
    // The parameter count from the code's second byte (less the vararg flag).
    int32_t ParamCount() const;
    bool HasVarArgs() const;
    // The body of constant index, or nullptr when it is none.
    const TLuaProtoFunc *FunctionConstant(int32_t index) const;
    // The text of constant index, or nullptr when it is not a string.
    const std::string *StringConstant(int32_t index) const;
};

class TLuaUndumper {
public:
    TLuaUndumper();

    // Reads the chunk held in bytes; offset is where they start in the file
    // (for the positions shown). The function tree refers to the bytes,
    // which must outlive it.
    void LoadChunk(std::span<const uint8_t> bytes, int64_t offset);
    // Decodes the instruction at a position relative to the function's code
    // start into info; returns its size.
    static int32_t DecodeInstruction(const TLuaProtoFunc &function, TLuaOpcodeInfo &info, int32_t position);

    TLuaProtoFunc &Main() { return *FMain; }
    bool FloatsLittleEndian() const { return FFloatsLittleEndian; }

private:
    uint8_t readByte();
    uint16_t readWord();
    float readNumber();
    std::string readLuaString();
    void need(int64_t count, const char *what);
    void loadFunction(TLuaProtoFunc &function, int depth);
    void loadConstants(TLuaProtoFunc &function);
    void loadLocals(TLuaProtoFunc &function);

    std::span<const uint8_t> FBytes;
    int64_t FBase = 0;
    int64_t FPosition = 0;  // relative to the chunk start
    bool FFloatsLittleEndian = false;
    std::unique_ptr<TLuaProtoFunc> FMain;
};

// Whether the function or one nested in it has line records (SETLINE), as
// a chunk compiled with debug information has.
bool LuaHasLineRecords(const TLuaProtoFunc &function);

// Checks a function's code: a known opcode at every position up to the
// first ENDCODE, every instruction and jump target inside the code; sets
// InstructionCount and HasOwnLineRecords.
void CheckLuaFunction(TLuaProtoFunc &function);
// Decodes and checks a function's code into instructions, ENDCODE last.
void DecodeLuaFunction(const TLuaProtoFunc &function, std::vector<TLuaOpcodeInfo> &instructions);
