#include "decompilerLua.h"

#include "uFormat.h"
#include "uLuaDescribe.h"
#include "uLuaSource.h"
#include "uLuaText.h"
#include "uLuaUndump.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// Limits that keep a hostile chunk from exhausting memory or the call stack;
// compiled scripts stay far below them.
constexpr size_t kMaxStackSlots = 1024;
constexpr size_t kMaxExpressionBytes = 1 << 20;
constexpr size_t kMaxStackBytes = 16 << 20;
// Source text is about as long as its code; far more is a sign of a chunk
// made to blow up.
constexpr size_t kBaseOutputBytes = 4 << 20;
constexpr size_t kOutputBytesPerCodeByte = 32;
constexpr int kMaxNesting = 200;

enum TSlotKind : uint8_t {
    skValue,        // an expression not yet stored anywhere
    skLocal,        // a declared local variable
    skMethod,       // obj:name, pushed by PUSHSELF below its object
    skSelf,         // the object of a method call, passed as its first argument
    skTable,        // a table constructor being filled
    skImplicitNil,  // nils the compiler adds for missing values
    skMultiTail,    // further results of the call in the slot below
};

// What only some values carry: tables, functions, and values evaluated
// beside them and thrown away. Kept apart so that the common slot is small
// and cheap to move.
struct TSlotParts {
    std::string Extra;  // values that were evaluated and thrown away
    // line marks of a table or function, kept apart from its text: before
    // it, and before its closing brace or "end"
    std::string Marks;
    std::string CloseMarks;
    // a function constant: its parameters and body, for "function name(...)"
    bool IsFunction = false;
    std::string Params;
    std::string Body;
    // a table constructor: its list and record parts in source order
    std::vector<std::string> Items[2];
    size_t ItemBytes = 0;
    int FirstPart = -1;
    int32_t Expected = 0;  // fields the constructor was compiled with
    int32_t Added = 0;
};

struct TSlot {
    TSlotKind Kind = skValue;
    bool IsNil = false;    // a nil that the compiler may have added
    int32_t String = -1;   // the string constant the value is (key of t.name)
    int Line = 0;          // the source line recorded last when it was pushed
    TLuaExpr Expr;
    std::unique_ptr<TSlotParts> Parts;

    TSlotParts &parts()
    {
        if (!Parts)
            Parts = std::make_unique<TSlotParts>();
        return *Parts;
    }
    bool isFunction() const { return Parts && Parts->IsFunction; }
    const std::string &extra() const
    {
        static const std::string none;
        return Parts ? Parts->Extra : none;
    }
    TSlot clone() const
    {
        TSlot copy;
        copy.Kind = Kind;
        copy.IsNil = IsNil;
        copy.String = String;
        copy.Line = Line;
        copy.Expr = Expr;
        if (Parts)
            copy.Parts = std::make_unique<TSlotParts>(*Parts);
        return copy;
    }
};

TSlot valueSlot(std::string text, int prec, TSlotKind kind = skValue)
{
    TSlot slot;
    slot.Kind = kind;
    slot.Expr = {std::move(text), prec};
    return slot;
}

// Whether name has the form of a made-up name ("arg3", "local12").
bool isMadeUpForm(const std::string &name)
{
    for (std::string_view prefix : {"arg", "local"})
        if (name.size() > prefix.size() && name.starts_with(prefix))
            return std::all_of(name.begin() + std::ptrdiff_t(prefix.size()), name.end(),
                               [](char c) { return c >= '0' && c <= '9'; });
    return false;
}

// Lists of texts for building statements, reused from one to the next: a
// borrowed list is empty and goes back when its lease ends.
class TTextListPool {
public:
    class TLease {
    public:
        explicit TLease(TTextListPool &pool) : Pool(pool)
        {
            if (!pool.Free.empty()) {
                List = std::move(pool.Free.back());
                pool.Free.pop_back();
            }
        }
        ~TLease()
        {
            List.clear();
            Pool.Free.push_back(std::move(List));
        }
        TLease(const TLease &) = delete;
        TLease &operator=(const TLease &) = delete;
        std::vector<std::string> &operator*() { return List; }
        std::vector<std::string> *operator->() { return &List; }

    private:
        TTextListPool &Pool;
        std::vector<std::string> List;
    };

private:
    std::vector<std::vector<std::string>> Free;
};

// What all functions of a chunk share: the amount of text written so far,
// and for each function the globals of a made-up name's form that it or a
// function inside it reads or writes.
struct TChunkContext {
    size_t OutputBytes = 0;
    size_t OutputLimit = kBaseOutputBytes;
    std::unordered_map<const TLuaProtoFunc *, std::vector<std::string>> Globals;
    // A function's decoded instructions and their index by code position,
    // one set for each depth of nesting, reused from function to function.
    struct TBuffers {
        std::vector<TLuaOpcodeInfo> Ins;
        std::vector<uint32_t> IndexOf;
    };
    std::vector<TBuffers> Buffers;
    TTextListPool Lists;

    // Fills Globals for f and the functions inside it; returns f's.
    std::vector<std::string> CollectGlobals(const TLuaProtoFunc &f, int depth)
    {
        if (depth > kMaxNesting)
            throw ELuaError(Format("Lua functions are nested more than %d deep.", {kMaxNesting}));
        std::vector<std::string> names;
        // Only a function with a constant of that form can name such a global.
        if (std::any_of(f.Constants.begin(), f.Constants.end(),
                        [](const TLuaObject &c) { return c.Kind == lkString && isMadeUpForm(c.Str); })) {
            std::vector<TLuaOpcodeInfo> instructions;
            DecodeLuaFunction(f, instructions);
            for (const TLuaOpcodeInfo &ins : instructions)
                if (ins.OpClass == lcGETGLOBAL || ins.OpClass == lcSETGLOBAL)
                    if (const std::string *name = f.StringConstant(ins.A()); name && isMadeUpForm(*name))
                        names.push_back(*name);
        }
        for (const TLuaObject &constant : f.Constants)
            if (constant.Func)
                for (std::string &name : CollectGlobals(*constant.Func, depth + 1))
                    names.push_back(std::move(name));
        if (names.empty())
            return names;
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        Globals[&f] = names;
        return names;
    }
};

