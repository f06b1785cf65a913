#pragma once
// Plain text output: one block a line, fields split by tabs.
#include <charconv>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

// The text with control characters and backslashes written as escapes
// ("\n", "\t", "\\", "\x1b"), so that a name from the file cannot break a
// line or a column.
std::string EscapedText(std::string_view text);
// The same, appended to out; text with nothing to escape is copied whole.
void AppendEscapedText(std::string &out, std::string_view text);

// Lines built in memory and written to a stream in large pieces: commands
// that print a line per block append their fields here rather than insert
// each into the stream.
class TTextOut {
public:
    explicit TTextOut(std::ostream &out);
    ~TTextOut() { Flush(); }
    TTextOut(const TTextOut &) = delete;
    TTextOut &operator=(const TTextOut &) = delete;

    TTextOut &operator<<(std::string_view text)
    {
        text_.append(text);
        return written();
    }
    TTextOut &operator<<(char c)
    {
        text_.push_back(c);
        return written();
    }
    TTextOut &Number(int64_t value)
    {
        char digits[24];
        text_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
        return written();
    }
    TTextOut &Escaped(std::string_view text)
    {
        AppendEscapedText(text_, text);
        return written();
    }
    TTextOut &Spaces(size_t count)
    {
        text_.append(count, ' ');
        return written();
    }
    // What is held so far, for the appenders of other formats (JSON).
    std::string &Text() { return text_; }
    // Hands what is held to the stream.
    void Flush();

private:
    static constexpr size_t kPiece = 1 << 16;
    TTextOut &written()
    {
        if (text_.size() >= kPiece)
            Flush();
        return *this;
    }

    std::ostream &out_;
    std::string text_;
};
