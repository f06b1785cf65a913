/*
 * Turns version 6 and 7 bytecode into entries of a token and its arguments, driven by data tables.
 * The constructor installs a table of handlers indexed by the opcode byte, each made by Simple,
 * Versioned, Compound, Print or Override. Compound and print handlers read a second code byte,
 * store it in FOpcode and look it up in a table of their own. Most operands are then read by Emit,
 * through ReadInt and ReadVar, which are virtual so that version 8 can use the same makers with
 * wider operands. Handlers consume bytes as they go, so the order of the reads within one must
 * match the layout of the instruction.
 */
#include "disassemblerSCUMM6.h"

#include "uFormat.h"

namespace {

using TSub = TSCUMM6Disassembler::TSubOperation;
using TCompound = TSCUMM6Disassembler::TCompound;
using D6 = TSCUMM6Disassembler;

// Opcodes whose entry has no arguments. 0xBE starts an object's verb
// (object, verb, list), 0xBF a script (script, list).
const D6::TPlainOpcode kPlain[] = {
    {0x0C, 51}, {0x0D, 33}, {0x0E, 27}, {0x0F, 32}, {0x10, 29}, {0x11, 31}, {0x12, 30}, {0x13, 28},
    {0x14, 18}, {0x15, 19}, {0x16, 20}, {0x17, 21}, {0x18, 23}, {0x19, 24}, {0x1A, 50}, {0x5E, 171},
    {0x5F, 172}, {0x60, 168}, {0x61, 126}, {0x62, 127}, {0x63, 87}, {0x64, 88}, {0x65, 119}, {0x66, 119},
    {0x67, 118}, {0x68, 106}, {0x69, 184}, {0x6A, 121}, {0x6C, 90}, {0x6D, 219}, {0x6E, 100}, {0x6F, 247},
    {0x70, 175}, {0x71, 131}, {0x72, 234}, {0x74, 173}, {0x75, 188}, {0x76, 167}, {0x77, 185}, {0x79, 94},
    {0x7B, 104}, {0x7C, 186}, {0x7D, 193}, {0x7E, 196}, {0x7F, 147}, {0x81, 120}, {0x82, 110}, {0x83, 112},
    {0x87, 242}, {0x88, 243}, {0x8A, 211}, {0x8B, 245}, {0x8C, 212}, {0x8D, 217}, {0x8E, 218}, {0x8F, 208},
    {0x90, 203}, {0x91, 205}, {0x92, 209}, {0x93, 210}, {0x94, 224}, {0x96, 130}, {0x98, 246}, {0x99, 160},
    {0x9A, 161}, {0x9F, 221}, {0xA0, 223}, {0xA1, 142}, {0xA2, 207}, {0xA3, 252}, {0xA6, 114}, {0xA7, 50},
    {0xA8, 215}, {0xAA, 213}, {0xAB, 202}, {0xAC, 166}, {0xAD, 226}, {0xAF, 225}, {0xB0, 163}, {0xB1, 164},
    {0xB2, 165}, {0xB3, 187}, {0xBD, 151}, {0xBE, 248}, {0xBF, 249}, {0xC4, 201}, {0xC5, 239}, {0xC6, 241},
    {0xC7, 240}, {0xC8, 227}, {0xC9, 123}, {0xCA, 91}, {0xCB, 235}, {0xCC, 236}, {0xCD, 81}, {0xD0, 122},
    {0xD1, 189}, {0xD2, 214}, {0xD5, 99}, {0xD6, 25}, {0xD7, 26}, {0xD8, 244}, {0xD9, 97}, {0xDB, 149},
    {0xDD, 222}, {0xE1, 238}, {0xE2, 84}, {0xE4, 198}, {0xEC, 206}, {0xED, 208},
};

// Opcodes that differ only in the width of their operand share a token: 0x00 with a byte and 0x01
// with a word both give 46. A wrong operand kind would make decoding go on at the wrong byte,
// since the kind alone decides how much is read.
const D6::TOperandOpcode kWithOperand[] = {
    {0x00, 46, D6::opByte},    {0x01, 46, D6::opInt},     {0x02, 47, D6::opByteVar}, {0x03, 47, D6::opVar},
    {0x06, 48, D6::opByteVar}, {0x07, 48, D6::opVar},     {0x0A, 49, D6::opByteVar}, {0x0B, 49, D6::opVar},
    {0x42, 36, D6::opByteVar}, {0x43, 36, D6::opVar},     {0x46, 44, D6::opByteVar}, {0x47, 44, D6::opVar},
    {0x4A, 45, D6::opByteVar}, {0x4B, 45, D6::opVar},     {0x4E, 34, D6::opByteVar}, {0x4F, 34, D6::opVar},
    {0x52, 42, D6::opByteVar}, {0x53, 42, D6::opVar},     {0x56, 35, D6::opByteVar}, {0x57, 35, D6::opVar},
    {0x5A, 43, D6::opByteVar}, {0x5B, 43, D6::opVar},     {0x5C, 52, D6::opJump},    {0x5D, 53, D6::opJump},
    {0x73, 73, D6::opJump},    {0x97, 125, D6::opMessage}, {0xBA, 158, D6::opMessage}, {0xBB, 159, D6::opMessage},
    {0xD4, 85, D6::opVar},     {0xDA, 233, D6::opMessage}, {0xDE, 109, D6::opMessage}, {0xE0, 197, D6::opByte},
    {0xE3, 237, D6::opVar},    {0xEA, 199, D6::opByte},   {0xFA, 200, D6::opMessage},
};

// Opcode: version 6 token, version 7 token.
const TSub kVersioned[] = {
    {0x78, 95, D6::opNone, 96}, {0x7A, 92, D6::opNone, 93}, {0x80, 144, D6::opNone, 145},
    {0x84, 133, D6::opNone, 132}, {0x85, 102, D6::opNone, 103},
};

// Only 0xB8 has the actor flag, so 0xB8 0xFE gives 156 and then 369, while 0xB4 0xFE gives 136 and
// then 370.
const D6::TPrintOpcode kPrint[] = {
    {0xB4, 136, false}, {0xB5, 134, false}, {0xB6, 135, false},
    {0xB7, 137, false}, {0xB8, 156, true},  {0xB9, 157, false},
};

// The begin code 0xFE is not listed: DecodePrintCode tests for it before searching here, as its
// token depends on FActorPrint.
const std::vector<TSub> kPrintCodes = {
    {0x41, 359}, {0x42, 360}, {0x43, 361}, {0x45, 362}, {0x47, 363},
    {0x48, 364}, {0x4A, 366}, {0x4B, 365, D6::opMessage}, {0xFF, 373},
};

// Sixteen codes run in step with their tokens and are generated, from 0x64 with 336 to 0x73 with
// 351.
std::vector<TSub> resourceCodes()
{
    std::vector<TSub> codes;
    // load, nuke, lock and unlock of scripts, sounds, costumes and rooms
    for (uint8_t i = 0; i < 16; ++i)
        codes.push_back({uint8_t(0x64 + i), uint16_t(336 + i)});
    // These four do not continue the run. 0x77 gives 334 in version 6 and 333 in version 7; its
    // opNone is written out only to reach Token7.
    codes.insert(codes.end(), {{0x74, 352}, {0x75, 335}, {0x76, 353}, {0x77, 334, D6::opNone, 333}});
    return codes;
}

// Tokens do not rise in step with the codes: 0x92 and 0x93 give 408 and 409, but 0x94 and 0x95
// give 406 and 407.
const TCompound kCursor{0, false, 14, {{0x90, 404}, {0x91, 405}, {0x92, 408}, {0x93, 409}, {0x94, 406},
                                      {0x95, 407}, {0x96, 410}, {0x97, 411}, {0x99, 412}, {0x9A, 416},
                                      {0x9C, 419}, {0x9D, 420}, {0xD6, 417}}};
const TCompound kResources{0, false, 10, resourceCodes()};
const TCompound kRoom{0, false, 11, {{0xAC, 374}, {0xAE, 375}, {0xAF, 377}, {0xB0, 378}, {0xB1, 379},
                                    {0xB3, 380}, {0xB4, 381}, {0xB5, 382}, {0xB6, 383}, {0xB7, 389},
                                    {0xB8, 385}, {0xB9, 384}, {0xBA, 387}, {0xBB, 388}, {0xD5, 390}}};
// The lead token makes an entry of its own, so 0x9D 0x4C gives 83 and then 258. Two codes, 0x5E
// and 0xE1, give the same token 274.
const TCompound kActor{83, false, 1,
                       {{0x4C, 258}, {0x4D, 259}, {0x4E, 295}, {0x4F, 260}, {0x50, 261}, {0x51, 262},
                        {0x52, 300}, {0x53, 257}, {0x54, 266}, {0x55, 263}, {0x56, 267}, {0x57, 268},
                        {0x58, 269, D6::opMessage}, {0x59, 264}, {0x5B, 270}, {0x5C, 271}, {0x5D, 273},
                        {0x5E, 274}, {0xE1, 274}, {0x5F, 275}, {0x60, 276}, {0x61, 277}, {0x62, 278},
                        {0x63, 279}, {0xC5, 256}, {0xC6, 280}, {0xD7, 281}, {0xD8, 282}, {0xD9, 265},
                        {0xE3, 283}, {0xE4, 284}, {0xE5, 285}, {0xE6, 286}, {0xE7, 287}, {0xE9, 288},
                        {0xEA, 289}, {0xEB, 290}}};
const TCompound kVerb{192, false, 16,
                      {{0x7C, 426}, {0x7D, 428, D6::opMessage}, {0x7E, 429}, {0x7F, 430}, {0x80, 431},
                       {0x81, 432}, {0x82, 433}, {0x83, 434}, {0x84, 435}, {0x85, 437}, {0x86, 438},
                       {0x87, 439}, {0x88, 440}, {0x89, 441}, {0x8B, 427}, {0x8C, 442}, {0xC4, 425},
                       {0xFF, 445}}};
// 0xA4 0xCD is followed by a variable and then a message, so the variable is the leading argument
// of 314.
const TCompound kArrayAssign{0, true, 4, {{0xCD, 314, D6::opMessage}, {0xD0, 315}, {0xD4, 316}}};
const TCompound kVerbSets{0, false, 15, {{0x8D, 422}, {0x8E, 423}, {0x8F, 424}}};
const TCompound kWait{0, false, 17, {{0xA8, 447, D6::opJump}, {0xA9, 448}, {0xAA, 449}, {0xAB, 450},
                                    {0xE2, 451, D6::opJump}, {0xE8, 452, D6::opJump}}};
const TCompound kSystem{0, false, 13, {{0x9E, 401}, {0x9F, 402}, {0xA0, 403}}};
const TCompound kDimArray{0, true, 2, {{0xC7, 302}, {0xC8, 304}, {0xC9, 305}, {0xCA, 306}, {0xCB, 303},
                                      {0xCC, 307}}};
// Each token is 6 above the one the same code has in kDimArray: 0xC7 gives 308 instead of 302.
const TCompound kDimArray2{0, true, 3, {{0xC7, 308}, {0xC8, 310}, {0xC9, 311}, {0xCA, 312}, {0xCB, 309},
                                       {0xCC, 313}}};

// Compound's handlers keep a reference to these objects, so they must live as long as any
// disassembler; at namespace scope they do.
const D6::TCompoundOpcode kCompounds[] = {
    {0x6B, &kCursor}, {0x9B, &kResources}, {0x9C, &kRoom},   {0x9D, &kActor},     {0x9E, &kVerb},
    {0xA4, &kArrayAssign}, {0xA5, &kVerbSets}, {0xA9, &kWait}, {0xAE, &kSystem}, {0xBC, &kDimArray},
    {0xC0, &kDimArray2},
};

// The first match wins. The pointer leads into the given vector, and null means an unknown code,
// for which the callers add an entry with an invalid token.
const TSub *findCode(const std::vector<TSub> &codes, uint8_t code)
{
    for (const TSub &sub : codes)
        if (sub.Code == code)
            return &sub;
    return nullptr;
}

} // namespace

