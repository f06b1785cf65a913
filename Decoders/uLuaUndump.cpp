/*
 * Reads compiled Lua 3.1 chunks into a tree of functions and decodes their bytecode. LoadChunk
 * checks the header and settles the float byte order, then loadFunction reads code, constants,
 * locals and nested bodies while FPosition moves forward through the bytes. Loading a function
 * ends in CheckLuaFunction, which walks the instructions by size, tests the jumps and stores what
 * it learned. DecodeInstruction turns one instruction into a record with the help of the opcode
 * table, and DecodeLuaFunction repeats it for a whole function. A function's Code is a view into
 * the caller's bytes, which must outlive it.
 */
#include "uLuaUndump.h"

#include "uFormat.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr uint8_t kLuaVersion = 0x31;
constexpr int kNumberSize = 4;
constexpr uint32_t kTestNumberBits = 0x17BF0A46;  // 1.2345679e-24
// Deeper nesting than any compiler makes; keeps a hostile chunk from
// exhausting the call stack.
constexpr int kMaxNesting = 200;
// Must equal the sum of the Count fields in kFamilies; opcodeTable raises on a mismatch in either
// direction.
constexpr int kOpcodeCount = 129;
constexpr uint8_t kNopByte = 255;
constexpr int kVarArgFlag = 64;

// One family of consecutive opcodes: sizes and implied operands in order.
struct TFamily {
    const char *Names[14];
    uint8_t Count;
    uint8_t Class;
    int8_t Sizes[14];
    int8_t Implied[14];
};

using TOpcodeTable = std::array<TLuaOpcodeInfo, kOpcodeCount>;

// Literal concatenation joins each digit to the base, so one N8 fills eight name slots, such as
// PUSHLOCAL0 to PUSHLOCAL7.
#define N8(base) base "0", base "1", base "2", base "3", base "4", base "5", base "6", base "7"
constexpr int8_t kNo = -1;

