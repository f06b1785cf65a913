#include "decompilerLua.h"

#include "uFormat.h"
#include "uLuaDescribe.h"
#include "uLuaSource.h"
#include "uLuaText.h"
#include "uLuaUndump.h"

#include <algorithm>
#include <map>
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

enum TSlotKind {
    skValue,        // an expression not yet stored anywhere
    skLocal,        // a declared local variable
    skMethod,       // obj:name, pushed by PUSHSELF below its object
    skSelf,         // the object of a method call, passed as its first argument
    skTable,        // a table constructor being filled
    skImplicitNil,  // nils the compiler adds for missing values
    skMultiTail,    // further results of the call in the slot below
    skUsed,         // a table or key already taken by a multiple assignment
};

struct TSlot {
    TSlotKind Kind = skValue;
    TLuaExpr Expr;
    bool IsString = false;  // a string constant (key of t.name)
    bool IsNil = false;     // a nil that the compiler may have added
    int Line = 0;           // the source line recorded last when it was pushed
    std::string RawString;
    std::string Extra;       // values that were evaluated and thrown away
    // line marks of a table or function, kept apart from its text: before
    // it, and before its closing brace or "end"
    std::string Marks;
    std::string CloseMarks;
    // a function constant: its parameters and body, for "function name(...)"
    bool IsFunction = false;
    std::string Params;
    std::string Body;
    // a table constructor: its list and record parts in source order
    std::vector<std::string> Parts[2];
    int FirstPart = -1;
    int32_t Expected = 0;  // fields the constructor was compiled with
    int32_t Added = 0;
};

// Whether name has the form of a made-up name ("arg3", "local12").
bool isMadeUpForm(const std::string &name)
{
    for (std::string_view prefix : {"arg", "local"})
        if (name.size() > prefix.size() && name.starts_with(prefix))
            return std::all_of(name.begin() + std::ptrdiff_t(prefix.size()), name.end(),
                               [](char c) { return c >= '0' && c <= '9'; });
    return false;
}

// What all functions of a chunk share: the amount of text written so far,
// and for each function the globals of a made-up name's form that it or a
// function inside it reads or writes.
struct TChunkContext {
    size_t OutputBytes = 0;
    size_t OutputLimit = kBaseOutputBytes;
    std::unordered_map<const TLuaProtoFunc *, std::vector<std::string>> Globals;

    // Fills Globals for f and the functions inside it; returns f's.
    const std::vector<std::string> &CollectGlobals(const TLuaProtoFunc &f, int depth)
    {
        if (depth > kMaxNesting)
            throw ELuaError(Format("Lua functions are nested more than %d deep.", {kMaxNesting}));
        std::vector<std::string> names;
        for (const TLuaOpcodeInfo &ins : f.Instructions)
            if (ins.OpClass == lcGETGLOBAL || ins.OpClass == lcSETGLOBAL)
                if (const std::string *name = f.StringConstant(ins.A()); name && isMadeUpForm(*name))
                    names.push_back(*name);
        for (const TLuaObject &constant : f.Constants)
            if (constant.Func)
                for (const std::string &name : CollectGlobals(*constant.Func, depth + 1))
                    names.push_back(name);
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        return Globals[&f] = std::move(names);
    }
};

std::string joined(const std::vector<std::string> &items, const std::string &separator)
{
    std::string out;
    for (size_t i = 0; i < items.size(); ++i)
        out += (i == 0 ? "" : separator) + items[i];
    return out;
}

std::string tableText(const TSlot &t)
{
    if (t.FirstPart < 0)
        return t.Marks + "{" + t.CloseMarks + "}";
    const int second = 1 - t.FirstPart;
    std::string text = t.Marks + "{ " + joined(t.Parts[t.FirstPart], ", ");
    if (!t.Parts[second].empty())
        text += "; " + joined(t.Parts[second], ", ");
    return text + " " + t.CloseMarks + "}";
}

