/*
 * Turns a compiled Lua chunk into a text listing. ListChunk undumps the bytes and gives the main
 * function to TListing, which writes a header, the parameter names and the instructions, then
 * calls itself for the functions that the instructions push. Lines leave one at a time through the
 * write callback; Decode collects them, WriteLines passes the caller's callback straight on.
 * Instructions have to be listed in code order, because a SETLINE sets the line by which the
 * locals after it are named.
 */
#include "decoderLua.h"

#include "uFormat.h"
#include "uLuaDescribe.h"
#include "uLuaText.h"
#include "uLuaUndump.h"

#include <cstdio>

namespace {

// The name of local slot k at a source line, from the debug list: entries
// before the line open (named) or close (unnamed) a local, the way the Lua
// runtime itself names locals.
std::string localName(const TLuaProtoFunc &f, int32_t k, int32_t line)
{
    int32_t count = 0;
    std::string name;
    for (const TLuaLocVar &local : f.Locals) {
        // Relies on the entries being in line order. One on the asked line itself is not counted,
        // so a local has no name yet on the line that opens it.
        if (local.VarLine >= line)
            break;
        if (!local.VarName.empty()) {
            if (count++ == k)
                name = local.VarName;
        } else if (--count <= k) {
            // A closing ends the newest local; slot k is gone only once count has dropped to k or
            // below.
            name.clear();
        }
    }
    return name;
}

class TListing {
public:
    explicit TListing(const std::function<void(std::string_view)> &write) : write_(write) {}

    void ListFunction(const TLuaProtoFunc &f, const TLuaProtoFunc *parent, int32_t useOffset)
    {
        write_("");
        write_(header(f, parent, useOffset));
        if (!f.Locals.empty())
            write_(localsLine(f));
        // The nested calls below reset this field too, which does no harm because they start only
        // after this function's own instructions are all written.
        line_ = 0;
        std::vector<TLuaOpcodeInfo> instructions;
        DecodeLuaFunction(f, instructions);
        for (const TLuaOpcodeInfo &info : instructions)
            write_(instructionLine(f, info));
        // A second pass, so that nested functions follow this listing instead of breaking into it.
        // A function pushed by two instructions is listed twice, each time with the offset of that
        // use.
        for (const TLuaOpcodeInfo &info : instructions) {
            if (info.OpClass != lcPUSHCONSTANT && info.OpClass != lcCLOSURE)
                continue;
            if (const TLuaProtoFunc *body = f.FunctionConstant(info.A()))
                ListFunction(*body, &f, info.Position);
        }
    }

private:
    static std::string header(const TLuaProtoFunc &f, const TLuaProtoFunc *parent, int32_t useOffset)
    {
        if (f.IsMain())
            return Format("main of \"%s\" (%d bytes at %x)", {f.SourceName, f.CodeSize, f.CodeOffset});
        // Keeps the null parent of the outermost call from being dereferenced below.
        if (!parent)
            return "";
        return Format("function defined at \"%s\":%d (%d bytes at %x); used at ",
                      {f.SourceName, int(f.LineDefined), f.CodeSize, f.CodeOffset}) +
               (parent->IsMain() ? std::string("main") : Format("%x", {parent->CodeOffset})) +
               Format("+%d", {useOffset});
    }

    static std::string localsLine(const TLuaProtoFunc &f)
    {
        const int32_t n = f.ParamCount();
        std::string line = "locals:";
        // The parameters are taken from the start of the debug list, which may hold fewer names
        // than there are parameters.
        for (int32_t i = 0; i < n && size_t(i) < f.Locals.size(); ++i)
            line += " " + f.Locals[size_t(i)].VarName;
        return line;
    }

