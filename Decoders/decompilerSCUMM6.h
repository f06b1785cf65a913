#pragma once
// Source text from the command entries of versions 6-8. Most instructions
// take their operands from the interpreter's value stack, so the decompiler
// replays the pushes and keeps the text of every value on a stack of its own:
// a push or a function writes no line, a command pops its operands and
// writes one. Each value's kind says how strongly it binds, for parentheses.
#include "decompilerSCUMM1.h"

#include <optional>

class TSCUMM6Decompiler : public TSCUMM1Decompiler {
public:
    using TSCUMM1Decompiler::TSCUMM1Decompiler;

protected:
    bool ValuesPending() const override { return !FStack.empty(); }
    void DecompileFunction() override;
    void DecompilePush() override;
    void DecompileSubOperation() override;
    void DecompileCommand() override;
    void DecompileKludge() override;
    void DecompileKludgeFunction() override;
    void DecompileSoundKludge() override;
    // Pops a count and that many values (kept in push order) into
    // FKludgeList; returns the count, or -1 (and changes nothing) when the
    // top value is not a number.
    virtual int32_t PopKludgeList();

private:
    // The current entry's format filled at binding level (6: a statement or
    // a function's argument, higher: an operator's operand).
    std::string FormatAt(int32_t level);
    // Text of a popped value for a parameter of that type.
    std::string PoppedText(TSCUMMType type, int32_t level);
    // Texts of count popped values in push order, joined by blanks.
    std::string PopListText(int32_t count);

    // The first item of FKludgeList when it is a number.
    std::optional<int32_t> KludgeCode() const;
    // The format of token (the command a kludge code stands for) filled with
    // the items after the code; nothing when there is no token or too few
    // items, and the list is then pushed back.
    std::optional<std::string> KludgeText(std::optional<uint16_t> token);
    // Pushes FKludgeList back with its count, as it was before the pop.
    void RestoreKludgeList();

    void Push(TSCUMMArgKind kind, std::string text, int32_t value = -1);
    TSCUMMArg Pop();

    std::vector<TSCUMMArg> FStack;
    std::vector<TSCUMMArg> FKludgeList;
    int32_t FKludgeCount = 0;
};
