#include "uLuaSource.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// Control bytes can delimit marks because LuaQuotedString escapes them in literals, so string
// contents cannot be taken for a mark.
constexpr char kMarkOpen = '\x01';
constexpr char kMarkClose = '\x02';

// The line number of the mark whose digits start at text; 0 when there are
// none.
int markNumber(std::string_view digits)
{
    int line = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), line);
    return line;
}

// Walks input: each run of text between marks goes to text, the line number
// of each mark to mark. A mark without its end ends the walk.
template <typename Text, typename Mark>
void walkMarks(std::string_view input, Text text, Mark mark)
{
    size_t i = 0;
    while (i < input.size()) {
        const size_t open = input.find(kMarkOpen, i);
        text(input.substr(i, open == std::string_view::npos ? std::string_view::npos : open - i));
        if (open == std::string_view::npos)
            return;
        const size_t close = input.find(kMarkClose, open);
        if (close == std::string_view::npos)
            return;
        mark(markNumber(input.substr(open + 1, close - open - 1)));
        i = close + 1;
    }
}

} // namespace

std::string LuaOperand(TLuaExpr &&e, int prec)
{
    if (e.Prec >= prec)
        return std::move(e.Text);
    // Parentheses make no code before their operand: its line marks go in
    // front of them.
    const size_t marks = LeadingMarksLength(e.Text);
    std::string out;
    out.reserve(e.Text.size() + 2);
    out.append(e.Text, 0, marks);
    out += '(';
    out.append(e.Text, marks);
    out += ')';
    return out;
}

TLuaExpr LuaBinary(TLuaExpr &&left, std::string_view op, int prec, TLuaExpr &&right)
{
    const bool rightAssoc = prec == lpPow;
    std::string text = LuaOperand(std::move(left), rightAssoc ? prec + 1 : prec);
    const std::string r = LuaOperand(std::move(right), rightAssoc ? prec : prec + 1);
    text.reserve(text.size() + op.size() + 2 + r.size());
    text += ' ';
    text += op;
    text += ' ';
    text += r;
    return {std::move(text), prec};
}

TLuaExpr LuaUnary(std::string_view op, TLuaExpr &&operand)
{
    const std::string inner = LuaOperand(std::move(operand), lpUnary);
    const size_t marks = LeadingMarksLength(inner);
    // "- -x", never "--x", which would start a comment.
    const bool needsBlank = op == "not" || (inner.size() > marks && inner[marks] == '-');
    std::string text;
    text.reserve(inner.size() + op.size() + 1);
    text.append(inner, 0, marks);
    text += op;
    if (needsBlank)
        text += ' ';
    text.append(inner, marks);
    return {std::move(text), lpUnary};
}

std::string JoinLuaTexts(const std::vector<std::string> &items, std::string_view separator)
{
    size_t size = 0;
    for (const std::string &item : items)
        size += item.size() + separator.size();
    std::string out;
    out.reserve(size);
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += separator;
        out += items[i];
    }
    return out;
}

// ---- TLuaLineList ------------------------------------------------------------

void TLuaLineList::Insert(size_t at, TLuaLine line)
{
    Lines.insert(Lines.begin() + std::ptrdiff_t(at - Base), std::move(line));
}

void TLuaLineList::Erase(size_t at)
{
    Lines.erase(Lines.begin() + std::ptrdiff_t(at - Base));
}

void TLuaLineList::Release(size_t end, const std::function<void(TLuaLine &)> &take)
{
    if (end <= Base)
        return;
    const size_t count = std::min(end - Base, Lines.size());
    for (size_t i = 0; i < count; ++i)
        take(Lines[i]);
    Lines.erase(Lines.begin(), Lines.begin() + std::ptrdiff_t(count));
    Base += count;
}

// ---- line marks --------------------------------------------------------------

std::string LuaLineMark(int line)
{
    return kMarkOpen + std::to_string(line) + kMarkClose;
}

size_t LeadingMarksLength(std::string_view text)
{
    size_t end = 0;
    while (end < text.size() && text[end] == kMarkOpen) {
        const size_t close = text.find(kMarkClose, end);
        if (close == std::string_view::npos)
            break;
        end = close + 1;
    }
    return end;
}

