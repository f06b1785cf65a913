/*
 * Writes game bytes as one readable line of text and reads such a line back into bytes. The two
 * writers, one for plain strings and one for script messages, share the helpers that spell out a
 * single byte. GameTextBytes takes those spellings apart again, so a change to how a byte is
 * written needs the matching change there.
 */
#include "uGameTextForm.h"

#include "uErrors.h"

#include <algorithm>

namespace {

// The width is fixed at three digits, zeros included, so a digit that follows in the text is not
// taken for part of the value: 7 gives \007 and 255 gives \255.
void appendByteValue(std::string &out, uint8_t byte)
{
    out += '\\';
    out += char('0' + byte / 100);
    out += char('0' + byte / 10 % 10);
    out += char('0' + byte % 10);
}

void appendCharacter(std::string &out, uint8_t c)
{
    if (c == '\\')
        out += "\\\\";
    else if (c < 0x20 || c == 0x7F)
        appendByteValue(out, c);
    else
        out += char(c);
}

bool firstGames(uint8_t version)
{
    return version == 1 || version == 2;
}

// A character byte of versions 1 and 2: seven bits, the eighth a blank after it.
void appendEarlyCharacter(std::string &out, uint8_t c)
{
    // 0xC1 has the letter 0x41 and becomes "A" and a blank. 0x85 leaves 5, which is not printable,
    // so the whole byte is written as \133.
    const uint8_t letter = c & 0x7F;
    if (!(c & 0x80)) {
        appendCharacter(out, c);
    } else if (letter >= 0x20 && letter != 0x7F) {
        appendCharacter(out, letter);
        out += ' ';
    } else {
        appendByteValue(out, c);
    }
}

} // namespace

std::string GameTextForm(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        appendCharacter(out, uint8_t(c));
    return out;
}

std::string SCUMMMessageForm(const uint8_t *block, uint32_t blockSize, const TSCUMMArg &message,
                             const std::vector<TSCUMMTextControl> &controls, uint8_t version)
{
    // An offset past the block is pulled back to the block's end.
    const uint32_t begin = std::min(message.TextOffset, blockSize);
    const uint32_t end = std::min(begin + message.TextLength, blockSize);
    // The controls are those of the whole script, so the search skips the ones before this
    // message; from there the loop only steps forward. This needs them in rising order.
    auto control = std::lower_bound(controls.begin(), controls.end(), begin,
                                    [](const TSCUMMTextControl &c, uint32_t offset) { return c.Offset < offset; });
    std::string out;
    out.reserve(end - begin);
    for (uint32_t at = begin; at < end;) {
        if (control != controls.end() && control->Offset == at) {
            // Operand bytes are written as values even when they are printable, so an operand of
            // 65 is \065 and not "A". A control that runs past the message is cut at its end.
            const uint32_t controlEnd = std::min(at + control->Length, end);
            for (; at < controlEnd; ++at)
                appendByteValue(out, block[at]);
            ++control;
            continue;
        }
        if (firstGames(version))
            appendEarlyCharacter(out, block[at]);
        else
            appendCharacter(out, block[at]);
        ++at;
    }
    return out;
}

std::string GameTextBytes(std::string_view text, uint8_t version)
{
    std::string bytes;
    bytes.reserve(text.size());
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\') {
            // The early games store a character and the blank after it as one byte.
            if (firstGames(version) && c != ' ' && i + 1 < text.size() && text[i + 1] == ' ' &&
                uint8_t(c) < 0x80) {
                // "A" and a blank become the one byte 0xC1; the blank is used up with it.
                bytes += char(uint8_t(c) | 0x80);
                ++i;
            } else {
                bytes += c;
            }
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            // The doubled backslash is one character here, so a blank after it is folded in too,
            // giving 0xDC.
            if (firstGames(version) && i + 2 < text.size() && text[i + 2] == ' ') {
                bytes += char('\\' | 0x80);
                i += 2;
            } else {
                bytes += '\\';
                ++i;
            }
            continue;
        }
        if (i + 3 >= text.size() || !isDigit(text[i + 1]) || !isDigit(text[i + 2]) || !isDigit(text[i + 3]))
            throw EDelvorinError("the backslash at " + std::to_string(i) +
                                 " is followed by neither a backslash nor three digits");
        const int value = (text[i + 1] - '0') * 100 + (text[i + 2] - '0') * 10 + (text[i + 3] - '0');
        // Three digits reach 999, so the range needs its own check.
        if (value > 255)
            throw EDelvorinError("\\" + std::string(text.substr(i + 1, 3)) + " is more than a byte holds");
        bytes += char(value);
        i += 3;
    }
    return bytes;
}
