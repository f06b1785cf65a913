#pragma once
// The pieces a Lua decompiler builds text from: expressions with their
// binding strength, output lines with an indentation level, and the last
// step that hands each finished line on as it is made.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// How tightly an expression binds, weakest first, as the Lua 3.1 parser
// groups operators: and/or, comparisons, "..", + -, * /, unary not and -,
// ^; then literals and constructors; then names, indexing and calls, the
// only expressions that may be indexed or called.
enum TLuaPrec : int {
    lpOr = 0,
    lpCompare = 1,
    lpConcat = 2,
    lpAdd = 3,
    lpMul = 4,
    lpUnary = 5,
    lpPow = 6,
    lpSimple = 7,
    lpPrimary = 8,
};

struct TLuaExpr {
    std::string Text;
    int Prec = lpSimple;
};

// left op right, with the parentheses the operator's binding needs ("^" is
// right-associative, the others left-associative).
TLuaExpr LuaBinary(TLuaExpr &&left, std::string_view op, int prec, TLuaExpr &&right);
// op operand ("not", "-").
TLuaExpr LuaUnary(std::string_view op, TLuaExpr &&operand);
// The text wrapped in parentheses when it binds looser than prec.
std::string LuaOperand(TLuaExpr &&e, int prec);

// The items joined with separator between them.
std::string JoinLuaTexts(const std::vector<std::string> &items, std::string_view separator);

// One statement or keyword of the text: text that may hold several lines
// (a function's body inside it), all at one indentation.
struct TLuaLine {
    int Indent = 0;  // in levels of two blanks
    std::string Text;
};

// Calls each for the lines of text, split at its line ends.
template <typename Each>
void ForEachLuaLine(std::string_view text, Each each)
{
    for (;;) {
        const size_t end = text.find('\n');
        each(text.substr(0, end));
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}

// The lines of a function's text. Lines before First() have been handed on
// and are gone; the numbers of the others stay as they were.
class TLuaLineList {
public:
    size_t size() const { return Base + Lines.size(); }
    size_t First() const { return Base; }
    // A line that is gone reads as an empty line that nothing keeps.
    TLuaLine &operator[](size_t i) { return i >= Base ? Lines[i - Base] : (Gone = TLuaLine{}); }
    TLuaLine &back() { return Lines.back(); }
    void Insert(size_t at, TLuaLine line);
    void Erase(size_t at);
    void PopBack() { Lines.pop_back(); }
    void Add(int indent, std::string text) { Lines.push_back({indent, std::move(text)}); }
    // Hands the lines before end to take, in order, and forgets them.
    void Release(size_t end, const std::function<void(TLuaLine &)> &take);

private:
    std::vector<TLuaLine> Lines;
    size_t Base = 0;
    TLuaLine Gone;
};

// Line marks: the compiled code records the source line of the token that
// follows; the decompiler carries that record in its texts as a mark, and
// the layout puts every marked token back on its line.
std::string LuaLineMark(int line);
// The length of the marks at the start of text.
size_t LeadingMarksLength(std::string_view text);
// The marks at the start of text, split from the rest.
std::pair<std::string, std::string> SplitLeadingMarks(std::string_view text);
// keyword + rest, with marks at the start of rest moved before keyword (for
// keywords and variable names that make no code of their own).
std::string HoistMarks(std::string keyword, std::string_view rest);

// Turns the lines of the main function into the finished text, one line at
// a time: indented, and either laid out so that each marked token starts on
// its source line (unmarked text stays on the line before, as it did in the
// source) or with the marks removed. Each finished line goes to write.
class TLuaTextRenderer {
public:
    TLuaTextRenderer(bool layout, std::function<void(std::string_view)> write);
    void Add(const TLuaLine &line);
    // Writes what is left; the text is complete.
    void Finish();

private:
    void add(int indent, std::string_view line);
    void strip(std::string_view line);
    void lay(std::string_view input, int next);
    void place(std::string_view indent, std::string_view chunk);
    void newLine();

    bool Layout;
    std::function<void(std::string_view)> Write;
    std::string Rendered;  // the line being added, indented
    std::string Scratch;
    // the layout: the input line waiting for the one after it, and the
    // output line being filled with its source line number
    std::string Waiting;
    bool HaveWaiting = false;
    std::string Current;
    int CurrentLine = 1;
};
