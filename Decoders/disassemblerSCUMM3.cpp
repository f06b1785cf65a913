/*
 * Turns version 3 to 5 script bytes into command entries. The constructor fills a handler slot for
 * each opcode it knows; simple opcodes share DoSimple, which looks up its row by FOpcode and lets
 * EmitCommand read the operands, while compound instructions run their own handler and may make
 * several entries. FOpcode is the state they share: its high bits tell the parameter readers which
 * operands are variables, and sub-operation bytes overwrite it. Parameters governed by the main
 * opcode must therefore be read before the first sub-operation byte.
 */
#include "disassemblerSCUMM3.h"

#include "uFormat.h"

#include <optional>

// Opcode families that read a fixed run of operands.
const std::vector<TSCUMM3Disassembler::TSimpleOpcode> &TSCUMM3Disassembler::SimpleOpcodeTable()
{
    // Static because FSimple keeps pointers to these rows. A row lists an opcode once for each
    // combination of its parameter bits: 0x61 is put-actor-at-xy with a constant actor (0x80
    // clear) and variable x and y (0x40 and 0x20 set). Where a parameter bit does not vary, the
    // opcode has fewer variants, and the same bit pattern may belong to another instruction.
    static const std::vector<TSCUMM3Disassembler::TSimpleOpcode> rows = {
        {119, "", {0x00, 0xA0}},                                             // end-script
        {146, "b8w4w2", {0x01, 0x21, 0x41, 0x61, 0x81, 0xA1, 0xC1, 0xE1}},  // put-actor-at-xy
        {167, "b8", {0x02, 0x82}},                                     // start-music
        {212, "Rb8", {0x03, 0x83}},                                    // f-actor-room
        {67, "Vw8J", {0x04, 0x84}},                                          // if %s >=
        {207, "Rb8", {0x06, 0x86}},                                          // f-actor-elevation
        {175, "w8b4", {0x07, 0x47, 0x87, 0xC7}},                             // state-of
        {66, "Vw8J", {0x08, 0x88}},                                          // if %s ==
        {120, "b8w4", {0x09, 0x49, 0x89, 0xC9}},                             // face-towards
        {171, "Fb8L", {0x0A, 0x2A, 0x4A, 0x6A, 0x8A, 0xAA, 0xCA, 0xEA}},    // start-script
        {252, "Rw8w4", {0x0B, 0x4B, 0x8B, 0xCB}},                            // f-valid-verb
        {194, "b8b4Y", {0x0D, 0x4D, 0x8D, 0xCD}},                            // walk-actor-to-actor
        {143, "b8w4", {0x0E, 0x4E, 0x8E, 0xCE}},                             // put-actor-at-object
        {247, "Rw8", {0x0F, 0x8F}},                                          // f-state-of
        {234, "Rw8", {0x10, 0x90}},                                          // f-owner-of
        {110, "b8b4", {0x11, 0x51, 0x91, 0xD1}},                             // do-animation
        {95, "w8", {0x12, 0x92}},                                            // camera-pan-to
        {221, "Rw8w4", {0x15, 0x55, 0x95, 0xD5}},                            // f-find-actor
        {242, "Rb8", {0x16, 0x96}},                                          // f-random
        {78, "Rw8", {0x17, 0x97}},                                           // %s &=
        {73, "J", {0x18}},                                                   // jump
        {112, "b8w4w2", {0x19, 0x39, 0x59, 0x79, 0x99, 0xB9, 0xD9, 0xF9}},  // do-sentence
        {36, "Rw8", {0x1A, 0x9A}},                                           // %s =
        {76, "Rw8", {0x1B, 0x9B}},                                           // %s *=
        {173, "b8", {0x1C, 0x9C}},                                           // start-sound
        {55, "w8LJ", {0x1D, 0x9D}},                                          // if-not-class
        {196, "b8w4w2", {0x1E, 0x3E, 0x5E, 0x7E, 0x9E, 0xBE, 0xDE, 0xFE}},  // walk-actor-to-xy
        {72, "b8b4J", {0x1F, 0x5F, 0x9F, 0xDF}},                             // if not-in-box
        {184, "", {0x20}},                                                   // stop-music
        {202, "Rb8", {0x22, 0xA2}},                                                // f-actor-anim-counter
        {218, "Rw8", {0x23, 0xA3}},                                                // f-actobj-y
        {101, "w8b4WW", {0x24, 0x64, 0xA4, 0xE4}},                           // come-out-door
        {133, "w8b4", {0x25, 0x65, 0xA5, 0xE5}},                             // pick-up-object
        {52, "VJ", {0x28}},                                                  // if
        {131, "w8b4", {0x29, 0x69, 0xA9, 0xE9}},                             // owner-of
        {163, "V", {0x2B}},                                                  // sleep-jiffies
        {148, "b8b4", {0x2D, 0x6D, 0xAD, 0xED}},                             // put-actor-in-room
        {57, "w8b4J", {0x2F, 0x6F, 0xAF, 0xEF}},                             // if-state
        {210, "Rb8", {0x31, 0xB1}},                                          // f-actor-inventory-count
        {92, "w8", {0x32, 0xB2}},                                            // camera-at
        {239, "Rw8w4", {0x34, 0x74, 0xB4, 0xF4}},                            // f-proximity-2actobjs
        {223, "Rb8b4", {0x35, 0x75, 0xB5, 0xF5}},                            // f-find-object
        {195, "b8w4", {0x36, 0x76, 0xB6, 0xF6}},                             // walk-actor-to-object
        {169, "w8b4L", {0x37, 0x77, 0xB7, 0xF7}},                            // start-object-quick
        {69, "Vw8J", {0x38, 0xB8}},                                          // if %s <=
        {75, "Rw8", {0x3A, 0xBA}},                                           // %s -=
        {213, "Rb8", {0x3B, 0xBB}},                                          // f-actor-scale
        {188, "b8", {0x3C, 0xBC}},                                           // stop-sound
        {209, "Rb8b4", {0x3D, 0x7D, 0xBD, 0xFD}},                            // f-actor-inventory
        // The corner pair is followed by a byte whose bits select the second
        // pair and the colour.
        {114, "w8w4Ow8w4b2", {0x3F, 0x7F, 0xBF, 0xFF}},                      // draw-box
        {106, "L", {0x40}},                                                  // cut-scene
        {172, "b8L", {0x42, 0xC2}},                                          // start-script-quick
        {217, "Rw8", {0x43, 0xC3}},                                          // f-actobj-x
        {70, "Vw8J", {0x44, 0xC4}},                                          // if %s <
        {34, "R", {0x46}},                                                   // %s++
        {71, "Vw8J", {0x48, 0xC8}},                                          // if %s !=
        {166, "L", {0x4C}},                                                  // sound-kludge
        {56, "w8b4J", {0x4F, 0xCF}},                                         // if-not-state
        {132, "w8", {0x50, 0xD0}},                                           // pick-up-object
        {94, "b8", {0x52, 0xD2}},                                            // camera-follow
        {125, "w8M", {0x54, 0xD4}},                                          // new-name-of
        {211, "Rb8", {0x56, 0xD6}},                                          // f-actor-moving
        {79, "Rw8", {0x57, 0xD7}},                                           // %s |=
        {74, "Rw8", {0x5A, 0xDA}},                                           // %s +=
        {77, "Rw8", {0x5B, 0xDB}},                                           // %s /=
        {100, "w8L", {0x5D, 0xDD}},                                          // class-of
        {121, "b8", {0x60, 0xE0}},                                           // freeze-scripts
        {186, "b8", {0x62, 0xE2}},                                           // stop-script
        {208, "Rb8", {0x63, 0xE3}},                                          // f-actobj-facing
        {220, "Rw8", {0x66, 0xE6}},                                          // f-closest-actobj
        {250, "Rb8", {0x67, 0xE7}},                                          // f-string-width
        {245, "Rb8", {0x68, 0xE8}},                                          // f-script-running
        {107, "w8", {0x6B, 0xEB}},                                           // debug
        {215, "Rb8", {0x6C, 0xEC}},                                          // f-actor-width
        {185, "w8", {0x6E, 0xEE}},                                           // stop-object
        {124, "b8YY", {0x70, 0xF0}},                                         // lights
        {205, "Rb8", {0x71, 0xF1}},                                          // f-actor-costume
        {104, "b8", {0x72, 0xF2}},                                           // current-room
        {68, "Vw8J", {0x78, 0xF8}},                                          // if %s >
        {203, "Rb8", {0x7B, 0xFB}},                                          // f-actor-box
        {246, "Rb8", {0x7C, 0xFC}},                                          // f-sound-running
        {90, "", {0x80}},                                                    // break-here
        {154, "", {0xA7}},                                                   // save-load-vars
        {53, "VJ", {0xA8}},                                                  // if-not
        {118, "", {0xC0}},                                                   // end-cut-scene
        {35, "R", {0xC6}},                                                   // %s--
    };
    return rows;
}