TSCUMM6Disassembler::TSCUMM6Disassembler()
{
    // opcodeTable is not virtual, so this class's own table is set here even while an object of a
    // derived class is being built.
    SetOpcodeTable(opcodeTable());
}

std::vector<TSCUMMDisassembler::TOpcodeHandler> TSCUMM6Disassembler::opcodeTable()
{
    std::vector<TOpcodeHandler> table = BuildOpcodeTable({kPlain, kWithOperand, kPrint, kCompounds, 0x95, 0x73});
    // These opcodes need a handler that picks its token by version, a form the shared tables do
    // not have.
    for (const TSub &op : kVersioned)
        table[op.Code] = Versioned(op.Token, op.Token7);
    return table;
}

std::vector<TSCUMMDisassembler::TOpcodeHandler> TSCUMM6Disassembler::BuildOpcodeTable(const TOpcodeTables &tables)
{
    // Slots start empty and stay so for opcodes in no table. If an opcode stood in two tables, the
    // later loop would win.
    std::vector<TOpcodeHandler> table(256);
    for (const TPlainOpcode &op : tables.Plain)
        table[op.Opcode] = Simple(op.Token);
    for (const TOperandOpcode &op : tables.WithOperand)
        table[op.Opcode] = Simple(op.Token, op.Operand);
    for (const TPrintOpcode &op : tables.Print)
        table[op.Opcode] = Print(op.Token, op.Actor);
    for (const TCompoundOpcode &op : tables.Compound)
        table[op.Opcode] = Compound(*op.Compound);
    table[tables.OverrideOpcode] = Override(tables.JumpOpcode);
    return table;
}