// Opcode numbers come from the order alone: ENDCODE is 0, PUSHNIL and PUSHNIL0 are 1 and 2,
// PUSHNUMBER is 3. Adding or moving an entry renumbers those after it. Sizes include the opcode
// byte itself. An implied value is an operand the opcode carries without a byte of its own; kNo
// means there is none.
const TFamily kFamilies[] = {
    {{"ENDCODE"}, 1, lcENDCODE, {1}, {kNo}},
    {{"PUSHNIL", "PUSHNIL0"}, 2, lcPUSHNIL, {2, 1}, {kNo, 0}},
    {{"PUSHNUMBER", "PUSHNUMBER0", "PUSHNUMBER1", "PUSHNUMBER2", "PUSHNUMBERW"}, 5, lcPUSHNUMBER,
     {2, 1, 1, 1, 3}, {kNo, 0, 1, 2, kNo}},
    {{"PUSHCONSTANT", N8("PUSHCONSTANT"), "PUSHCONSTANTW"}, 10, lcPUSHCONSTANT,
     {2, 1, 1, 1, 1, 1, 1, 1, 1, 3}, {kNo, 0, 1, 2, 3, 4, 5, 6, 7, kNo}},
    {{"PUSHUPVALUE", "PUSHUPVALUE0", "PUSHUPVALUE1"}, 3, lcPUSHUPVALUE, {2, 1, 1}, {kNo, 0, 1}},
    {{"PUSHLOCAL", N8("PUSHLOCAL")}, 9, lcPUSHLOCAL, {2, 1, 1, 1, 1, 1, 1, 1, 1}, {kNo, 0, 1, 2, 3, 4, 5, 6, 7}},
    {{"GETGLOBAL", N8("GETGLOBAL"), "GETGLOBALW"}, 10, lcGETGLOBAL,
     {2, 1, 1, 1, 1, 1, 1, 1, 1, 3}, {kNo, 0, 1, 2, 3, 4, 5, 6, 7, kNo}},
    {{"GETTABLE"}, 1, lcGETTABLE, {1}, {kNo}},
    {{"GETDOTTED", N8("GETDOTTED"), "GETDOTTEDW"}, 10, lcGETDOTTED,
     {2, 1, 1, 1, 1, 1, 1, 1, 1, 3}, {kNo, 0, 1, 2, 3, 4, 5, 6, 7, kNo}},
    {{"PUSHSELF", N8("PUSHSELF"), "PUSHSELFW"}, 10, lcPUSHSELF,
     {2, 1, 1, 1, 1, 1, 1, 1, 1, 3}, {kNo, 0, 1, 2, 3, 4, 5, 6, 7, kNo}},
    {{"CREATEARRAY", "CREATEARRAY0", "CREATEARRAY1", "CREATEARRAYW"}, 4, lcCREATEARRAY, {2, 1, 1, 3},
     {kNo, 0, 1, kNo}},
    {{"SETLOCAL", N8("SETLOCAL")}, 9, lcSETLOCAL, {2, 1, 1, 1, 1, 1, 1, 1, 1}, {kNo, 0, 1, 2, 3, 4, 5, 6, 7}},
    {{"SETGLOBAL", N8("SETGLOBAL"), "SETGLOBALW"}, 10, lcSETGLOBAL,
     {2, 1, 1, 1, 1, 1, 1, 1, 1, 3}, {kNo, 0, 1, 2, 3, 4, 5, 6, 7, kNo}},
    {{"SETTABLE0"}, 1, lcSETTABLE0, {1}, {kNo}},
    {{"SETTABLE"}, 1, lcSETTABLE, {2}, {kNo}},
    {{"SETLIST", "SETLIST0", "SETLISTW"}, 3, lcSETLIST, {3, 2, 4}, {kNo, 0, kNo}},
    {{"SETMAP", "SETMAP0"}, 2, lcSETMAP, {2, 1}, {kNo, 0}},
    {{"EQOP"}, 1, lcEQOP, {1}, {kNo}},
    {{"NEQOP"}, 1, lcNEQOP, {1}, {kNo}},
    {{"LTOP"}, 1, lcLTOP, {1}, {kNo}},
    {{"LEOP"}, 1, lcLEOP, {1}, {kNo}},
    {{"GTOP"}, 1, lcGTOP, {1}, {kNo}},
    {{"GEOP"}, 1, lcGEOP, {1}, {kNo}},
    {{"ADDOP"}, 1, lcADDOP, {1}, {kNo}},
    {{"SUBOP"}, 1, lcSUBOP, {1}, {kNo}},
    {{"MULTOP"}, 1, lcMULTOP, {1}, {kNo}},
    {{"DIVOP"}, 1, lcDIVOP, {1}, {kNo}},
    {{"POWOP"}, 1, lcPOWOP, {1}, {kNo}},
    {{"CONCOP"}, 1, lcCONCOP, {1}, {kNo}},
    {{"MINUSOP"}, 1, lcMINUSOP, {1}, {kNo}},
    {{"NOTOP"}, 1, lcNOTOP, {1}, {kNo}},
    {{"ONTJMP", "ONTJMPW"}, 2, lcONTJMP, {2, 3}, {kNo, kNo}},
    {{"ONFJMP", "ONFJMPW"}, 2, lcONFJMP, {2, 3}, {kNo, kNo}},
    {{"JMP", "JMPW"}, 2, lcJMP, {2, 3}, {kNo, kNo}},
    {{"IFFJMP", "IFFJMPW"}, 2, lcIFFJMP, {2, 3}, {kNo, kNo}},
    {{"IFTUPJMP", "IFTUPJMPW"}, 2, lcIFTUPJMP, {2, 3}, {kNo, kNo}},
    {{"IFFUPJMP", "IFFUPJMPW"}, 2, lcIFFUPJMP, {2, 3}, {kNo, kNo}},
    // A closure names its constant and then the number of upvalues it takes.
    {{"CLOSURE", "CLOSURE0", "CLOSURE1"}, 3, lcCLOSURE, {3, 2, 2}, {kNo, 0, 1}},
    {{"CALLFUNC", "CALLFUNC0", "CALLFUNC1"}, 3, lcCALLFUNC, {3, 2, 2}, {kNo, 0, 1}},
    {{"RETCODE"}, 1, lcRETCODE, {2}, {kNo}},
    {{"SETLINE", "SETLINEW"}, 2, lcSETLINE, {2, 3}, {kNo, kNo}},
    {{"POP", "POP0", "POP1"}, 3, lcPOP, {2, 1, 1}, {kNo, 0, 1}},
};
#undef N8