namespace {

using TSubOperation = TSCUMM3Disassembler::TSubOperation;

// The row 0x1F matches a plain 0xFF byte too, since the lookup uses the low five bits: 0xFF & 0x1F
// = 0x1F. It takes no operands, so the instruction ends there.
const std::vector<TSubOperation> DrawObjectOperations = {
    {0x01, 323, "w8w4"}, {0x02, 324, "w8"}, {0x1F, 325, ""}};

// Codes are the low five bits of the sub-operation byte; its upper bits drive the operand letters.
// The byte 0x82 finds code 0x02, whose "b8b4" then reads a variable and a constant byte. A byte of
// 0xFF is caught as the list's end before this table is searched.
const std::vector<TSubOperation> ActorOperations = {
    {0x00, 297, "b8"},     {0x01, 258, "b8"},   {0x02, 259, "b8b4"}, {0x03, 294, "b8"},
    {0x04, 260, "b8"},     {0x05, 261, "b8b4"}, {0x06, 262, "b8"},   {0x07, 298, "b8b4b2"},
    {0x08, 257, ""},       {0x09, 266, "w8"},   {0x0A, 263, ""},     {0x0B, 267, "b8b4"},
    {0x0C, 268, "b8"},     {0x0D, 269, "M"},    {0x0E, 264, "b8"},   {0x0F, 299, ""},
    {0x10, 270, "b8"},     {0x11, 272, "b8b4"}, {0x12, 273, ""},     {0x13, 274, "b8"},
    {0x14, 275, ""},       {0x15, 276, ""},     {0x16, 277, "b8"},   {0x17, 278, "b8"}};

// Code 0x04 is the one that stores a value, so its result variable comes first in the bytes, ahead
// of the two parameters.
const std::vector<TSubOperation> StringOperations = {
    {0x01, 396, "b8M"}, {0x02, 397, "b8b4"}, {0x03, 398, "b8b4b2"}, {0x04, 399, "Rb8b4"}, {0x05, 400, "b8b4"}};

// Code 0x09 has no row and becomes the invalid entry 14, with no operand bytes skipped.
const std::vector<TSubOperation> CursorOperations = {
    {0x01, 404, ""},     {0x02, 405, ""},       {0x03, 408, ""},   {0x04, 409, ""},   {0x05, 406, ""},
    {0x06, 407, ""},     {0x07, 410, ""},       {0x08, 411, ""},   {0x0A, 412, "b8b4"},
    {0x0B, 415, "b8b4b2"}, {0x0C, 414, "b8"},   {0x0D, 419, "b8"}, {0x0E, 420, "L"}};

const std::vector<TSubOperation> BoxOperations = {
    {0x01, 317, "b8b4"}, {0x02, 318, "b8b4"}, {0x03, 319, "b8b4"}, {0x04, 320, ""}};

// Several room operations read a byte between their parameters that becomes
// FOpcode and so selects which of the following parameters are variables.
const std::vector<TSubOperation> RoomOperations = {
    {0x01, 374, "w8w4"},         {0x02, 395, "w8w4"},     {0x03, 375, "w8w4"},
    {0x04, 377, "w8w4w2Ob8"},    {0x05, 378, ""},         {0x06, 379, ""},
    {0x07, 386, "b8b4Ob8b4Ob4"}, {0x08, 380, "b8b4b2"},   {0x09, 381, "b8b4"},
    {0x0A, 382, "w8"},           {0x0B, 383, "w8w4w2Ob8b4"}, {0x0C, 389, "w8w4w2Ob8b4"},
    {0x0D, 384, "b8M"},          {0x0E, 385, "b8M"},      {0x0F, 387, "b8Ob8b4Ob8"},
    {0x10, 388, "b8b4"}};

const std::vector<TSubOperation> VerbOperations = {
    {0x01, 426, "b8"},   {0x02, 428, "M"},  {0x03, 429, "b8"}, {0x04, 430, "b8"},   {0x05, 431, "w8w4"},
    {0x06, 432, ""},     {0x07, 433, ""},   {0x08, 434, ""},   {0x09, 435, ""},     {0x10, 437, "b8"},
    {0x11, 438, ""},     {0x12, 439, "b8"}, {0x13, 440, ""},   {0x14, 441, "w8"},   {0x16, 427, "w8b4"},
    {0x17, 442, "b8"}};

// Matched against the whole byte, not its low five bits, so 0x81 does not count as 0x01.
const std::vector<TSubOperation> SystemOperations = {{0x01, 401, ""}, {0x02, 402, ""}, {0x03, 403, ""}};

// The operand strings stay empty because DoVerbSets reads the three parameters itself, before it
// looks up the code.
const std::vector<TSubOperation> VerbSetOperations = {
    {0x01, 422, ""}, {0x02, 423, ""}, {0x03, 424, ""}};

const std::vector<TSubOperation> WaitOperations = {
    {0x01, 446, "b8"}, {0x02, 448, ""}, {0x03, 449, ""}, {0x04, 450, ""}};

// Expression sub-operations other than "execute" (06).
const std::vector<TSubOperation> ExpressionOperations = {
    {0x01, 326, "w8"}, {0x02, 327, ""}, {0x03, 328, ""}, {0x04, 329, ""}, {0x05, 330, ""}};

// Returns the first row with this code, or null when there is none; callers turn null into an
// invalid entry. The pointer refers into the table, so the table must outlive its use.
const TSubOperation *FindSubOperation(const std::vector<TSubOperation> &table, uint8_t code)
{
    for (const TSubOperation &entry : table)
        if (entry.Code == code)
            return &entry;
    return nullptr;
}

// Print targets of the special actor numbers 252-255.
uint16_t PrintToken(const TSCUMMArg &actor)
{
    // A variable's value is unknown while disassembling, so variable 252 must not be taken for the
    // special actor number 252.
    if (actor.Kind != akNumber)
        return 155; // say-line
    switch (actor.Value) {
    case 252: return 137; // print-system
    case 253: return 135; // print-debug
    case 254: return 134; // print-cursor
    case 255: return 136; // print-line
    default: return 155;
    }
}

// The outermost expression has depth 1, so sixteen levels can be open; a seventeenth is refused.
constexpr int32_t MaxExpressionDepth = 16;

} // namespace