std::string tableText(const TSlotParts &t)
{
    if (t.FirstPart < 0)
        return t.Marks + "{" + t.CloseMarks + "}";
    const int second = 1 - t.FirstPart;
    std::string text;
    text.reserve(t.Marks.size() + t.ItemBytes + 2 * (t.Items[0].size() + t.Items[1].size()) + t.CloseMarks.size() + 6);
    text += t.Marks;
    text += "{ ";
    text += JoinLuaTexts(t.Items[t.FirstPart], ", ");
    if (!t.Items[second].empty()) {
        text += "; ";
        text += JoinLuaTexts(t.Items[second], ", ");
    }
    text += ' ';
    text += t.CloseMarks;
    text += '}';
    return text;
}

class TFunctionDecompiler {
public:
    // output: where the main function hands each finished top-level line
    // (none for nested functions, whose text becomes part of an expression).
    TFunctionDecompiler(const TLuaProtoFunc &f, std::vector<std::string> upvalues, TChunkContext &chunk, int depth,
                        TLuaTextRenderer *output = nullptr)
        : F(f), Upvalues(std::move(upvalues)), Chunk(chunk), Depth(depth), Output(output)
    {
        if (depth > kMaxNesting)
            throw ELuaError(Format("Lua functions are nested more than %d deep.", {kMaxNesting}));
        if (Chunk.Buffers.size() <= size_t(depth))
            Chunk.Buffers.resize(size_t(depth) + 1);
        Ins.swap(Chunk.Buffers[size_t(depth)].Ins);
        IndexOf.swap(Chunk.Buffers[size_t(depth)].IndexOf);
        DecodeLuaFunction(f, Ins);
        IndexOf.assign(f.Code.size() + 1, uint32_t(Ins.size()));
        for (size_t i = 0; i < Ins.size(); ++i)
            IndexOf[size_t(Ins[i].Position)] = uint32_t(i);
        for (const TLuaLocVar &local : f.Locals)
            if (!local.VarName.empty()) {
                DebugNames.push_back(local.VarName);
                DebugLines.push_back(local.VarLine);
            }
        for (size_t i = 0; i < Ins.size(); ++i)
            if (Ins[i].OpClass == lcIFFUPJMP)
                RepeatEnds[indexAt(Ins[i].JumpTarget())].push_back(i);
        reserveNames();
    }

    ~TFunctionDecompiler()
    {
        Ins.swap(Chunk.Buffers[size_t(Depth)].Ins);
        IndexOf.swap(Chunk.Buffers[size_t(Depth)].IndexOf);
    }
    TFunctionDecompiler(const TFunctionDecompiler &) = delete;
    TFunctionDecompiler &operator=(const TFunctionDecompiler &) = delete;

    // Decompiles the parameter list and the body lines (indentation from 0);
    // the main function hands them to its output as they are finished.
    void Run()
    {
        const int32_t params = F.ParamCount();
        std::vector<std::string> names;
        for (int32_t i = 0; i < params; ++i)
            names.push_back(declareNewLocal(madeUpName("arg", MadeUpParams)));
        if (F.HasVarArgs()) {
            declareNewLocal("arg");
            names.push_back("...");
        }
        ParamText = JoinLuaTexts(names, ", ");
        // Instruction 0 and 1 are the stack size and the parameter count;
        // the last is ENDCODE.
        block(2, Ins.size() - 1, false);
        if (Output) {
            if (!PendingMarks.empty())
                Out.Add(0, std::exchange(PendingMarks, std::string()));
            Out.Release(Out.size(), [this](TLuaLine &line) { Output->Add(line); });
        }
    }

    const std::string &Params() const { return ParamText; }
    // Marks left at the end of the body: they belong to its "end".
    const std::string &TrailingMarks() const { return PendingMarks; }

    // The body as text, one more level in, each line ended.
    std::string BodyText()
    {
        size_t size = 0;
        for (size_t i = Out.First(); i < Out.size(); ++i)
            size += Out[i].Text.size() + 16;
        std::string body;
        body.reserve(size);
        for (size_t i = Out.First(); i < Out.size(); ++i) {
            const TLuaLine &entry = Out[i];
            ForEachLuaLine(entry.Text, [&](std::string_view line) {
                if (!line.empty()) {
                    body.append(size_t(std::max(entry.Indent, 0) + 1) * 2, ' ');
                    body += line;
                }
                body += '\n';
            });
        }
        return body;
    }

private:
    struct TBlockState {
        size_t FirstLocal = 0;
        int Statements = 0;
        bool OnlyIf = false;
        // a scope closed before the block's end, waiting to learn whether
        // more statements follow (then it was a do ... end)
        bool ClosePending = false;
        size_t CloseDeclLine = 0;
        size_t CloseEndLine = 0;
        std::string CloseMarks;  // the line record of that scope's "end"
    };

    // ---- names and locals --------------------------------------------------

    // Made-up names are numbered within each function (arg1, local1, ...)
    // and pass over the names the function reaches otherwise: a global
    // that it or a function inside it names, an upvalue, a name from the
    // debug list. A local of such a name would hide the global, and Lua
    // refuses both a global and an upvalue whose name is a local in scope
    // of the function or one around it.
    void reserveNames()
    {
        if (auto it = Chunk.Globals.find(&F); it != Chunk.Globals.end())
            Reserved = it->second;
        for (const std::vector<std::string> *names : {&Upvalues, &DebugNames})
            for (const std::string &name : *names)
                if (isMadeUpForm(name))
                    Reserved.push_back(name);
    }

    std::string madeUpName(const char *prefix, int &counter) const
    {
        for (;;) {
            std::string name = prefix + std::to_string(++counter);
            if (std::find(Reserved.begin(), Reserved.end(), name) == Reserved.end())
                return name;
        }
    }

    std::string declareNewLocal(const std::string &fallback)
    {
        std::string name = NextDebugName < DebugNames.size() ? DebugNames[NextDebugName++] : fallback;
        Stack.push_back(valueSlot(name, lpPrimary, skLocal));
        LocalDeclLine.push_back(Out.size());
        ++LocalCount;
        return name;
    }

    std::string localName(size_t k) const
    {
        if (k < Stack.size() && Stack[k].Kind == skLocal)
            return Stack[k].Expr.Text;
        return "local" + std::to_string(k);
    }

    // Whether the slot's text starts with a line mark.
    static bool startsWithMark(const TSlot &slot)
    {
        const std::string &text = slot.Kind == skTable || slot.isFunction() ? slot.Parts->Marks : slot.Expr.Text;
        return LeadingMarksLength(text) > 0;
    }