class TFunctionDecompiler {
public:
    TFunctionDecompiler(const TLuaProtoFunc &f, std::vector<std::string> upvalues, TChunkContext &chunk, int depth)
        : F(f), Upvalues(std::move(upvalues)), Chunk(chunk), Depth(depth)
    {
        if (depth > kMaxNesting)
            throw ELuaError(Format("Lua functions are nested more than %d deep.", {kMaxNesting}));
        IndexOf.assign(f.Code.size() + 1, f.Instructions.size());
        for (size_t i = 0; i < f.Instructions.size(); ++i)
            IndexOf[size_t(f.Instructions[i].Position)] = i;
        for (const TLuaLocVar &local : f.Locals)
            if (!local.VarName.empty()) {
                DebugNames.push_back(local.VarName);
                DebugLines.push_back(local.VarLine);
            }
        for (size_t i = 0; i < f.Instructions.size(); ++i)
            if (f.Instructions[i].OpClass == lcIFFUPJMP)
                RepeatEnds[indexAt(f.Instructions[i].JumpTarget())].push_back(i);
        reserveNames();
    }

    // The parameter list and the body lines (indentation from 0).
    std::vector<TLuaLine> Run()
    {
        const int32_t params = F.ParamCount();
        std::vector<std::string> names;
        for (int32_t i = 0; i < params; ++i)
            names.push_back(declareNewLocal(madeUpName("arg", MadeUpParams)));
        if (F.HasVarArgs()) {
            declareNewLocal("arg");
            names.push_back("...");
        }
        ParamText = joined(names, ", ");
        // Instruction 0 and 1 are the stack size and the parameter count;
        // the last is ENDCODE.
        block(2, F.Instructions.size() - 1, false);
        return std::move(Out);
    }

