#pragma once
// How the Lua decoders write constants: strings as Lua source literals and
// numbers with "." as the decimal separator whatever the platform's is.
#include <string>

// A Lua 3.1 string literal in double quotes that reads back as the same
// bytes: quotes, backslashes, control and non-ASCII bytes are escaped.
std::string LuaQuotedString(const std::string &bytes);
// The shortest decimal text that reads back as the same 32-bit float.
std::string LuaNumberText(float value);
// "%.7g" with "." as the separator, for listings.
std::string LuaShortNumberText(float value);
// Whether text can be written as a Lua name (t.name rather than t["name"]).
bool IsLuaName(const std::string &text);