    // Turns the pending values up to and including slot last into local
    // variables, one "local" statement per group of slots that belong
    // together (a call with several results, trailing nils); no group
    // reaches slot bound or above.
    void declarePending(size_t last, TBlockState &state, size_t bound = SIZE_MAX)
    {
        bound = std::min(bound, Stack.size());
        while (LocalCount <= last && LocalCount < bound) {
            size_t end = LocalCount + 1;
            while (end <= last || end < bound) {
                if (end >= bound)
                    break;
                const bool belongs = Stack[end].Kind == skMultiTail || Stack[end].Kind == skImplicitNil;
                // Locals the debug list declares on one line were one statement.
                const size_t name = NextDebugName + (end - LocalCount);
                // (beyond the slot asked for, only a nil for a missing value)
                const bool sameLine = name < DebugLines.size() && DebugLines[name] == DebugLines[NextDebugName] &&
                                      (end <= last || Stack[end].IsNil) && !startsWithMark(Stack[end]);
                if (!belongs && !sameLine)
                    break;
                ++end;
            }
            TTextListPool::TLease names(Chunk.Lists), values(Chunk.Lists);
            std::string skippedMarks;
            const size_t first = LocalCount;
            // "local o" records its name at the line of the token after it,
            // "local o = nil" at its own: the debug list tells which was written.
            const bool bareNil = end == first + 1 && Stack[first].IsNil && NextDebugName < DebugLines.size() &&
                                 DebugLines[NextDebugName] > Stack[first].Line;
            for (size_t k = first; k < end; ++k) {
                TSlot &slot = Stack[k];
                if (slot.Kind != skMultiTail && slot.Kind != skImplicitNil && !bareNil)
                    values->push_back(takeText(slot));
                else
                    skippedMarks.append(slot.Expr.Text, 0, LeadingMarksLength(slot.Expr.Text));
                std::string name = NextDebugName < DebugNames.size() ? DebugNames[NextDebugName++]
                                                                     : madeUpName("local", MadeUpLocals);
                slot = valueSlot(name, lpPrimary, skLocal);
                names->push_back(std::move(name));
                LocalDeclLine.resize(k + 1);
                LocalDeclLine[k] = Out.size();
            }
            LocalCount = end;
            std::string declared = "local " + JoinLuaTexts(*names, ", ");
            if (values->empty()) {
                statement(HoistMarks(std::move(declared), skippedMarks), state);
            } else {
                declared += " = ";
                std::string rest = JoinLuaTexts(*values, ", ");
                rest += skippedMarks;
                statement(HoistMarks(std::move(declared), rest), state);
            }
        }
    }

    void declareAllPending(TBlockState &state)
    {
        if (!Stack.empty())
            declarePending(Stack.size() - 1, state);
    }

    // ---- stack ---------------------------------------------------------------

    // Puts a value on the stack, with the line marks waiting for it.
    TSlot &push(TSlot &&slot)
    {
        checkDepth();
        return settle(Stack.emplace_back(std::move(slot)));
    }

    TSlot &push(std::string text, int prec, TSlotKind kind = skValue)
    {
        checkDepth();
        TSlot &slot = Stack.emplace_back();
        slot.Kind = kind;
        slot.Expr.Text = std::move(text);
        slot.Expr.Prec = prec;
        return settle(slot);
    }

    void push(TLuaExpr &&e) { push(std::move(e.Text), e.Prec); }

    void checkDepth() const
    {
        if (Stack.size() >= kMaxStackSlots)
            throw ELuaError(Format("Lua function at %x needs more than %d stack values to decompile.",
                                   {F.CodeOffset, int(kMaxStackSlots)}));
    }

    TSlot &settle(TSlot &slot)
    {
        slot.Line = LastLine;
        if (!PendingMarks.empty()) {
            if (slot.Kind == skTable || slot.isFunction())
                slot.parts().Marks.insert(0, PendingMarks);
            else
                slot.Expr.Text.insert(0, PendingMarks);
            PendingMarks.clear();
        }
        if (slot.Expr.Text.size() > kMaxExpressionBytes)
            throw ELuaError(Format("Lua function at %x builds an expression too large to decompile.", {F.CodeOffset}));
        checkStackBytes(slot.Expr.Text.size() + (slot.Parts ? slot.Parts->Body.size() : 0));
        return slot;
    }

    // Counts what is pushed; past the limit, the texts still on the stack
    // are measured, and too much of them is an error.
    void checkStackBytes(size_t added)
    {
        PushedBytes += added;
        if (PushedBytes <= kMaxStackBytes)
            return;
        PushedBytes = 0;
        for (const TSlot &slot : Stack) {
            PushedBytes += slot.Expr.Text.size();
            if (slot.Parts)
                PushedBytes += slot.Parts->Body.size() + slot.Parts->Extra.size() + slot.Parts->ItemBytes;
        }
        if (PushedBytes > kMaxStackBytes)
            throw ELuaError(Format("Lua function at %x holds too much text to decompile.", {F.CodeOffset}));
    }

    TSlot pop()
    {
        if (Stack.empty() || Stack.size() <= LocalCount) {
            // Damaged code takes more than was pushed; say so in the text.
            if (!Stack.empty() && Stack.size() <= LocalCount && LocalCount > 0) {
                TSlot slot = std::move(Stack.back());
                Stack.pop_back();
                --LocalCount;
                return slot;
            }
            return valueSlot("missing_value", lpPrimary);
        }
        TSlot slot = std::move(Stack.back());
        Stack.pop_back();
        return slot;
    }

    // The expression of the value popped (valueExpr of pop()).
    TLuaExpr popExpr()
    {
        if (Stack.size() > LocalCount && Stack.back().Kind != skTable && !Stack.back().isFunction()) {
            TLuaExpr e = std::move(Stack.back().Expr);
            Stack.pop_back();
            return e;
        }
        TSlot slot = pop();
        return takeExpr(slot);
    }

    // The text of the value popped (valueText of pop()).
    std::string popText()
    {
        if (Stack.size() > LocalCount && Stack.back().Kind != skTable && !Stack.back().Parts) {
            std::string text = std::move(Stack.back().Expr.Text);
            Stack.pop_back();
            return text;
        }
        TSlot slot = pop();
        return takeText(slot);
    }

    // The value's expression; a table or function is written out.
    static TLuaExpr valueExpr(const TSlot &slot)
    {
        if (slot.Kind == skTable)
            return {slot.Parts ? tableText(*slot.Parts) : "{}", lpSimple};
        if (slot.isFunction()) {
            const TSlotParts &p = *slot.Parts;
            return {p.Marks + "function (" + p.Params + ")\n" + p.Body + p.CloseMarks + "end", lpSimple};
        }
        return slot.Expr;
    }

