#include "uLuaText.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Formats with the C locale's "." however the process is set up.
std::string formatFloat(float value, int precision)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::general,
                                      precision);
    return std::string(buffer, result.ptr);
}

bool readsBackAs(const std::string &text, float value)
{
    float back = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
    return result.ec == std::errc() && back == value;
}

} // namespace

std::string LuaQuotedString(const std::string &bytes)
{
    std::string out = "\"";
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            if (c < 32 || c >= 127) {
                // Decimal; three digits when a digit follows, so that it is
                // not read as part of the escape.
                const bool digitFollows = i + 1 < bytes.size() && bytes[i + 1] >= '0' && bytes[i + 1] <= '9';
                char escape[8];
                std::snprintf(escape, sizeof escape, digitFollows ? "\\%03u" : "\\%u", unsigned(c));
                out += escape;
            } else {
                out += char(c);
            }
        }
    }
    return out + "\"";
}

std::string LuaNumberText(float value)
{
    // Whole numbers as plain digits, as a script would write them.
    // The range test comes first: converting a NaN or a huge value to an
    // integer is undefined.
    if (value > -1e15f && value < 1e15f && value == float(int64_t(value))) {
        std::string text = std::to_string(int64_t(value));
        if (readsBackAs(text, value))
            return text;
    }
    for (int precision = 1; precision < 9; ++precision) {
        std::string text = formatFloat(value, precision);
        if (readsBackAs(text, value))
            return text;
    }
    return formatFloat(value, 9);
}

std::string LuaShortNumberText(float value)
{
    return formatFloat(value, 7);
}

bool IsLuaName(const std::string &text)
{
    static const char *const reserved[] = {"and", "do", "else", "elseif", "end", "function", "if", "local",
                                           "nil", "not", "or", "repeat", "return", "then", "until", "while"};
    if (text.empty() || (text[0] >= '0' && text[0] <= '9'))
        return false;
    for (char c : text)
        if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    for (const char *word : reserved)
        if (text == word)
            return false;
    return true;
}
