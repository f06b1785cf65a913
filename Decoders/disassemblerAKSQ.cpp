/*
 * Lists the byte program of an actor sequence as text, one line per command with its position and
 * raw bytes. ListActorSequence reads a code, then the operands that code needs, and ends the line;
 * TSequenceReader collects the hex column as a side effect of those reads. Everything belonging to
 * a line must therefore be read before Line is called. Decode supplies the block's data after its
 * first eight bytes and appends the result to the caller's lines.
 */
#include "disassemblerAKSQ.h"

#include "uFormat.h"

#include <map>

namespace {

// Reads the program and records every byte and word read for the line's hex
// column. Reads past the end give 0 and mark the program as cut short.
class TSequenceReader {
public:
    explicit TSequenceReader(std::span<const uint8_t> program) : program_(program) {}

    bool AtEnd() const { return at_ >= program_.size(); }
    bool CutShort() const { return cutShort_; }

    uint8_t Byte()
    {
        const uint8_t value = next();
        // A read past the end also adds its 00 here, so the last line of a truncated program can
        // show bytes that are not in the data.
        hex_ += Format(" %.2x", {int32_t(value)});
        return value;
    }
    // The 16-bit value from two bytes; the hex column shows them as a
    // little-endian word.
    uint16_t Word(bool bigEndian = false)
    {
        // For the bytes 12 34 the hex column shows 3412 in either case; the result is 0x3412, or
        // 0x1234 with bigEndian set.
        const uint8_t first = next(), second = next();
        const uint16_t little = uint16_t(first | second << 8);
        hex_ += Format(" %.4x", {int32_t(little)});
        return bigEndian ? uint16_t(first << 8 | second) : little;
    }
    int16_t SignedWord() { return int16_t(Word()); }

    // Ends a line: "position hex text"; the next line starts where this one
    // stopped reading.
    void Line(const std::string &text, std::vector<std::string> &lines)
    {
        lines.push_back(Format("0x%.4x %-18s  %s", {int32_t(lineStart_), hex_, text}));
        hex_.clear();
        // Positions count from the start of the program given, not of the block. A line for which
        // nothing was read, such as a closing brace, repeats the position of the line after it.
        lineStart_ = at_;
    }

private:
    uint8_t next()
    {
        if (at_ >= program_.size()) {
            // The position stays at the end, so further reads keep returning 0 and callers can
            // finish their line before testing CutShort.
            cutShort_ = true;
            return 0;
        }
        return program_[at_++];
    }

    std::span<const uint8_t> program_;
    size_t at_ = 0;
    size_t lineStart_ = 0;
    std::string hex_;
    bool cutShort_ = false;
};

// The commands that take no operands, by code.
const std::map<uint16_t, const char *> &plainCommands()
{
    static const std::map<uint16_t, const char *> commands = {
        {0xC001, "Return;"},
        {0xC031, "if Set Jump"},
        {0xC040, "Var += "},
        {0xC050, "Ignore"},
        {0xC060, "IncVar"},
        {0xC061, "QueueSoundQuick;"},
        {0xC070, "if Start or == Jump"},
        {0xC071, "if != Jump"},
        {0xC072, "if < Jump"},
        {0xC073, "if <= Jump"},
        {0xC074, "if > Jump"},
        {0xC075, "if >= Jump"},
        {0xC080, "StartAnim"},
        {0xC081, "StartVarAnim"},
        {0xC082, "Random"},
        {0xC083, "SetActorClip"},
        {0xC084, "StartAnimInActor"},
        {0xC085, "SetVarInActor"},
        {0xC086, "HideActor"},
        {0xC087, "SetDrawOffs"},
        {0xC088, "JumpTable"},
        {0xC089, "SoundStuff"},
        {0xC08A, "Flip"},
        {0xC08B, "UnknownCommand;"},
        {0xC08C, "Ignore3"},
        {0xC08D, "Ignore2"},
        {0xC090, "if Start or == Skip"},
        {0xC091, "if != Skip"},
        {0xC092, "if < Skip"},
        {0xC093, "if <= Skip"},
        {0xC094, "if > Skip"},
        {0xC095, "if >= Skip"},
        {0xC09F, "ClearFlag"},
    };
    return commands;
}

void listMultiCel(TSequenceReader &in, std::vector<std::string> &lines)
{
    const uint8_t count = in.Byte();
    in.Line(Format("MultiCel %3d {", {int32_t(count)}), lines);
    // Testing for the end keeps a truncated program with a large count from producing up to 255
    // lines of zeros.
    for (int32_t i = 0; i < count && !in.CutShort(); ++i) {
        const int16_t x = in.SignedWord();
        const int16_t y = in.SignedWord();
        int32_t cel = in.Byte();
        // A set top bit means a second byte follows: 0x81 0x05 gives 1 * 256 + 5 = 261. Bits 4 to
        // 6 of the first byte are not used.
        if (cel & 0x80)
            cel = (cel & 15) * 256 + in.Byte();
        in.Line(Format("  x =%4d , y =%4d , cel =%3d;", {int32_t(x), int32_t(y), cel}), lines);
    }
    in.Line("}", lines);
}

} // namespace