    // "%6d  ", the bytes as "%.2x" padded to ten columns, "%-13s", a tab,
    // "%d " for each operand read, and the comment. Written directly: a
    // listing has a line for every instruction of the chunk.
    std::string instructionLine(const TLuaProtoFunc &f, const TLuaOpcodeInfo &info)
    {
        // Roomy enough for the fixed columns: 8 for the position, 10 for up to five bytes, 13 for
        // the mnemonic and a tab make 32 characters.
        char buffer[64];
        int length = std::snprintf(buffer, sizeof buffer, "%6d  ", int(info.Position));
        for (int32_t i = 0; i < info.OpSize; ++i)
            length += std::snprintf(buffer + length, sizeof buffer - size_t(length), "%02X",
                                    unsigned(f.Code[size_t(info.Position + i)]));
        // Pads the bytes to their column: an instruction of 2 bytes has printed 4 digits and gets
        // (5 - 2) * 2 = 6 spaces.
        length += std::snprintf(buffer + length, sizeof buffer - size_t(length), "%*s%-13s\t",
                                (5 - info.OpSize) * 2, "", info.Mnemonic);
        std::string line(buffer, size_t(length));
        // A value of -1 marks an operand as absent.
        for (int32_t operand : {info.Arg, info.Arg2})
            if (operand != -1) {
                line += std::to_string(operand);
                line += ' ';
            }
        return line + comment(f, info);
    }

    std::string comment(const TLuaProtoFunc &f, const TLuaOpcodeInfo &info)
    {
        switch (info.OpClass) {
        case lcPUSHCONSTANT:
        case lcGETGLOBAL:
        case lcGETDOTTED:
        case lcPUSHSELF:
        case lcSETGLOBAL:
            return "\t; " + LuaConstantText(f, info.A());
        case lcPUSHLOCAL:
        case lcSETLOCAL:
            return "\t; " + localName(f, info.A(), line_);
        case lcONTJMP:
        case lcONFJMP:
        case lcJMP:
        case lcIFFJMP:
        case lcIFTUPJMP:
        case lcIFFUPJMP:
            return Format("\t; to %d", {info.JumpTarget()});
        case lcSETLINE:
            // Kept for naming the locals of the instructions that follow.
            line_ = info.A();
            return Format("\t; \"%s\":%d", {f.SourceName, line_});
        default:
            return "";
        }
    }

    // A reference, so the callback must outlive the listing object; in ListChunk that object is a
    // temporary.
    const std::function<void(std::string_view)> &write_;
    int32_t line_ = 0;
};

} // namespace

std::string LuaConstantText(const TLuaProtoFunc &f, int32_t index)
{
    // A bad index becomes text in the listing instead of an exception, so the remaining
    // instructions are still listed.
    if (index < 0 || size_t(index) >= f.Constants.size())
        return Format("(bad constant #%d: max=%d)", {index, int32_t(f.Constants.size())});
    const TLuaObject &constant = f.Constants[size_t(index)];
    switch (constant.Kind) {
    case lkNumber: return LuaShortNumberText(constant.Number);
    case lkString: return LuaQuotedString(constant.Str);
    default:
        return constant.Func ? Format("function at %x", {constant.Func->CodeOffset}) : "function (no body)";
    }
}

std::string TLuaDecoder::GetDisplayName(TBlock &)
{
    return "Undumped Lua Script";
}

uint8_t TLuaDecoder::GetHighlighting(const std::string &, TBlock &)
{
    return thPlain;
}

void TLuaDecoder::ListChunk(std::span<const uint8_t> bytes, int64_t offset,
                            const std::function<void(std::string_view)> &write)
{
    TLuaUndumper undumper;
    undumper.LoadChunk(bytes, offset);
    TListing(write).ListFunction(undumper.Main(), nullptr, 0);
}

std::vector<std::string> TLuaDecoder::ListChunk(std::span<const uint8_t> bytes, int64_t offset)
{
    std::vector<std::string> lines;
    ListChunk(bytes, offset, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

void TLuaDecoder::Decode(const std::string &fileName, TBlock &block, std::vector<std::string> &lines)
{
    const std::vector<uint8_t> bytes = ReadBlock(fileName, block);
    lines = ListChunk(bytes, block.Offset);
}

void TLuaDecoder::WriteLines(const std::string &fileName, TBlock &block,
                             const std::function<void(std::string_view)> &write)
{
    const std::vector<uint8_t> bytes = ReadBlock(fileName, block);
    ListChunk(bytes, block.Offset, write);
}

void TLuaDecoder::Describe(const std::string &fileName, TBlock &block, TJson &out)
{
    TTextDecoder::Describe(fileName, block, out);
    DescribeLuaChunk(ReadBlock(fileName, block), block.Offset, out);
}