// The order of the steps matters. The compound handlers go in first, then the simple rows, then
// the do-sentence handler that replaces DoSimple in its slots, and last the version 4 wrappers,
// which wrap whatever handler a slot holds by then.
TSCUMM3Disassembler::TSCUMM3Disassembler()
{
    std::vector<TOpcodeHandler> handlers(256);
    Route(handlers, {0x05, 0x45, 0x85, 0xC5}, [this] { DoDrawObject(); });
    Route(handlers, {0x0C, 0x8C}, [this] { DoResource(); });
    Route(handlers, {0x13, 0x53, 0x93, 0xD3}, [this] { DoActor(); });
    Route(handlers, {0x14, 0x94}, [this] { DoPrint(); });
    // This form has no actor operand, so it bypasses DoPrint and starts the print operations with
    // an empty argument list.
    Route(handlers, {0xD8}, [this] { DecodePrintOps(157, {}); }); // say-line-default
    Route(handlers, {0x26, 0xA6}, [this] { DoAssignArray(); });
    Route(handlers, {0x2E}, [this] { DoSleep(ReadTriple()); });
    Route(handlers, {0x58}, [this] { DoOverride(); });
    Route(handlers, {0x5C, 0xDC}, [this] { DoRoomFade(); });
    Route(handlers, {0x7A, 0xFA}, [this] { DoVerb(); });
    // ReadByte instead of ReadSubOperation keeps all eight bits in the code and leaves FOpcode
    // alone; none of these operations has operands that would need its bits.
    Route(handlers, {0x98}, [this] { AddSubOperation(ReadByte(), SystemOperations, 13); });
    Route(handlers, {0xAB}, [this] { DoVerbSets(); });
    Route(handlers, {0xAC}, [this] { DoExpression(); });
    Route(handlers, {0xCC}, [this] { DoPseudoRoom(); });
    // One sub-operation byte whose low five bits choose the operation.
    const struct {
        std::vector<uint8_t> Opcodes;
        const std::vector<TSubOperation> &Table;
        uint16_t InvalidToken;
    } singles[] = {{{0x27}, StringOperations, 12},
                   {{0x2C}, CursorOperations, 14},
                   {{0x30, 0xB0}, BoxOperations, 5},
                   {{0x33, 0x73, 0xB3, 0xF3}, RoomOperations, 11},
                   {{0xAE}, WaitOperations, 17}};
    // The table is captured by reference, which is valid after the constructor returns because it
    // binds to the vector at file scope, not to the local array singles. The invalid token is
    // copied, as singles itself goes away.
    for (const auto &single : singles)
        for (uint8_t opcode : single.Opcodes)
            handlers[opcode] = [this, &table = single.Table, invalid = single.InvalidToken] {
                AddSubOperation(ReadSubOperation(), table, invalid);
            };
    // The steps after this one write straight into FOpcodes, so the routed handlers have to be
    // installed before them.
    SetOpcodeTable(handlers);
    InstallSimpleOpcodes(SimpleOpcodeTable());
    // Has to follow InstallSimpleOpcodes, which points the same eight slots at DoSimple. A
    // constant verb of 0xFE ends the instruction here.
    RouteSentence({{0xFE, 187}}); // stop-sentence
    // Version 4 instructions that the version 5 engine has no handler for:
    // read as the table says, after a warning line in version 5 scripts.
    for (uint8_t opcode : {0x2F, 0x6F, 0xAF, 0xEF, 0x4F, 0xCF, 0x45, 0xC5, 0x50, 0xD0, 0x5C, 0xDC})
        FOpcodes[opcode] = [this, read = FOpcodes[opcode]] {
            // The capture copies the slot's former handler before the assignment replaces it, so
            // read() runs the real decoder and not this wrapper again. Warning first puts the
            // warning entry ahead of the instruction's own entries.
            WarnVersion4Only();
            read();
        };
}