const TOpcodeTable &opcodeTable()
{
    // Built once, on the first call, with the opcode as index. Too many family entries make at()
    // raise; too few are caught by the count after the loop.
    static const TOpcodeTable table = [] {
        TOpcodeTable rows{};
        size_t opcode = 0;
        for (const TFamily &family : kFamilies)
            for (uint8_t i = 0; i < family.Count; ++i) {
                TLuaOpcodeInfo &row = rows.at(opcode++);
                row.Mnemonic = family.Names[i];
                row.OpSize = family.Sizes[i];
                row.OpClass = family.Class;
                row.ImpliedArg = family.Implied[i];
            }
        if (opcode != rows.size())
            throw std::logic_error("Lua opcode table is incomplete");
        return rows;
    }();
    return table;
}

// These repeat positions in kFamilies and must change with it: the families before SETLIST fill 0
// to 85, so SETLIST is 86 and SETLISTW, two entries on, is 88.
constexpr uint8_t kSETLIST = 86;
constexpr uint8_t kSETLISTW = 88;
constexpr uint8_t kCLOSURE = 117;
constexpr uint8_t kCALLFUNC = 120;

bool isJumpClass(uint8_t opClass)
{
    // Depends on the jump classes being declared next to each other, from lcONTJMP to lcIFFUPJMP.
    return opClass >= lcONTJMP && opClass <= lcIFFUPJMP;
}

} // namespace

// ---- TLuaOpcodeInfo ----------------------------------------------------------

int32_t TLuaOpcodeInfo::A() const
{
    // The implied operand is tried first, so PUSHLOCAL3 and a PUSHLOCAL followed by the byte 3
    // both give 3. -1 marks an operand that is absent.
    for (int32_t v : {ImpliedArg, Arg, Arg2})
        if (v != -1)
            return v;
    return -1;
}

// The second operand present, in the same order as A(). CALLFUNC0 followed by the byte 2 has A() 0
// and B() 2. With a single operand both methods return it, and with none both return -1.
int32_t TLuaOpcodeInfo::B() const
{
    bool first = true;
    int32_t a = -1;
    for (int32_t v : {ImpliedArg, Arg, Arg2}) {
        if (v == -1)
            continue;
        if (!first)
            return v;
        a = v;
        first = false;
    }
    return a;
}

// Distances count from the end of the jump instruction. A two-byte JMP at 10 with operand 5 goes
// to 17, while IFTUPJMP there goes back to 7. The result may lie outside the code, which is why
// checkJumps tests it.
int32_t TLuaOpcodeInfo::JumpTarget() const
{
    const int32_t next = Position + OpSize;
    return (OpClass == lcIFTUPJMP || OpClass == lcIFFUPJMP) ? next - A() : next + A();
}

// ---- TLuaProtoFunc -----------------------------------------------------------

int32_t TLuaProtoFunc::ParamCount() const
{
    if (Code.size() < 2)
        return 0;
    // The second code byte holds the parameter count, plus 64 for a function with varargs: 66
    // means two parameters and "...".
    const int32_t b = Code[1];
    return b >= kVarArgFlag ? b - kVarArgFlag : b;
}

bool TLuaProtoFunc::HasVarArgs() const
{
    return Code.size() >= 2 && Code[1] >= kVarArgFlag;
}

const TLuaProtoFunc *TLuaProtoFunc::FunctionConstant(int32_t index) const
{
    // Null also comes back for a function constant whose body did not appear in the chunk. The
    // constant keeps ownership of the function.
    if (index < 0 || size_t(index) >= Constants.size() || Constants[size_t(index)].Kind != lkFunction)
        return nullptr;
    return Constants[size_t(index)].Func.get();
}

