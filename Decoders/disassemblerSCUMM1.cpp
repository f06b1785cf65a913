/*
 * Sets up a script disassembler for a bytecode with one-byte variable references and seven-bit
 * message text. Plain opcodes are rows of a table; those with sub-operations or special operands
 * are routed to handlers. The main loop in TSCUMMDisassembler stores the opcode in FOpcode and
 * calls its handler, which reads operands in byte order and adds entries covering FStart to FPos.
 * A handler that adds several entries thus splits the instruction's bytes among them. Bits of
 * FOpcode choose between constant and variable operands, so it must stay unchanged until those are
 * read.
 */
#include "disassemblerSCUMM1.h"

#include "uFormat.h"

// Each row gives a token, its operand format and the opcodes that share both. The digit after an
// operand letter goes with an opcode bit: 8 is bit 7, 4 is bit 6 and 2 is bit 5. So b8b4b2 needs
// eight opcodes, 0x01 to 0xE1 in steps of 0x20. Some rows also list opcodes differing in a bit
// that no digit names, as verb-of does with 0x0B and 0x4B. A token may appear in two rows when its
// operands differ, as 36 does for 0x1A and 0x2C.
const std::vector<TSCUMM3Disassembler::TSimpleOpcode> &TSCUMM1Disassembler::SimpleOpcodeTable()
{
    // Static, so the rows are built once, on the first call, and the returned reference stays
    // valid for the whole run.
    static const std::vector<TSCUMM3Disassembler::TSimpleOpcode> rows = {
        {119, "", {0x00, 0xA0}},                                             // end-script
        {146, "b8b4b2", {0x01, 0x21, 0x41, 0x61, 0x81, 0xA1, 0xC1, 0xE1}},  // put-actor-at-xy
        {167, "b8", {0x02, 0x82}},                                           // start-music
        {212, "Rb8", {0x03, 0x83}},                                          // f-actor-room
        {67, "Vw8J", {0x04, 0x84}},                                          // if %s >=
        {116, "w8b4b2", {0x05, 0x25, 0x45, 0x65, 0x85, 0xA5, 0xC5, 0xE5}},  // draw-object
        {207, "Rb8", {0x06, 0x86}},                                          // f-actor-elevation
        {179, "w8", {0x07, 0x87}},                                           // state-set-3
        {66, "Vw8J", {0x08, 0x88}},                                          // if %s ==
        {120, "b8w4", {0x09, 0x49, 0x89, 0xC9}},                             // face-towards
        {39, "Rw8", {0x0A, 0x8A}},                                           // [%s] =
        {191, "w8Y", {0x0B, 0x4B, 0x8B, 0xCB}},                              // verb-of
        {194, "b8b4Y", {0x0D, 0x4D, 0x8D, 0xCD}},                            // walk-actor-to-actor
        {143, "b8w4", {0x0E, 0x4E, 0x8E, 0xCE}},                             // put-actor-at-object
        {61, "w8J", {0x0F, 0x8F}},                                           // if-state-3
        {234, "Rw8", {0x10, 0x90}},                                          // f-owner-of
        {110, "b8b4", {0x11, 0x51, 0x91, 0xD1}},                             // do-animation
        {95, "b8", {0x12, 0x92}},                                            // camera-pan-to
        {221, "Rb8b4", {0x15, 0x55, 0x95, 0xD5}},                            // f-find-actor
        {242, "Rb8", {0x16, 0x96}},                                          // f-random
        {181, "w8", {0x17, 0x97}},                                           // state-clr-1
        {73, "J", {0x18}},                                                   // jump
        {111, "b8w4w2Y", {0x19, 0x39, 0x59, 0x79, 0x99, 0xB9, 0xD9, 0xF9}}, // do-sentence
        {36, "Rw8", {0x1A, 0x9A}},                                           // %s =
        {40, "Xb8b4", {0x1B, 0x5B, 0x9B, 0xDB}},                             // set-variable-bit
        {173, "b8", {0x1C, 0x9C}},                                           // start-sound
        {54, "w8b4J", {0x1D, 0x5D, 0x9D, 0xDD}},                             // if-not-class
        {196, "b8b4b2", {0x1E, 0x3E, 0x5E, 0x7E, 0x9E, 0xBE, 0xDE, 0xFE}},  // walk-actor-to-xy
        {63, "w8J", {0x1F, 0x9F}},                                           // if-not-state-1
        {184, "", {0x20}},                                                   // stop-music
        {153, "b8", {0x22, 0xA2}},                                           // save-load-game
        {218, "Rb8", {0x23, 0xA3}},                                          // f-actobj-y
        {101, "w8b4YY", {0x24, 0x64, 0xA4, 0xE4}},                           // come-out-door
        {178, "w8", {0x27, 0xA7}},                                           // state-set-2
        {53, "VJ", {0x28, 0xA8}},                                            // if-not
        {131, "w8b4", {0x29, 0x69, 0xA9, 0xE9}},                             // owner-of
        {37, "Rw8", {0x2A, 0xAA}},                                           // [%s] +=
        {163, "V", {0x2B}},                                                  // sleep-jiffies
        {36, "RY", {0x2C}},                                                  // %s =
        {148, "b8b4", {0x2D, 0x6D, 0xAD, 0xED}},                             // put-actor-in-room
        {60, "w8J", {0x2F, 0xAF}},                                           // if-state-2
        {317, "b8Y", {0x30, 0xB0}},                                          // box-flags
        {41, "RXb8", {0x31, 0xB1}},                                          // get-variable-bit
        {92, "b8", {0x32, 0xB2}},                                            // camera-at
        {239, "Rw8w4", {0x34, 0x74, 0xB4, 0xF4}},                            // f-proximity-2actobjs
        {223, "Rb8b4", {0x35, 0x75, 0xB5, 0xF5}},                            // f-find-object
        {195, "b8w4", {0x36, 0x76, 0xB6, 0xF6}},                             // walk-actor-to-object
        {176, "w8", {0x37, 0xB7}},                                           // state-set-0
        {69, "Vw8J", {0x38, 0xB8}},                                          // if %s <=
        {75, "Rw8", {0x3A, 0xBA}},                                           // %s -=
        {446, "b8", {0x3B, 0xBB}},                                           // wait-for-actor
        {188, "b8", {0x3C, 0xBC}},                                           // stop-sound
        {82, "Rb8", {0x3D, 0x7D, 0xBD, 0xFD}},                               // actor-elevation
        {58, "w8J", {0x3F, 0xBF}},                                           // if-state-0
        {105, "", {0x40}},                                                   // cut-scene
        {170, "b8", {0x42, 0xC2}},                                           // start-script
        {217, "Rb8", {0x43, 0xC3}},                                          // f-actobj-x
        {70, "Vw8J", {0x44, 0xC4}},                                          // if %s <
        {34, "R", {0x46}},                                                   // %s++
        {183, "w8", {0x47, 0xC7}},                                           // state-clr-3
        {71, "Vw8J", {0x48, 0xC8}},                                          // if %s !=
        {98, "b8", {0x4A, 0xCA}},                                            // chain-script
        {450, "", {0x4C}},                                                   // wait-for-sentence
        {65, "w8J", {0x4F, 0xCF}},                                           // if-not-state-3
        {132, "w8", {0x50, 0xD0}},                                           // pick-up-object
        {94, "b8", {0x52, 0xD2}},                                            // camera-follow
        {125, "w8M", {0x54, 0xD4}},                                          // new-name-of
        {211, "Rb8", {0x56, 0xD6}},                                          // f-actor-moving
        {177, "w8", {0x57, 0xD7}},                                           // state-set-1
        {74, "Rw8", {0x5A, 0xDA}},                                           // %s +=
        {59, "w8J", {0x5F, 0xDF}},                                           // if-state-1
        {190, "w8", {0x60, 0xE0}},                                           // userface
        {186, "b8", {0x62, 0xE2}},                                           // stop-script
        {208, "Rb8", {0x63, 0xE3}},                                          // f-actobj-facing
        {220, "Rw8", {0x66, 0xE6}},                                          // f-closest-actobj
        {182, "w8", {0x67, 0xE7}},                                           // state-clr-2
        {245, "Rb8", {0x68, 0xE8}},                                          // f-script-running
        {38, "Rw8", {0x6A, 0xEA}},                                           // [%s] -=
        {253, "Rw8", {0x6C, 0xEC}},                                          // f-verb-of
        {64, "w8J", {0x6F, 0xEF}},                                           // if-not-state-2
        {124, "b8YY", {0x70, 0xF0}},                                         // lights
        {205, "Rb8", {0x71, 0xF1}},                                          // f-actor-costume
        {104, "b8", {0x72, 0xF2}},                                           // current-room
        {180, "w8", {0x77, 0xF7}},                                           // state-clr-0
        {68, "Vw8J", {0x78, 0xF8}},                                          // if %s >
        {203, "Rb8", {0x7B, 0xFB}},                                          // f-actor-box
        {246, "Rb8", {0x7C, 0xFC}},                                          // f-sound-running
        {62, "w8J", {0x7F, 0xFF}},                                           // if-not-state-0
        {90, "", {0x80}},                                                    // break-here
        {401, "", {0x98}},                                                   // system-restart
        {448, "", {0xAE}},                                                   // wait-for-message
        {118, "", {0xC0}},                                                   // end-cut-scene
        {35, "R", {0xC6}},                                                   // %s--
        {159, "M", {0xD8}},                                                  // say-line-simple-default
    };
    return rows;
}