void TSCUMM3Disassembler::Disassemble(const uint8_t *data, uint32_t size, uint8_t version, uint32_t start,
                                      TSCUMMCommands &commands)
{
    // Reset on each run, so each version 5 script can log its own first warning.
    FVersion4Warned = false;
    TSCUMMDisassembler::Disassemble(data, size, version, start, commands);
}

void TSCUMM3Disassembler::RouteSentence(std::vector<TSentenceEnd> endings)
{
    // Replaces any earlier list, so a later call decides alone which verbs end a sentence.
    FSentenceEnds = std::move(endings);
    // Steps through the eight combinations of the three parameter bits: 0x19, 0x39, 0x59 up to
    // 0xF9. The counter is an int because a byte would wrap from 0xF9 back to 0x19 and never reach
    // 256.
    for (int opcode = 0x19; opcode < 256; opcode += 0x20)
        FOpcodes[size_t(opcode)] = [this] { DoSentence(); };
}

void TSCUMM3Disassembler::Route(std::vector<TOpcodeHandler> &handlers, std::initializer_list<uint8_t> opcodes,
                                const TOpcodeHandler &handler)
{
    // Indexes without a bounds check, so handlers needs all 256 slots. A later call for the same
    // opcode wins.
    for (uint8_t opcode : opcodes)
        handlers[opcode] = handler;
}

