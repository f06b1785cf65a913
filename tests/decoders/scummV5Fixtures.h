#pragma once
// Version 3-5 instructions built from the opcode tables (without the
// resource operations 0x20-0x25 of one platform's games and the room colour
// 0x33/02 of the versions before 5, which the peer tool does not read as
// version 5 bytes, the room scale 0x33/07, whose last byte it skips, and the
// room effects 0x5C other than 03, where it reads a word the engine does not): every opcode byte
// of every family (so every combination of its parameter bits), and every
// sub-operation of the compound instructions with each combination of the
// sub-operation's own parameter bits. Operands rotate through the forms of a
// variable reference (global, local, bit, indexed by a constant, indexed by a
// variable).
#include "disassemblerSCUMM1.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace scripttest {

class TV5Assembler {
public:
    // Versions 1-2 name a variable by one byte and write messages in 7 bits.
    explicit TV5Assembler(bool oneByteVariables = false) : oneByte_(oneByteVariables) {}

    std::vector<uint8_t> Code;
    // Where each instruction starts (for scripts that mark them).
    std::vector<uint32_t> Starts;
    void Begin() { Starts.push_back(uint32_t(Code.size())); }

    void Byte(uint8_t value) { Code.push_back(value); }
    void Word(uint16_t value)
    {
        Code.push_back(uint8_t(value));
        Code.push_back(uint8_t(value >> 8));
    }
    void Variable()
    {
        if (oneByte_) {
            Byte(uint8_t(0x11 + next_++ % 3));
            return;
        }
        switch (next_++ % 5) {
        case 0: Word(0x0011); break;               // var17
        case 1: Word(0x4003); break;               // locvar3
        case 2: Word(0x8005); break;               // bitvar5
        case 3: Word(0x2007), Word(0x0002); break; // array7[2]
        default: Word(0x2007), Word(0x2011); break; // array7[var17]
        }
    }
    void Message()
    {
        if (oneByte_) {
            Byte('H'), Byte('i' | 0x80);  // "Hi "
            Byte(0x04), Variable();        // a variable shown in the message
            Byte(0x01), Byte(0);           // a new line
            return;
        }
        for (char c : std::string("Hi "))
            Byte(uint8_t(c));
        Byte(0xFF), Byte(0x04), Variable(); // a variable shown in the message
        Byte(0xFF), Byte(0x01);             // a new line
        Byte(0);
    }
    // The operands of a format (the letters of TSCUMM3Disassembler's tables)
    // with the parameter bits of bits; 'O' writes the byte after it in sub.
    void Operands(const char *format, uint8_t bits, uint8_t sub = 0)
    {
        for (const char *p = format; *p; ++p) {
            switch (*p) {
            case 'b':
            case 'w': {
                const uint8_t mask = p[1] == '8' ? 0x80 : p[1] == '4' ? 0x40 : 0x20;
                if (bits & mask)
                    Variable();
                else if (*p == 'b')
                    Byte(0x07);
                else
                    Word(0x0102);
                ++p;
                break;
            }
            case 'R':
            case 'V': Variable(); break;
            case 'W':
            case 'J':
            case 'X': Word(0); break;
            case 'Y': Byte(0x03); break;
            case 'L': Byte(0x01), Word(0x0005), Byte(0x81), Variable(), Byte(0xFF); break;
            case 'M': Message(); break;
            case 'O': Byte(sub), bits = sub; break;
            default: break;
            }
        }
    }

private:
    bool oneByte_;
    int next_ = 0;
};

struct TV5SubOperation {
    uint8_t Code;
    const char *Operands;
};

// All parameter-bit combinations of the first three parameters.
inline std::vector<uint8_t> ParameterBits()
{
    return {0x00, 0x20, 0x40, 0x60, 0x80, 0xA0, 0xC0, 0xE0};
}