const std::string *TLuaProtoFunc::StringConstant(int32_t index) const
{
    if (index < 0 || size_t(index) >= Constants.size() || Constants[size_t(index)].Kind != lkString)
        return nullptr;
    return &Constants[size_t(index)].Str;
}

// ---- TLuaUndumper ------------------------------------------------------------

TLuaUndumper::TLuaUndumper() : FMain(std::make_unique<TLuaProtoFunc>()) {}

void TLuaUndumper::need(int64_t count, const char *what)
{
    // Compares with the bytes left instead of adding count to the position, so a large count
    // cannot overflow the sum. The readers call this before they touch FBytes.
    if (count < 0 || int64_t(FBytes.size()) - FPosition < count)
        throw ELuaError(Format("Lua chunk is truncated: %s at %d needs %d bytes, %d remain.",
                               {what, FPosition, count, int64_t(FBytes.size()) - FPosition}));
}

uint8_t TLuaUndumper::readByte()
{
    need(1, "a byte");
    return FBytes[size_t(FPosition++)];
}

uint16_t TLuaUndumper::readWord()
{
    need(2, "a word");
    // Words are stored high byte first, whichever order the chunk uses for floats.
    const uint16_t w = uint16_t(FBytes[size_t(FPosition)] << 8 | FBytes[size_t(FPosition) + 1]);
    FPosition += 2;
    return w;
}

float TLuaUndumper::readNumber()
{
    need(kNumberSize, "a number");
    uint8_t b[4];
    std::memcpy(b, FBytes.data() + FPosition, 4);
    FPosition += 4;
    // Depends on the byte order LoadChunk found in the header. The bits are assembled as an
    // integer and then copied, so the host's own byte order does not matter.
    const uint32_t bits = FFloatsLittleEndian ? uint32_t(b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24)
                                              : uint32_t(uint32_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3]);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::string TLuaUndumper::readLuaString()
{
    const uint16_t length = readWord();
    need(length, "a string");
    std::string s;
    s.reserve(length);
    // String bytes are stored inverted: an A, 41h, is stored as BEh. The terminating zero is
    // therefore FFh in the chunk and becomes zero here, before the test below removes it.
    for (uint16_t i = 0; i < length; ++i)
        s += char(FBytes[size_t(FPosition) + i] ^ 0xFF);
    FPosition += length;
    // The stored length counts the terminating zero.
    if (!s.empty() && s.back() == '\0')
        s.pop_back();
    return s;
}

// Starts afresh each time, so one undumper can load several chunks, but a new load destroys the
// function tree of the last one. The offset is where the chunk lies in its container; it is added
// to the stored code and string positions, while reading itself counts from the start of bytes.
void TLuaUndumper::LoadChunk(std::span<const uint8_t> bytes, int64_t offset)
{
    FBytes = bytes;
    FBase = offset;
    FPosition = 0;
    FFloatsLittleEndian = false;
    FMain = std::make_unique<TLuaProtoFunc>();

    // Tested before the length, so empty data is reported as not being Lua rather than as
    // truncated.
    if (bytes.empty() || bytes[0] != 27)
        throw ELuaError("Not a valid Lua binary file.");
    need(10, "the header");
    if (std::memcmp(bytes.data() + 1, "Lua", 3) != 0)
        throw ELuaError("Bad signature in Lua file.");
    const uint8_t version = bytes[4];
    if (version > kLuaVersion)
        throw ELuaError(Format("Lua file too new: version=0x%.2x; expected at most 0x%.2x.", {version, kLuaVersion}));
    if (version < kLuaVersion)
        throw ELuaError(Format("Lua file too old: version=0x%.2x; expected at least 0x%.2x.", {version, kLuaVersion}));
    if (bytes[5] != kNumberSize)
        throw ELuaError(Format("Floats in Lua file have %d bytes; expected %d.", {bytes[5], kNumberSize}));
    // The header holds a known test number, read here in both orders. The bytes 17 BF 0A 46 mean
    // big-endian floats, and 46 0A BF 17 little-endian ones.
    const uint32_t big = uint32_t(bytes[6]) << 24 | bytes[7] << 16 | bytes[8] << 8 | bytes[9];
    const uint32_t little = uint32_t(bytes[9]) << 24 | bytes[8] << 16 | bytes[7] << 8 | bytes[6];
    if (big == kTestNumberBits)
        FFloatsLittleEndian = false;
    else if (little == kTestNumberBits)
        FFloatsLittleEndian = true;
    else
        throw ELuaError("Unknown float representation in Lua file.");
    FPosition = 10;
    loadFunction(*FMain, 0);
}

