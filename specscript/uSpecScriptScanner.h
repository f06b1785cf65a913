#pragma once
// Turns the text of a block description script into tokens.
#include "uSpecScriptTokens.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TSpecScriptScanner {
public:
    // Scripts longer than this are refused unread.
    static constexpr int64_t kMaxScriptBytes = int64_t(4) << 20;

    // Loads the file as lines; a missing file is an empty script. A file that
    // exists but cannot be read, is no regular file, is longer than
    // kMaxScriptBytes or holds a zero byte raises EScannerError.
    void Open(const std::string &fileName);
    // The same for text held in memory (the editor's, a test's).
    void OpenText(const std::string &text);

    // Skips white space and comments and delivers the next token; raises
    // EScannerError ("Line %d: %s") for an unterminated string or block
    // comment and for a bad hexadecimal literal.
    void NextToken(TSpecScriptToken &token);

    // Where the scanner stands: the line index has already moved on when the
    // end of a line has been reached.
    int32_t LineNumber() const { return static_cast<int32_t>(lineIndex_) + 1; }
    int32_t Column() const;

    // Raises EScannerError "Line %d: %s" with the given line (default: the
    // current one).
    [[noreturn]] void Fail(const std::string &message) const;
    [[noreturn]] void FailAt(int32_t line, int32_t column, const std::string &message) const;

private:
    void start();
    void nextChar();
    void skipBlanks();
    void skipLineComment();
    void skipBlockComment();
    void scanIdentifier(TSpecScriptToken &token);
    void scanNumber(TSpecScriptToken &token);
    void scanString(TSpecScriptToken &token);
    void scanOperator(TSpecScriptToken &token);

    std::string text_;
    std::vector<std::string_view> lines_;  // into text_
    size_t lineIndex_ = 0;
    size_t column_ = 1;  // 1-based column of the next character to read
    char ch_ = 0;        // the current character: a line's, 13 at its end, 0 at the end
};

// Splits text into lines at CR LF, LF or CR; a final line break adds no line.
std::vector<std::string> SplitScriptLines(const std::string &text);
// The same lines as views into the text.
std::vector<std::string_view> ScriptLineViews(std::string_view text);
