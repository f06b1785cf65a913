#pragma once
// How the hex viewer turns a byte into the character it shows. No Qt.
#include <cstdint>

// The character sets the hex viewer offers.
enum TTranslationType { ttAnsi, ttDOS8, ttASCII };

// The character (a Unicode code point) shown for byte x: ttAnsi reads it as
// a Windows ANSI (1252) character, ttDOS8 as a DOS (437) character, ttASCII
// as DOS but with maskChar for every byte from 128 up. Bytes with no
// character, and with maskWhiteSpaces every result below 32, give maskChar.
char32_t HexTranslate(uint8_t x, TTranslationType translation, char32_t maskChar, bool maskWhiteSpaces);

// The Windows ANSI byte of a character, "?" for characters it has none for.
uint8_t HexAnsiByte(char32_t c);