// Reads one function in stored order: line, source name, code size, code, constants, locals, then
// the nested bodies. Constants must come before the bodies, which refer to them by index. The main
// function has depth 0, so depth 200 still loads and 201 raises.
void TLuaUndumper::loadFunction(TLuaProtoFunc &function, int depth)
{
    if (depth > kMaxNesting)
        throw ELuaError(Format("Lua functions are nested more than %d deep.", {kMaxNesting}));
    function.LineDefined = readWord();
    function.SourceName = readLuaString();
    // Read in a statement of its own because the operands of | have no fixed evaluation order, and
    // the high word comes first in the chunk. The words 1 and 2 give 65538.
    const uint32_t high = readWord();
    const uint32_t codeSize = high << 16 | readWord();
    need(codeSize, "the code");
    function.CodeSize = int32_t(codeSize);
    function.CodeOffset = int32_t(FBase + FPosition);
    function.Code = FBytes.subspan(size_t(FPosition), codeSize);
    FPosition += codeSize;
    loadConstants(function);
    loadLocals(function);
    // Each nested body is introduced by '#' and the index of its constant; another byte ends the
    // list and is consumed. If an index is repeated, the later body replaces the earlier one.
    while (readByte() == '#') {
        const uint16_t index = readWord();
        auto body = std::make_unique<TLuaProtoFunc>();
        loadFunction(*body, depth + 1);
        // A body for a constant that is not a function is read to stay in
        // step and dropped.
        if (index < function.Constants.size() && function.Constants[index].Kind == lkFunction)
            function.Constants[index].Func = std::move(body);
    }
    // Runs after the nested bodies are loaded, so a fault in an inner function is raised before
    // one in the function around it.
    CheckLuaFunction(function);
}

void TLuaUndumper::loadConstants(TLuaProtoFunc &function)
{
    const uint16_t count = readWord();
    // Every constant takes at least its type byte.
    need(count, "the constants");
    function.Constants.resize(count);
    for (TLuaObject &constant : function.Constants) {
        const uint8_t type = readByte();
        switch (type) {
        case 'N':
            constant.Kind = lkNumber;
            constant.Number = readNumber();
            break;
        case 'S':
            constant.Kind = lkString;
            constant.Position = FBase + FPosition + 2;  // after the length word
            constant.Str = readLuaString();
            break;
        case 'F':
            constant.Kind = lkFunction;
            break;
        default:
            // readByte has already moved past the type byte, so the position is taken one back.
            throw ELuaError(Format("Unknown constant type %d at %d in Lua chunk.", {type, FPosition - 1}));
        }
    }
}

void TLuaUndumper::loadLocals(TLuaProtoFunc &function)
{
    const uint16_t count = readWord();
    // Every entry takes at least a line word and a length word.
    need(int64_t(count) * 4, "the local variables");
    function.Locals.resize(count);
    for (TLuaLocVar &local : function.Locals) {
        local.VarLine = readWord();
        local.VarName = readLuaString();
    }
}

namespace {

// The failures of instruction decoding, kept out of its way.
[[noreturn, gnu::cold, gnu::noinline]] void failCodeEnd(const TLuaProtoFunc &function)
{
    throw ELuaError(Format("Lua code of the function at %x ends at %d without ENDCODE.",
                           {function.CodeOffset, int32_t(function.Code.size())}));
}

[[noreturn, gnu::cold, gnu::noinline]] void failOpcode(const TLuaProtoFunc &function, uint8_t b, int32_t position)
{
    throw ELuaError(Format("Unknown Lua opcode %d at %d of the function at %x.", {b, position, function.CodeOffset}));
}

[[noreturn, gnu::cold, gnu::noinline]] void failPastEnd(const TLuaProtoFunc &function, const char *mnemonic,
                                                      int32_t position)
{
    throw ELuaError(Format("Lua instruction %s at %d runs past the end of the function at %x.",
                           {mnemonic, position, function.CodeOffset}));
}

} // namespace

