#pragma once
// The lexical colouring of block description scripts, one line at a time:
// which byte of a line is a comment, a reserved word, a number, a string, a
// symbol or an illegal character. Block comments nest and run across lines;
// the nesting depth at a line's end is the state the next line starts with.
// No Qt here: the editor's highlighter applies the styles.
#include <cstdint>
#include <string>

enum TDVSLStyle : uint8_t {
    dsSpace = 0,
    dsComment,
    dsIdentifier,
    dsIllegalChar,
    dsReservedWord,
    dsNumber,
    dsFloat,
    dsHexadecimal,
    dsString,
    dsSymbol,
    dsPreprocessor,  // named for completeness; the language has no preprocessor
};
constexpr int kDVSLStyleCount = dsPreprocessor + 1;

// "Comment", "Identifier", "Illegal char", "Reserved word", ...; empty
// outside the styles.
const char *DVSLStyleName(int style);

// The words shown as reserved, in any letter case: the language's keywords
// without READ, and BREAK.
bool IsDVSLReservedWord(const std::string &word);

// One style per byte of line (which may end with its line break).
// commentDepth: the block comment nesting at the line's start, updated to the
// nesting at its end.
std::string DVSLStyleLine(const std::string &line, int &commentDepth);
