/*
 * Builds the script commands' arguments and keeps the command entries sorted by offset. The
 * factory functions fill only the fields that belong to their kind and leave the rest at their
 * defaults.
 */
#include "uSCUMMCommands.h"

#include <algorithm>

const char *SCUMMArgKindName(TSCUMMArgKind kind)
{
    // Indexed by the enum's value, so the names must keep the order of TSCUMMArgKind; a kind added
    // at the end also needs the bound below changed.
    static const char *const names[] = {
        "undefined", "number", "var", "factor", "list", "string", "function", "not-result",
        "mul-div-result", "add-sub-result", "relation-result", "equality-result",
        "binary-and-result", "binary-or-result", "logical-and-result", "logical-or-result",
    };
    return kind <= akLogicalOrResult ? names[kind] : names[akUndefined];
}

TSCUMMArg TSCUMMArg::Number(int32_t value)
{
    TSCUMMArg arg;
    arg.Kind = akNumber;
    arg.Value = value;
    return arg;
}

TSCUMMArg TSCUMMArg::Variable(uint32_t varRef, uint32_t index)
{
    TSCUMMArg arg;
    arg.Kind = akVar;
    arg.VarRef = varRef;
    arg.Index = index;
    return arg;
}

TSCUMMArg TSCUMMArg::String(std::string text, uint32_t offset, uint32_t length)
{
    TSCUMMArg arg;
    arg.Kind = akString;
    arg.Text = std::move(text);
    arg.TextOffset = offset;
    arg.TextLength = length;
    return arg;
}

TSCUMMArg TSCUMMArg::List(std::vector<TSCUMMArg> items)
{
    TSCUMMArg arg;
    arg.Kind = akList;
    arg.Items = std::move(items);
    return arg;
}

void TSCUMMCommands::Add(uint32_t offset, TSCUMMCommandEntry entry)
{
    if (items_.empty() || items_.back().first <= offset) {
        items_.emplace_back(offset, std::move(entry));
        return;
    }
    // Finds the first entry with a greater offset: among 4, 9, 9, 12, a new 9 goes in front of the
    // 12, after its equals.
    auto after = std::upper_bound(items_.begin(), items_.end(), offset,
                                  [](uint32_t o, const TItem &item) { return o < item.first; });
    items_.insert(after, TItem(offset, std::move(entry)));
}