// The version 3-5 test script: every simple opcode, then every compound one;
// opcodes in skip are left out.
inline std::vector<uint8_t> V5EveryOpcodeScript(const std::vector<uint8_t> &skip = {})
{
    TV5Assembler a;
    for (const auto &row : TSCUMM3Disassembler::SimpleOpcodeTable())
        for (uint8_t opcode : row.Opcodes)
            for (uint8_t sub : {0x00, 0xE0}) {
                if (std::find(skip.begin(), skip.end(), opcode) != skip.end())
                    break;
                a.Byte(opcode);
                a.Operands(row.Operands, opcode, sub);
                if (std::string(row.Operands).find('O') == std::string::npos)
                    break;
            }

    // One sub-operation byte after the opcode (and its prefix operands).
    auto single = [&](std::vector<uint8_t> opcodes, const char *prefix, std::vector<TV5SubOperation> subs,
                      std::vector<uint8_t> subBits) {
        for (uint8_t opcode : opcodes)
            for (const TV5SubOperation &sub : subs)
                for (uint8_t bits : subBits) {
                    a.Byte(opcode);
                    a.Operands(prefix, opcode);
                    const uint8_t code = uint8_t(sub.Code | bits);
                    a.Byte(code);
                    a.Operands(sub.Operands, code, bits);
                }
    };
    // Sub-operations up to 0xFF, each with every parameter-bit combination.
    auto loop = [&](std::vector<uint8_t> opcodes, const char *prefix, std::vector<TV5SubOperation> subs) {
        for (uint8_t opcode : opcodes) {
            a.Byte(opcode);
            a.Operands(prefix, opcode);
            for (const TV5SubOperation &sub : subs)
                for (uint8_t bits : ParameterBits()) {
                    const uint8_t code = uint8_t(sub.Code | bits);
                    if (code == 0xFF)
                        continue;
                    a.Byte(code);
                    a.Operands(sub.Operands, code);
                }
            a.Byte(0xFF);
        }
    };

    single({0x05, 0x45, 0x85, 0xC5}, "w8",
           {{0x01, "w8w4"}, {0x02, "w8"}, {0x1F, ""}}, {0x00, 0x40, 0x80, 0xC0});
    single({0x0C, 0x8C}, "",
           {{0x01, "b8"}, {0x02, "b8"}, {0x03, "b8"}, {0x04, "b8"}, {0x05, "b8"}, {0x06, "b8"},
            {0x07, "b8"}, {0x08, "b8"}, {0x09, "b8"}, {0x0A, "b8"}, {0x0B, "b8"}, {0x0C, "b8"},
            {0x0D, "b8"}, {0x0E, "b8"}, {0x0F, "b8"}, {0x10, "b8"}, {0x11, ""}, {0x12, "b8"},
            {0x13, "b8"}, {0x14, "b8w4"}},
           {0x00, 0x80});
    loop({0x13, 0x53, 0x93, 0xD3}, "b8",
         {{0x00, "b8"},   {0x01, "b8"}, {0x02, "b8b4"}, {0x03, "b8"}, {0x04, "b8"}, {0x05, "b8b4"},
          {0x06, "b8"},   {0x07, "b8b4b2"}, {0x08, ""}, {0x09, "w8"}, {0x0A, ""},   {0x0B, "b8b4"},
          {0x0C, "b8"},   {0x0D, "M"},  {0x0E, "b8"},   {0x0F, ""},   {0x10, "b8"}, {0x11, "b8b4"},
          {0x12, ""},     {0x13, "b8"}, {0x14, ""},     {0x15, ""},   {0x16, "b8"}, {0x17, "b8"}});
    // Print: every sub-operation, the message last.
    const std::vector<TV5SubOperation> print = {{0x00, "w8w4"}, {0x01, "b8"}, {0x02, "w8"}, {0x03, "w8w4"},
                                                {0x04, ""},     {0x06, ""},   {0x07, ""},   {0x08, "w8w4"}};
    for (uint8_t opcode : {0x14, 0x94, 0xD8})
        for (uint8_t actor : {0x01, 0xFC, 0xFF}) {
            a.Byte(opcode);
            if (opcode != 0xD8) {
                if (opcode & 0x80)
                    a.Variable();
                else
                    a.Byte(actor);
            }
            for (const TV5SubOperation &sub : print)
                for (uint8_t bits : {0x00, 0x40, 0x80, 0xC0}) {
                    a.Byte(uint8_t(sub.Code | bits));
                    a.Operands(sub.Operands, uint8_t(sub.Code | bits));
                }
            if (actor == 0xFF)
                a.Byte(0xFF); // ends without a message
            else
                a.Byte(0x0F), a.Message();
        }
    for (uint8_t opcode : {0x26, 0xA6}) {
        a.Byte(opcode), a.Variable(), a.Byte(3);
        for (int i = 0; i < 3; ++i)
            (opcode & 0x80) ? a.Word(uint16_t(i + 500)) : a.Byte(uint8_t(i + 5));
    }
    single({0x27}, "", {{0x01, "b8M"}, {0x02, "b8b4"}, {0x03, "b8b4b2"}, {0x04, "Rb8b4"}, {0x05, "b8b4"}},
           ParameterBits());
    single({0x2C}, "",
           {{0x01, ""}, {0x02, ""}, {0x03, ""}, {0x04, ""}, {0x05, ""}, {0x06, ""}, {0x07, ""}, {0x08, ""},
            {0x0A, "b8b4"}, {0x0B, "b8b4b2"}, {0x0C, "b8"}, {0x0D, "b8"}, {0x0E, "L"}},
           ParameterBits());
    a.Byte(0x2E), a.Byte(0x10), a.Byte(0x20), a.Byte(0x30);
    single({0x30, 0xB0}, "", {{0x01, "b8b4"}, {0x02, "b8b4"}, {0x03, "b8b4"}, {0x04, ""}}, ParameterBits());
    single({0x33, 0x73, 0xB3, 0xF3}, "",
           {{0x01, "w8w4"}, {0x03, "w8w4"}, {0x04, "w8w4w2Ob8"}, {0x05, ""}, {0x06, ""},
            {0x08, "b8b4b2"}, {0x09, "b8b4"}, {0x0A, "w8"},
            {0x0B, "w8w4w2Ob8b4"}, {0x0C, "w8w4w2Ob8b4"}, {0x0D, "b8M"}, {0x0E, "b8M"},
            {0x0F, "b8Ob8b4Ob8"}, {0x10, "b8b4"}},
           ParameterBits());
    a.Byte(0x58), a.Byte(0x00);
    a.Byte(0x58), a.Byte(0x01), a.Byte(0x18), a.Word(0);
    for (uint8_t opcode : {0x5C, 0xDC})
        for (uint8_t sub : {0x03, 0x83}) {
            a.Byte(opcode), a.Byte(sub);
            (sub & 0x80) ? a.Word(0x0011) : a.Word(0x0102); // not indexed: the peer tool misreads those here
        }
    loop({0x7A, 0xFA}, "b8",
         {{0x01, "b8"}, {0x02, "M"}, {0x03, "b8"}, {0x04, "b8"}, {0x05, "w8w4"}, {0x06, ""}, {0x07, ""},
          {0x08, ""}, {0x09, ""}, {0x10, "b8"}, {0x11, ""}, {0x12, "b8"}, {0x13, ""}, {0x14, "w8"},
          {0x16, "w8b4"}, {0x17, "b8"}});
    single({0x98}, "", {{0x01, ""}, {0x02, ""}, {0x03, ""}}, {0x00});
    single({0xAB}, "", {{0x01, "b8b4b2"}, {0x02, "b8b4b2"}, {0x03, "b8b4b2"}}, {0x00});
    // Expression: factors of every form, the four operators, and an
    // instruction run for its result.
    a.Byte(0xAC), a.Variable();
    a.Byte(0x01), a.Word(3), a.Byte(0x81), a.Variable(), a.Byte(0x02);
    a.Byte(0x06), a.Byte(0x16), a.Variable(), a.Byte(9); // random
    a.Byte(0x04), a.Byte(0x01), a.Word(2), a.Byte(0x03), a.Byte(0x01), a.Word(4), a.Byte(0x05);
    a.Byte(0xFF);
    single({0xAE}, "", {{0x01, "b8"}, {0x02, ""}, {0x03, ""}, {0x04, ""}}, {0x00, 0x80});
    a.Byte(0xCC), a.Byte(5), a.Byte(6), a.Byte(7), a.Byte(0);
    a.Byte(0x00);
    return a.Code;
}

} // namespace scripttest