void TSCUMM6Disassembler::Emit(uint16_t token, TOperand operand, TSCUMMArgs leading)
{
    switch (operand) {
    case opNone:
        break;
    case opByte:
        leading.push_back(TSCUMMArg::Number(ReadByte()));
        break;
    case opInt:
        leading.push_back(ReadInt());
        break;
    case opByteVar:
        leading.push_back(TSCUMMArg::Variable(ReadByte()));
        break;
    case opVar:
        leading.push_back(ReadVar());
        break;
    case opJump: {
        TSCUMMArg offset = ReadInt();
        // The value is copied out before the argument is moved away. The target is checked after
        // the offset has been read, as offsets count from the instruction's end.
        const int32_t value = offset.Value;
        leading.push_back(std::move(offset));
        AddCommand(token, std::move(leading));
        CheckJumpTarget(value);
        return;
    }
    case opMessage:
        // DecodeString takes over the token and the arguments so far, so the AddCommand below must
        // not run as well.
        DecodeString(token, std::move(leading));
        return;
    case opCString:
        leading.push_back(ReadCString());
        break;
    }
    AddCommand(token, std::move(leading));
}

TSCUMMDisassembler::TOpcodeHandler TSCUMM6Disassembler::Simple(uint16_t token, TOperand operand)
{
    if (operand == opNone)
        return [this, token] { AddCommand(token); };
    // Handlers capture this and act on the object that made them, so a table must not outlive it
    // or be passed to another.
    return [this, token, operand] { Emit(token, operand); };
}