    // valueExpr of a slot that is used up.
    static TLuaExpr takeExpr(TSlot &slot)
    {
        if (slot.Kind == skTable || slot.isFunction())
            return valueExpr(slot);
        return std::move(slot.Expr);
    }

    // The value's text with what was thrown away beside it.
    static std::string valueText(const TSlot &slot)
    {
        std::string text = valueExpr(slot).Text;
        text += slot.extra();
        return text;
    }

    static std::string takeText(TSlot &slot)
    {
        std::string text = takeExpr(slot).Text;
        text += slot.extra();
        return text;
    }

    std::string takeMarks() { return std::exchange(PendingMarks, std::string()); }

    // A line record: before the token that follows, or, right after an if
    // or while, before its "end", or after a finished table, before its "}".
    void setLine(size_t i, int32_t line)
    {
        const std::string mark = LuaLineMark(line);
        LastLine = line;
        // A record followed by the code of a token is that token's; either
        // reading compiles the same, this one keeps closers on their lines.
        if (i + 1 < Ins.size() && startsToken(at(i + 1).OpClass)) {
            PendingMarks += mark;
            return;
        }
        if (ClosedScope && PendingMarks.empty() && ClosedScope->CloseMarks.empty()) {
            ClosedScope->CloseMarks = mark;
            ClosedScope = nullptr;
            return;
        }
        if (AfterStructure && PendingMarks.empty() && CloserLine < Out.size()) {
            Out[CloserLine].Text.insert(0, mark);
            AfterStructure = false;
            return;
        }
        const uint8_t previous = i > 0 ? at(i - 1).OpClass : uint8_t(lcNOP);
        if (PendingMarks.empty() && Stack.size() > LocalCount && Stack.back().Kind == skTable &&
            (previous == lcCREATEARRAY || previous == lcSETLIST || previous == lcSETMAP)) {
            TSlotParts &table = Stack.back().parts();
            if (table.Added == table.Expected) {
                table.CloseMarks += mark;
                return;
            }
        }
        PendingMarks += mark;
    }

    static bool startsToken(uint8_t opClass)
    {
        switch (opClass) {
        case lcPUSHNIL:
        case lcPUSHNUMBER:
        case lcPUSHCONSTANT:
        case lcPUSHUPVALUE:
        case lcPUSHLOCAL:
        case lcGETGLOBAL:
        case lcCREATEARRAY:
        case lcRETCODE: return true;
        default: return false;
        }
    }

    void closer(std::string_view keyword)
    {
        PendingMarks += keyword;
        Out.Add(Indent, takeMarks());
    }

    // ---- output ----------------------------------------------------------------

    void statement(std::string text, TBlockState &state)
    {
        Chunk.OutputBytes += text.size();
        if (Chunk.OutputBytes > Chunk.OutputLimit)
            throw ELuaError(Format("Lua function at %x decompiles to more text than a script can hold.", {F.CodeOffset}));
        closeDeferredScope(state);
        Out.Add(Indent, std::move(text));
        ++state.Statements;
        state.OnlyIf = false;
    }

    // A scope closed in the middle of a block was a do ... end block.
    void closeDeferredScope(TBlockState &state)
    {
        if (!state.ClosePending)
            return;
        state.ClosePending = false;
        const size_t endLine = wrapInDo(state.CloseDeclLine, state.CloseEndLine);
        Out[endLine].Text.insert(0, std::exchange(state.CloseMarks, std::string()));
        if (ClosedScope == &state)
            ClosedScope = nullptr;
    }

    // Returns the index of the "end" line.
    size_t wrapInDo(size_t first, size_t end)
    {
        const int indent = first < Out.size() ? Out[first].Indent : Indent;
        for (size_t i = first; i < end && i < Out.size(); ++i)
            ++Out[i].Indent;
        end = std::min(end, Out.size());
        first = std::min(first, end);
        Out.Insert(end, TLuaLine{indent, "end"});
        Out.Insert(first, TLuaLine{indent, "do"});
        return end + 1;
    }

    // The main function hands on the lines of its top level that nothing
    // can change any more: all but those from the declaration of a local
    // still in scope (a later do ... end may wrap it), from a scope whose
    // end is not yet placed, and from an "end" that a line record may still
    // be put in front of.
    void releaseFinishedLines(const TBlockState &state)
    {
        size_t end = Out.size();
        if (!LocalDeclLine.empty())
            end = std::min(end, LocalDeclLine.front());
        if (state.ClosePending)
            end = std::min(end, state.CloseDeclLine);
        if (AfterStructure)
            end = std::min(end, CloserLine);
        Out.Release(end, [this](TLuaLine &line) { Output->Add(line); });
    }

    // ---- blocks ----------------------------------------------------------------

    // The instruction at a code position (the count of instructions when
    // none starts there).
    size_t indexAt(int32_t position) const
    {
        return position >= 0 && size_t(position) < IndexOf.size() ? IndexOf[size_t(position)] : Ins.size();
    }

    const TLuaOpcodeInfo &at(size_t i) const { return Ins[i]; }

    // Decompiles instructions [from, to). An expression tail (the condition
    // of repeat or while) stays on the stack.
    TBlockState block(size_t from, size_t to, bool expressionTail)
    {
        if (++Nesting > kMaxNesting)
            throw ELuaError(Format("Lua function at %x nests blocks more than %d deep.", {F.CodeOffset, kMaxNesting}));
        TBlockState state;
        state.FirstLocal = LocalCount;
        const bool releases = Output && Nesting == 1;
        size_t i = from;
        while (i < to) {
            resolveLogic(at(i).Position);
            if (size_t end = repeatEnd(i, to); end != 0) {
                AfterStructure = false;
                i = repeatLoop(i, end, state);
                continue;
            }
            if (at(i).OpClass != lcSETLINE) {
                AfterStructure = false;
                ClosedScope = nullptr;
            }
            i = instruction(i, to, state);
            if (releases)
                releaseFinishedLines(state);
        }
        if (to < Ins.size())
            resolveLogic(at(to).Position);
        if (!expressionTail)
            declareAllPending(state);
        // A scope that closed at the block's end was the block's own; the
        // line record taken for it belongs to the block's closer.
        if (ClosedScope == &state)
            ClosedScope = nullptr;
        PendingMarks.insert(0, std::exchange(state.CloseMarks, std::string()));
        --Nesting;
        return state;
    }

    // The IFFUPJMP that closes a repeat loop starting at i, inside [i, to).
    size_t repeatEnd(size_t i, size_t to)
    {
        if (RepeatEnds.empty())
            return 0;
        auto it = RepeatEnds.find(i);
        if (it == RepeatEnds.end())
            return 0;
        size_t best = 0;
        for (size_t end : it->second)
            if (end < to && end > best)
                best = end;
        if (best != 0)
            std::erase(it->second, best);
        return best;
    }