namespace {

// Resource operations by the whole sub-operation byte: the high nibble names
// the resource kind, the low one the action.
const std::vector<TSCUMM3Disassembler::TSubOperation> ResourceOperations1 = {
    {0x20, 342, ""}, {0x21, 338, ""}, {0x22, 350, ""}, {0x23, 346, ""}, // costume
    {0x30, 343, ""}, {0x31, 339, ""}, {0x32, 351, ""}, {0x33, 347, ""}, // room
    {0x50, 340, ""}, {0x51, 336, ""}, {0x52, 348, ""}, {0x53, 344, ""}, // script
    {0x60, 341, ""}, {0x61, 337, ""}, {0x62, 349, ""}, {0x63, 345, ""}, // sound
};

// Codes whose operand is the value DoActor1 has already read. Code 0x03 is absent because a string
// follows it, and DoActor1 handles it before searching here.
const std::vector<TSCUMM3Disassembler::TSubOperation> ActorOperations1 = {
    {0x01, 294, ""}, {0x02, 296, ""}, {0x04, 258, ""}, {0x05, 268, ""}};

} // namespace

// Installs the handlers in two steps, first those with code of their own, then the simple rows.
// The order matters: SetOpcodeTable assigns all 256 slots, so a handler put into one earlier would
// be lost.
TSCUMM1Disassembler::TSCUMM1Disassembler()
{
    // The size must be exactly 256, or SetOpcodeTable throws. Slots left empty here get the
    // handler for unknown opcodes.
    std::vector<TOpcodeHandler> handlers(256);
    Route(handlers, {0x0C, 0x8C}, [this] { DoResource1(); });
    Route(handlers, {0x13, 0x53, 0x93, 0xD3}, [this] { DoActor1(); });
    Route(handlers, {0x14, 0x94}, [this] { DoPrint1(); });
    Route(handlers, {0x26, 0xA6}, [this] { DoAssignArray(); });
    // the delay is stored as its complement
    Route(handlers, {0x2E}, [this] { DoSleep(0xFFFFFF - ReadTriple()); });
    // The four opcodes are the mixes of two operands: 0x33 has two constants, 0x73 a variable as
    // the second, 0xB3 a variable as the first and 0xF3 two variables.
    Route(handlers, {0x33, 0x73, 0xB3, 0xF3}, [this] { DoRoom1(); });
    Route(handlers, {0x58}, [this] { DoOverride1(); });
    Route(handlers, {0x7A, 0xFA}, [this] { DoVerb1(); });
    // a byte of no effect: it makes no entry and is shown with the next one
    Route(handlers, {0xAC}, [] {});
    Route(handlers, {0xCC}, [this] { DoPseudoRoom(); });
    SetOpcodeTable(handlers);
    // Emptied before this table's rows go in, so that no earlier row remains for an opcode the
    // table lacks.
    FSimple.fill(nullptr);
    InstallSimpleOpcodes(SimpleOpcodeTable());
    RouteSentence({{0xFC, 187}, {0xFB, 150}}); // stop-sentence, reset-sentence
}