namespace scripttest {

// The version 1-2 test script: every simple opcode of the table, then the
// compound ones with each of their sub-operations.
inline TV5Assembler V2EveryOpcodeScript()
{
    TV5Assembler a(true);
    for (const auto &row : TSCUMM1Disassembler::SimpleOpcodeTable())
        for (uint8_t opcode : row.Opcodes) {
            a.Begin(), a.Byte(opcode);
            a.Operands(row.Operands, opcode);
        }
    for (uint8_t opcode : {0x0C, 0x8C})
        for (uint8_t sub : {0x20, 0x21, 0x22, 0x23, 0x30, 0x31, 0x32, 0x33, 0x50, 0x51, 0x52, 0x53, 0x60, 0x61,
                            0x62, 0x63})
            a.Begin(), a.Byte(opcode), a.Operands("b8", opcode), a.Byte(sub);
    for (uint8_t opcode : {0x13, 0x53, 0x93, 0xD3})
        for (uint8_t sub : {0x01, 0x02, 0x03, 0x04, 0x05}) {
            a.Begin(), a.Byte(opcode), a.Operands("b8b4", opcode), a.Byte(sub);
            if (sub == 0x03)
                a.Message();
        }
    for (uint8_t opcode : {0x14, 0x94})
        for (uint8_t actor : {0x01, 0xFC, 0xFF}) {
            a.Begin(), a.Byte(opcode);
            (opcode & 0x80) ? a.Variable() : a.Byte(actor);
            a.Message();
        }
    for (uint8_t opcode : {0x26, 0xA6}) {
        a.Begin(), a.Byte(opcode), a.Variable(), a.Byte(2);
        for (int i = 0; i < 2; ++i)
            (opcode & 0x80) ? a.Word(uint16_t(i + 500)) : a.Byte(uint8_t(i + 5));
    }
    a.Begin(), a.Byte(0x2E), a.Byte(0xFF), a.Byte(0xFF), a.Byte(0xFF);
    for (uint8_t opcode : {0x33, 0x73, 0xB3, 0xF3})
        for (uint8_t sub : {0x01, 0x02})
            a.Begin(), a.Byte(opcode), a.Operands("b8b4", opcode), a.Byte(sub);
    a.Begin(), a.Byte(0x58), a.Byte(0x18), a.Word(0);
    for (uint8_t opcode : {0x7A, 0xFA}) {
        a.Begin(), a.Byte(opcode), a.Byte(0x00), a.Operands("b8", opcode);   // delete
        a.Begin(), a.Byte(opcode), a.Byte(0xFF), a.Byte(0x05), a.Byte(0x01); // on
        a.Begin(), a.Byte(opcode), a.Byte(0x05), a.Byte(10), a.Byte(20);     // new verb 5
        a.Operands("b8", opcode), a.Byte(0x00), a.Message();
    }
    a.Begin(), a.Byte(0xCC), a.Byte(5), a.Byte(6), a.Byte(0);
    a.Begin(), a.Byte(0x00);
    return a;
}

} // namespace scripttest