// Fills info for the instruction at position and returns its size, so that a caller can add it to
// reach the next one. Raises ELuaError when position lies outside the code, the opcode is unknown
// or its operands do not fit.
int32_t TLuaUndumper::DecodeInstruction(const TLuaProtoFunc &function, TLuaOpcodeInfo &info, int32_t position)
{
    const std::span<const uint8_t> code = function.Code;
    if (position < 0 || size_t(position) >= code.size())
        failCodeEnd(function);
    const uint8_t b = code[size_t(position)];
    // These cases take no row from the opcode table, so a reused record must be cleared of its old
    // operands. They return the record's default OpSize, which has to be 1.
    if (position <= 1 || b == kNopByte) {
        info = TLuaOpcodeInfo{};
        info.Position = position;
    }
    // The first two bytes are not opcodes and are handled before the NOP test: 255 at position 0
    // is a STACK operand, not a NOP.
    if (position == 0) {
        info.Mnemonic = "STACK";
        info.OpClass = lcSTACK;
        info.Arg = b;
        return info.OpSize;
    }
    if (position == 1) {
        // The compiler adds 64 to the parameter count for "...".
        const bool varArgs = b >= kVarArgFlag;
        info.Mnemonic = varArgs ? "VARARGS" : "ARGS";
        info.OpClass = varArgs ? lcVARARGS : lcARGS;
        info.Arg = varArgs ? b - kVarArgFlag : b;
        return info.OpSize;
    }
    if (b == kNopByte) {
        info.Mnemonic = "NOP";
        info.OpClass = lcNOP;
        return info.OpSize;
    }
    if (b >= kOpcodeCount)
        failOpcode(function, b, position);
    // Copying the row also resets Arg and Arg2, and supplies the size that must be checked before
    // operand bytes are read.
    info = opcodeTable()[b];
    info.Position = position;
    if (size_t(position) + size_t(info.OpSize) > code.size())
        failPastEnd(function, info.Mnemonic, position);
    const uint8_t *p = code.data() + position;
    // These three-byte instructions hold two single-byte operands, where others of that size hold
    // one word. Operand words are low byte first, unlike the words of the chunk around them: 2C 01
    // is 300. SETLISTW has a word and then a byte.
    if (b == kSETLIST || b == kCLOSURE || b == kCALLFUNC) {
        info.Arg = p[1];
        info.Arg2 = p[2];
    } else if (info.OpSize == 2) {
        info.Arg = p[1];
    } else if (info.OpSize >= 3) {
        info.Arg = p[1] | p[2] << 8;
        if (b == kSETLISTW)
            info.Arg2 = p[3];
    }
    return info.OpSize;
}

bool LuaHasLineRecords(const TLuaProtoFunc &function)
{
    // Relies on the flag CheckLuaFunction sets during loading. One SETLINE in a nested function is
    // enough for the whole tree.
    if (function.HasOwnLineRecords)
        return true;
    for (const TLuaObject &constant : function.Constants)
        if (constant.Func && LuaHasLineRecords(*constant.Func))
            return true;
    return false;
}

