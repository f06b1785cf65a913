/*
 * Decodes version 8 bytecode by filling the table forms of the version 6 class with other opcode
 * numbers and overriding the reads that differ. The inherited handlers reach this class through
 * virtual calls: ReadInt and ReadVar supply 32-bit operands, and DecodePrintOps brings in this
 * version's print codes. DecodeMessageControl writes the control codes inside messages as readable
 * escapes. Tokens are shared with the version 6 tables, for instance 46 for a constant, so an
 * opcode's number may differ while its entry stays the same.
 */
#include "disassemblerSCUMM8.h"

#include "uFormat.h"

namespace {

using TSub = TSCUMM6Disassembler::TSubOperation;
using TCompound = TSCUMM6Disassembler::TCompound;
using D6 = TSCUMM6Disassembler;

// Opcodes whose entry has no arguments.
const D6::TPlainOpcode kPlain[] = {
    {0x05, 51}, {0x06, 50}, {0x07, 33}, {0x08, 27}, {0x09, 32}, {0x0A, 29}, {0x0B, 31}, {0x0C, 30},
    {0x0D, 28}, {0x0E, 18}, {0x0F, 19}, {0x10, 20}, {0x11, 21}, {0x12, 23}, {0x13, 24}, {0x14, 25},
    {0x15, 26}, {0x16, 22}, {0x67, 90}, {0x68, 91}, {0x6A, 163}, {0x6B, 164}, {0x6C, 165}, {0x78, 84},
    {0x79, 171}, {0x7A, 172}, {0x7B, 119}, {0x7C, 186}, {0x7D, 99}, {0x7E, 151}, {0x7F, 168}, {0x80, 185},
    {0x81, 106}, {0x82, 118}, {0x83, 121}, {0x85, 130}, {0x86, 187}, {0x87, 107}, {0x89, 100}, {0x8A, 175},
    {0x8B, 131}, {0x8C, 96}, {0x8D, 94}, {0x8E, 93}, {0x98, 115}, {0x9A, 87}, {0x9D, 104}, {0x9E, 103},
    {0x9F, 193}, {0xA0, 196}, {0xA1, 147}, {0xA2, 145}, {0xA3, 120}, {0xA4, 110}, {0xA5, 112}, {0xA6, 132},
    {0xA7, 160}, {0xA8, 161}, {0xA9, 162}, {0xAF, 173}, {0xB0, 167}, {0xB1, 188}, {0xB2, 166}, {0xB6, 122},
    {0xB7, 114}, {0xB8, 81}, {0xBA, 123}, {0xC8, 249}, {0xC9, 248}, {0xCA, 235}, {0xCB, 236}, {0xCD, 226},
    {0xCE, 242}, {0xCF, 243}, {0xD0, 219}, {0xD1, 247}, {0xD2, 234}, {0xD3, 245}, {0xD4, 232}, {0xD5, 246},
    {0xD6, 201}, {0xD7, 238}, {0xD8, 227}, {0xD9, 225}, {0xDA, 252}, {0xDB, 221}, {0xDC, 223}, {0xDD, 224},
    {0xDE, 222}, {0xDF, 209}, {0xE0, 210}, {0xE1, 214}, {0xE2, 212}, {0xE3, 203}, {0xE4, 211}, {0xE5, 205},
    {0xE6, 213}, {0xE7, 206}, {0xE8, 207}, {0xE9, 215}, {0xEA, 208}, {0xEB, 217}, {0xEC, 218}, {0xED, 204},
    {0xEE, 239}, {0xEF, 240}, {0xF0, 228}, {0xF1, 229}, {0xF2, 230}, {0xF3, 231}, {0xF4, 254}, {0xF5, 255},
    {0xF7, 216},
};

// There are no byte operands here, so one opcode per token is enough where version 6 has a byte
// and a word form. 0x01 with its constant takes five bytes, as does the jump 0x66 with its offset.
const D6::TOperandOpcode kWithOperand[] = {
    {0x01, 46, D6::opInt},      {0x02, 47, D6::opVar},      {0x03, 48, D6::opVar},     {0x04, 49, D6::opVar},
    {0x64, 52, D6::opJump},     {0x65, 53, D6::opJump},     {0x66, 73, D6::opJump},    {0x6D, 36, D6::opVar},
    {0x6E, 34, D6::opVar},      {0x6F, 35, D6::opVar},      {0x71, 44, D6::opVar},     {0x72, 42, D6::opVar},
    {0x73, 43, D6::opVar},      {0x75, 45, D6::opVar},      {0x77, 85, D6::opVar},     {0x88, 108, D6::opCString},
    {0x91, 158, D6::opMessage}, {0x92, 159, D6::opMessage}, {0xB5, 125, D6::opMessage}, {0xB9, 174, D6::opMessage},
    {0xCC, 237, D6::opVar},     {0xF6, 251, D6::opMessage},
};

// Only 0x8F has the actor flag: 0x8F 0xC8 gives 156 and then 369, while 0x90 0xC8 gives 157 and
// then 370.
const D6::TPrintOpcode kPrint[] = {
    {0x8F, 156, true},   {0x90, 157, false}, {0x93, 136, false},
    {0x94, 134, false},  {0x95, 135, false}, {0x96, 137, false}, {0x97, 89, false},
};

// 0xC8 is left out because DecodePrintOps passes it as the begin code, which is tested before this
// table is searched.
const std::vector<TSub> kPrintCodes = {
    {0xCA, 359}, {0xCB, 360}, {0xCC, 362}, {0xCE, 363}, {0xCF, 364}, {0xD0, 366},
    {0xD1, 365, D6::opMessage}, {0xCD, 368}, {0xD2, 367}, {0xC9, 373},
};

// Three of the codes carry a 32-bit offset, so 0x69 0x1E takes six bytes in all but 0x69 0x1F only
// two.
const TCompound kWait{0, false, 17, {{0x1E, 447, D6::opJump}, {0x1F, 448}, {0x20, 449}, {0x21, 450},
                                    {0x22, 451, D6::opJump}, {0x23, 452, D6::opJump}}};
// The variable is read whatever the code, so an instruction of this kind takes six bytes even when
// its code is not listed.
const TCompound kDimArray{0, true, 2, {{0x0A, 302}, {0x0B, 303}, {0x0C, 307}}};
const TCompound kDimArray2{0, true, 3, {{0x0A, 308}, {0x0B, 309}, {0x0C, 313}}};
const TCompound kArrayAssign{0, true, 4, {{0x14, 314, D6::opMessage}, {0x15, 315}, {0x16, 316}}};
// cursor on/off, soft on/off, userput on/off, soft on/off at 0xDC-0xE3
const TCompound kCursor{0, false, 14, {{0xDC, 404}, {0xDD, 405}, {0xDE, 406}, {0xDF, 407}, {0xE0, 408},
                                      {0xE1, 409}, {0xE2, 410}, {0xE3, 411}, {0xE4, 413}, {0xE5, 416},
                                      {0xE6, 417}, {0xE7, 419}, {0xE8, 420}, {0xE9, 418}}};
// The codes run on from 0x3C to 0x4D but the tokens jump about in pairs, 0x3F giving 339 and 0x40
// giving 336, so they are listed and not generated as in version 6.
const TCompound kResources{0, false, 10, {{0x3C, 335}, {0x3D, 338}, {0x3E, 333}, {0x3F, 339}, {0x40, 336},
                                         {0x41, 337}, {0x42, 346}, {0x43, 347}, {0x44, 344}, {0x45, 345},
                                         {0x46, 350}, {0x47, 351}, {0x48, 348}, {0x49, 349}, {0x4A, 342},
                                         {0x4B, 343}, {0x4C, 340}, {0x4D, 341}}};
const TCompound kRoom{0, false, 11, {{0x52, 377}, {0x55, 380}, {0x57, 382}, {0x58, 383}, {0x59, 387},
                                    {0x5A, 388}, {0x5B, 391}, {0x5C, 390}, {0x5D, 392}, {0x5E, 393},
                                    {0x5F, 394}}};
// As in version 6, token 83 is added first: 0xAC 0x64 gives 83 and then 258.
const TCompound kActor{83, false, 1,
                       {{0x64, 258}, {0x65, 259}, {0x67, 263}, {0x68, 264}, {0x69, 261}, {0x6A, 260},
                        {0x6B, 262}, {0x6C, 277}, {0x6D, 257}, {0x6E, 266}, {0x6F, 267}, {0x70, 268},
                        {0x71, 269, D6::opMessage}, {0x72, 270}, {0x73, 271}, {0x74, 273}, {0x75, 274},
                        {0x76, 275}, {0x77, 276}, {0x78, 278}, {0x79, 279}, {0x7A, 256}, {0x7B, 280},
                        {0x7C, 281}, {0x7D, 282}, {0x7E, 265}, {0x7F, 283}, {0x80, 285}, {0x81, 286},
                        {0x82, 287}, {0x83, 284}, {0x84, 290}, {0x85, 288}, {0x86, 289}, {0x87, 291},
                        {0x88, 292}, {0x89, 293}}};
const TCompound kCamera{0, false, 6, {{0x32, 321}, {0x33, 322}}};
// Token 428 takes a zero-terminated string here, not a message as in version 6, so its bytes do
// not go through DecodeMessageControl.
const TCompound kVerb{192, false, 16,
                      {{0x96, 425}, {0x97, 435}, {0x98, 434}, {0x99, 428, D6::opCString}, {0x9A, 431},
                       {0x9B, 432}, {0x9C, 433}, {0x9D, 429}, {0x9E, 430}, {0xA0, 437}, {0xA1, 438},
                       {0xA2, 439}, {0xA3, 427}, {0xA4, 441}, {0xA5, 440}, {0xA6, 443}, {0xA7, 444}}};
const TCompound kSystem{0, false, 13, {{0x28, 401}, {0x29, 403}}};
// The first code equals the opcode of the group itself. 0xB4 0xB4 is still clear, as the second
// byte is read inside the handler and looked up only here; it gives 422.
const TCompound kVerbSets{0, false, 15, {{0xB4, 422}, {0xB5, 423}, {0xB6, 424}}};

const D6::TCompoundOpcode kCompounds[] = {
    {0x69, &kWait},      {0x70, &kDimArray}, {0x74, &kDimArray2}, {0x76, &kArrayAssign}, {0x9C, &kCursor},
    {0xAA, &kResources}, {0xAB, &kRoom},     {0xAC, &kActor},     {0xAD, &kCamera},      {0xAE, &kVerb},
    {0xB3, &kSystem},    {0xB4, &kVerbSets},
};

} // namespace

