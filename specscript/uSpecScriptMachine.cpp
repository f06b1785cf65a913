/*
 * Runs the bytecode of one named declaration against a single block of a file and hands labelled
 * texts to an output callback. Run points the shared state at the block and starts a nest; runNest
 * then fetches opcodes one at a time and execute dispatches them. Operands follow their opcode in
 * the code, while values pass between instructions on one stack. A called declaration gets its own
 * variables and program counter, but shares the stack, the stream position and the instruction
 * count with its caller. Faults unwind as exceptions through all nests to Run, which drops the
 * stack and the stream pointer.
 */
#include "uSpecScriptMachine.h"

#include "uFormat.h"
#include "uSpecScriptErrors.h"

#include <algorithm>
#include <climits>

namespace {

const char *const kIncompatible = "Compiler messed up! (incompatible types)";
const char *const kNotApplicable = "Compiler messed up! (Operator not applicable)";
const char *const kInvalidType = "Compiler messed up! (Invalid variable type)";
const char *const kTruncatedCode = "Compiler messed up! (code ends inside an instruction)";

// Being noreturn, it can close functions such as isZero and compareValues without a dummy return
// value.
[[noreturn]] void fail(const std::string &message) { throw ESpecScriptError(message); }

// The condition behind JZ: integer 0, an empty text and 0.0 (also -0.0) count as zero. NaN equals
// nothing, so it counts as nonzero.
bool isZero(const TVariable &v)
{
    switch (TypeGroup(v.Type)) {
    case TTypeGroup::Integer: return v.Value == 0;
    case TTypeGroup::Text: return v.Text.empty();
    case TTypeGroup::Float: return v.FloatValue == 0.0f;
    case TTypeGroup::None: break;
    }
    fail(kInvalidType);
}

// Keeps the low 32 bits of a 64-bit result: 2147483647 + 1 is 2147483648, which becomes
// -2147483648.
int32_t wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// Three-way comparison of two values of one group.
int compareValues(const TVariable &a, const TVariable &b)
{
    switch (TypeGroup(a.Type)) {
    case TTypeGroup::Integer: return a.Value < b.Value ? -1 : a.Value > b.Value ? 1 : 0;
    case TTypeGroup::Text: {
        // The order is by character code, so "B" sorts before "a", and a prefix sorts before the
        // longer text.
        int c = a.Text.compare(b.Text);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    case TTypeGroup::Float:
        // A NaN operand fails both tests and yields 0 here, which is why compare corrects its
        // result afterwards.
        return a.FloatValue < b.FloatValue ? -1 : a.FloatValue > b.FloatValue ? 1 : 0;
    case TTypeGroup::None: break;
    }
    fail(kInvalidType);
}

} // namespace

void TSpecScriptMachine::Run(const std::string &declaration, TStream &file, const TBlock &block,
                             const TOutputHandler &output)
{
    auto code = blocks_.find(declaration);
    if (code == blocks_.end())
        return;
    // A negative size is clamped to 0, which gives an empty window. The window is a local, so
    // stream_ has to be cleared on both ways out.
    TSCUMMBlockStream window(file, block.Offset, std::max<int32_t>(block.Size, 0));
    stream_ = &window;
    block_ = &block;
    output_ = &output;
    instructions_ = 0;
    stack_.clear();
    TDVCodeNest nest;
    nest.Code = &code->second;
    try {
        runNest(nest, 1);
    } catch (...) {
        stack_.clear();
        stream_ = nullptr;
        throw;
    }
    stack_.clear();
    stream_ = nullptr;
}

// Runs one declaration from its first byte to END. The depth is 1 for the outermost declaration
// and grows by one with each call.
void TSpecScriptMachine::runNest(TDVCodeNest &nest, int depth)
{
    nest.Variables.clear();
    std::string name = block_->Name;
    if (name.empty() && block_->Spec)
        name = block_->Spec->Tag;
    TVariable offset = TVariable::Integer(block_->Offset);
    TVariable size = TVariable::Integer(block_->Size);
    TVariable blockName = TVariable::String(name);
    offset.Size = size.Size = blockName.Size = 1;
    // Numbers 0, 1 and 2 are taken before any code runs, so the code can push the block's offset,
    // size and name without declaring them. A declaration that uses one of these numbers replaces
    // the entry.
    nest.Variables[0] = offset;
    nest.Variables[1] = size;
    nest.Variables[2] = blockName;

    nest.ProgramCounter = 0;
    for (;;) {
        if (nest.ProgramCounter >= nest.Code->Size())
            return;  // code without its END stops at its end
        // Run alone resets the counter, so called declarations draw on the same budget.
        // Instruction 1000000 still runs and the next one fails, which ends endless loops.
        if (++instructions_ > kMaxInstructions)
            fail(Format("script stopped after %d instructions", {kMaxInstructions}));
        uint8_t opcode = fetchByte(nest);
        if (opcode == opEND)
            return;
        execute(nest, opcode, depth);
    }
}

void TSpecScriptMachine::execute(TDVCodeNest &nest, uint8_t opcode, int depth)
{
    switch (opcode) {
    case opPUSHVAR: push(variable(nest, fetchInt(nest))); break;
    case opPUSHINT: push(TVariable::Integer(fetchInt(nest))); break;
    case opPUSHSTR: push(TVariable::String(fetchString(nest))); break;
    case opDECLBYTE: declare(nest, stByte, false); break;
    case opDECLWORD: declare(nest, stWord, false); break;
    case opDECLDWORD: declare(nest, stDWord, false); break;
    case opDECLFLOAT: declare(nest, stFloat, false); break;
    case opDECLSTRING: declare(nest, stString, false); break;
    case opDECLCHAR: declare(nest, stChar, true); break;
    case opADD:
    case opSUB:
    case opMUL:
    case opDIV:
    case opREM: arithmetic(opcode); break;
    case opCMPEQ:
    case opCMPNE:
    case opCMPLE:
    case opCMPGE:
    case opCMPLT:
    case opCMPGT: compare(opcode); break;
    case opLAND:
    case opLOR:
    case opBAND:
    case opBOR: logical(opcode); break;
    // Flips all 32 bits: 0 becomes -1 and 5 becomes -6.
    case opNOT: {
        TVariable a = pop();
        if (TypeGroup(a.Type) != TTypeGroup::Integer)
            fail(kNotApplicable);
        a.Value = ~a.Value;
        push(a);
        break;
    }
    // Only the value fields are copied, so the target keeps its declared type and size. Nothing is
    // cut to the declared width: 300 stored in a BYTE variable stays 300.
    case opSTORE: {
        TVariable &target = variable(nest, fetchInt(nest));
        TVariable value = pop();
        if (TypeGroup(value.Type) != TypeGroup(target.Type))
            fail("incompatible types");
        target.Value = value.Value;
        target.Text = value.Text;
        target.FloatValue = value.FloatValue;
        break;
    }
    case opJZ: {
        // The target is fetched before the test so that the program counter is past the operand
        // when no jump is taken.
        int32_t target = fetchInt(nest);
        if (isZero(pop()))
            jump(nest, target);
        break;
    }
    case opJMP: jump(nest, fetchInt(nest)); break;
    case opREADLE: read(nest, false); break;
    case opREADBE: read(nest, true); break;
    case opEMIT: {
        std::string label = fetchString(nest);
        TVariable value = pop();
        if (TypeGroup(value.Type) == TTypeGroup::None)
            fail(kInvalidType);
        // An empty handler is allowed; calling an empty std::function would throw.
        if (*output_)
            (*output_)(label, ValueText(value));
        break;
    }
    case opSEEK: seek(); break;
    case opCALL: call(nest, depth); break;
    default: break;  // unknown opcodes carry no operands and do nothing
    }
}

// Creates the variable with a zero or empty value, or resets it if the number is already in use,
// so a declaration inside a loop clears its variable on each pass. The count operand exists in the
// code only for CHAR; reading it for another type would put every later fetch out of step.
void TSpecScriptMachine::declare(TDVCodeNest &nest, uint8_t type, bool withCount)
{
    int32_t number = fetchInt(nest);
    TVariable v;
    v.Type = type;
    if (withCount)
        v.Size = fetchInt(nest);
    nest.Variables[number] = v;
}

void TSpecScriptMachine::arithmetic(uint8_t opcode)
{
    // The right operand was pushed last and comes off first: pushing 7, then 3, then SUB gives 4.
    TVariable b = pop();
    TVariable a = pop();
    TTypeGroup group = TypeGroup(a.Type);
    if (group != TypeGroup(b.Type) || group == TTypeGroup::None)
        fail(kIncompatible);
    if (group == TTypeGroup::Text) {
        if (opcode != opADD)
            fail(kNotApplicable);
        a.Text += b.Text;
    } else if (group == TTypeGroup::Float) {
        switch (opcode) {
        case opADD: a.FloatValue += b.FloatValue; break;
        case opSUB: a.FloatValue -= b.FloatValue; break;
        case opMUL: a.FloatValue *= b.FloatValue; break;
        // Unlike the integer case, a zero divisor raises no fault here; the result is an infinity
        // or NaN.
        case opDIV: a.FloatValue /= b.FloatValue; break;
        default: fail(kNotApplicable);
        }
    } else {
        // The 64-bit copies hold any sum, difference or product of two 32-bit values exactly; wrap
        // then reduces it. Division truncates toward zero, so -7 / 2 is -3 and -7 % 2 is -1.
        int64_t x = a.Value, y = b.Value;
        switch (opcode) {
        case opADD: a.Value = wrap(x + y); break;
        case opSUB: a.Value = wrap(x - y); break;
        case opMUL: a.Value = wrap(x * y); break;
        case opDIV:
        case opREM:
            if (y == 0)
                fail("division by zero");
            // 64-bit operands make INT_MIN / -1 wrap instead of trapping.
            a.Value = wrap(opcode == opDIV ? x / y : x % y);
            break;
        }
    }
    push(std::move(a));
}

void TSpecScriptMachine::compare(uint8_t opcode)
{
    TVariable b = pop();
    TVariable a = pop();
    if (TypeGroup(a.Type) == TTypeGroup::None || TypeGroup(b.Type) == TTypeGroup::None)
        fail(kInvalidType);
    if (TypeGroup(a.Type) != TypeGroup(b.Type))
        fail(kIncompatible);
    int c = compareValues(a, b);
    bool result = false;
    switch (opcode) {
    case opCMPEQ: result = c == 0; break;
    case opCMPNE: result = c != 0; break;
    case opCMPLE: result = c <= 0; break;
    case opCMPGE: result = c >= 0; break;
    case opCMPLT: result = c < 0; break;
    case opCMPGT: result = c > 0; break;
    }
    // NaN compares unequal to everything, itself included.
    if (TypeGroup(a.Type) == TTypeGroup::Float && (a.FloatValue != a.FloatValue || b.FloatValue != b.FloatValue))
        result = opcode == opCMPNE;
    push(TVariable::Integer(result ? 1 : 0));
}

// Both operands are already computed by the time this runs, so LAND and LOR do not short-circuit.
// The logical forms yield 0 or 1, the bitwise ones combine bits: with 2 and 4, LAND gives 1 but
// BAND gives 0.
void TSpecScriptMachine::logical(uint8_t opcode)
{
    TVariable b = pop();
    TVariable a = pop();
    if (TypeGroup(a.Type) != TypeGroup(b.Type))
        fail(kIncompatible);
    if (TypeGroup(a.Type) != TTypeGroup::Integer)
        fail(kNotApplicable);
    switch (opcode) {
    case opLAND: a.Value = (a.Value != 0 && b.Value != 0) ? 1 : 0; break;
    case opLOR: a.Value = (a.Value != 0 || b.Value != 0) ? 1 : 0; break;
    case opBAND: a.Value &= b.Value; break;
    case opBOR: a.Value |= b.Value; break;
    }
    push(std::move(a));
}

void TSpecScriptMachine::read(TDVCodeNest &nest, bool bigEndian)
{
    // The low seven bits alone select the type; higher bits of the operand are ignored.
    int32_t type = fetchInt(nest) & 0x7F;
    TStream &s = *stream_;
    switch (type) {
    case stByte: push(TVariable::Integer(ReadByte(s))); break;
    case stWord: push(TVariable::Integer(bigEndian ? ReadWordBE(s) : ReadWord(s))); break;
    // The stack holds signed 32-bit integers, so the bytes FF FF FF FF are pushed as -1.
    case stDWord: push(TVariable::Integer(static_cast<int32_t>(bigEndian ? ReadDWordBE(s) : ReadDWord(s)))); break;
    case stString: push(TVariable::String(ReadCString(s, kMaxCStringLength))); break;
    case stChar: {
        // CHAR is the one type with a second operand. The count is checked before anything is
        // read, so a bad one cannot ask for a huge string.
        int32_t count = fetchInt(nest);
        if (count < 0 || count > kMaxCharCount)
            fail(Format("character count %d out of range", {count}));
        push(TVariable::String(ReadFixedString(s, count)));
        break;
    }
    case stFloat: push(TVariable::Float(bigEndian ? ReadSingleBE(s) : ReadSingle(s))); break;
    default: fail(kInvalidType);
    }
}

void TSpecScriptMachine::seek()
{
    TVariable v = pop();
    if (TypeGroup(v.Type) != TTypeGroup::Integer)
        fail(kInvalidType);
    // Offsets count from the start of the block. A block of 10 bytes accepts 0 to 9, and an empty
    // block accepts none. The 64-bit subtraction cannot overflow, whatever the size.
    if (v.Value < 0 || int64_t(v.Value) > int64_t(block_->Size) - 1)
        fail(Format("offset %d out of range", {v.Value}));
    stream_->SetPosition(v.Value);
}

void TSpecScriptMachine::call(TDVCodeNest &nest, int depth)
{
    // The name is fetched first, so when the declaration is unknown the call is skipped and
    // execution resumes at the next instruction.
    std::string name = fetchString(nest);
    auto code = blocks_.find(name);
    if (code == blocks_.end())
        return;
    // Each call recurses on the native stack, so the limit also bounds that. Depth 64 may run but
    // may not call further.
    if (depth >= kMaxCallDepth)
        fail(Format("declaration calls nested deeper than %d levels (at '%s')", {kMaxCallDepth, name}));
    TDVCodeNest inner;
    inner.Code = &code->second;
    inner.Outer = &nest;
    runNest(inner, depth + 1);
}

// The reference points into the map and stays valid when other variables are added, since std::map
// does not move its entries.
TVariable &TSpecScriptMachine::variable(TDVCodeNest &nest, int32_t number)
{
    auto it = nest.Variables.find(number);
    if (it == nest.Variables.end())
        fail(Format("variable %d does not exist (its declaration was not run)", {number}));
    return it->second;
}

void TSpecScriptMachine::push(TVariable value)
{
    if (stack_.size() >= kMaxStackDepth)
        fail("Compiler messed up! (stack overflow)");
    stack_.push_back(std::move(value));
}

TVariable TSpecScriptMachine::pop()
{
    if (stack_.empty())
        fail("Compiler messed up! (stack underflow)");
    TVariable v = std::move(stack_.back());
    stack_.pop_back();
    return v;
}

uint8_t TSpecScriptMachine::fetchByte(TDVCodeNest &nest)
{
    // The bounds check is made for every byte, so an instruction cut off in the middle of an
    // operand fails instead of reading past the buffer.
    const std::vector<uint8_t> &bytes = nest.Code->Bytes();
    if (nest.ProgramCounter < 0 || size_t(nest.ProgramCounter) >= bytes.size())
        fail(kTruncatedCode);
    return bytes[size_t(nest.ProgramCounter++)];
}

// Operands are stored low byte first: 2C 01 00 00 gives 300 and FF FF FF FF gives -1. The bits are
// gathered unsigned because shifting into a sign bit is best avoided.
int32_t TSpecScriptMachine::fetchInt(TDVCodeNest &nest)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= uint32_t(fetchByte(nest)) << (8 * i);
    return static_cast<int32_t>(bits);
}

// One length byte precedes the characters, so a string holds at most 255 of them; length 0 gives
// an empty string.
std::string TSpecScriptMachine::fetchString(TDVCodeNest &nest)
{
    uint8_t length = fetchByte(nest);
    std::string text;
    for (uint8_t i = 0; i < length; ++i)
        text += static_cast<char>(fetchByte(nest));
    return text;
}

void TSpecScriptMachine::jump(TDVCodeNest &nest, int32_t target)
{
    // A target is an absolute position in this nest's code. One equal to the size is accepted and
    // makes runNest stop, as END would.
    if (target < 0 || target > nest.Code->Size())
        fail("Compiler messed up! (jump outside the code)");
    nest.ProgramCounter = target;
}