namespace {

void requireCode(const TLuaProtoFunc &function)
{
    // The shortest function has its two leading bytes and an ENDCODE.
    if (function.Code.size() < 3)
        throw ELuaError(Format("Lua function at %x has only %d bytes of code.",
                               {function.CodeOffset, int32_t(function.Code.size())}));
}

// Every jump (its position and target) must land on an instruction start
// before end, the position after ENDCODE.
void checkJumps(const TLuaProtoFunc &function, const std::vector<uint8_t> &starts,
                const std::vector<std::pair<int32_t, int32_t>> &jumps, int32_t end)
{
    // Run after the walk is complete, since a forward jump's target is not yet marked when the
    // jump is met. The range tests come first and keep a negative or distant target from indexing
    // starts. With ENDCODE at 9, end is 10 and targets 2 to 9 are considered.
    for (const auto &[from, target] : jumps)
        if (target < 2 || target >= end || !starts[size_t(target)]) {
            // The jump list keeps only positions, so the instruction is decoded again to name it
            // in the message.
            TLuaOpcodeInfo info;
            TLuaUndumper::DecodeInstruction(function, info, from);
            throw ELuaError(Format("Lua jump %s at %d of the function at %x does not land on an instruction of the function (to %d).",
                                   {info.Mnemonic, from, function.CodeOffset, target}));
        }
}

} // namespace

void CheckLuaFunction(TLuaProtoFunc &function)
{
    requireCode(function);
    const std::span<const uint8_t> code = function.Code;
    const TOpcodeTable &table = opcodeTable();
    std::vector<uint8_t> starts(code.size() + 1, 0);
    std::vector<std::pair<int32_t, int32_t>> jumps;
    starts[0] = starts[1] = 1;
    bool lineRecords = false;
    // Starts at 2 for the STACK and ARGS bytes, so that the stored count equals the number of
    // records DecodeLuaFunction makes, NOPs and ENDCODE included.
    int32_t count = 2;
    size_t p = 2;
    // Only sizes are looked up; an instruction that cannot be read, and a
    // jump, are decoded in full.
    for (;;) {
        // The 0 only avoids a read past the end; the test on p below still raises in that case.
        const uint8_t b = p < code.size() ? code[p] : 0;
        const bool known = b < kOpcodeCount || b == kNopByte;
        const int32_t size = b == kNopByte ? 1 : known ? table[b].OpSize : 0;
        TLuaOpcodeInfo info;
        // Must cover the same failures as DecodeInstruction, so that the call never returns here.
        // If it did, an unknown opcode with size 0 would keep the loop in place.
        if (p >= code.size() || !known || p + size_t(size) > code.size())
            TLuaUndumper::DecodeInstruction(function, info, int32_t(p));  // raises the reason
        starts[p] = 1;
        ++count;
        if (b == kNopByte) {
            ++p;
            continue;
        }
        const uint8_t opClass = table[b].OpClass;
        if (isJumpClass(opClass)) {
            TLuaUndumper::DecodeInstruction(function, info, int32_t(p));
            jumps.emplace_back(int32_t(p), info.JumpTarget());
        }
        lineRecords = lineRecords || opClass == lcSETLINE;
        // The walk stops at the first ENDCODE, with p just behind it. Bytes after that are not
        // examined, and a jump to them is refused.
        p += size_t(size);
        if (opClass == lcENDCODE)
            break;
    }
    checkJumps(function, starts, jumps, int32_t(p));
    function.InstructionCount = count;
    function.HasOwnLineRecords = lineRecords;
}

// Replaces the contents of instructions with one record per instruction, the two leading bytes
// first. If decoding raises, the list keeps the records made so far, including the one that
// failed.
void DecodeLuaFunction(const TLuaProtoFunc &function, std::vector<TLuaOpcodeInfo> &instructions)
{
    requireCode(function);
    instructions.clear();
    // One element more than the code, because a function without ENDCODE marks the position after
    // its last byte before DecodeInstruction raises.
    std::vector<uint8_t> starts(function.Code.size() + 1, 0);
    std::vector<std::pair<int32_t, int32_t>> jumps;
    int32_t position = 0;
    for (;;) {
        // Decoded in place: copying a record just written is slow.
        TLuaOpcodeInfo &info = instructions.emplace_back();
        starts[size_t(position)] = 1;
        position += TLuaUndumper::DecodeInstruction(function, info, position);
        if (isJumpClass(info.OpClass))
            jumps.emplace_back(info.Position, info.JumpTarget());
        if (info.OpClass == lcENDCODE)
            break;
    }
    checkJumps(function, starts, jumps, position);
}
