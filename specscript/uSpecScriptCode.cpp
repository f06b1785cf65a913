/*
 * Writes opcodes and operands into a declaration's buffer and names and groups the value types.
 * Forward jumps take two steps: EmitJump writes a zero target and returns the operand's position,
 * and PatchInt overwrites those four bytes once the target is known.
 */
#include "uSpecScriptCode.h"

TTypeGroup TypeGroup(uint8_t type)
{
    switch (type) {
    case stByte:
    case stWord:
    case stDWord: return TTypeGroup::Integer;
    case stString:
    case stChar: return TTypeGroup::Text;
    case stFloat: return TTypeGroup::Float;
    default: return TTypeGroup::None;
    }
}

const char *TypeName(uint8_t type)
{
    static const char *const names[] = {"byte", "word", "dword", "string", "char", "float", "invalid"};
    // Any number from 6 up reads as "invalid", so the table is not overrun.
    return type < stInvalid ? names[type] : names[stInvalid];
}

void TCodeBuffer::EmitInt(int32_t value)
{
    auto bits = static_cast<uint32_t>(value);
    // Low byte first: 258 is stored as 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void TCodeBuffer::EmitString(const std::string &text)
{
    // The length byte must match the bytes that follow, so 300 bytes are stored as 255.
    size_t length = text.size() < kMaxStringOperand ? text.size() : kMaxStringOperand;
    bytes_.push_back(static_cast<uint8_t>(length));
    bytes_.insert(bytes_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

void TCodeBuffer::EmitOp(TSpecOpcode op, int32_t operand)
{
    EmitOp(op);
    EmitInt(operand);
}

int32_t TCodeBuffer::EmitJump(TSpecOpcode op)
{
    EmitOp(op);
    int32_t position = Size();
    EmitInt(0);
    return position;
}

void TCodeBuffer::PatchInt(int32_t position, int32_t value)
{
    auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes_[static_cast<size_t>(position + i)] = static_cast<uint8_t>(bits >> (8 * i));
}

std::string DeclarationNameForTag(const std::string &tag)
{
    std::string name = tag;
    for (char &c : name)
        if (c == ' ' || c == '.')
            c = '_';
    return name;
}