std::vector<std::string> ListActorSequence(std::span<const uint8_t> program)
{
    std::vector<std::string> lines;
    TSequenceReader in(program);
    while (!in.AtEnd() && !in.CutShort()) {
        uint16_t code = in.Byte();
        // Codes with the top bit set take two bytes, high byte first, so C0 10 becomes 0xC010.
        // Smaller ones are complete in one byte and end up in the default case as cel numbers.
        if (code & 0x80)
            code = uint16_t(code << 8 | in.Byte());
        if (const auto plain = plainCommands().find(code); plain != plainCommands().end()) {
            in.Line(plain->second, lines);
            continue;
        }
        switch (code) {
        case 0xC010: {
            // This value is stored high byte first, unlike the jump target and the coordinates, so
            // the number shown differs in byte order from the hex column.
            const uint16_t value = in.Word(true);
            const uint8_t variable = in.Byte();
            in.Line(Format("Var%d = %d;", {int32_t(variable), int32_t(value)}), lines);
            break;
        }
        case 0xC015:
            // The operand is read while the argument is being built, before Line itself runs, so
            // its byte still appears on this line.
            in.Line(Format("QueueSound %d;", {int32_t(in.Byte())}), lines);
            break;
        case 0xC020:
            listMultiCel(in, lines);
            break;
        case 0xC030:
            in.Line(Format("Jump 0x%.4x;", {int32_t(in.Word())}), lines);
            break;
        case 0xC0FF:
            in.Line("end;", lines);
            // The second call adds a line without text as a separator. Reading goes on afterwards,
            // since more commands may follow an end.
            in.Line("", lines);
            break;
        default:
            // The format uses its one argument twice, in decimal and in hex. Two-byte codes
            // without a case of their own are listed this way too.
            in.Line(Format("Cel: %0:d (0x%0:.4x)", {int32_t(code)}), lines);
            break;
        }
    }
    if (in.CutShort())
        lines.push_back("; the sequence ends inside the last command");
    return lines;
}

bool TAKSQDisassembler::CanDecode(const std::string &, TBlock &)
{
    return true;
}

std::string TAKSQDisassembler::GetDisplayName(TBlock &)
{
    return "Decompiled Actor Sequence";
}

void TAKSQDisassembler::Decode(const std::string &fileName, TBlock &block, std::vector<std::string> &lines)
{
    // The spans below only view these bytes, so the vector has to stay alive until the listing is
    // made.
    const std::vector<uint8_t> bytes = ReadBlock(fileName, block);
    const std::span<const uint8_t> all(bytes);
    // The limit keeps subspan within its precondition: a block of fewer than eight bytes gives an
    // empty program and no lines.
    const std::vector<std::string> listing = ListActorSequence(all.subspan(std::min<size_t>(8, all.size())));
    lines.insert(lines.end(), listing.begin(), listing.end());
}
