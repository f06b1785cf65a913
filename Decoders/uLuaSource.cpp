/*
 * Composes Lua expressions and lays out source lines. Expressions carry their binding strength, so
 * parentheses appear just where a looser operand needs them. Source line numbers travel inside the
 * texts as marks, which are moved ahead of words that make no code; at the end LayoutMarkedLines
 * uses the marks to place tokens, or StripMarks drops them.
 */
#include "uLuaSource.h"

#include <algorithm>
#include <cstdlib>

std::string LuaOperand(const TLuaExpr &e, int prec)
{
    // Parentheses and unary operators make no code before their operand:
    // its line marks go in front of them.
    return e.Prec < prec ? HoistMarks("(", e.Text + ")") : e.Text;
}

TLuaExpr LuaBinary(const TLuaExpr &left, const std::string &op, int prec, const TLuaExpr &right)
{
    // The side that does not associate must bind one level tighter. For "-" (3) the right operand
    // needs 4, so a - (b - c) keeps its parentheses and (a - b) - c loses them. For "^" it is the
    // left operand that needs 7.
    const bool rightAssoc = prec == lpPow;
    const std::string l = LuaOperand(left, rightAssoc ? prec + 1 : prec);
    const std::string r = LuaOperand(right, rightAssoc ? prec : prec + 1);
    return {l + " " + op + " " + r, prec};
}

TLuaExpr LuaUnary(const std::string &op, const TLuaExpr &operand)
{
    // The marks come off first, so that the test for a leading "-" sees the operand's real first
    // character.
    auto [marks, inner] = SplitLeadingMarks(LuaOperand(operand, lpUnary));
    // "- -x", never "--x", which would start a comment.
    const bool needsBlank = op == "not" || (!inner.empty() && inner[0] == '-');
    return {marks + op + (needsBlank ? " " : "") + inner, lpUnary};
}

void AppendLuaLines(std::vector<TLuaLine> &lines, int indent, const std::string &text)
{
    // Empty text still adds one empty line, and text ending in a line break adds an empty line
    // after it.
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
    // Empty lines get no indentation, and a negative level counts as 0.
    for (const TLuaLine &line : lines)
        out.push_back(line.Text.empty() ? std::string() : std::string(size_t(std::max(line.Indent, 0)) * 2, ' ') + line.Text);
    return out;
}

namespace {

// Control bytes can delimit marks because LuaQuotedString escapes them in literals, so string
// contents cannot be taken for a mark.
constexpr char kMarkOpen = '\x01';
constexpr char kMarkClose = '\x02';

} // namespace

std::string LuaLineMark(int line)
{
    return kMarkOpen + std::to_string(line) + kMarkClose;
}

std::pair<std::string, std::string> SplitLeadingMarks(const std::string &text)
{
    // Several marks in a row are taken together. One without its closing byte stays in the text
    // part.
    size_t end = 0;
    while (end < text.size() && text[end] == kMarkOpen) {
        const size_t close = text.find(kMarkClose, end);
        if (close == std::string::npos)
            break;
        end = close + 1;
    }
    return {text.substr(0, end), text.substr(end)};
}

std::string HoistMarks(const std::string &keyword, const std::string &rest)
{
    auto [marks, text] = SplitLeadingMarks(rest);
    return marks + keyword + text;
}

std::vector<std::string> StripMarks(const std::vector<std::string> &lines)
{
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const std::string &line : lines) {
        std::string clean;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == kMarkOpen) {
                const size_t close = line.find(kMarkClose, i);
                // A mark that is not closed takes the rest of the line with it.
                i = close == std::string::npos ? line.size() : close;
                continue;
            }
            clean += line[i];
        }
        out.push_back(clean);
    }
    return out;
}

std::vector<std::string> LayoutMarkedLines(const std::vector<std::string> &lines)
{
    // The last element of out is source line number current, counted from 1; the two must grow
    // together.
    std::vector<std::string> out(1);
    int current = 1;
    // Joins a chunk to the current line with a blank between them unless one is there already. The
    // indentation counts just for the first chunk on a line.
    auto place = [&](const std::string &indent, const std::string &chunk) {
        if (chunk.empty())
            return;
        std::string &line = out.back();
        if (line.empty())
            line = indent + chunk;
        else if (line.back() == ' ' || chunk.front() == ' ')
            line += chunk;
        else
            line += " " + chunk;
    };
    // Gives the line number of a mark that is the first thing after the blanks, and 0 when the
    // line starts otherwise.
    auto firstMark = [](const std::string &line) {
        const size_t open = line.find_first_not_of(' ');
        return open != std::string::npos && line[open] == kMarkOpen ? std::atoi(line.c_str() + open + 1) : 0;
    };
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string &input = lines[n];
        const size_t textStart = input.find_first_not_of(' ');
        if (textStart == std::string::npos)
            continue;
        const std::string indent = input.substr(0, textStart);
        // Keywords that make no code may go on a line of their own when the
        // next marked token is further down.
        const std::string word = input.substr(textStart);
        const int next = n + 1 < lines.size() ? firstMark(lines[n + 1]) : 0;
        if ((word == "else" && next > current + 1) || ((word == "repeat" || word == "do") && next > current)) {
            // else right after the block it ends; repeat and do just before
            // the block they open, or on its first line.
            const int target = word == "else" ? current + 1 : std::max(current + 1, next - 1);
            while (current < target) {
                out.emplace_back();
                ++current;
            }
        }
        std::string chunk;
        for (size_t i = textStart; i < input.size(); ++i) {
            if (input[i] != kMarkOpen) {
                chunk += input[i];
                continue;
            }
            const size_t close = input.find(kMarkClose, i);
            if (close == std::string::npos)
                break;
            const int line = std::atoi(input.substr(i + 1, close - i - 1).c_str());
            i = close;
            // Output moves just forward: a mark for the current or an earlier line is dropped and
            // its token stays in the running chunk.
            if (line <= current)
                continue;
            // Text before the mark stays on the current line; the marked
            // token starts its own.
            place(indent, chunk);
            chunk.clear();
            // Lines skipped on the way to the marked one stay empty, which keeps the numbering in
            // step.
            while (current < line) {
                out.emplace_back();
                ++current;
            }
        }
        place(indent, chunk);
    }
    // Trailing blanks from joined chunks are of no use.
    for (std::string &line : out)
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
    return out;
}