    size_t repeatLoop(size_t start, size_t end, TBlockState &state)
    {
        declareAllPending(state);
        statement("repeat", state);
        ++Indent;
        block(start, end, true);
        --Indent;
        TSlot condition = pop();
        std::string text = takeMarks();
        text += takeText(condition);
        statement(HoistMarks("until ", text), state);
        return end + 1;
    }

    size_t instruction(size_t i, size_t to, TBlockState &state)
    {
        const TLuaOpcodeInfo &ins = at(i);
        switch (ins.OpClass) {
        case lcPUSHNIL:
            if (ins.A() == 0) {
                push("nil", lpSimple).IsNil = true;
            } else {
                for (int32_t n = 0; n <= ins.A(); ++n)
                    push("nil", lpSimple, skImplicitNil);
            }
            break;
        case lcPUSHNUMBER: push(std::to_string(ins.A()), lpSimple); break;
        case lcPUSHCONSTANT: push(constantSlot(ins.A(), {})); break;
        case lcPUSHUPVALUE: {
            std::string name = "%";
            name += size_t(ins.A()) < Upvalues.size() ? Upvalues[size_t(ins.A())] : Format("upvalue%d", {ins.A()});
            push(std::move(name), lpPrimary);
            break;
        }
        case lcPUSHLOCAL:
            if (size_t(ins.A()) >= LocalCount)
                declarePending(size_t(ins.A()), state);
            push(localName(size_t(ins.A())), lpPrimary);
            break;
        case lcGETGLOBAL: push(constantName(ins.A()), lpPrimary); break;
        case lcGETTABLE: {
            std::string key = popText();
            std::string text = LuaOperand(popExpr(), lpPrimary);
            text += '[';
            text += key;
            text += ']';
            push(std::move(text), lpPrimary);
            break;
        }
        case lcGETDOTTED: {
            std::string text = LuaOperand(popExpr(), lpPrimary);
            appendDotted(text, ins.A());
            push(std::move(text), lpPrimary);
            break;
        }
        case lcPUSHSELF: {
            TSlot object = pop();
            std::string text = LuaOperand(valueExpr(object), lpPrimary);
            text += ':';
            text += constantName(ins.A());
            push(std::move(text), lpPrimary, skMethod);
            object.Kind = skSelf;
            push(std::move(object));
            break;
        }
        case lcCREATEARRAY: {
            push("{}", lpSimple, skTable).parts().Expected = ins.A();
            break;
        }
        case lcSETLOCAL:
        case lcSETGLOBAL:
        case lcSETTABLE0:
        case lcSETTABLE: return assignment(i, to, state);
        case lcSETLIST: setList(ins.B()); break;
        case lcSETMAP: setMap(ins.A() + 1); break;
        case lcEQOP: binary("==", lpCompare); break;
        case lcNEQOP: binary("~=", lpCompare); break;
        case lcLTOP: binary("<", lpCompare); break;
        case lcLEOP: binary("<=", lpCompare); break;
        case lcGTOP: binary(">", lpCompare); break;
        case lcGEOP: binary(">=", lpCompare); break;
        case lcADDOP: binary("+", lpAdd); break;
        case lcSUBOP: binary("-", lpAdd); break;
        case lcMULTOP: binary("*", lpMul); break;
        case lcDIVOP: binary("/", lpMul); break;
        case lcPOWOP: binary("^", lpPow); break;
        case lcCONCOP: binary("..", lpConcat); break;
        case lcMINUSOP: push(LuaUnary("-", popExpr())); break;
        case lcNOTOP: push(LuaUnary("not", popExpr())); break;
        case lcONTJMP:
        case lcONFJMP: Logic.push_back({ins.JumpTarget(), ins.OpClass == lcONTJMP ? "or" : "and", popExpr()}); break;
        case lcIFFJMP: return ifStatement(i, to, state);
        case lcJMP: return whileLoop(i, to, state);
        case lcIFTUPJMP:
        case lcIFFUPJMP:
            // Loops are recognised from their start; a jump back that is
            // not part of one cannot be written as Lua.
            statement(Format("-- %s to %d: not part of a loop", {ins.Mnemonic, ins.JumpTarget()}), state);
            pop();
            break;
        case lcCLOSURE: {
            // The upvalues are pushed by name; their line marks belong to
            // the function expression.
            std::vector<std::string> upvalues(size_t(std::max(ins.B(), 0)));
            std::string marks;
            for (size_t k = upvalues.size(); k-- > 0;) {
                const TSlot upvalue = pop();
                const std::string &text = upvalue.Expr.Text;
                const size_t length = LeadingMarksLength(text);
                upvalues[k] = text.substr(length);
                marks.insert(0, text, 0, length);
            }
            PendingMarks.insert(0, marks);
            push(constantSlot(ins.A(), std::move(upvalues)));
            break;
        }
        case lcCALLFUNC: return call(i, state);
        case lcRETCODE: returnStatement(ins.A(), state); break;
        case lcSETLINE: setLine(i, ins.A()); break;
        case lcPOP: popValues(i, to, size_t(ins.A()) + 1, state); break;
        default: break;  // ENDCODE, the header bytes, NOP
        }
        return i + 1;
    }

    // ---- expressions -----------------------------------------------------------

    std::string constantName(int32_t index) const
    {
        if (const std::string *name = F.StringConstant(index))
            return *name;
        return Format("bad_constant_%d", {index});
    }

    void appendDotted(std::string &text, int32_t index) const
    {
        const std::string name = constantName(index);
        if (IsLuaName(name)) {
            text += '.';
            text += name;
            return;
        }
        text += '[';
        text += LuaQuotedString(name);
        text += ']';
    }

    // The text of the string constant the slot is, or nullptr.
    const std::string *rawString(const TSlot &slot) const { return F.StringConstant(slot.String); }

    // Whether the slot is a string constant that can be written as a name.
    bool isNameKey(const TSlot &slot) const
    {
        const std::string *raw = rawString(slot);
        return raw && IsLuaName(*raw);
    }