TSCUMM8Disassembler::TSCUMM8Disassembler()
{
    // The base class constructor has run by now and set the version 6 table, which this call must
    // follow to have the last word.
    SetOpcodeTable(opcodeTable());
}

std::vector<TSCUMMDisassembler::TOpcodeHandler> TSCUMM8Disassembler::opcodeTable()
{
    // 0x84 is the override opcode and 0x66 the jump expected after it. There is no pass for
    // versioned tokens, as these tables serve a single version.
    return BuildOpcodeTable({kPlain, kWithOperand, kPrint, kCompounds, 0x84, 0x66});
}

TSCUMMArg TSCUMM8Disassembler::ReadInt()
{
    // Widens constants and jump offsets alike, since Emit reads both through this method.
    return TSCUMMArg::Number(ReadDWord());
}

TSCUMMArg TSCUMM8Disassembler::ReadVar()
{
    // The cast keeps the 32 bits as they are, so a reference with bit 31 set, such as 0x80000005,
    // is not passed on as a negative number.
    return TSCUMMArg::Variable(uint32_t(ReadDWord()));
}

void TSCUMM8Disassembler::DecodePrintOps(uint16_t token, TSCUMMArgs args)
{
    AddCommand(token, std::move(args));
    // The inherited routine does the work; only the code table and the begin code differ from
    // version 6.
    DecodePrintCode(kPrintCodes, 0xC8);
}