// A reference is one byte, so it names variables 0 to 255 and has no bit, local or indexed form.
// The parameter readers of TSCUMMDisassembler reach variables through this virtual method, so they
// follow the short form too.
TSCUMMArg TSCUMM1Disassembler::ReadVar()
{
    return TSCUMMArg::Variable(ReadByte());
}

// Adds one entry with the leading arguments, the text and the list of shown variables, in that
// order. If the block ends between a control code and its variable byte, ReadVar throws and this
// method adds no entry; the main loop then reports the cut instruction from FStart on.
void TSCUMM1Disassembler::DecodeString(uint16_t token, TSCUMMArgs args)
{
    // Seven-bit characters; bit 7 adds a blank after one. Codes below 8 are
    // controls, 4 to 7 followed by the byte of the variable they show.
    static const char *const inserts[] = {"%d", "%v", "%o", "%s"};
    std::string text;
    auto variables = TSCUMMArg::List();
    const uint32_t begin = FPos;
    bool ended = false;
    while (FPos < FSize) {
        // Taken before the byte is read, so that the control mark below starts at the code itself.
        const uint32_t at = FPos;
        const uint8_t c = FData[FPos++];
        // The whole byte is compared, so 0x80 does not end the message: its code is 0, which is
        // written as a numbered control followed by a blank.
        if (c == 0) {
            ended = true;
            break;
        }
        // Bit 7 is tested again at the end of the loop. 0xC1, for example, has code 0x41 and gives
        // the letter A and a blank.
        const uint8_t code = c & 0x7F;
        if (code > 7) {
            text += static_cast<char>(code);
        } else {
            if (code == 1)
                text += "\\n";
            else if (code == 3)
                text += "\\3";
            else if (code >= 4) {
                // Code is 4 to 7 here, giving index 0 to 3. The placeholder and the variable are
                // added together, so the list keeps the order of the placeholders in the text.
                text += inserts[code - 4];
                variables.Items.push_back(ReadVar());
            } else
                text += Format("\\%.2d", {unsigned(code)});
            // Marked after the operand is read, so codes 4 to 7 cover two bytes and the others
            // one.
            FCommands->AddControl(at, FPos - at);
        }
        if (c & 0x80)
            text += ' ';
    }
    // Length counts raw bytes without the final 0, not characters of the text. The byte 0xC1
    // counts as one although it yields two characters.
    const uint32_t length = FPos - begin - (ended ? 1 : 0);
    args.push_back(TSCUMMArg::String(std::move(text), begin, length));
    // Added even when it is empty, so a message entry has the same arguments whether or not it
    // shows variables.
    args.push_back(std::move(variables));
    AddCommand(token, std::move(args));
    // The text read so far is already in its entry, and AddCommand has moved FStart to the end, so
    // the error entry covers no bytes.
    if (!ended)
        AddError("message without its end");
}