    TSlot constantSlot(int32_t index, std::vector<std::string> upvalues)
    {
        if (index < 0 || size_t(index) >= F.Constants.size())
            return valueSlot(Format("bad_constant_%d", {index}), lpPrimary);
        const TLuaObject &constant = F.Constants[size_t(index)];
        switch (constant.Kind) {
        case lkNumber: return valueSlot(LuaNumberText(constant.Number), constant.Number < 0 ? lpUnary : lpSimple);
        case lkString: {
            TSlot slot = valueSlot(LuaQuotedString(constant.Str), lpSimple);
            slot.String = index;
            return slot;
        }
        default: {
            if (!constant.Func)
                return valueSlot("nil", lpSimple);
            TFunctionDecompiler inner(*constant.Func, std::move(upvalues), Chunk, Depth + 1);
            inner.Run();
            TSlot slot;
            TSlotParts &parts = slot.parts();
            parts.IsFunction = true;
            parts.Params = inner.Params();
            parts.Body = inner.BodyText();
            parts.CloseMarks = inner.TrailingMarks();
            return slot;
        }
        }
    }

    void binary(std::string_view op, int prec)
    {
        TLuaExpr right = popExpr();
        TLuaExpr left = popExpr();
        push(LuaBinary(std::move(left), op, prec, std::move(right)));
    }

    void resolveLogic(int32_t position)
    {
        while (!Logic.empty() && Logic.back().Target == position) {
            TLogic logic = std::move(Logic.back());
            Logic.pop_back();
            push(LuaBinary(std::move(logic.Left), logic.Op, lpOr, popExpr()));
        }
    }

    void setList(int32_t count)
    {
        TTextListPool::TLease items(Chunk.Lists);
        for (int32_t n = 0; n < count; ++n)
            items->push_back(popText());
        std::reverse(items->begin(), items->end());
        addToTable(0, *items);
    }

    void setMap(int32_t pairs)
    {
        TTextListPool::TLease items(Chunk.Lists);
        for (int32_t n = 0; n < pairs; ++n) {
            TSlot value = pop();
            TSlot key = pop();
            std::string item;
            if (isNameKey(key)) {
                item.assign(key.Expr.Text, 0, LeadingMarksLength(key.Expr.Text));
                item += *rawString(key);
            } else {
                item = '[';
                item += takeText(key);
                item += ']';
            }
            item += " = ";
            item += takeText(value);
            items->push_back(std::move(item));
        }
        std::reverse(items->begin(), items->end());
        addToTable(1, *items);
    }

    void addToTable(int part, std::vector<std::string> &items)
    {
        if (Stack.size() <= LocalCount || Stack.back().Kind != skTable) {
            push("{ " + JoinLuaTexts(items, ", ") + " }", lpSimple);
            return;
        }
        TSlotParts &table = Stack.back().parts();
        if (table.FirstPart < 0)
            table.FirstPart = part;
        table.Added += int32_t(items.size());
        for (std::string &item : items) {
            table.ItemBytes += item.size() + 2;
            table.Items[part].push_back(std::move(item));
        }
        if (table.Marks.size() + table.ItemBytes + table.CloseMarks.size() + 4 > kMaxExpressionBytes)
            throw ELuaError(Format("Lua function at %x builds an expression too large to decompile.", {F.CodeOffset}));
    }

    // ---- statements ------------------------------------------------------------

    size_t call(size_t i, TBlockState &state)
    {
        const TLuaOpcodeInfo &ins = at(i);
        const int32_t results = ins.A();
        const size_t params = size_t(std::max(ins.B(), 0));
        const size_t base = Stack.size() > params ? Stack.size() - params - 1 : 0;
        if (results == 0 && base > 0)
            declarePending(base - 1, state);
        TTextListPool::TLease args(Chunk.Lists);
        for (size_t n = 0; n < params; ++n) {
            if (Stack.size() > LocalCount && Stack.back().Kind == skSelf)
                pop();
            else
                args->push_back(popText());
        }
        std::reverse(args->begin(), args->end());
        std::string text = LuaOperand(popExpr(), lpPrimary);
        text += '(';
        text += JoinLuaTexts(*args, ", ");
        text += ')';
        if (results == 0) {
            statement(std::move(text), state);
            return i + 1;
        }
        push(std::move(text), lpPrimary);
        // 255 asks for every result (return f()); other counts fill slots.
        if (results != 255)
            for (int32_t n = 1; n < results; ++n)
                push("", lpSimple, skMultiTail);
        return i + 1;
    }

    void returnStatement(int32_t locals, TBlockState &state)
    {
        const size_t first = size_t(std::max(locals, 0));
        if (first > 0)
            declarePending(first - 1, state);
        TTextListPool::TLease values(Chunk.Lists);
        while (Stack.size() > std::max(first, LocalCount)) {
            TSlot value = pop();
            if (value.Kind != skMultiTail && value.Kind != skImplicitNil)
                values->push_back(takeText(value));
        }
        std::reverse(values->begin(), values->end());
        statement(values->empty() ? takeMarks() + "return" : HoistMarks("return ", JoinLuaTexts(*values, ", ")), state);
    }

    static bool isStore(const TLuaOpcodeInfo &ins)
    {
        return ins.OpClass == lcSETLOCAL || ins.OpClass == lcSETGLOBAL || ins.OpClass == lcSETTABLE0 ||
               ins.OpClass == lcSETTABLE;
    }

    // A variable of an assignment: its store and, for an indexed one, the
    // slots of its table and key.
    struct TTarget {
        size_t Store;
        size_t Table = 0;
        size_t Key = 0;
        bool Missing = false;
    };