void TSCUMM8Disassembler::DecodeMessageControl(std::string &text, TSCUMMArg &shown)
{
    const uint8_t code = ReadByte();
    // Read before the switch because the operand is there for each code, even those whose text
    // does not show it. Skipping it for code 1, say, would leave four bytes to be taken as message
    // text.
    const uint32_t operand = uint32_t(ReadDWord());
    switch (code) {
    case 1: text += "\\n"; break;
    case 3: text += "\\3"; break;
    case 2:
    case 8: text += Format("\\%.2d", {unsigned(code)}); break;
    // Codes 4 to 7 leave a placeholder in the text and append their variable to Items, so
    // placeholders and variables stay in the same order. The letter keeps the four kinds apart.
    case 4: text += "%d"; shown.Items.push_back(TSCUMMArg::Variable(operand)); break;
    case 5: text += "%v"; shown.Items.push_back(TSCUMMArg::Variable(operand)); break;
    case 6: text += "%o"; shown.Items.push_back(TSCUMMArg::Variable(operand)); break;
    case 7: text += "%s"; shown.Items.push_back(TSCUMMArg::Variable(operand)); break;
    case 9: text += Format("\\f(0x%x)", {operand}); break;
    case 12: text += Format("\\c(%d)", {operand}); break;
    // An unlisted code keeps its operand in the text so that nothing is lost: code 10 with operand
    // 5 becomes \10(0x5).
    default: text += Format("\\%.2d(0x%x)", {unsigned(code), operand}); break;
    }
}
