#pragma once
// Plain text output: one block a line, fields split by tabs.
#include <string>

// The text with control characters and backslashes written as escapes
// ("\n", "\t", "\\", "\x1b"), so that a name from the file cannot break a
// line or a column.
std::string EscapedText(const std::string &text);