    // One assignment: the stores of its variables, last variable first,
    // and the pop of the tables and keys that multiple assignment leaves.
    size_t assignment(size_t i, size_t to, TBlockState &state)
    {
        size_t end = i;
        while (end < to && isStore(at(end))) {
            ++end;
            if (at(end - 1).OpClass == lcSETTABLE0)
                break;
        }
        const size_t count = end - i;
        // Where each variable's table and key sit, found by replaying the
        // stores on positions only.
        std::vector<TTarget> &places = AssignPlaces;
        std::vector<size_t> &values = AssignValues;
        places.clear();
        values.clear();
        size_t top = Stack.size();
        size_t lowest = top >= count ? top - count : 0;
        for (size_t k = i; k < end; ++k) {
            const TLuaOpcodeInfo &ins = at(k);
            if (top == 0)
                break;
            values.push_back(top - 1);
            TTarget place{k};
            if (ins.OpClass == lcSETLOCAL || ins.OpClass == lcSETGLOBAL) {
                top -= 1;
            } else {
                const size_t gap = ins.OpClass == lcSETTABLE0 ? 0 : size_t(std::max(ins.A(), 0));
                if (top < gap + 3) {
                    place.Missing = true;
                    top = 0;
                } else {
                    place.Key = top - 2 - gap;
                    place.Table = top - 3 - gap;
                    lowest = std::min(lowest, place.Table);
                    top = ins.OpClass == lcSETTABLE0 ? top - 3 : top - 1;
                }
            }
            places.push_back(place);
        }
        // Values below the assignment's own are locals declared before it;
        // the variables it names may be among them.
        if (lowest > 0)
            declarePending(lowest - 1, state, lowest);
        std::vector<std::string> &targets = AssignTargets;
        targets.clear();
        for (const TTarget &place : places) {
            const TLuaOpcodeInfo &ins = at(place.Store);
            if (ins.OpClass == lcSETLOCAL)
                targets.push_back(localName(size_t(ins.A())));
            else if (ins.OpClass == lcSETGLOBAL)
                targets.push_back(constantName(ins.A()));
            else if (place.Missing)
                targets.push_back("missing_table[missing_key]");
            else
                targets.push_back(indexedTarget(Stack[place.Table], Stack[place.Key]));
        }
        std::reverse(targets.begin(), targets.end());
        std::reverse(values.begin(), values.end());

        bool plainTargets = true;
        for (size_t k = i; k < end; ++k)
            plainTargets = plainTargets && (at(k).OpClass == lcSETLOCAL || at(k).OpClass == lcSETGLOBAL);
        std::string text;
        const TSlot *single = values.size() == 1 ? &Stack[values.front()] : nullptr;
        if (single && single->isFunction() && single->extra().empty() && F.IsMain() && isFunctionName(end - 1)) {
            text = functionStatement(targets.front(), *single);
        } else {
            // The values above the locals are used up here: the stack is
            // cut below them next.
            std::string valuesText;
            for (size_t index : values) {
                TSlot &value = Stack[index];
                if (value.Kind != skMultiTail && value.Kind != skImplicitNil) {
                    if (!valuesText.empty())
                        valuesText += ", ";
                    valuesText += index >= LocalCount ? takeText(value) : valueText(value);
                } else {
                    valuesText.append(value.Expr.Text, 0, LeadingMarksLength(value.Expr.Text));
                }
            }
            std::string variables = JoinLuaTexts(targets, ", ");
            variables += " = ";
            if (plainTargets) {
                text = HoistMarks(std::move(variables), valuesText);
            } else {
                text = std::move(variables);
                text += valuesText;
            }
        }

        Stack.resize(std::max(lowest, LocalCount));
        size_t next = end;
        // The pop of what SETTABLE left behind belongs to this statement.
        if (next < to && at(next).OpClass == lcPOP && lowest < top)
            ++next;
        statement(std::move(text), state);
        return next;
    }

    // "function name(...)" is allowed for a global, a local, or a field of
    // either named by a plain name.
    bool isFunctionName(size_t store) const
    {
        const TLuaOpcodeInfo &ins = at(store);
        if (ins.OpClass == lcSETGLOBAL)
            return IsLuaName(constantName(ins.A()));
        if (ins.OpClass == lcSETLOCAL)
            return true;
        if (ins.OpClass != lcSETTABLE0 || Stack.size() < 3)
            return false;
        const TSlot &key = Stack[Stack.size() - 2];
        const TSlot &table = Stack[Stack.size() - 3];
        const std::string &tableName = table.Expr.Text;
        return isNameKey(key) && LeadingMarksLength(key.Expr.Text) == 0 && table.Kind != skTable &&
               !table.isFunction() && IsLuaName(tableName.substr(LeadingMarksLength(tableName))) &&
               table.Expr.Prec == lpPrimary;
    }

    std::string functionStatement(const std::string &name, const TSlot &function) const
    {
        const TSlotParts &f = *function.Parts;
        std::string_view params = f.Params;
        const size_t marks = LeadingMarksLength(name);
        std::string target = name.substr(marks);
        // A method takes its object as a first parameter named self.
        const size_t dot = target.rfind('.');
        if (dot != std::string::npos && (params == "self" || params.starts_with("self, "))) {
            target[dot] = ':';
            params = params == "self" ? std::string_view() : params.substr(6);
        }
        std::string text;
        text.reserve(f.Marks.size() + name.size() + params.size() + f.Body.size() + f.CloseMarks.size() + 16);
        text += f.Marks;
        text.append(name, 0, marks);
        text += "function ";
        text += target;
        text += '(';
        text += params;
        text += ")\n";
        text += f.Body;
        text += f.CloseMarks;
        text += "end";
        return text;
    }

    std::string indexedTarget(const TSlot &table, const TSlot &key) const
    {
        std::string text = LuaOperand(valueExpr(table), lpPrimary);
        if (isNameKey(key)) {
            text += '.';
            text += *rawString(key);
            return text;
        }
        text += '[';
        text += valueText(key);
        text += ']';
        return text;
    }

    void popValues(size_t i, size_t to, size_t count, TBlockState &state)
    {
        if (count > Stack.size())
            count = Stack.size();
        const size_t first = Stack.size() - count;
        const bool beforeStore = i + 1 < to && isStore(at(i + 1));
        if (first > LocalCount && beforeStore) {
            // Values beyond the variables of an assignment: evaluated, dropped.
            std::string extra;
            for (size_t k = first; k < Stack.size(); ++k)
                if (Stack[k].Kind != skMultiTail) {
                    extra += ", ";
                    extra += takeText(Stack[k]);
                }
            Stack.resize(first);
            Stack.back().parts().Extra += extra;
            return;
        }
        declareAllPending(state);
        closeDeferredScope(state);
        // The end of a scope: locals declared in this block go out of it.
        if (first >= state.FirstLocal && first <= LocalCount) {
            const size_t declLine = first < LocalDeclLine.size() ? LocalDeclLine[first] : Out.size();
            if (first == state.FirstLocal) {
                state.ClosePending = true;
                state.CloseDeclLine = declLine;
                state.CloseEndLine = Out.size();
                ClosedScope = &state;
            } else {
                CloserLine = wrapInDo(declLine, Out.size());
                AfterStructure = true;
            }
        }
        Stack.resize(first);
        LocalCount = std::min(LocalCount, first);
        LocalDeclLine.resize(std::min(LocalDeclLine.size(), first));
    }

