#pragma once
// Writing JSON text.
#include <string>

// A JSON string literal, quotes included. Bytes of 80h and above are read as
// Latin-1 characters, as the games store names, so the output is valid UTF-8.
std::string JsonString(const std::string &text);
