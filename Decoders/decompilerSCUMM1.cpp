#include "decompilerSCUMM1.h"

#include "uFormat.h"

namespace {

// Depends on the enumerator order: the typed numbers must stay together from satAct to satVerb.
bool IsTypedNumber(TSCUMMType type)
{
    return type >= satAct && type <= satVerb;
}

// Types outside the four exact ones accept a literal or a variable, but not a string or list.
bool KindFits(TSCUMMType type, TSCUMMArgKind kind)
{
    switch (type) {
    case satNum: return kind == akNumber;
    case satStr: return kind == akString;
    case satVar: return kind == akVar;
    case satList: return kind == akList;
    default: return kind == akNumber || kind == akVar;
    }
}

TSCUMMType ResultType(uint16_t token)
{
    return SCUMMToken(token).Result;
}

} // namespace

void ReplaceFirstPlaceholder(std::string &text, const std::string &value)
{
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, value);
}

void TSCUMM1Decompiler::Run(uint8_t version)
{
    FVersion = version;
    FPending.clear();
    FSourceLines.clear();
    if (FLabels)
        FNextLabel = FLabels->begin();
    const size_t firstLine = FOutput.size();
    StartWalk();
    FLineOffset = FCurrentOffset;
    while (FCurrent)
        DecompileStatement();
    // The flat lines written during the walk are replaced by the nested form; output from before
    // firstLine stays.
    if (FStructured) {
        FOutput.resize(firstLine);
        for (std::string &line : StructuredSource(FSourceLines, FBlockSize))
            FOutput.push_back(std::move(line));
    }
    // Labels at or past the block's end are still waiting here. Writing them after the replacement
    // keeps resize from dropping them.
    WriteLabelsBefore(INT64_MAX);
}

// FNextLabel only moves forward during a run, so a label is written once. The bound is exclusive:
// with labels at 5 and 20 and end 20, only 5 is written. The returned pairs let the structured
// form place the same labels again.
std::vector<std::pair<uint32_t, std::string>> TSCUMM1Decompiler::WriteLabelsBefore(int64_t end)
{
    std::vector<std::pair<uint32_t, std::string>> due;
    for (; FLabels && FNextLabel != FLabels->end() && int64_t(FNextLabel->first) < end; ++FNextLabel) {
        due.emplace_back(FNextLabel->first, FNextLabel->second);
        FOutput.push_back(Format("%.8d %s", {FNextLabel->first, FNextLabel->second}));
    }
    return due;
}

void TSCUMM1Decompiler::FinishStatement()
{
    // Values left for a later statement belong to its line, which then
    // starts at the first of them.
    if (FPending.empty() && ValuesPending())
        return;
    // The walk has already moved on, so FCurrentOffset is the next statement's start, and a label
    // exactly there waits for that statement.
    if (!FPending.empty())
        FStatement.Labels = WriteLabelsBefore(FCurrent ? FCurrentOffset : FBlockSize);
    if (FStructured && !FPending.empty()) {
        FStatement.Offset = FLineOffset;
        FStatement.Text = FPending;
        FSourceLines.push_back(FStatement);
    }
    WriteLine(FPending);
}

void TSCUMM1Decompiler::DecompileStatement()
{
    // Clears the jump kind and target, which would otherwise carry over from the previous
    // statement.
    FStatement = TSourceLine{};
    switch (ResultType(FCurrent->Token)) {
    case satNum: DecompileFunction(); break;
    case satInt: DecompileSubOperation(); break;
    case satStr: DecompileControlFlow(); break;
    case satVar: DecompilePush(); break;
    case satList: DecompileKludge(); break;
    case satAct: DecompileKludgeFunction(); break;
    case satChar: DecompileSoundKludge(); break;
    default: DecompileCommand(); break;
    }
    NextCommand();
    while (FCurrent && ResultType(FCurrent->Token) == satInt) {
        DecompileSubOperation();
        NextCommand();
    }
    FinishStatement();
    FPending.clear();
}

int64_t TSCUMM1Decompiler::JumpTarget() const
{
    return int64_t(Args().back().Value) + FCurrent->Length + FCurrentOffset;
}

void TSCUMM1Decompiler::DecompileControlFlow()
{
    const uint16_t token = FCurrent->Token;
    const bool jumps = (token >= 52 && token <= 72) || token == 73 || token == 129;
    if (!jumps) {
        DecompileCommand(); // cut-scene and its end
        return;
    }
    std::string target = "<ERROR>";
    if (Args().empty() || Args().back().Kind != akNumber)
        LogError("Too few arguments (need at least 1)");
    else {
        target = std::to_string(JumpTarget());
        if (token != 129) // an override's jump is no part of the flow here
            FStatement.Kind = token == 73 ? TSourceLine::slJump : TSourceLine::slCondition;
        FStatement.Target = JumpTarget();
    }
    if (token == 73 || token == 129) {
        FPending = SCUMMTokenFormat(token);
        ReplaceFirstPlaceholder(FPending, target);
        return;
    }
    DecompileCommand();
    // Saved before the target is appended, so the structured form can open a block after the
    // condition instead of showing an offset.
    FStatement.Condition = FPending;
    AppendToStatement(target);
}

void TSCUMM1Decompiler::AppendToStatement(const std::string &text)
{
    FPending.push_back(' ');
    FPending.append(text);
}

bool TSCUMM1Decompiler::HasArgument()
{
    if (FArgIndex < Args().size())
        return true;
    LogError(Format("Too few arguments (need at least %d)", {int(FArgIndex + 1)}));
    return false;
}

void TSCUMM1Decompiler::CheckArgumentsUsed()
{
    if (FArgIndex < Args().size())
        LogError(Format("Expected %d arguments but got %d", {int(FArgIndex), int(Args().size())}));
}