    const std::string &Params() const { return ParamText; }
    // Marks left at the end of the body: they belong to its "end".
    const std::string &TrailingMarks() const { return PendingMarks; }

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
        TSlot slot;
        slot.Kind = skLocal;
        slot.Expr = {name, lpPrimary};
        Stack.push_back(slot);
        LocalDeclLine.push_back(Out.size());
        ++LocalCount;
        return name;
    }

    std::string localName(size_t k) const
    {
        if (k < Stack.size() && Stack[k].Kind == skLocal)
            return Stack[k].Expr.Text;
        return Format("local%d", {int(k)});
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
                                      (end <= last || Stack[end].IsNil) &&
                                      SplitLeadingMarks(valueText(Stack[end])).first.empty();
                if (!belongs && !sameLine)
                    break;
                ++end;
            }
            std::vector<std::string> names, values;
            std::string skippedMarks;
            const size_t first = LocalCount;
            // "local o" records its name at the line of the token after it,
            // "local o = nil" at its own: the debug list tells which was written.
            const bool bareNil = end == first + 1 && Stack[first].IsNil && NextDebugName < DebugLines.size() &&
                                 DebugLines[NextDebugName] > Stack[first].Line;
            for (size_t k = first; k < end; ++k) {
                TSlot &slot = Stack[k];
                if (slot.Kind != skMultiTail && slot.Kind != skImplicitNil && !bareNil)
                    values.push_back(valueText(slot));
                else
                    skippedMarks += SplitLeadingMarks(slot.Expr.Text).first;
                std::string name = NextDebugName < DebugNames.size() ? DebugNames[NextDebugName++]
                                                                     : madeUpName("local", MadeUpLocals);
                names.push_back(name);
                slot = TSlot{};
                slot.Kind = skLocal;
                slot.Expr = {name, lpPrimary};
                LocalDeclLine.resize(k + 1);
                LocalDeclLine[k] = Out.size();
            }
            LocalCount = end;
            const std::string declared = "local " + joined(names, ", ");
            statement(values.empty() ? HoistMarks(declared, skippedMarks)
                                     : HoistMarks(declared + " = ", joined(values, ", ") + skippedMarks),
                      state);
        }
    }

    void declareAllPending(TBlockState &state)
    {
        if (!Stack.empty())
            declarePending(Stack.size() - 1, state);
    }

    // ---- stack ---------------------------------------------------------------

    void push(TSlot slot)
    {
        slot.Line = LastLine;
        if (!PendingMarks.empty()) {
            if (slot.Kind == skTable || slot.IsFunction)
                slot.Marks = PendingMarks + slot.Marks;
            else
                slot.Expr.Text = PendingMarks + slot.Expr.Text;
            PendingMarks.clear();
        }
        if (Stack.size() >= kMaxStackSlots)
            throw ELuaError(Format("Lua function at %x needs more than %d stack values to decompile.",
                                   {F.CodeOffset, int(kMaxStackSlots)}));
        if (slot.Expr.Text.size() > kMaxExpressionBytes)
            throw ELuaError(Format("Lua function at %x builds an expression too large to decompile.", {F.CodeOffset}));
        checkStackBytes(slot.Expr.Text.size() + slot.Body.size());
        Stack.push_back(std::move(slot));
    }

    void push(TLuaExpr e)
    {
        TSlot slot;
        slot.Expr = std::move(e);
        push(std::move(slot));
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
            PushedBytes += slot.Expr.Text.size() + slot.Body.size() + slot.Extra.size();
            for (const auto &part : slot.Parts)
                for (const std::string &item : part)
                    PushedBytes += item.size();
        }
        if (PushedBytes > kMaxStackBytes)
            throw ELuaError(Format("Lua function at %x holds too much text to decompile.", {F.CodeOffset}));
    }

    TSlot pop()
    {
        if (Stack.empty() || Stack.size() <= LocalCount) {
            // Damaged code takes more than was pushed; say so in the text.
            if (!Stack.empty() && Stack.size() <= LocalCount && LocalCount > 0) {
                TSlot slot = Stack.back();
                Stack.pop_back();
                --LocalCount;
                return slot;
            }
            TSlot missing;
            missing.Expr = {"missing_value", lpPrimary};
            return missing;
        }
        TSlot slot = std::move(Stack.back());
        Stack.pop_back();
        return slot;
    }

    std::string valueText(const TSlot &slot) const { return valueExpr(slot).Text + slot.Extra; }

    TLuaExpr valueExpr(const TSlot &slot) const
    {
        if (slot.Kind == skTable)
            return {tableText(slot), lpSimple};
        if (slot.IsFunction)
            return {slot.Marks + "function (" + slot.Params + ")\n" + slot.Body + slot.CloseMarks + "end", lpSimple};
        return slot.Expr;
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
        if (i + 1 < F.Instructions.size() && startsToken(at(i + 1).OpClass)) {
            PendingMarks += mark;
            return;
        }
        if (ClosedScope && PendingMarks.empty() && ClosedScope->CloseMarks.empty()) {
            ClosedScope->CloseMarks = mark;
            ClosedScope = nullptr;
            return;
        }
        if (AfterStructure && PendingMarks.empty() && CloserLine < Out.size()) {
            Out[CloserLine].Text = mark + Out[CloserLine].Text;
            AfterStructure = false;
            return;
        }
        const uint8_t previous = i > 0 ? at(i - 1).OpClass : uint8_t(lcNOP);
        if (PendingMarks.empty() && Stack.size() > LocalCount && Stack.back().Kind == skTable &&
            Stack.back().Added == Stack.back().Expected &&
            (previous == lcCREATEARRAY || previous == lcSETLIST || previous == lcSETMAP)) {
            Stack.back().CloseMarks += mark;
            return;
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

    void closer(const std::string &keyword) { AppendLuaLines(Out, Indent, takeMarks() + keyword); }

    // ---- output ----------------------------------------------------------------

    void statement(const std::string &text, TBlockState &state)
    {
        Chunk.OutputBytes += text.size();
        if (Chunk.OutputBytes > Chunk.OutputLimit)
            throw ELuaError(Format("Lua function at %x decompiles to more text than a script can hold.", {F.CodeOffset}));
        closeDeferredScope(state);
        AppendLuaLines(Out, Indent, text);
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
        Out[endLine].Text = std::exchange(state.CloseMarks, std::string()) + Out[endLine].Text;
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
        Out.insert(Out.begin() + std::ptrdiff_t(end), TLuaLine{indent, "end"});
        Out.insert(Out.begin() + std::ptrdiff_t(first), TLuaLine{indent, "do"});
        return end + 1;
    }

    // ---- blocks ----------------------------------------------------------------

    // The instruction at a code position (the count of instructions when
    // none starts there).
    size_t indexAt(int32_t position) const
    {
        return position >= 0 && size_t(position) < IndexOf.size() ? IndexOf[size_t(position)] : F.Instructions.size();
    }

    const TLuaOpcodeInfo &at(size_t i) const { return F.Instructions[i]; }

    // Decompiles instructions [from, to). An expression tail (the condition
    // of repeat or while) stays on the stack.
    TBlockState block(size_t from, size_t to, bool expressionTail)
    {
        if (++Nesting > kMaxNesting)
            throw ELuaError(Format("Lua function at %x nests blocks more than %d deep.", {F.CodeOffset, kMaxNesting}));
        TBlockState state;
        state.FirstLocal = LocalCount;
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
        }
        if (to < F.Instructions.size())
            resolveLogic(at(to).Position);
        if (!expressionTail)
            declareAllPending(state);
        // A scope that closed at the block's end was the block's own; the
        // line record taken for it belongs to the block's closer.
        if (ClosedScope == &state)
            ClosedScope = nullptr;
        PendingMarks = std::exchange(state.CloseMarks, std::string()) + PendingMarks;
        --Nesting;
        return state;
    }

    // The IFFUPJMP that closes a repeat loop starting at i, inside [i, to).
    size_t repeatEnd(size_t i, size_t to)
    {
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
        const TSlot condition = pop();
        statement(HoistMarks("until ", takeMarks() + valueText(condition)), state);
        return end + 1;
    }

    size_t instruction(size_t i, size_t to, TBlockState &state)
    {
        const TLuaOpcodeInfo &ins = at(i);
        switch (ins.OpClass) {
        case lcPUSHNIL:
            if (ins.A() == 0) {
                TSlot slot;
                slot.Expr = {"nil", lpSimple};
                slot.IsNil = true;
                push(slot);
            } else {
                for (int32_t n = 0; n <= ins.A(); ++n) {
                    TSlot slot;
                    slot.Kind = skImplicitNil;
                    slot.Expr = {"nil", lpSimple};
                    push(slot);
                }
            }
            break;
        case lcPUSHNUMBER: push(TLuaExpr{Format("%d", {ins.A()}), lpSimple}); break;
        case lcPUSHCONSTANT: push(constantSlot(ins.A(), {})); break;
        case lcPUSHUPVALUE: {
            std::string name = "%";
            name += size_t(ins.A()) < Upvalues.size() ? Upvalues[size_t(ins.A())] : Format("upvalue%d", {ins.A()});
            push(TLuaExpr{name, lpPrimary});
            break;
        }
        case lcPUSHLOCAL:
            if (size_t(ins.A()) >= LocalCount)
                declarePending(size_t(ins.A()), state);
            push(TLuaExpr{localName(size_t(ins.A())), lpPrimary});
            break;
        case lcGETGLOBAL: push(TLuaExpr{constantName(ins.A()), lpPrimary}); break;
        case lcGETTABLE: {
            const TSlot key = pop();
            const TSlot table = pop();
            push(TLuaExpr{LuaOperand(valueExpr(table), lpPrimary) + "[" + valueText(key) + "]", lpPrimary});
            break;
        }
        case lcGETDOTTED: {
            const TSlot table = pop();
            push(TLuaExpr{LuaOperand(valueExpr(table), lpPrimary) + dotted(ins.A()), lpPrimary});
            break;
        }
        case lcPUSHSELF: {
            TSlot object = pop();
            TSlot method;
            method.Kind = skMethod;
            method.Expr = {LuaOperand(valueExpr(object), lpPrimary) + ":" + constantName(ins.A()), lpPrimary};
            push(method);
            object.Kind = skSelf;
            push(object);
            break;
        }
        case lcCREATEARRAY: {
            TSlot table;
            table.Kind = skTable;
            table.Expr = {"{}", lpSimple};
            table.Expected = ins.A();
            push(table);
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
        case lcMINUSOP: push(LuaUnary("-", valueExpr(pop()))); break;
        case lcNOTOP: push(LuaUnary("not", valueExpr(pop()))); break;
        case lcONTJMP:
        case lcONFJMP:
            Logic.push_back({ins.JumpTarget(), ins.OpClass == lcONTJMP ? "or" : "and", valueExpr(pop())});
            break;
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
                auto [mark, name] = SplitLeadingMarks(pop().Expr.Text);
                upvalues[k] = name;
                marks = mark + marks;
            }
            PendingMarks = marks + PendingMarks;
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
        if (index >= 0 && size_t(index) < F.Constants.size() && F.Constants[size_t(index)].Kind == lkString)
            return F.Constants[size_t(index)].Str;
        return Format("bad_constant_%d", {index});
    }

    std::string dotted(int32_t index) const
    {
        const std::string name = constantName(index);
        return IsLuaName(name) ? "." + name : "[" + LuaQuotedString(name) + "]";
    }

    TSlot constantSlot(int32_t index, std::vector<std::string> upvalues)
    {
        TSlot slot;
        if (index < 0 || size_t(index) >= F.Constants.size()) {
            slot.Expr = {Format("bad_constant_%d", {index}), lpPrimary};
            return slot;
        }
        const TLuaObject &constant = F.Constants[size_t(index)];
        switch (constant.Kind) {
        case lkNumber: slot.Expr = {LuaNumberText(constant.Number), constant.Number < 0 ? lpUnary : lpSimple}; break;
        case lkString:
            slot.Expr = {LuaQuotedString(constant.Str), lpSimple};
            slot.IsString = true;
            slot.RawString = constant.Str;
            break;
        default:
            if (!constant.Func) {
                slot.Expr = {"nil", lpSimple};
                break;
            }
            TFunctionDecompiler inner(*constant.Func, std::move(upvalues), Chunk, Depth + 1);
            const std::vector<std::string> body = RenderLuaLines(inner.Run());
            slot.IsFunction = true;
            slot.Params = inner.Params();
            for (const std::string &line : body)
                slot.Body += (line.empty() ? "" : "  ") + line + "\n";
            slot.CloseMarks = inner.TrailingMarks();
        }
        return slot;
    }

    void binary(const std::string &op, int prec)
    {
        const TSlot right = pop();
        const TSlot left = pop();
        push(LuaBinary(valueExpr(left), op, prec, valueExpr(right)));
    }

    void resolveLogic(int32_t position)
    {
        while (!Logic.empty() && Logic.back().Target == position) {
            const TLogic logic = Logic.back();
            Logic.pop_back();
            push(LuaBinary(logic.Left, logic.Op, lpOr, valueExpr(pop())));
        }
    }

    void setList(int32_t count)
    {
        std::vector<std::string> items;
        for (int32_t n = 0; n < count; ++n)
            items.push_back(valueText(pop()));
        std::reverse(items.begin(), items.end());
        addToTable(0, items);
    }

    void setMap(int32_t pairs)
    {
        std::vector<std::string> items;
        for (int32_t n = 0; n < pairs; ++n) {
            const TSlot value = pop();
            const TSlot key = pop();
            std::string item;
            if (key.IsString && IsLuaName(key.RawString)) {
                item = SplitLeadingMarks(key.Expr.Text).first + key.RawString;
            } else {
                item = '[';
                item += valueText(key);
                item += ']';
            }
            item += " = ";
            item += valueText(value);
            items.push_back(std::move(item));
        }
        std::reverse(items.begin(), items.end());
        addToTable(1, items);
    }

    void addToTable(int part, const std::vector<std::string> &items)
    {
        if (Stack.size() <= LocalCount || Stack.back().Kind != skTable) {
            push(TLuaExpr{"{ " + joined(items, ", ") + " }", lpSimple});
            return;
        }
        TSlot &table = Stack.back();
        if (table.FirstPart < 0)
            table.FirstPart = part;
        table.Parts[part].insert(table.Parts[part].end(), items.begin(), items.end());
        table.Added += int32_t(items.size());
        if (tableText(table).size() > kMaxExpressionBytes)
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
        std::vector<std::string> args;
        for (size_t n = 0; n < params; ++n) {
            const TSlot arg = pop();
            if (arg.Kind != skSelf)
                args.push_back(valueText(arg));
        }
        std::reverse(args.begin(), args.end());
        const TSlot function = pop();
        const std::string text = LuaOperand(valueExpr(function), lpPrimary) + "(" + joined(args, ", ") + ")";
        if (results == 0) {
            statement(text, state);
            return i + 1;
        }
        TSlot result;
        result.Expr = {text, lpPrimary};
        push(result);
        // 255 asks for every result (return f()); other counts fill slots.
        if (results != 255)
            for (int32_t n = 1; n < results; ++n) {
                TSlot tail;
                tail.Kind = skMultiTail;
                push(tail);
            }
        return i + 1;
    }

    void returnStatement(int32_t locals, TBlockState &state)
    {
        const size_t first = size_t(std::max(locals, 0));
        if (first > 0)
            declarePending(first - 1, state);
        std::vector<std::string> values;
        while (Stack.size() > std::max(first, LocalCount)) {
            const TSlot value = pop();
            if (value.Kind != skMultiTail && value.Kind != skImplicitNil)
                values.push_back(valueText(value));
        }
        std::reverse(values.begin(), values.end());
        statement(values.empty() ? takeMarks() + "return" : HoistMarks("return ", joined(values, ", ")), state);
    }

    static bool isStore(const TLuaOpcodeInfo &ins)
    {
        return ins.OpClass == lcSETLOCAL || ins.OpClass == lcSETGLOBAL || ins.OpClass == lcSETTABLE0 ||
               ins.OpClass == lcSETTABLE;
    }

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
        struct TTarget {
            size_t Store;
            size_t Table = 0;  // slots of an indexed variable
            size_t Key = 0;
            bool Missing = false;
        };
        std::vector<TTarget> places;
        std::vector<size_t> values;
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
        std::vector<std::string> targets;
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

        std::string valuesText;
        const TSlot *single = values.size() == 1 ? &Stack[values.front()] : nullptr;
        for (size_t index : values) {
            const TSlot &value = Stack[index];
            if (value.Kind != skMultiTail && value.Kind != skImplicitNil)
                valuesText += (valuesText.empty() ? "" : ", ") + valueText(value);
            else
                valuesText += SplitLeadingMarks(value.Expr.Text).first;
        }
        bool plainTargets = true;
        for (size_t k = i; k < end; ++k)
            plainTargets = plainTargets && (at(k).OpClass == lcSETLOCAL || at(k).OpClass == lcSETGLOBAL);
        std::string text;
        if (single && single->IsFunction && single->Extra.empty() && F.IsMain() && isFunctionName(end - 1))
            text = functionStatement(targets.front(), *single);
        else if (plainTargets)
            text = HoistMarks(joined(targets, ", ") + " = ", valuesText);
        else
            text = joined(targets, ", ") + " = " + valuesText;

        Stack.resize(std::max(lowest, LocalCount));
        size_t next = end;
        // The pop of what SETTABLE left behind belongs to this statement.
        if (next < to && at(next).OpClass == lcPOP && lowest < top)
            ++next;
        statement(text, state);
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
        return key.IsString && IsLuaName(key.RawString) && SplitLeadingMarks(key.Expr.Text).first.empty() &&
               IsLuaName(SplitLeadingMarks(table.Expr.Text).second) && table.Expr.Prec == lpPrimary;
    }

    std::string functionStatement(const std::string &name, const TSlot &function) const
    {
        std::string params = function.Params;
        auto [targetMarks, target] = SplitLeadingMarks(name);
        // A method takes its object as a first parameter named self.
        const size_t dot = target.rfind('.');
        if (dot != std::string::npos && (params == "self" || params.rfind("self, ", 0) == 0)) {
            target[dot] = ':';
            params = params == "self" ? "" : params.substr(6);
        }
        return function.Marks + targetMarks + "function " + target + "(" + params + ")\n" + function.Body +
               function.CloseMarks + "end";
    }

    std::string indexedTarget(const TSlot &table, const TSlot &key) const
    {
        const std::string prefix = LuaOperand(valueExpr(table), lpPrimary);
        if (key.IsString && IsLuaName(key.RawString))
            return prefix + "." + key.RawString;
        return prefix + "[" + valueText(key) + "]";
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
                if (Stack[k].Kind != skMultiTail)
                    extra += ", " + valueText(Stack[k]);
            Stack.resize(first);
            Stack.back().Extra += extra;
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
        const TSlot condition = pop();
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
        statement(HoistMarks("if ", valueText(condition) + " then"), state);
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
            SplitLeadingMarks(Out[elseFirst].Text).second.rfind("if ", 0) == 0 &&
            SplitLeadingMarks(Out.back().Text).second == "end") {
            // else if ... end end is written elseif ... end.
            auto [ifMarks, ifText] = SplitLeadingMarks(Out[elseFirst].Text);
            Out[elseLine].Text = Out[elseLine].Text.substr(0, Out[elseLine].Text.size() - 4) + ifMarks + "else" + ifText;
            Out.erase(Out.begin() + std::ptrdiff_t(elseFirst));
            PendingMarks = SplitLeadingMarks(Out.back().Text).first + PendingMarks;
            Out.pop_back();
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
        for (size_t k = condStart; k < to && k < F.Instructions.size(); ++k)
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
        const TSlot condition = pop();
        statement(HoistMarks("while ", valueText(condition) + " do"), state);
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
        std::string Op;
        TLuaExpr Left;
    };

    const TLuaProtoFunc &F;
    std::vector<std::string> Upvalues;
    TChunkContext &Chunk;
    int Depth;
    std::vector<std::string> Reserved;  // names made-up ones pass over
    int MadeUpParams = 0;
    int MadeUpLocals = 0;
    std::vector<size_t> IndexOf;
    std::map<size_t, std::vector<size_t>> RepeatEnds;
    std::vector<std::string> DebugNames;
    std::vector<uint16_t> DebugLines;
    size_t NextDebugName = 0;
    std::vector<TSlot> Stack;
    size_t LocalCount = 0;
    std::vector<size_t> LocalDeclLine;
    std::vector<TLogic> Logic;
    std::vector<TLuaLine> Out;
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

std::vector<std::string> TLuaDecompiler::DecompileChunk(std::span<const uint8_t> bytes, int64_t offset)
{
    TLuaUndumper undumper;
    undumper.LoadChunk(bytes, offset);
    TChunkContext chunk;
    chunk.OutputLimit = kBaseOutputBytes + kOutputBytesPerCodeByte * bytes.size();
    chunk.CollectGlobals(undumper.Main(), 0);
    TFunctionDecompiler main(undumper.Main(), {}, chunk, 0);
    std::vector<TLuaLine> lines = main.Run();
    if (!main.TrailingMarks().empty())
        lines.push_back({0, main.TrailingMarks()});
    const std::vector<std::string> rendered = RenderLuaLines(lines);
    // A chunk with line records is laid out on its source lines.
    return LuaHasLineRecords(undumper.Main()) ? LayoutMarkedLines(rendered) : StripMarks(rendered);
}

void TLuaDecompiler::Decode(const std::string &fileName, TBlock &block, std::vector<std::string> &lines)
{
    const std::vector<uint8_t> bytes = ReadBlock(fileName, block);
    lines = DecompileChunk(bytes, block.Offset);
}

void TLuaDecompiler::Describe(const std::string &fileName, TBlock &block, TJson &out)
{
    TTextDecoder::Describe(fileName, block, out);
    DescribeLuaChunk(ReadBlock(fileName, block), block.Offset, out);
}