void TSCUMM3Disassembler::InstallSimpleOpcodes(const std::vector<TSimpleOpcode> &rows)
{
    for (const TSimpleOpcode &row : rows)
        for (uint8_t opcode : row.Opcodes) {
            // Keeps the row's address, not a copy. Calling this again with another table changes
            // only the opcodes that table lists; the others keep their earlier row and handler.
            FSimple[opcode] = &row;
            FOpcodes[opcode] = [this] { DoSimple(); };
        }
}

// Works through the letters in the order the bytes are stored, appending to what args already
// holds. Variable or constant is decided by FOpcode as it stands when a letter is reached. With
// FOpcode 0x41, "b8w4w2" reads a constant byte, a variable and a constant word. The jump value is
// left untouched when there is no 'J'.
bool TSCUMM3Disassembler::ReadOperands(const char *format, TSCUMMArgs &args, std::optional<int32_t> &jump)
{
    for (const char *p = format; *p; ++p) {
        switch (*p) {
        case 'b':
        case 'w': {
            // The digit after the letter names the parameter bit: 8 is 0x80, 4 is 0x40 and
            // anything else 0x20. The extra ++p below steps over that digit.
            const uint8_t mask = p[1] == '8' ? 0x80 : p[1] == '4' ? 0x40 : 0x20;
            args.push_back(*p == 'b' ? ReadByteParam(mask) : ReadWordParam(mask));
            ++p;
            break;
        }
        case 'R': args.push_back(ReadResultVar()); break;
        case 'V': args.push_back(ReadVar()); break;
        case 'W': args.push_back(TSCUMMArg::Number(ReadWord())); break;
        case 'J':
            // Given back separately as well as listed as an argument, so that EmitCommand can
            // check the target without knowing its place in args.
            jump = ReadWord();
            args.push_back(TSCUMMArg::Number(*jump));
            break;
        case 'Y': args.push_back(TSCUMMArg::Number(ReadByte())); break;
        case 'L': args.push_back(ReadList()); break;
        // Leaves the reading position at the message's first byte for DecodeString.
        case 'M': return true;
        // Uses the main opcode's bits: start-script as 0x0A gives 0, 0x2A gives 1, 0x4A gives 2
        // and 0x6A gives 3. It has to come before any 'O', which would replace those bits.
        case 'F': args.push_back(TSCUMMArg::Number(((FOpcode & 0x20) ? 1 : 0) + ((FOpcode & 0x40) ? 2 : 0))); break;
        // The detour through int32_t extends the sign, so a word of -1 becomes the reference
        // 0xFFFFFFFF.
        case 'X': args.push_back(TSCUMMArg::Variable(uint32_t(int32_t(ReadWord())))); break;
        // Adds no argument but changes how the following letters read. In draw-box, opcode 0x3F
        // makes the first corner two constants; a following byte of 0x80 makes the next x a
        // variable and leaves y and the colour constant.
        case 'O': FOpcode = ReadByte(); break;
        default: break;
        }
    }
    return false;
}