std::string TSCUMM1Decompiler::TypedNumberText(TSCUMMType type, int32_t value)
{
    if (type == satRoom && value == 0)
        return "the-void";
    if (type == satRoom && value == 2147483647)
        return "default";
    return SCUMMTypeName(type) + std::to_string(value);
}

std::string TSCUMM1Decompiler::KindText(const TSCUMMArg &arg, TSCUMMType type)
{
    switch (arg.Kind) {
    case akNumber: return IsTypedNumber(type) ? TypedNumberText(type, arg.Value) : NumberText(arg);
    case akVar: return VariableText(arg);
    case akList: return ListText(arg);
    case akString: return StringText(arg);
    default: return "";
    }
}

std::string TSCUMM1Decompiler::ArgumentText(TSCUMMType type)
{
    // Takes all the remaining arguments, so no parameter after this one would find any left.
    if (type == satUnk) {
        std::string text;
        while (FArgIndex < Args().size())
            text += KindText(Args()[FArgIndex++], satUnk) + " ";
        return text;
    }
    if (type == satStack) {
        TExprItem item = PopExpression();
        return item.Text;
    }
    if (!HasArgument())
        return "<ERROR>";
    const TSCUMMArg &arg = Args()[FArgIndex++];
    // A mismatch is only logged; the text still follows the argument's actual kind.
    if (!KindFits(type, arg.Kind))
        LogError(Format("Expected %s but got %s", {SCUMMTypeName(type), SCUMMArgKindName(arg.Kind)}));
    std::string text = KindText(arg, type);
    // A message is followed by the list of the variables it shows; the list
    // belongs to the message even when it is empty.
    if (type == satStr && FArgIndex < Args().size() && Args()[FArgIndex].Kind == akList) {
        // Stepping over the list even when it yields no text keeps CheckArgumentsUsed from
        // reporting it as left over.
        const std::string shown = ListText(Args()[FArgIndex++]);
        if (!shown.empty())
            text.append(" ").append(shown);
    }
    return text;
}

std::string TSCUMM1Decompiler::FormatCommand(size_t firstArgument)
{
    FArgIndex = firstArgument;
    const TSCUMMTokenInfo &info = SCUMMToken(FCurrent->Token);
    std::string text = info.Format;
    for (uint8_t i = 0; i < info.ArgCount; ++i)
        ReplaceFirstPlaceholder(text, ArgumentText(info.ArgTypes[i]));
    CheckArgumentsUsed();
    return text;
}

void TSCUMM1Decompiler::DecompileCommand()
{
    FPending = FormatCommand(0);
}

// Argument 0 is the variable that receives the result, so the command's own parameters start at 1.
void TSCUMM1Decompiler::DecompileFunction()
{
    FArgIndex = 0;
    const std::string result = ArgumentText(satVar);
    FPending = result + " = " + FormatCommand(1);
}

void TSCUMM1Decompiler::DecompileSubOperation()
{
    const uint16_t token = FCurrent->Token;
    if (token >= 326 && token <= 332) {
        DecompileExpressionStep();
        return;
    }
    AppendToStatement(FormatCommand(0));
}

// Only logs and leaves FPending empty; the stack-based subclass overrides this.
void TSCUMM1Decompiler::DecompilePush()
{
    LogError("Weird situation: Stack in pre-SCUMM 6");
}

void TSCUMM1Decompiler::DecompileKludge()
{
    DecompileCommand();
}

void TSCUMM1Decompiler::DecompileKludgeFunction()
{
    LogError("Weird situation: Kludge function in pre-SCUMM 6");
}

void TSCUMM1Decompiler::DecompileSoundKludge()
{
    DecompileCommand();
}

// An empty stack gives a marker text instead of failing, and its kind 0 never earns parentheses.
TSCUMM1Decompiler::TExprItem TSCUMM1Decompiler::PopExpression()
{
    if (FExpression.empty())
        return {0, "<STACK OVERFLOW>"};
    TExprItem item = std::move(FExpression.back());
    FExpression.pop_back();
    return item;
}

// Replays a postfix expression on FExpression: factors are pushed, and an operator replaces the
// top two items with their infix text. For a, b, c, 329, 327, the first operator makes "b * c" and
// the second "a + b * c"; 332 then appends that to the statement.
void TSCUMM1Decompiler::DecompileExpressionStep()
{
    const uint16_t token = FCurrent->Token;
    switch (token) {
    case 326: { // a factor
        FArgIndex = 0;
        FExpression.push_back({1, ArgumentText(satInt)});
        CheckArgumentsUsed();
        return;
    }
    case 327:
    case 328:
    case 329:
    case 330: {
        static const char *const operators[] = {" + ", " - ", " * ", " / "};
        // The right operand was pushed last, so it comes off first.
        TExprItem right = PopExpression();
        TExprItem left = PopExpression();
        const bool multiplies = token == 329 || token == 330;
        for (TExprItem *operand : {&left, &right})
            if (multiplies && (operand->Kind == 2 || operand->Kind == 3))
                operand->Text = "(" + operand->Text + ")";
        FExpression.push_back({uint8_t(token - 325), left.Text + operators[token - 327] + right.Text});
        return;
    }
    case 331: { // the next entry is the instruction whose result is the value
        NextCommand();
        if (FCurrent && !Args().empty() && Args().front().Kind == akVar) {
            if (Args().front().VarRef != 0)
                LogError(Format("Weird result variable: %s", {VariableText(Args().front())}));
            FExpression.push_back({6, FormatCommand(1)});
        } else {
            LogError("No result variable");
            FExpression.push_back({6, "<NO RESULT>"});
        }
        return;
    }
    default: // 332, the end
        AppendToStatement(PopExpression().Text);
        return;
    }
}
