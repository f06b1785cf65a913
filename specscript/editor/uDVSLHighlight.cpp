/*
 * Assigns a style to each byte of a script line in a single left-to-right pass. While the comment
 * depth is above zero, text is consumed as comment; otherwise one token at a time is recognised by
 * its first character. The depth belongs to the caller and is updated in place, so lines must be
 * passed in order, each starting with the depth the previous one left. The result is as long as
 * the line.
 */
#include "uDVSLHighlight.h"

#include "uSpecScriptTokens.h"

#include <cctype>

namespace {

// Only ASCII letters count. A UTF-8 letter such as é is two bytes outside this range, so outside
// comments and strings it becomes two illegal characters.
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isSymbol(char c)
{
    static const std::string symbols = "!%&*+-./<=>|();,{}[]";
    return c != 0 && symbols.find(c) != std::string::npos;
}
bool isQuote(char c) { return c == '"' || c == '\''; }

// Serves one line and one Run call: it refers to the caller's line and depth, and pos_ is not
// reset.
class TLineStyler {
public:
    TLineStyler(const std::string &line, int &depth) : line_(line), styles_(line.size(), char(dsSpace)), depth_(depth)
    {
    }

    std::string Run()
    {
        // Both branches advance pos_ by at least one byte, which is what ends the loop. A new
        // branch in token must do so too.
        while (pos_ < line_.size()) {
            if (depth_ > 0)
                blockComment();
            else
                token();
        }
        return styles_;
    }

private:
    // Returns 0 past the end, which belongs to no character class, so looking ahead and the
    // scanning loops need no bounds checks.
    char at(size_t i) const { return i < line_.size() ? line_[i] : 0; }
    void mark(size_t from, size_t to, TDVSLStyle style)
    {
        for (size_t i = from; i < to && i < styles_.size(); ++i)
            styles_[i] = char(style);
    }

    // Inside a block comment: up to the closing mark of the outermost level
    // or to the line's end; inner comments open further levels.
    void blockComment()
    {
        const size_t start = pos_;
        while (pos_ < line_.size() && depth_ > 0) {
            if (at(pos_) == '/' && at(pos_ + 1) == '*') {
                ++depth_;
                pos_ += 2;
            } else if (at(pos_) == '*' && at(pos_ + 1) == '/') {
                --depth_;
                pos_ += 2;
            } else {
                ++pos_;
            }
        }
        mark(start, pos_, dsComment);
    }

    void token()
    {
        const size_t start = pos_;
        const char c = at(pos_);
        if (isSpace(c)) {
            ++pos_;
            mark(start, pos_, dsSpace);
        } else if (c == '/' && at(pos_ + 1) == '/') {
            pos_ = line_.size();
            // The line break stays white space.
            size_t end = pos_;
            while (end > start && (line_[end - 1] == '\r' || line_[end - 1] == '\n'))
                --end;
            mark(start, end, dsComment);
        } else if (c == '/' && at(pos_ + 1) == '*') {
            pos_ += 2;
            depth_ = 1;
            mark(start, pos_, dsComment);
        } else if (isLetter(c)) {
            while (isLetter(at(pos_)) || isDigit(at(pos_)))
                ++pos_;
            mark(start, pos_, IsDVSLReservedWord(line_.substr(start, pos_ - start)) ? dsReservedWord : dsIdentifier);
        } else if (isDigit(c)) {
            const size_t end = number();
            mark(start, end, numberStyle_);
        } else if (isQuote(c)) {
            ++pos_;
            // Either quote mark ends the string, whichever opened it. An unclosed string stops
            // before the line break and does not affect the next line.
            while (pos_ < line_.size() && !isQuote(at(pos_)) && at(pos_) != '\r' && at(pos_) != '\n')
                ++pos_;
            if (isQuote(at(pos_)))
                ++pos_;
            mark(start, pos_, dsString);
        } else if (isSymbol(c)) {
            ++pos_;
            mark(start, pos_, dsSymbol);
        } else {
            ++pos_;
            mark(start, pos_, dsIllegalChar);
        }
    }

    // A hexadecimal number after "0x", else digits with an optional
    // fraction and exponent. Returns the end; sets numberStyle_.
    size_t number()
    {
        if (at(pos_) == '0' && (at(pos_ + 1) == 'x' || at(pos_ + 1) == 'X')) {
            pos_ += 2;
            while (isHexDigit(at(pos_)))
                ++pos_;
            numberStyle_ = dsHexadecimal;
            return pos_;
        }
        numberStyle_ = dsNumber;
        while (isDigit(at(pos_)))
            ++pos_;
        // The point needs a digit after it: "1.5" is one float, while "1." is a number followed by
        // a symbol.
        if (at(pos_) == '.' && isDigit(at(pos_ + 1))) {
            numberStyle_ = dsFloat;
            ++pos_;
            while (isDigit(at(pos_)))
                ++pos_;
        }
        const char e = at(pos_);
        if (e == 'e' || e == 'E') {
            // The exponent is tried with a separate index and accepted only if a digit follows.
            // "2e+5" is a float; "2e+" leaves the number 2, then the identifier e and the symbol
            // +.
            size_t p = pos_ + 1;
            if (at(p) == '+' || at(p) == '-')
                ++p;
            if (isDigit(at(p))) {
                numberStyle_ = dsFloat;
                pos_ = p;
                while (isDigit(at(pos_)))
                    ++pos_;
            }
        }
        return pos_;
    }

    const std::string &line_;
    std::string styles_;
    int &depth_;
    size_t pos_ = 0;
    TDVSLStyle numberStyle_ = dsNumber;
};

}  // namespace

const char *DVSLStyleName(int style)
{
    // The order must match TDVSLStyle, as the style value is the index.
    static const char *const names[kDVSLStyleCount] = {"Space",  "Comment", "Identifier",  "Illegal char",
                                                        "Reserved word", "Number", "Float", "Hexadecimal",
                                                        "String", "Symbol",  "Preprocessor"};
    return style >= 0 && style < kDVSLStyleCount ? names[style] : "";
}

bool IsDVSLReservedWord(const std::string &word)
{
    std::string upper = word;
    // KeywordKind is given upper case. The unsigned char cast is needed because toupper is
    // undefined for negative values other than EOF.
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "BREAK")
        return true;
    const TTokenKind kind = KeywordKind(upper);
    return kind != tkIdentifier && kind != tkRead;
}

std::string DVSLStyleLine(const std::string &line, int &commentDepth)
{
    // A negative depth is treated as being outside any comment and is not handed back.
    if (commentDepth < 0)
        commentDepth = 0;
    return TLineStyler(line, commentDepth).Run();
}
