#pragma once
// Source text from the command entries of versions 1-5, one line per
// statement: a command and the sub-operations that follow it form one
// statement. The entries carry all their operands; only the expression
// instruction needs a small stack to rebuild its infix text.
#include "decompilerBase.h"
#include "decompilerStructure.h"
#include "uSCUMMTokens.h"

#include <string>
#include <vector>

class TSCUMM1Decompiler : public TBaseDecompiler {
public:
    using TBaseDecompiler::TBaseDecompiler;

    void Run(uint8_t version) override;
    // Writes conditional jumps over blocks as if / else and while blocks
    // instead of the plain jump statements (off by default).
    void SetStructured(bool structured) { FStructured = structured; }

protected:
    // One statement from the current entry on (the entry, then its
    // sub-operations); leaves the walk at the next statement's entry.
    void DecompileStatement();

    virtual void DecompileFunction();
    virtual void DecompilePush();
    virtual void DecompileSubOperation();
    virtual void DecompileCommand();
    virtual void DecompileKludge();
    virtual void DecompileKludgeFunction();
    virtual void DecompileSoundKludge();
    // Logs when arguments of the current entry were left unformatted.
    virtual void CheckArgumentsUsed();
    // Whether an argument is left at the argument index; logs when not.
    virtual bool HasArgument();

    // The current entry's format with its argument texts, arguments taken
    // from firstArgument on.
    std::string FormatCommand(size_t firstArgument);
    // The text of the next argument as a value of that type.
    std::string ArgumentText(TSCUMMType type);
    // A number as a value of that type: actor5, room12, the-void.
    static std::string TypedNumberText(TSCUMMType type, int32_t value);
    // The text of an argument by its kind (typed for a number).
    std::string KindText(const TSCUMMArg &arg, TSCUMMType type);
    // The control-flow statements (conditions, jumps, cut-scene bounds).
    void DecompileControlFlow();
    // Whether values for a later statement are waiting (on the value stack
    // of the stack-based versions).
    virtual bool ValuesPending() const { return false; }
    // Appends a blank and text to the statement being built.
    void AppendToStatement(const std::string &text);
    // The absolute target of the current entry's jump.
    int64_t JumpTarget() const;

    const TSCUMMArgs &Args() const { return FCurrent->Args; }

    size_t FArgIndex = 0;
    std::string FPending;
    // What the statement being built jumps to, for the structured form.
    TSourceLine FStatement;

private:
    // Writes the statement built and remembers it for the structured form.
    void FinishStatement();
    // The labels not yet written that lie before end, written now: a label
    // inside a statement comes before the statement.
    std::vector<std::pair<uint32_t, std::string>> WriteLabelsBefore(int64_t end);

    bool FStructured = false;
    std::vector<TSourceLine> FSourceLines;
    TSCUMMLabels::const_iterator FNextLabel;

    // The expression instruction of versions 3-5.
    void DecompileExpressionStep();
    struct TExprItem {
        uint8_t Kind; // 1 factor, 2 sum, 3 difference, 4 product, 5 quotient, 6 result
        std::string Text;
    };
    TExprItem PopExpression();
    std::vector<TExprItem> FExpression;
};

// Replaces the first "%s" of text by value; nothing when there is none.
void ReplaceFirstPlaceholder(std::string &text, const std::string &value);