// The resource number comes first in the bytes and the operation code after it, so the operand is
// read before the token is known. Code 0x31, for example, gives token 339 with that number as its
// argument.
void TSCUMM1Disassembler::DoResource1()
{
    TSCUMMArgs args;
    ReadOperands("b8", args);
    const uint8_t code = ReadByte();
    for (const TSubOperation &operation : ResourceOperations1)
        if (operation.Code == code) {
            AddCommand(operation.Token, std::move(args));
            return;
        }
    // An unknown code drops the operand from the arguments, but the entry still covers its bytes,
    // so no offset shifts.
    AddCommand(10, {});
}

// Splits the instruction into three entries: the opcode, the actor operand, and the operation with
// its value. The actor may be a variable by bit 7 of the opcode and the value by bit 6.
void TSCUMM1Disassembler::DoActor1()
{
    AddCommand(83, {}); // actor-stuff
    TSCUMMArgs actor;
    ReadOperands("b8", actor);
    AddCommand(256, std::move(actor)); // actor-init
    // The value stands before the operation code, so it is read even for an operation that has no
    // use for it.
    TSCUMMArgs value;
    ReadOperands("b4", value);
    const uint8_t code = ReadByte();
    // FStart has not moved since the actor entry, so the name's entry also covers the unused value
    // and the code.
    if (code == 0x03) {
        DecodeString(269, {}); // actor-name; the value is not used
        return;
    }
    for (const TSubOperation &operation : ActorOperations1)
        if (operation.Code == code) {
            AddCommand(operation.Token, std::move(value));
            return;
        }
    // An unknown operation keeps its value as an argument, so the listing still shows it.
    AddCommand(1, std::move(value));
}

