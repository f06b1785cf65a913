#include "uLuaSource.h"

std::string LuaOperand(const TLuaExpr &e, int prec)
{
    return e.Prec < prec ? "(" + e.Text + ")" : e.Text;
}

TLuaExpr LuaBinary(const TLuaExpr &left, const std::string &op, int prec, const TLuaExpr &right)
{
    const bool rightAssoc = prec == lpPow;
    const std::string l = LuaOperand(left, rightAssoc ? prec + 1 : prec);
    const std::string r = LuaOperand(right, rightAssoc ? prec : prec + 1);
    return {l + " " + op + " " + r, prec};
}

TLuaExpr LuaUnary(const std::string &op, const TLuaExpr &operand)
{
    std::string inner = LuaOperand(operand, lpUnary);
    // "- -x", never "--x", which would start a comment.
    const bool needsBlank = op == "not" || (!inner.empty() && inner[0] == '-');
    return {op + (needsBlank ? " " : "") + inner, lpUnary};
}

void AppendLuaLines(std::vector<TLuaLine> &lines, int indent, const std::string &text)
{
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        lines.push_back({indent, text.substr(start, end == std::string::npos ? std::string::npos : end - start)});
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

std::vector<std::string> RenderLuaLines(const std::vector<TLuaLine> &lines)
{
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const TLuaLine &line : lines)
        out.push_back(line.Text.empty() ? std::string() : std::string(size_t(std::max(line.Indent, 0)) * 2, ' ') + line.Text);
    return out;
}
