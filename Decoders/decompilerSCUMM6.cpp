/*
 * Rebuilds source text for the stack-based script versions by replaying each instruction on
 * FStack, which holds texts instead of running values. Pushes and functions leave their text
 * there; commands and sub-operations take their operands off through FormatAt and write into the
 * statement being built. Kludge instructions first move a counted list from FStack to FKludgeList
 * and look up its first item as a code. A known code is written under the format of its own token,
 * while an unknown one puts the list back so that the general path can pop it again.
 */
#include "decompilerSCUMM6.h"

#include "uFormat.h"

#include <algorithm>
#include <map>

namespace {

// At this level PoppedText adds no parentheses. Operator results have kinds above 6, so without
// the special case a sum passed to a command would be wrapped although nothing around it can bind
// tighter.
constexpr int32_t StatementLevel = 6;

bool IsTypedNumber(TSCUMMType type)
{
    // The range test relies on the enumerators from satAct to satVerb being declared in one run; a
    // type inserted between them is treated as typed as well.
    return type >= satAct && type <= satVerb;
}

// How strongly an operator binds its operands (the kind of its result):
// an operand of a higher kind is put in parentheses.
int32_t OperatorLevel(uint16_t token)
{
    switch (token) {
    case 18: case 19: return 9;                   // + -
    case 20: case 21: case 22: return 8;          // * / mod
    case 28: case 29: case 30: case 31: return 10; // >= > <= <
    case 27: case 32: return 11;                  // == !=
    case 25: return 12;                           // &
    case 26: return 13;                           // |
    case 23: return 14;                           // &&
    case 24: return 15;                           // ||
    case 33: return 7;                            // !
    default: return StatementLevel;               // functions
    }
}

using TCodeTable = std::map<int32_t, uint16_t>;

const TCodeTable &KludgeCodes(uint8_t version)
{
    // Key is the code at the head of the list, value the token whose format is used. The same code
    // can mean different tokens: 12 is missing here, gives 413 in version 7 and 490 in version 8.
    static const TCodeTable v6 = {{3, 453},   {4, 454},   {5, 455},   {6, 456},   {8, 457},
                                  {9, 458},   {104, 459}, {107, 480}, {108, 460}, {109, 461},
                                  {110, 462}, {111, 463}, {112, 464}, {114, 465}, {117, 466},
                                  {119, 468}, {120, 469}, {122, 470}, {123, 471}, {124, 472}};
    static const TCodeTable v7 = {{4, 454},   {6, 473},   {12, 413},  {13, 474},  {14, 475},  {15, 476},
                                  {16, 477},  {17, 478},  {20, 479},  {107, 480}, {108, 481}, {109, 482},
                                  {114, 483}, {117, 484}, {118, 467}, {119, 468}, {124, 472}};
    static const TCodeTable v8 = {{11, 489}, {12, 490}, {15, 476}, {20, 491}, {21, 492},   {22, 493},
                                  {23, 494}, {24, 495}, {25, 496}, {26, 497}, {27, 498},   {28, 499},
                                  {29, 500}, {30, 501}, {31, 502}, {32, 503}, {33, 504},   {34, 505},
                                  {108, 481}, {109, 482}, {118, 467}, {119, 468}};
    return version == 6 ? v6 : version == 7 ? v7 : v8;
}

const TCodeTable &KludgeFunctionCodes(uint8_t version)
{
    static const TCodeTable v67 = {{113, 238}, {115, 485}, {116, 486}, {206, 487}, {207, 228}, {208, 229},
                                   {209, 230}, {210, 231}, {211, 488}, {212, 204}, {215, 506}};
    // The codes run without gaps, so a loop fills the table once on first use: 215 gives 506 and
    // 227 gives 518.
    static const TCodeTable v8 = [] {
        TCodeTable table;
        for (int32_t code = 215; code <= 227; ++code)
            table[code] = static_cast<uint16_t>(506 + code - 215);
        return table;
    }();
    return version == 8 ? v8 : v67;
}

// The sound commands of versions 7 and 8, by the low two bytes of the code.
std::optional<uint16_t> SoundKludgeToken(int32_t code)
{
    const int32_t a = code & 0xFF;
    const int32_t b = (code >> 8) & 0xFF;
    if (b == 0 && a == 12)
        return 520; // im-set-volume
    if (b == 0 && a == 14)
        return 521; // im-fade
    // Code 4098 is 0x1002, so a is 2 and b is 16, which gives token 524. Bytes above the low two
    // are ignored.
    if (b == 16 && a <= 3)
        return static_cast<uint16_t>(522 + a);
    return std::nullopt;
}

std::optional<uint16_t> Lookup(const TCodeTable &table, int32_t code)
{
    const auto found = table.find(code);
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

} // namespace

void TSCUMM6Decompiler::Push(TSCUMMArgKind kind, std::string text, int32_t value)
{
    // Callers without a number leave value at -1, so only the text and the kind of such an item
    // mean something.
    TSCUMMArg item;
    item.Kind = kind;
    item.Text = std::move(text);
    item.Value = value;
    FStack.push_back(std::move(item));
}

TSCUMMArg TSCUMM6Decompiler::Pop()
{
    // An empty stack yields a marked item instead of stopping, so damaged scripts still produce a
    // listing. Its value of -1 also fails the list count check in FormatAt, whatever its kind.
    if (FStack.empty()) {
        TSCUMMArg empty;
        empty.Text = "<STACK OVERFLOW>";
        empty.Value = -1;
        empty.VarRef = uint32_t(-1);
        empty.Index = uint32_t(-1);
        return empty;
    }
    TSCUMMArg item = std::move(FStack.back());
    FStack.pop_back();
    return item;
}

std::string TSCUMM6Decompiler::PopListText(int32_t count)
{
    // A count beyond what the stack holds comes from damage; the missing
    // items are marked once instead of one mark per missing item.
    const size_t available = std::min<size_t>(size_t(count), FStack.size());
    // With a count of 3 and only a and b on the stack the result is "<STACK OVERFLOW> a b" and the
    // stack ends up empty. The count must not be negative, since the cast would turn it into a
    // huge size; FormatAt checks that first.
    std::string text = size_t(count) > available ? "<STACK OVERFLOW>" : "";
    // Walking up from the deepest of the wanted items gives push order directly, where popping one
    // by one would reverse it.
    for (size_t i = FStack.size() - available; i < FStack.size(); ++i)
        text += (text.empty() ? "" : " ") + FStack[i].Text;
    FStack.resize(FStack.size() - available);
    return text;
}

std::string TSCUMM6Decompiler::PoppedText(TSCUMMType type, int32_t level)
{
    const TSCUMMArg item = Pop();
    // Numbers are formatted only here because the push does not know what they will be used for;
    // the parameter type decides whether a 5 becomes an actor, a room or stays as it is.
    std::string text = (item.Kind == akNumber && IsTypedNumber(type)) ? TypedNumberText(type, item.Value)
                                                                      : item.Text;
    // A sum (kind 9) used as an operand of * (level 8) is wrapped, since 9 > 8. A product inside a
    // sum is not, since 8 > 9 fails.
    if (level > StatementLevel && item.Kind > level)
        text = "(" + text + ")";
    return text;
}

std::string TSCUMM6Decompiler::FormatAt(int32_t level)
{
    const TSCUMMTokenInfo &info = SCUMMToken(FCurrent->Token);
    // The texts are collected in slots first because they are obtained in a different order from
    // the one in which the format shows them.
    std::vector<std::string> texts(info.ArgCount);
    FArgIndex = 0;
    // The entry's own operands first, in order.
    for (uint8_t i = 0; i < info.ArgCount; ++i) {
        const TSCUMMType type = info.ArgTypes[i];
        if (type != satNum && type != satStr && type != satVar)
            continue;
        texts[i] = ArgumentText(type);
    }
    // Then the stack operands, the last one on top.
    for (int i = info.ArgCount - 1; i >= 0; --i) {
        const TSCUMMType type = info.ArgTypes[i];
        switch (type) {
        case satNum:
        case satStr:
        case satVar: break;
        case satUnk: texts[i] = ArgumentText(satUnk); break;
        case satList: {
            // The count was pushed after the items, so it comes off first. When it is unusable
            // just the count is consumed and the items stay on the stack.
            const TSCUMMArg count = Pop();
            if (count.Kind != akNumber || count.Value < 0) {
                LogError("Could not determine size of list");
                texts[i] = "<ERROR>";
            } else
                texts[i] = PopListText(count.Value);
            break;
        }
        case satStack:
            LogError(Format("Invalid type for this decompiler: %s", {SCUMMTypeName(type)}));
            texts[i] = "<ERROR>";
            break;
        default: texts[i] = PoppedText(type, level); break;
        }
    }
    std::string text = info.Format;
    // Each call fills the first placeholder still open, so the slots have to be visited in
    // ascending order. After pushes of 1 and 2 the loop above put 2 in slot 1 and then 1 in slot
    // 0, and the text shows 1 before 2.
    for (const std::string &value : texts)
        ReplaceFirstPlaceholder(text, value);
    CheckArgumentsUsed();
    return text;
}

void TSCUMM6Decompiler::DecompileCommand()
{
    FPending = FormatAt(StatementLevel);
}

void TSCUMM6Decompiler::DecompileSubOperation()
{
    AppendToStatement(FormatAt(StatementLevel));
}

void TSCUMM6Decompiler::DecompileFunction()
{
    // The quick starts of a script or an object are listed with the
    // functions but push no value: the interpreter runs them as commands, so
    // they are statements of their own.
    const uint16_t token = FCurrent->Token;
    if (token == 248 || token == 249) {
        DecompileCommand();
        return;
    }
    const int32_t level = OperatorLevel(FCurrent->Token);
    // The operands must be off the stack before the result goes on. For 2, 3, +, 4, * the + takes
    // 3 and 2 and leaves one item of kind 9; the * then takes 4 and that item, which it wraps in
    // parentheses.
    std::string text = FormatAt(level);
    Push(static_cast<TSCUMMArgKind>(level), std::move(text));
}

void TSCUMM6Decompiler::DecompilePush()
{
    const uint16_t token = FCurrent->Token;
    if (token == 50) // pop: the value stays, so that an unused function keeps its text
        return;
    // Duplicating goes through Pop, so on an empty stack two marked items are pushed and later
    // pops still find two values.
    if (token == 51) {
        const TSCUMMArg item = Pop();
        FStack.push_back(item);
        FStack.push_back(item);
        return;
    }
    static const std::map<uint16_t, const char *> missing = {{46, "No number to push"},
                                                             {47, "No variable to push"},
                                                             {48, "No array value to push"},
                                                             {49, "No array2 value to push"}};
    // The table of messages also decides which tokens are handled below; a token without an entry
    // changes nothing.
    const auto message = missing.find(token);
    if (message == missing.end())
        return;
    if (Args().empty()) {
        LogError(message->second);
        Push(akUndefined, "<ERROR>");
        return;
    }
    const TSCUMMArg &arg = Args().front();
    const TSCUMMArgKind wanted = token == 46 ? akNumber : akVar;
    // The indexes are on the stack whatever the entry holds.
    const TSCUMMArg first = token >= 48 ? Pop() : TSCUMMArg{};
    const TSCUMMArg second = token == 49 ? Pop() : TSCUMMArg{};
    // An entry of the wrong kind still leaves one value and has its indexes removed, so the depth
    // is the same as after a good entry and later commands pop the right items.
    if (arg.Kind != wanted) {
        LogError(Format("Expected %s but got %s",
                        {SCUMMTypeName(token == 46 ? satNum : satVar), SCUMMArgKindName(arg.Kind)}));
        Push(akUndefined, "<ERROR>");
        return;
    }
    switch (token) {
    // The number is kept beside its text because list counts, kludge codes and typed parameters
    // read Value and never parse the text.
    case 46: Push(akNumber, NumberText(arg), arg.Value); break;
    case 47: Push(akFactor, VariableText(arg)); break;
    case 48: Push(akFactor, VariableText(arg) + "[" + first.Text + "]"); break;
    default: Push(akFactor, VariableText(arg) + "[" + first.Text + "," + second.Text + "]"); break;
    }
}

int32_t TSCUMM6Decompiler::PopKludgeList()
{
    FKludgeList.clear();
    // These tests look at the top without popping, which is how a result of -1 leaves the stack as
    // it was for the general path. A count of 0 is accepted and gives an empty list.
    if (FStack.empty() || FStack.back().Kind != akNumber || FStack.back().Value < 0)
        return -1;
    const int32_t count = Pop().Value;
    // The list may be shorter than its count. With a count of 5 and three values left, three are
    // moved, but 5 is remembered and returned, so that after a restore the general path meets the
    // same shortage and marks it.
    const size_t available = std::min<size_t>(size_t(count), FStack.size());
    FKludgeList.assign(FStack.end() - std::ptrdiff_t(available), FStack.end());
    FStack.resize(FStack.size() - available);
    FKludgeCount = count;
    return count;
}

void TSCUMM6Decompiler::RestoreKludgeList()
{
    // Items go back in push order and the count last, since the next reader expects the count on
    // top.
    for (TSCUMMArg &item : FKludgeList)
        FStack.push_back(std::move(item));
    FKludgeList.clear();
    Push(akNumber, std::to_string(FKludgeCount), FKludgeCount);
}

std::optional<std::string> TSCUMM6Decompiler::KludgeText(std::optional<uint16_t> token)
{
    // Must follow a successful PopKludgeList: whichever way this method ends, FKludgeList is
    // empty, and without a text the stack is as it was before the pop.
    if (!token) {
        RestoreKludgeList();
        return std::nullopt;
    }
    const TSCUMMTokenInfo &info = SCUMMToken(*token);
    size_t item = 1; // after the code
    std::string text = info.Format;
    for (uint8_t i = 0; i < info.ArgCount; ++i) {
        const TSCUMMType type = info.ArgTypes[i];
        // These types stand for operands held by the entry itself, so they use up no item of the
        // list.
        if (type == satNum || type == satStr || type == satVar)
            continue;
        // Giving up halfway is possible because the items used so far were only read, not moved,
        // so the whole list can still be restored.
        if (item >= FKludgeList.size()) {
            RestoreKludgeList();
            return std::nullopt;
        }
        const TSCUMMArg &value = FKludgeList[item++];
        ReplaceFirstPlaceholder(text, (value.Kind == akNumber && IsTypedNumber(type))
                                          ? TypedNumberText(type, value.Value)
                                          : value.Text);
    }
    // On success neither the items nor the count return to the stack; the finished text stands for
    // them.
    FKludgeList.clear();
    return text;
}

std::optional<int32_t> TSCUMM6Decompiler::KludgeCode() const
{
    // The list is in push order, so its front is the value pushed first. It is empty when the
    // count was 0 or nothing was left below it.
    if (FKludgeList.empty() || FKludgeList.front().Kind != akNumber)
        return std::nullopt;
    return FKludgeList.front().Value;
}

void TSCUMM6Decompiler::DecompileKludge()
{
    if (PopKludgeList() < 0) {
        DecompileCommand();
        return;
    }
    const std::optional<int32_t> code = KludgeCode();
    const std::optional<std::string> text =
        KludgeText(code ? Lookup(KludgeCodes(FVersion), *code) : std::nullopt);
    if (text)
        FPending = *text;
    else
        DecompileCommand();
}

void TSCUMM6Decompiler::DecompileKludgeFunction()
{
    if (PopKludgeList() >= 0) {
        const std::optional<int32_t> code = KludgeCode();
        std::optional<std::string> text =
            KludgeText(code ? Lookup(KludgeFunctionCodes(FVersion), *code) : std::nullopt);
        if (text) {
            // The text is a value for a later statement, so it goes on the stack, where a kludge
            // command would set FPending.
            Push(akFunction, std::move(*text));
            return;
        }
    }
    DecompileFunction();
}

void TSCUMM6Decompiler::DecompileSoundKludge()
{
    if (FVersion == 6 || PopKludgeList() < 0) {
        DecompileCommand();
        return;
    }
    const std::optional<int32_t> code = KludgeCode();
    const std::optional<std::string> text = KludgeText(code ? SoundKludgeToken(*code) : std::nullopt);
    if (text)
        FPending = *text;
    else
        DecompileCommand();
}
