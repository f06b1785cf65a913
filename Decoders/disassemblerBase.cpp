#include "disassemblerBase.h"

#include "uFormat.h"

#include <stdexcept>

namespace {

// Thrown by the readers when an instruction runs past the block's end; the
// main loop turns it into one error entry.
struct EScriptCut {};

// A reference word as the engine reads it once an index is added: bit 15 a
// bit variable numbered by the low 15 bits, bit 14 a local variable numbered
// by the low 12 bits, neither a global variable (numbered by the whole word).
uint32_t engineReference(uint32_t word)
{
    if (word & 0x8000)
        return kSCUMMVarBit | (word & 0x7FFF);
    if (word & 0x4000)
        return kSCUMMVarLocal | (word & 0x0FFF);
    return word;
}

} // namespace

TSCUMMDisassembler::TSCUMMDisassembler()
{
    // The lambda makes its virtual call when it runs, so an override of InvalidOpcode takes effect
    // although the table is filled in the base constructor.
    FOpcodes.fill([this] { InvalidOpcode(); });
}

void TSCUMMDisassembler::SetOpcodeTable(std::vector<TOpcodeHandler> handlers)
{
    if (handlers.size() != FOpcodes.size())
        throw std::logic_error("Invalid number of opcode functions specified (disassemblerBase)");
    // An empty slot would make std::function throw when called, so it becomes an invalid opcode
    // and the main loop needs no check.
    for (size_t i = 0; i < handlers.size(); ++i)
        FOpcodes[i] = handlers[i] ? std::move(handlers[i]) : TOpcodeHandler([this] { InvalidOpcode(); });
}

void TSCUMMDisassembler::Disassemble(const uint8_t *data, uint32_t size, uint8_t version, uint32_t start,
                                     TSCUMMCommands &commands)
{
    FData = data;
    FSize = size;
    FVersion = version;
    FCommands = &commands;
    FPos = FStart = FCodeStart = start;
    if (size > start)
        commands.Reserve(commands.Count() + (size - start) / 2);  // entries average over two bytes
    FInstructionCount = 0;
    FUnknownOpcodes = 0;
    while (FPos < FSize) {
        FOpcode = FData[FPos++];
        ++FInstructionCount;
        try {
            FOpcodes[FOpcode]();
        } catch (const EScriptCut &) {
            FPos = FSize;
            AddError(Format("instruction cut by the end of the block at %d", {FSize}));
        }
    }
    // An instruction of no effect makes no entry and leaves its bytes to the
    // next one; at the end of the block there is none to show them.
    if (FStart < FSize)
        AddError(Format("an instruction of no effect ends the block (%d bytes)", {FSize - FStart}));
    if (FUnknownOpcodes > 1)
        Warn(Format("%d unknown opcodes in all", {FUnknownOpcodes}));
}

void TSCUMMDisassembler::need(uint32_t count) const
{
    // The readers keep FPos at or below FSize, so this unsigned difference cannot wrap.
    if (count > FSize - FPos)
        throw EScriptCut{};
}

uint8_t TSCUMMDisassembler::ReadByte()
{
    need(1);
    return FData[FPos++];
}

uint16_t TSCUMMDisassembler::ReadUWord()
{
    need(2);
    uint16_t value = uint16_t(FData[FPos] | FData[FPos + 1] << 8);
    FPos += 2;
    return value;
}

int16_t TSCUMMDisassembler::ReadWord()
{
    return int16_t(ReadUWord());
}

int32_t TSCUMMDisassembler::ReadDWord()
{
    need(4);
    uint32_t value = uint32_t(FData[FPos]) | uint32_t(FData[FPos + 1]) << 8 | uint32_t(FData[FPos + 2]) << 16 |
                     uint32_t(FData[FPos + 3]) << 24;
    FPos += 4;
    return int32_t(value);
}

uint8_t TSCUMMDisassembler::ReadByteOperand()
{
    return ReadByte();
}

TSCUMMArg TSCUMMDisassembler::ReadInt()
{
    return TSCUMMArg::Number(ReadWord());
}

TSCUMMArg TSCUMMDisassembler::ReadVar()
{
    const uint16_t word = ReadUWord();
    if (!(word & 0x2000))
        return TSCUMMArg::Variable(engineReference(word));
    // Indexed: the engine adds the index to the word and clears bit 13; the
    // sum's bits then say which kind of variable is meant. A constant index
    // so names one variable; a variable index is added at run time.
    const uint16_t index = ReadUWord();
    if (!(index & 0x2000))
        return TSCUMMArg::Variable(engineReference((uint32_t(word) + (index & 0x0FFF)) & ~0x2000u));
    return TSCUMMArg::Variable(engineReference(word & ~0x2000u) | kSCUMMVarIndexed,
                               engineReference(index & ~0x2000u) | kSCUMMVarIndexed);
}

TSCUMMArg TSCUMMDisassembler::ReadResultVar()
{
    return ReadVar();
}

TSCUMMArg TSCUMMDisassembler::ReadByteParam(uint8_t mask)
{
    if (FOpcode & mask)
        return ReadVar();
    return TSCUMMArg::Number(ReadByte());
}

TSCUMMArg TSCUMMDisassembler::ReadWordParam(uint8_t mask)
{
    if (FOpcode & mask)
        return ReadVar();
    return TSCUMMArg::Number(ReadWord());
}