// Chooses the token from the actor operand and leaves the message and the entry to DecodeString.
// The entry covers the opcode, the actor and the text.
void TSCUMM1Disassembler::DoPrint1()
{
    TSCUMMArgs args;
    ReadOperands("b8", args);
    const TSCUMMArg &actor = args.front();
    uint16_t token = 158; // say-line-simple
    // The kind is tested first because a variable may also be numbered 252 to 255, and then it
    // names whatever actor it holds at run time. A constant 254 gives index 2, token 138.
    if (actor.Kind == akNumber && actor.Value >= 252 && actor.Value <= 255) {
        static const uint16_t special[] = {141, 139, 138, 140}; // system, debug, cursor, line
        token = special[actor.Value - 252];
        // The token now tells the target, so the number is dropped. This must come after the
        // lookup, since actor refers to an element of args.
        args.clear();
    }
    DecodeString(token, std::move(args));
}

void TSCUMM1Disassembler::DoRoom1()
{
    TSCUMMArgs args;
    ReadOperands("b8b4", args);
    // Overwrites FOpcode, so it has to follow ReadOperands, which needs bits 7 and 6 of the
    // original opcode to tell variables from constants.
    FOpcode = ReadByte();
    // The low five bits select the operation, so 0x21 counts as code 1.
    const uint8_t code = FOpcode & 0x1F;
    // Other codes make no entry: their bytes open the next entry.
    if (code == 1 || code == 2)
        AddCommand(374, std::move(args)); // room-scroll
}

// An override is followed by a jump instruction. Its opcode and offset are taken into the same
// entry, four bytes with the override's own opcode, so the jump gets no entry of its own.
void TSCUMM1Disassembler::DoOverride1()
{
    // 0x18 is the jump opcode of the table. Another byte causes just a warning, and the next two
    // bytes are still read as the offset.
    if (ReadByte() != 0x18)
        Warn("No jump after override");
    TSCUMMArgs args;
    const int16_t offset = ReadWord();
    args.push_back(TSCUMMArg::Number(offset));
    AddCommand(129, std::move(args)); // override-on
    // The target counts from FPos, which must stand just past the offset. With the opcode at 100,
    // FPos is 104 and an offset of -4 leads back to 100. An error entry, if one is needed, follows
    // the override's entry.
    CheckJumpTarget(offset);
}

// The byte after the opcode selects the form: 0 deletes a verb, 0xFF sets a verb's state, and
// another value is itself the number of a verb to create. The first entry covers the opcode, and
// the following ones share out the remaining bytes.
void TSCUMM1Disassembler::DoVerb1()
{
    AddCommand(192, {}); // verb-stuff
    const uint8_t selector = ReadByte();
    TSCUMMArgs verb;
    if (selector == 0) {
        ReadOperands("b8", verb);
        AddCommand(425, std::move(verb)); // verb-init
        // The verb entry before it has taken the bytes read so far, so this one has length 0.
        AddCommand(434, {});              // verb-delete
        return;
    }
    if (selector == 0xFF) {
        ReadOperands("Y", verb);
        AddCommand(425, std::move(verb));
        // Read after the verb entry is added, so the state byte belongs to the entry that tells
        // its meaning. A state other than 0 or 1 gives token 16.
        const uint8_t state = ReadByte();
        AddCommand(state == 0 ? 433 : state == 1 ? 432 : 16, {}); // verb-off, verb-on
        return;
    }
    // The selector has been consumed as the verb number, which is therefore a constant from 1 to
    // 254.
    verb.push_back(TSCUMMArg::Number(selector));
    AddCommand(425, std::move(verb));
    TSCUMMArgs args;
    // ReadByte left FOpcode alone, so bit 7 still tells whether the third operand is a constant
    // (0x7A) or a variable (0xFA).
    ReadOperands("YYb8Y", args); // x, y, the verb's object, a constant
    // The name follows the four operands directly, and DecodeString puts it and its variable list
    // after them in the same entry.
    DecodeString(436, std::move(args)); // verb-new
}