// Drops the jump offset, so it suits only formats without 'J'; a jump read through it would escape
// the bounds check.
bool TSCUMM3Disassembler::ReadOperands(const char *format, TSCUMMArgs &args)
{
    std::optional<int32_t> jump;
    return ReadOperands(format, args, jump);
}

void TSCUMM3Disassembler::EmitCommand(uint16_t token, const char *format, TSCUMMArgs args)
{
    std::optional<int32_t> jump;
    // With a message the entry is left to DecodeString, which gets the token and the arguments
    // read so far. No jump check happens on this path.
    if (ReadOperands(format, args, jump)) {
        DecodeString(token, std::move(args));
        return;
    }
    AddCommand(token, std::move(args));
    // The offset counts from the instruction's end, so the target can be checked only once all
    // operands have been read.
    if (jump)
        CheckJumpTarget(*jump);
}

void TSCUMM3Disassembler::DoSimple()
{
    // Needs FOpcode to be the opcode that was dispatched, and a row installed for it; the pointer
    // is not tested.
    const TSimpleOpcode &row = *FSimple[FOpcode];
    EmitCommand(row.Token, row.Operands, {});
}

// The full byte stays in FOpcode so that its upper bits can select variables: 0xC2 returns code 2
// and makes the first two parameters variables. Callers that look for an end mark test FOpcode,
// not the returned code.
uint8_t TSCUMM3Disassembler::ReadSubOperation()
{
    FOpcode = ReadByte();
    return FOpcode & 0x1F;
}

// The operands are read with the bits in FOpcode, so the caller must have put the sub-operation
// byte there if the row has parameters.
void TSCUMM3Disassembler::AddSubOperation(uint8_t code, const std::vector<TSubOperation> &table,
                                          uint16_t invalidToken)
{
    const TSubOperation *operation = FindSubOperation(table, code);
    if (!operation) {
        // The operand length of an unknown code is not known, so nothing is skipped and decoding
        // goes on with the very next byte.
        AddCommand(invalidToken, {});
        return;
    }
    EmitCommand(operation->Token, operation->Operands, {});
}

void TSCUMM3Disassembler::ReadSubOperationsUntilEnd(const std::vector<TSubOperation> &table,
                                                    uint16_t invalidToken, uint16_t endToken)
{
    // A list without its 0xFF runs into the block's end, which the reader
    // reports as a cut instruction.
    for (;;) {
        const uint8_t code = ReadSubOperation();
        // Tests the whole byte, because 0x1F and 0x3F share the low five bits of 0xFF but do not
        // end the list. An empty list gives just the end entry.
        if (FOpcode == 0xFF) {
            AddCommand(endToken, {});
            return;
        }
        AddSubOperation(code, table, invalidToken);
    }
}

void TSCUMM3Disassembler::DoSentence()
{
    // Only a constant verb can end the sentence: with 0x80 set the next byte belongs to a variable
    // reference, so 0x99 0xFE is an ordinary do-sentence while 0x19 0xFE is stop-sentence. The
    // verb is only peeked at, since DoSimple must read it again if nothing matches, and the
    // position test keeps the peek inside the block.
    if (!(FOpcode & 0x80) && FPos < FSize)
        for (const TSentenceEnd &end : FSentenceEnds)
            if (FData[FPos] == end.Verb) {
                // Consumes the verb byte; the instruction is then two bytes long and the next
                // opcode follows directly.
                ++FPos;
                AddCommand(end.Token);
                return;
            }
    DoSimple();
}

void TSCUMM3Disassembler::WarnVersion4Only()
{
    // Scripts of versions 3 and 4 take these instructions as normal, so no entry is added for
    // them.
    if (FVersion != 5)
        return;
    const std::string reason =
        Format("opcode %.2x is a version 4 instruction, which version 5 does not run", {unsigned(FOpcode)});
    // The log gets one message per script, while the listing gets a line at each such instruction.
    if (!FVersion4Warned)
        Warn(Format("offset %d: %s", {FStart, reason}));
    FVersion4Warned = true;
    // The line comes before the instruction and covers none of its bytes.
    FCommands->Add(FStart, TSCUMMCommandEntry{0, 0, {TSCUMMArg::String(reason)}});
}

void TSCUMM3Disassembler::DoDrawObject()
{
    TSCUMMArgs args;
    // The object must be read before ReadSubOperation overwrites FOpcode: in 0x85 it is the main
    // opcode's 0x80 bit that makes it a variable.
    ReadOperands("w8", args);
    AddCommand(117, std::move(args)); // draw-object-stuff
    AddSubOperation(ReadSubOperation(), DrawObjectOperations, 9);
}