TSCUMMDisassembler::TOpcodeHandler TSCUMM6Disassembler::Versioned(uint16_t token6, uint16_t token7)
{
    // The version is looked at when the handler runs, not when the table is built in the
    // constructor.
    return [this, token6, token7] { AddCommand(ForVersion(token6, token7)); };
}

TSCUMMDisassembler::TOpcodeHandler TSCUMM6Disassembler::Compound(const TCompound &compound)
{
    return [this, &compound] {
        // This entry comes before the sub-operation's and is added while FOpcode has not yet been
        // overwritten.
        if (compound.LeadToken)
            AddCommand(compound.LeadToken);
        FOpcode = ReadByte();
        TSCUMMArgs leading;
        // The variable is read before the code is looked up, so its bytes are consumed even when
        // the code turns out to be unknown.
        if (compound.VariableFirst)
            leading.push_back(ReadVar());
        const TSubOperation *sub = findCode(compound.Codes, FOpcode);
        if (!sub) {
            AddCommand(compound.InvalidToken);
            return;
        }
        Emit(ForVersion(sub->Token, sub->Token7), sub->Operand, std::move(leading));
    };
}

TSCUMMDisassembler::TOpcodeHandler TSCUMM6Disassembler::Print(uint16_t token, bool actorFlag)
{
    return [this, token, actorFlag] {
        // Set by each print opcode, so that the flag of an earlier one does not decide the token
        // of this one's begin code.
        FActorPrint = actorFlag;
        DecodePrintOps(token, {});
    };
}

TSCUMMDisassembler::TOpcodeHandler TSCUMM6Disassembler::Override(uint8_t jumpOpcode)
{
    return [this, jumpOpcode] {
        // The byte is consumed whether or not it is the jump opcode; after the warning an offset
        // is still read. In version 6, 0x95 0x73 and a word make four bytes and one entry, 129.
        if (ReadByte() != jumpOpcode)
            Warn(Format("offset %d: No jump after override", {FStart}));
        Emit(129, opJump);
    };
}

void TSCUMM6Disassembler::DecodePrintOps(uint16_t token, TSCUMMArgs args)
{
    AddCommand(token, std::move(args));
    DecodePrintCode(kPrintCodes, 0xFE);
}

void TSCUMM6Disassembler::DecodePrintCode(const std::vector<TSubOperation> &codes, uint8_t beginCode)
{
    FOpcode = ReadByte();
    if (FOpcode == beginCode) {
        AddCommand(FActorPrint ? 369 : 370);
        return;
    }
    const TSubOperation *sub = findCode(codes, FOpcode);
    if (!sub) {
        AddCommand(7);
        return;
    }
    // Token is used as it stands, without ForVersion, so a Token7 in a print code table would have
    // no effect.
    Emit(sub->Token, sub->Operand);
}