TSCUMMArg TSCUMMDisassembler::ReadList()
{
    TSCUMMArg list = TSCUMMArg::List();
    // ReadWordParam tests bit 7 in FOpcode, so each lead byte is stored there. The caller's opcode
    // is lost, and its flag bits must be used before the list is read.
    while ((FOpcode = ReadByte()) != 0xFF)
        list.Items.push_back(ReadWordParam(0x80));
    return list;
}

TSCUMMArg TSCUMMDisassembler::ReadCString()
{
    const uint32_t begin = FPos;
    while (FPos < FSize && FData[FPos] != 0)
        ++FPos;
    const uint32_t length = FPos - begin;
    std::string text(reinterpret_cast<const char *>(FData + begin), length);
    need(1);  // the terminating 0
    ++FPos;
    return TSCUMMArg::String(std::move(text), begin, length);
}

void TSCUMMDisassembler::DecodeString(uint16_t token, TSCUMMArgs args)
{
    std::string text;
    TSCUMMArg shown = TSCUMMArg::List();
    const uint32_t begin = FPos;
    bool ended = false;
    while (FPos < FSize) {
        const uint32_t at = FPos;
        const uint8_t c = FData[FPos++];
        if (c == 0) {
            ended = true;
            break;
        }
        if (c != 0xFE && c != 0xFF) {
            text += char(c);
            continue;
        }
        DecodeMessageControl(text, shown);
        FCommands->AddControl(at, FPos - at);
    }
    const uint32_t length = FPos - begin - (ended ? 1 : 0);
    args.push_back(TSCUMMArg::String(std::move(text), begin, length));
    args.push_back(std::move(shown));
    AddCommand(token, std::move(args));
    if (!ended)
        AddError("message without its end");
}

void TSCUMMDisassembler::DecodeMessageControl(std::string &text, TSCUMMArg &shown)
{
    // As the engine reads a message: codes 1, 2, 3 and 8 stand alone, every
    // other code has a 16-bit operand (the sound code's seven words are its
    // operand and two more sound codes with theirs; a variable, as other
    // instructions name one).
    auto variable = [&] { shown.Items.push_back(ReadVar()); };
    const uint8_t code = ReadByte();
    switch (code) {
    case 1: text += "\\n"; break;
    case 3: text += "\\3"; break;
    case 2:
    case 8: text += Format("\\%.2d", {unsigned(code)}); break;
    case 4: text += "%d"; variable(); break;
    case 5: text += "%v"; variable(); break;
    case 6: text += "%o"; variable(); break;
    case 7: text += "%s"; variable(); break;
    case 9: text += Format("\\f(0x%x)", {unsigned(ReadUWord())}); break;
    case 10: {
        uint16_t w[7];
        for (uint16_t &word : w)
            word = ReadUWord();
        text += Format("\\s(0x%x + 0x%x)", {unsigned(w[0] + w[2] * 65536u), unsigned(w[4] + w[6] * 65536u)});
        break;
    }
    case 12: text += Format("\\c(%d)", {unsigned(ReadUWord())}); break;
    default: text += Format("\\%.2d(0x%x)", {unsigned(code), unsigned(ReadUWord())}); break;
    }
}

void TSCUMMDisassembler::DecodePrintOps(uint16_t token, TSCUMMArgs args)
{
    AddCommand(token, std::move(args));
    while ((FOpcode = ReadByte()) != 0xFF) {
        switch (FOpcode & 0x0F) {
        // Elements of a braced list are evaluated left to right, so the operands are read in
        // stream order.
        case 0: AddCommand(359, {ReadWordParam(0x80), ReadWordParam(0x40)}); break;
        case 1: AddCommand(360, {ReadByteParam(0x80)}); break;
        case 2: AddCommand(361, {ReadWordParam(0x80)}); break;
        case 3: AddCommand(372, {ReadWordParam(0x80), ReadWordParam(0x40)}); break;
        case 4: AddCommand(362); break;
        case 6: AddCommand(363); break;
        case 7: AddCommand(364); break;
        case 8: AddCommand(371, {ReadWordParam(0x80), ReadWordParam(0x40)}); break;
        // A message is the last sub-operation: its 0 byte ends the list, so no closing entry is
        // added.
        case 15: DecodeString(365, {}); return;
        default: AddCommand(7); break;
        }
    }
    AddCommand(373);
}

void TSCUMMDisassembler::InvalidOpcode()
{
    // One warning per script: a block of garbage would flood the log.
    if (FUnknownOpcodes++ == 0)
        Warn(Format("offset %d: unknown opcode %.2x", {FStart, unsigned(FOpcode)}));
    AddCommand(0);
}

void TSCUMMDisassembler::AddCommand(uint16_t token, TSCUMMArgs args)
{
    FCommands->Add(FStart, TSCUMMCommandEntry{token, FPos - FStart, std::move(args)});
    FStart = FPos;
}

void TSCUMMDisassembler::AddError(const std::string &reason)
{
    // The warning comes first because AddCommand moves FStart past the bytes it names.
    Warn(Format("offset %d: %s", {FStart, reason}));
    AddCommand(0, {TSCUMMArg::String(reason)});
}

void TSCUMMDisassembler::CheckJumpTarget(int32_t offset)
{
    // 64 bits keep a jump before the block negative: offset -20 at position 10 gives -10, which is
    // reported. A target equal to FSize is accepted.
    const int64_t target = int64_t(FPos) + offset;
    if (target < FCodeStart || target > FSize)
        AddError(Format("jump to %d, outside the script (%d to %d)", {(long long)target, FCodeStart, FSize}));
}

void TSCUMMDisassembler::Warn(const std::string &message) const
{
    if (FWarn)
        FWarn(message);
}
