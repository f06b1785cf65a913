#pragma once
// The pieces a Lua decompiler builds text from: expressions with their
// binding strength, and output lines with an indentation level.
#include <string>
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
TLuaExpr LuaBinary(const TLuaExpr &left, const std::string &op, int prec, const TLuaExpr &right);
// op operand ("not", "-").
TLuaExpr LuaUnary(const std::string &op, const TLuaExpr &operand);
// The text wrapped in parentheses when it binds looser than prec.
std::string LuaOperand(const TLuaExpr &e, int prec);

struct TLuaLine {
    int Indent = 0;  // in levels of two blanks
    std::string Text;
};

// Appends text (which may hold several lines) at an indentation level.
void AppendLuaLines(std::vector<TLuaLine> &lines, int indent, const std::string &text);
// The lines as text, two blanks per level.
std::vector<std::string> RenderLuaLines(const std::vector<TLuaLine> &lines);

// Line marks: the compiled code records the source line of the token that
// follows; the decompiler carries that record in its texts as a mark, and
// the layout puts every marked token back on its line.
std::string LuaLineMark(int line);
// The marks at the start of text, split from the rest.
std::pair<std::string, std::string> SplitLeadingMarks(const std::string &text);
// keyword + rest, with marks at the start of rest moved before keyword (for
// keywords and variable names that make no code of their own).
std::string HoistMarks(const std::string &keyword, const std::string &rest);
// Lays the rendered lines out so that each marked token starts on its source
// line; unmarked text stays on the line before, as it did in the source.
std::vector<std::string> LayoutMarkedLines(const std::vector<std::string> &lines);
// The lines with the marks removed.
std::vector<std::string> StripMarks(const std::vector<std::string> &lines);
