/*
 * Turns script text into tokens, one per call of NextToken. Open or OpenText fills text_, cuts it
 * into lines_ and calls start, which must happen before the first token is asked for. From then on
 * nextChar feeds single characters into ch_, the only lookahead, and NextToken picks a scan method
 * by looking at it. Each scan method leaves ch_ on the first character it did not use, which is
 * where the next call goes on. The entries of lines_ are views into text_, so the two must change
 * together.
 */
#include "uSpecScriptScanner.h"

#include "uFormat.h"
#include "uSpecScriptErrors.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr char kCR = 13;
constexpr char kEOF = 0;

// ASCII only, whatever the locale: other bytes outside strings and comments end up in scanOperator
// as tkInvalid.
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// The cast matters because isxdigit is undefined for negative values, which a plain char above 127
// may have.
bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool isBlank(char c) { return c == 9 || c == 10 || c == kCR || c == 32; }

} // namespace

// Accepts LF, CR LF and a lone CR, also mixed. The views point into the caller's text, which must
// outlive them. Empty text gives no lines, and a break at the very end adds no empty one:
// "a\r\nb\n" gives "a" and "b".
std::vector<std::string_view> ScriptLineViews(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t from = 0;
    while (from < text.size()) {
        // Most lines end in LF: find that quickly, then any CR before it.
        const void *lineFeed = std::memchr(text.data() + from, '\n', text.size() - from);
        const size_t limit = lineFeed ? size_t(static_cast<const char *>(lineFeed) - text.data()) : text.size();
        const void *carriageReturn = std::memchr(text.data() + from, '\r', limit - from);
        const size_t end = carriageReturn ? size_t(static_cast<const char *>(carriageReturn) - text.data()) : limit;
        lines.push_back(text.substr(from, end - from));
        if (end == text.size())
            break;
        // Steps over the break, taking CR LF as one: in "a\r\nb" end is 1 and the next line starts
        // at 3. The return above keeps text[end] within the text.
        from = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::vector<std::string> SplitScriptLines(const std::string &text)
{
    const std::vector<std::string_view> views = ScriptLineViews(text);
    return {views.begin(), views.end()};
}

void TSpecScriptScanner::Open(const std::string &fileName)
{
    text_.clear();
    lines_.clear();
    std::error_code ec;
    const auto status = std::filesystem::status(fileName, ec);
    if (std::filesystem::exists(status)) {
        // A folder, a device or a FIFO named by mistake would read as nothing
        // or without end; a huge file is no script.
        if (!std::filesystem::is_regular_file(status))
            FailAt(1, 0, Format("Cannot read \"%s\": it is not a regular file", {fileName}));
        const auto size = std::filesystem::file_size(fileName, ec);
        if (ec || size > kMaxScriptBytes)
            FailAt(1, 0, Format("Cannot read \"%s\": a script is at most %d bytes long",
                                {fileName, static_cast<long long>(kMaxScriptBytes)}));
        std::ifstream in(fileName, std::ios::binary);
        if (!in)
            FailAt(1, 0, Format("Cannot read \"%s\"", {fileName}));
        text_.resize(size_t(size));
        in.read(text_.data(), std::streamsize(size));
        // Cuts the buffer to what was really read, in case the file shrank after its size was
        // taken.
        text_.resize(size_t(in.gcount()));
        // A zero byte would end the script unseen: the file is not text.
        if (text_.find('\0') != std::string::npos)
            FailAt(1, 0, Format("Cannot read \"%s\": it holds binary data, not script text", {fileName}));
        // Comes last because resizing text_ could move its bytes and leave the views dangling.
        lines_ = ScriptLineViews(text_);
    }
    start();
}

void TSpecScriptScanner::OpenText(const std::string &text)
{
    // The views are made from the scanner's own copy, so the caller's string need not live on.
    text_ = text;
    lines_ = ScriptLineViews(text_);
    start();
}

// column_ is the 1-based position of the next character to fetch, not of the one in ch_; the first
// nextChar loads ch_, which NextToken examines before fetching anything.
void TSpecScriptScanner::start()
{
    lineIndex_ = 0;
    column_ = 1;
    nextChar();
}

int32_t TSpecScriptScanner::Column() const
{
    // The current character was taken from column_ - 1; after a line end the
    // scanner stands at the start of the next line.
    return static_cast<int32_t>(column_ > 1 ? column_ - 1 : 1);
}

void TSpecScriptScanner::Fail(const std::string &message) const
{
    FailAt(LineNumber(), Column(), message);
}

void TSpecScriptScanner::FailAt(int32_t line, int32_t column, const std::string &message) const
{
    throw EScannerError(Format("Line %d: %s", {line, message}), line, column);
}

// Each line, even a last one without a break, is followed by one kCR, and after the last line kEOF
// comes back on every call. For the line "ab" the calls give a, b, kCR, and column_ goes 2, 3, 1.
void TSpecScriptScanner::nextChar()
{
    if (lineIndex_ >= lines_.size()) {
        ch_ = kEOF;
        return;
    }
    const std::string_view line = lines_[lineIndex_];
    if (column_ <= line.size()) {
        ch_ = line[column_ - 1];
        ++column_;
    } else {
        ch_ = kCR;
        ++lineIndex_;
        column_ = 1;
    }
}

void TSpecScriptScanner::skipBlanks()
{
    while (isBlank(ch_))
        nextChar();
}

// Comments are skipped by going round the loop, which also renews the token's position. That
// position is noted before the first character is consumed, so it marks the token's start. Text is
// emptied each time and stays empty for keywords and valid operators.
void TSpecScriptScanner::NextToken(TSpecScriptToken &token)
{
    for (;;) {
        skipBlanks();
        token.Text.clear();
        token.Line = LineNumber();
        token.Column = Column();
        if (ch_ != '/')
            break;
        nextChar();
        if (ch_ == '/') {
            skipLineComment();
        } else if (ch_ == '*') {
            nextChar();
            skipBlockComment();
        } else {
            // A division operator; its first character is already consumed.
            if (ch_ == '=') {
                nextChar();
                token.Kind = tkDivAssign;
            } else {
                token.Kind = tkSlash;
            }
            return;
        }
    }

    if (isLetter(ch_))
        scanIdentifier(token);
    else if (isDigit(ch_))
        scanNumber(token);
    else if (ch_ == '"' || ch_ == '\'')
        scanString(token);
    else if (ch_ == kEOF)
        token.Kind = tkEOF;
    else
        scanOperator(token);
}

void TSpecScriptScanner::skipLineComment()
{
    while (ch_ != kCR && ch_ != kEOF)
        nextChar();
}

void TSpecScriptScanner::skipBlockComment()
{
    // Block comments nest: every opening mark needs its own closing mark.
    int depth = 1;
    while (depth > 0) {
        if (ch_ == kEOF)
            Fail("unterminated block comment");
        if (ch_ == '*') {
            nextChar();
            if (ch_ == '/') {
                nextChar();
                --depth;
            }
        } else if (ch_ == '/') {
            nextChar();
            if (ch_ == '*') {
                nextChar();
                ++depth;
            }
        } else {
            nextChar();
        }
    }
}

void TSpecScriptScanner::scanIdentifier(TSpecScriptToken &token)
{
    std::string text;
    while (isLetter(ch_) || isDigit(ch_)) {
        text += ch_;
        nextChar();
    }
    // Moves past blanks and line ends already, so the scanner may now stand on a later line than
    // the token.
    skipBlanks();
    TTokenKind kind = KeywordKind(text);
    token.Kind = kind;
    if (kind == tkIdentifier)
        token.Text = std::move(text);
}

// Text receives decimal digits in both notations. Decimal digits are copied unchecked, leading
// zeros included; IntegerLiteralValue deals with their range.
void TSpecScriptScanner::scanNumber(TSpecScriptToken &token)
{
    token.Kind = tkInteger;
    if (ch_ == '0') {
        nextChar();
        if (ch_ == 'x' || ch_ == 'X') {
            nextChar();
            std::string digits;
            while (isHexDigit(ch_)) {
                digits += ch_;
                nextChar();
            }
            if (digits.empty())
                Fail(Format("%s expected", {TokenKindName(tkInteger)}));
            // Leading zeros do not count towards the limit of eight digits, so 0x0000000010 is
            // accepted and gives "16". For 0x0 nothing is left, and stoul would throw on an empty
            // string.
            size_t firstSignificant = digits.find_first_not_of('0');
            std::string significant =
                firstSignificant == std::string::npos ? std::string() : digits.substr(firstSignificant);
            if (significant.size() > 8)
                Fail(Format("Hexadecimal value 0x%s out of range", {digits}));
            uint32_t value = significant.empty() ? 0 : static_cast<uint32_t>(std::stoul(significant, nullptr, 16));
            // The 32 bits are read as a signed number: 0xFFFFFFFF becomes "-1" and 0x80000000
            // becomes "-2147483648".
            token.Text = std::to_string(static_cast<int32_t>(value));
            skipBlanks();
            return;
        }
        // The zero was consumed while looking for an x, so it is put back here.
        token.Text.assign(1, '0');
    }
    while (isDigit(ch_)) {
        token.Text += ch_;
        nextChar();
    }
    skipBlanks();
}

void TSpecScriptScanner::scanString(TSpecScriptToken &token)
{
    // Either quote ends the string, whichever opened it; no escapes.
    int32_t line = LineNumber();
    // The opening quote's position is kept for the error: once the line end is in ch_, the scanner
    // already stands on the next line.
    int32_t column = Column();
    nextChar();
    std::string text;
    while (ch_ != '"' && ch_ != '\'') {
        if (ch_ == kCR || ch_ == kEOF)
            FailAt(line, column, "Unterminated string");
        text += ch_;
        nextChar();
    }
    nextChar();
    token.Kind = tkString;
    token.Text = std::move(text);
}

void TSpecScriptScanner::scanOperator(TSpecScriptToken &token)
{
    char first = ch_;
    nextChar();
    // The longest operator wins: a second character may extend the first.
    auto followedBy = [this](char c) {
        if (ch_ != c)
            return false;
        nextChar();
        return true;
    };
    switch (first) {
    case '!': token.Kind = followedBy('=') ? tkNotEqual : tkBang; break;
    case '%': token.Kind = followedBy('=') ? tkRemAssign : tkPercent; break;
    case '&': token.Kind = followedBy('&') ? tkLogicalAnd : followedBy('=') ? tkAndAssign : tkAmpersand; break;
    case '*': token.Kind = followedBy('=') ? tkMulAssign : tkStar; break;
    case '+': token.Kind = followedBy('+') ? tkIncrement : followedBy('=') ? tkAddAssign : tkPlus; break;
    case '-': token.Kind = followedBy('-') ? tkDecrement : followedBy('=') ? tkSubAssign : tkMinus; break;
    case '.': token.Kind = tkPeriod; break;
    case '<': token.Kind = followedBy('=') ? tkLessEqual : tkLess; break;
    case '=': token.Kind = followedBy('=') ? tkEqual : tkAssign; break;
    case '>': token.Kind = followedBy('=') ? tkGreaterEqual : tkGreater; break;
    case '|': token.Kind = followedBy('|') ? tkLogicalOr : followedBy('=') ? tkOrAssign : tkBar; break;
    case '(': token.Kind = tkLeftParen; break;
    case ')': token.Kind = tkRightParen; break;
    case ';': token.Kind = tkSemicolon; break;
    case ',': token.Kind = tkComma; break;
    case '{': token.Kind = tkLeftBrace; break;
    case '}': token.Kind = tkRightBrace; break;
    case '[': token.Kind = tkLeftBracket; break;
    case ']': token.Kind = tkRightBracket; break;
    // An unknown character is not an error here; it is consumed and handed on in Text, leaving the
    // caller to refuse it.
    default:
        token.Kind = tkInvalid;
        token.Text = std::string(1, first);
        break;
    }
}