void TSCUMM3Disassembler::DoResource()
{
    // The bit 0x80 of the sub-operation byte says whether the resource number
    // is a variable; the low six bits name the operation.
    FOpcode = ReadByte();
    // Six bits, not five, because codes run up to 0x25 and need the bit 0x20. The byte 0x94 is
    // code 0x14 with a variable resource number.
    const uint8_t code = FOpcode & 0x3F;
    // Handled before the operand read because this operation has no resource number; reading one
    // would swallow the next instruction's first byte.
    if (code == 0x11) {
        AddCommand(352, {}); // heap-clear
        return;
    }
    TSCUMMArgs args;
    ReadOperands("b8", args);
    // Token 10 is the invalid entry and also marks below that no branch recognised the code.
    uint16_t token = 10;
    const char *more = "";
    // The sixteen tokens run in step with the codes: 0x01 gives 336 and 0x10 gives 336 + 16 - 1 =
    // 351.
    if (code >= 0x01 && code <= 0x10)
        token = static_cast<uint16_t>(336 + code - 1); // load-script ... unlock-room
    else if (code == 0x12)
        token = 335; // load-charset
    else if (code == 0x13)
        token = 353; // nuke-charset
    else if (code == 0x14)
        token = 334, more = "w4"; // load-object
    else if (code == 0x20)
        token = 354;
    else if (code == 0x21)
        token = 355;
    else if (code == 0x23)
        token = 356, more = "b4";
    else if (code == 0x24)
        token = 357, more = "w4Y";
    else if (code == 0x25)
        token = 358, more = "b4";
    if (token == 10)
        args.clear(); // the resource number was read and is dropped
    // Reads the extra parameters after the resource number, with the bits of the same
    // sub-operation byte: for code 0x14, 0x40 makes the object a variable. The format is empty for
    // the other one-parameter operations and for unknown codes.
    ReadOperands(more, args);
    AddCommand(token, std::move(args));
}

void TSCUMM3Disassembler::DoActor()
{
    // One instruction becomes a run of entries: 83, then the actor in 256, one for each
    // sub-operation and 301 for the closing 0xFF. The actor is read while FOpcode still holds the
    // main opcode.
    AddCommand(83, {}); // actor-stuff
    TSCUMMArgs args;
    ReadOperands("b8", args);
    AddCommand(256, std::move(args)); // actor-init
    ReadSubOperationsUntilEnd(ActorOperations, 1, 301);
}

void TSCUMM3Disassembler::DoPrint()
{
    TSCUMMArgs args;
    ReadOperands("b8", args);
    // The format "b8" adds exactly one argument, so front() has an element to return.
    const uint16_t token = PrintToken(args.front());
    // For say-line the actor stays as the first argument, whether a variable or an ordinary
    // number. A constant 255 instead becomes print-line with no arguments.
    if (token != 155)
        args.clear(); // the special actor number is the print target
    DecodePrintOps(token, std::move(args));
}

void TSCUMM3Disassembler::DoAssignArray()
{
    TSCUMMArgs args;
    args.push_back(ReadResultVar());
    // Here 0x80 is the element size, not a variable flag: 0x26 lists bytes and 0xA6 lists signed
    // words. The values are constants in both forms.
    const bool words = (FOpcode & 0x80) != 0;
    // The count is one byte, so 0 to 255 elements; zero gives an empty list and reads nothing
    // more.
    int32_t count = ReadByte();
    auto list = TSCUMMArg::List();
    while (count-- > 0)
        list.Items.push_back(TSCUMMArg::Number(words ? ReadWord() : ReadByte()));
    args.push_back(std::move(list));
    AddCommand(86, std::move(args)); // assign-array
}

int32_t TSCUMM3Disassembler::ReadTriple()
{
    // Three separate statements fix the reading order, which C++ leaves open between operands of
    // one sum. The bytes 44, 1, 0 give 44 + 256 = 300.
    const int32_t b0 = ReadByte();
    const int32_t b1 = ReadByte();
    const int32_t b2 = ReadByte();
    return b0 + 256 * b1 + 65536 * b2;
}

// Takes a count that has already been read and uses the token of the variable form, opcode 0x2B,
// so both print as the same command.
void TSCUMM3Disassembler::DoSleep(int32_t jiffies)
{
    TSCUMMArgs args;
    args.push_back(TSCUMMArg::Number(jiffies));
    AddCommand(163, std::move(args)); // sleep-jiffies
}

