/*
 * Escapes text for line-based output and passes built-up output to a stream in large pieces.
 */
#include "cliText.h"

#include <algorithm>
#include <ostream>

namespace {

bool needsEscape(unsigned char c)
{
    // Bytes from 0x80 up are not escaped and pass through unchanged. The backslash is, so that an
    // escape can be told from the same characters in the text.
    return c < 0x20 || c == 0x7F || c == '\\';
}

} // namespace

void AppendEscapedText(std::string &out, std::string_view text)
{
    // Everything before the first byte to escape is copied in one append; only the rest is handled
    // byte by byte.
    const auto plain = std::find_if(text.begin(), text.end(), [](char c) { return needsEscape(uint8_t(c)); });
    out.append(text.begin(), plain);
    static const char kHex[] = "0123456789abcdef";
    for (auto it = plain; it != text.end(); ++it) {
        const auto c = uint8_t(*it);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (needsEscape(c)) {
                // The two halves of the byte pick the digits: 0x1b gives 1 and b, written as \x1b.
                // The array has no final null, so its size is exactly the four characters.
                const char escaped[] = {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
                out.append(escaped, sizeof escaped);
            } else {
                out += char(c);
            }
        }
    }
}

std::string EscapedText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    AppendEscapedText(out, text);
    return out;
}

TTextOut::TTextOut(std::ostream &out) : out_(out)
{
    // The buffer is flushed only after an append has reached kPiece, so the extra 4096 bytes let a
    // usual last field fit without growing it.
    text_.reserve(kPiece + 4096);
}

void TTextOut::Flush()
{
    out_.write(text_.data(), std::streamsize(text_.size()));
    text_.clear();
}