    size_t ifStatement(size_t i, size_t to, TBlockState &state)
    {
        const TLuaOpcodeInfo &ins = at(i);
        TSlot condition = pop();
        declareAllPending(state);
        const size_t thenEnd = indexAt(ins.JumpTarget());
        if (thenEnd <= i || thenEnd > to) {
            statement(Format("-- IFFJMP to %d leaves its block", {ins.JumpTarget()}), state);
            return i + 1;
        }
        size_t elseEnd = 0;
        size_t bodyEnd = thenEnd;
        if (thenEnd > i + 1 && at(thenEnd - 1).OpClass == lcJMP) {
            const size_t target = indexAt(at(thenEnd - 1).JumpTarget());
            if (target > thenEnd && target <= to) {
                elseEnd = target;
                bodyEnd = thenEnd - 1;
            }
        }
        std::string text = takeText(condition);
        text += " then";
        statement(HoistMarks("if ", text), state);
        ++Indent;
        block(i + 1, bodyEnd, false);
        --Indent;
        if (elseEnd == 0) {
            endStructure();
            state.OnlyIf = state.Statements == 1;
            return thenEnd;
        }
        const size_t elseLine = Out.size();
        closer("else");
        ++Indent;
        const size_t elseFirst = Out.size();
        const TBlockState inner = block(thenEnd, elseEnd, false);
        --Indent;
        if (inner.Statements == 1 && inner.OnlyIf && elseFirst < Out.size() &&
            std::string_view(Out[elseFirst].Text).substr(LeadingMarksLength(Out[elseFirst].Text)).starts_with("if ") &&
            std::string_view(Out.back().Text).substr(LeadingMarksLength(Out.back().Text)) == "end") {
            // else if ... end end is written elseif ... end.
            auto [ifMarks, ifText] = SplitLeadingMarks(Out[elseFirst].Text);
            std::string &elseText = Out[elseLine].Text;
            elseText.resize(elseText.size() - 4);
            elseText += ifMarks;
            elseText += "else";
            elseText += ifText;
            Out.Erase(elseFirst);
            const std::string &last = Out.back().Text;
            PendingMarks.insert(0, last, 0, LeadingMarksLength(last));
            Out.PopBack();
            for (size_t k = elseFirst; k < Out.size(); ++k)
                --Out[k].Indent;
        }
        endStructure();
        state.OnlyIf = state.Statements == 1;
        return elseEnd;
    }

    // while: JMP to the condition, the body, the condition, IFTUPJMP back.
    size_t whileLoop(size_t i, size_t to, TBlockState &state)
    {
        const size_t condStart = indexAt(at(i).JumpTarget());
        size_t condEnd = 0;
        for (size_t k = condStart; k < to && k < Ins.size(); ++k)
            if (at(k).OpClass == lcIFTUPJMP && indexAt(at(k).JumpTarget()) == i + 1) {
                condEnd = k;
                break;
            }
        if (condStart <= i || condEnd == 0) {
            statement(Format("-- JMP to %d: not part of a loop", {at(i).JumpTarget()}), state);
            return i + 1;
        }
        declareAllPending(state);
        block(condStart, condEnd, true);
        TSlot condition = pop();
        std::string text = takeText(condition);
        text += " do";
        statement(HoistMarks("while ", text), state);
        ++Indent;
        block(i + 1, condStart, false);
        --Indent;
        // The line record of a while's "end" comes before its condition.
        closer("end");
        return condEnd + 1;
    }

    // The "end" of an if; a line record that follows at once is its.
    void endStructure()
    {
        closer("end");
        AfterStructure = true;
        CloserLine = Out.size() - 1;
    }

    struct TLogic {
        int32_t Target;
        std::string_view Op;
        TLuaExpr Left;
    };

    const TLuaProtoFunc &F;
    std::vector<std::string> Upvalues;
    TChunkContext &Chunk;
    int Depth;
    TLuaTextRenderer *Output;
    std::vector<TLuaOpcodeInfo> Ins;
    std::vector<std::string> Reserved;  // names made-up ones pass over
    int MadeUpParams = 0;
    int MadeUpLocals = 0;
    std::vector<uint32_t> IndexOf;
    std::map<size_t, std::vector<size_t>> RepeatEnds;
    std::vector<std::string> DebugNames;
    std::vector<uint16_t> DebugLines;
    size_t NextDebugName = 0;
    std::vector<TSlot> Stack;
    size_t LocalCount = 0;
    std::vector<size_t> LocalDeclLine;
    std::vector<TLogic> Logic;
    std::vector<TTarget> AssignPlaces;  // reused by each assignment
    std::vector<size_t> AssignValues;
    std::vector<std::string> AssignTargets;
    TLuaLineList Out;
    std::string ParamText;
    std::string PendingMarks;
    bool AfterStructure = false;
    int LastLine = 0;
    size_t PushedBytes = 0;
    TBlockState *ClosedScope = nullptr;  // closed by the last instruction
    size_t CloserLine = 0;
    int Indent = 0;
    int Nesting = 0;
};

} // namespace

std::string TLuaDecompiler::GetDisplayName(TBlock &)
{
    return "Decompiled Lua script";
}

uint8_t TLuaDecompiler::GetHighlighting(const std::string &, TBlock &)
{
    return thLua;
}

void TLuaDecompiler::DecompileChunk(std::span<const uint8_t> bytes, int64_t offset,
                                    const std::function<void(std::string_view)> &write)
{
    TLuaUndumper undumper;
    undumper.LoadChunk(bytes, offset);
    TChunkContext chunk;
    chunk.OutputLimit = kBaseOutputBytes + kOutputBytesPerCodeByte * bytes.size();
    chunk.CollectGlobals(undumper.Main(), 0);
    // A chunk with line records is laid out on its source lines.
    TLuaTextRenderer output(LuaHasLineRecords(undumper.Main()), write);
    TFunctionDecompiler(undumper.Main(), {}, chunk, 0, &output).Run();
    output.Finish();
}

std::vector<std::string> TLuaDecompiler::DecompileChunk(std::span<const uint8_t> bytes, int64_t offset)
{
    std::vector<std::string> lines;
    DecompileChunk(bytes, offset, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

void TLuaDecompiler::Decode(const std::string &fileName, TBlock &block, std::vector<std::string> &lines)
{
    const std::vector<uint8_t> bytes = ReadBlock(fileName, block);
    lines = DecompileChunk(bytes, block.Offset);
}

void TLuaDecompiler::WriteLines(const std::string &fileName, TBlock &block,
                                const std::function<void(std::string_view)> &write)
{
    const std::vector<uint8_t> bytes = ReadBlock(fileName, block);
    DecompileChunk(bytes, block.Offset, write);
}

void TLuaDecompiler::Describe(const std::string &fileName, TBlock &block, TJson &out)
{
    TTextDecoder::Describe(fileName, block, out);
    DescribeLuaChunk(ReadBlock(fileName, block), block.Offset, out);
}