void TSCUMM3Disassembler::DoOverride()
{
    // The mode decides the length: 0 ends here, 1 is followed by a complete jump instruction, and
    // another value is shown as a number with nothing more read.
    const uint8_t mode = ReadByte();
    if (mode == 0) {
        AddCommand(130, {}); // override-off
        return;
    }
    TSCUMMArgs args;
    if (mode != 1) {
        args.push_back(TSCUMMArg::Number(mode));
        AddCommand(128, std::move(args)); // override
        return;
    }
    // The jump's opcode and offset are folded into this entry instead of being listed as an
    // instruction of their own. Another opcode only brings a warning; the next word is still read
    // as the offset.
    if (ReadByte() != 0x18)
        Warn("No jump after override");
    const int16_t offset = ReadWord();
    args.push_back(TSCUMMArg::Number(offset));
    AddCommand(129, std::move(args)); // override-on
    // The offset counts from the end of the embedded jump, which is also the end of this
    // instruction, so the check comes after the word is read.
    CheckJumpTarget(offset);
}

void TSCUMM3Disassembler::DoRoomFade()
{
    FOpcode = ReadByte();
    TSCUMMArgs args;
    // The byte is shown whole, parameter bits included. For 0x83 the first argument is 131; its
    // low five bits are 3, so a parameter follows, and 0x80 makes that one a variable.
    args.push_back(TSCUMMArg::Number(FOpcode));
    if ((FOpcode & 0x1F) == 3)
        ReadOperands("w8", args);
    AddCommand(152, std::move(args)); // room-fade
}

void TSCUMM3Disassembler::DoVerb()
{
    // Built like the actor instruction: the verb is read with the main opcode's bits, then the
    // sub-operations run until 0xFF, which gives entry 445.
    AddCommand(192, {}); // verb-stuff
    TSCUMMArgs args;
    ReadOperands("b8", args);
    AddCommand(425, std::move(args)); // verb-init
    ReadSubOperationsUntilEnd(VerbOperations, 16, 445);
}

void TSCUMM3Disassembler::DoVerbSets()
{
    FOpcode = ReadByte();
    // Compared as a whole byte although its upper bits also select variables, so 0x81 reads a
    // variable first and then counts as unknown.
    const uint8_t code = FOpcode;
    TSCUMMArgs args;
    ReadOperands("b8b4b2", args);
    const TSubOperation *operation = FindSubOperation(VerbSetOperations, code);
    // The three parameters are read before the lookup, so an unknown code still moves past them;
    // only their values are dropped.
    if (!operation)
        args.clear();
    AddCommand(operation ? operation->Token : 15, std::move(args));
}

void TSCUMM3Disassembler::DoExpression()
{
    TSCUMMArgs args;
    args.push_back(ReadResultVar());
    AddCommand(80, std::move(args)); // expression
    // Counts this expression as open until the function is left by any route, exceptions included,
    // so the depth cannot stay raised for the next instruction.
    struct TDepth {
        int32_t &Depth;
        explicit TDepth(int32_t &depth) : Depth(++depth) {}
        ~TDepth() { --Depth; }
    } depth(FExpressionDepth);
    for (;;) {
        const uint8_t code = ReadSubOperation();
        // The end mark is tested first, on the whole byte. Each pass reads FOpcode anew, so a
        // nested instruction may freely change it.
        if (FOpcode == 0xFF) {
            AddCommand(332, {}); // expression-end
            break;
        }
        if (code != 0x06) {
            AddSubOperation(code, ExpressionOperations, 8);
            continue;
        }
        AddCommand(331, {}); // expression-execute
        // The nested handler finds its row and parameter bits through FOpcode, so the byte must be
        // stored there before the call. Its entries land between the execute entry and the next
        // sub-operation. An expression nested at depth 15 still runs, as depth 16; one met at
        // depth 16 does not.
        FOpcode = ReadByte();
        // Nested expressions are real but shallow; a deep chain is damage
        // and is shown as invalid opcodes instead of recursing.
        if (FOpcode == 0xAC && FExpressionDepth >= MaxExpressionDepth)
            InvalidOpcode();
        else
            FOpcodes[FOpcode]();
    }
}

void TSCUMM3Disassembler::DoPseudoRoom()
{
    TSCUMMArgs args;
    args.push_back(TSCUMMArg::Number(ReadByte()));
    auto list = TSCUMMArg::List();
    // Zero ends the list and is consumed but not kept, so a list can be empty. The room number
    // before it is read separately and may itself be zero: the bytes 5, 129, 130, 0 give 5 and the
    // list 129, 130.
    for (uint8_t value = ReadByte(); value != 0; value = ReadByte())
        list.Items.push_back(TSCUMMArg::Number(value));
    args.push_back(std::move(list));
    AddCommand(142, std::move(args)); // pseudo-room
}
