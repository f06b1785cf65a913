/*
 * Rewrites text byte by byte for one-line output: backslashes and control characters become
 * escapes, while bytes from 0x80 up pass unchanged, which keeps UTF-8 names readable.
 */
#include "cliText.h"

#include <cstdio>

std::string EscapedText(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}