std::pair<std::string, std::string> SplitLeadingMarks(std::string_view text)
{
    const size_t end = LeadingMarksLength(text);
    return {std::string(text.substr(0, end)), std::string(text.substr(end))};
}

std::string HoistMarks(std::string keyword, std::string_view rest)
{
    const size_t marks = LeadingMarksLength(rest);
    if (marks == 0) {
        keyword += rest;
        return keyword;
    }
    std::string out;
    out.reserve(keyword.size() + rest.size());
    out += rest.substr(0, marks);
    out += keyword;
    out += rest.substr(marks);
    return out;
}

// ---- TLuaTextRenderer --------------------------------------------------------

TLuaTextRenderer::TLuaTextRenderer(bool layout, std::function<void(std::string_view)> write)
    : Layout(layout), Write(std::move(write))
{
}

void TLuaTextRenderer::Add(const TLuaLine &entry)
{
    ForEachLuaLine(entry.Text, [&](std::string_view line) { add(entry.Indent, line); });
}

void TLuaTextRenderer::add(int indent, std::string_view line)
{
    Rendered.clear();
    if (!line.empty()) {
        Rendered.append(size_t(std::max(indent, 0)) * 2, ' ');
        Rendered += line;
    }
    if (!Layout) {
        strip(Rendered);
        return;
    }
    // A line is laid out once the first mark of the next one is known.
    if (HaveWaiting) {
        const size_t open = Rendered.find_first_not_of(' ');
        const int next = open != std::string::npos && Rendered[open] == kMarkOpen
                             ? markNumber(std::string_view(Rendered).substr(open + 1))
                             : 0;
        lay(Waiting, next);
    }
    Waiting.swap(Rendered);
    HaveWaiting = true;
}

void TLuaTextRenderer::Finish()
{
    if (!Layout)
        return;
    if (HaveWaiting)
        lay(Waiting, 0);
    HaveWaiting = false;
    newLine();
}

void TLuaTextRenderer::strip(std::string_view line)
{
    if (line.find(kMarkOpen) == std::string_view::npos) {
        Write(line);
        return;
    }
    Scratch.clear();
    walkMarks(line, [this](std::string_view text) { Scratch.append(text); }, [](int) {});
    Write(Scratch);
}

void TLuaTextRenderer::place(std::string_view indent, std::string_view chunk)
{
    if (chunk.empty())
        return;
    if (Current.empty()) {
        Current = indent;
        Current += chunk;
    } else {
        if (Current.back() != ' ' && chunk.front() != ' ')
            Current += ' ';
        Current += chunk;
    }
}

// The output line is finished: trailing blanks from joined chunks are of no
// use.
void TLuaTextRenderer::newLine()
{
    const size_t end = Current.find_last_not_of(' ');
    Write(std::string_view(Current).substr(0, end == std::string::npos ? 0 : end + 1));
    Current.clear();
}

void TLuaTextRenderer::lay(std::string_view input, int next)
{
    const size_t textStart = input.find_first_not_of(' ');
    if (textStart == std::string_view::npos)
        return;
    const std::string_view indent = input.substr(0, textStart);
    // Keywords that make no code may go on a line of their own when the
    // next marked token is further down.
    const std::string_view word = input.substr(textStart);
    if ((word == "else" && next > CurrentLine + 1) || ((word == "repeat" || word == "do") && next > CurrentLine)) {
        // else right after the block it ends; repeat and do just before
        // the block they open, or on its first line.
        const int target = word == "else" ? CurrentLine + 1 : std::max(CurrentLine + 1, next - 1);
        while (CurrentLine < target) {
            newLine();
            ++CurrentLine;
        }
    }
    Scratch.clear();
    walkMarks(
        input.substr(textStart), [this](std::string_view text) { Scratch.append(text); },
        [&](int line) {
            if (line <= CurrentLine)
                return;
            // Text before the mark stays on the current line; the marked
            // token starts its own.
            place(indent, Scratch);
            Scratch.clear();
            while (CurrentLine < line) {
                newLine();
                ++CurrentLine;
            }
        });
    place(indent, Scratch);
}
