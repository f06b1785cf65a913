#pragma once
// The form in which the texts of a game are written for translators (the
// command line's strings, the "Texts" view): one line of text per game text,
// readable, and giving back the game's bytes exactly.
//
//  - A character stands for itself: the game's 8-bit text with its upper half
//    read as Latin-1 (files hold it as UTF-8).
//  - "\\" stands for one backslash.
//  - A backslash and three decimal digits stand for one byte of that value:
//    each byte of the engine's control sequences in messages (the escape byte
//    255 or 254, the code, the code's operand) and any other byte below 32 or
//    of value 127. The codes:
//        \255\001              new line
//        \255\002              keep the text: the next message goes on from it
//        \255\003              wait (for a key, or for the voice to end)
//        \255\004 and 2 bytes  the number in the variable the bytes name
//        \255\005 and 2 bytes  the name of the verb in that variable
//        \255\006 and 2 bytes  the name of the object in that variable
//        \255\007 and 2 bytes  the text of the string in that variable
//        \255\008              a new line in verb texts only
//        \255\009 and 2 bytes  start that animation of the speaking actor
//        \255\010 and 14 bytes play a voice: where it lies in the voice file
//                              and its size (two more codes 10 inside)
//        \255\012 and 2 bytes  text colour
//        \255\014 and 2 bytes  character set
//    any other code has 2 bytes too. Version 8 follows every code with 4
//    bytes. In versions 1 and 2 a control is one byte below 8 (4 to 7
//    followed by the variable's byte), and a character byte with its top bit
//    set shows the character and a blank: the text has the character and a
//    blank, which give back that one byte.
// So "Hello\255\003Bye" is "Hello", a wait and "Bye", and the variable 10 in
// "You have \255\004\010\000 coins" is shown as a number.
#include "uSCUMMCommands.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A text that has no control sequences (a name, a string of compiled Lua).
std::string GameTextForm(std::string_view bytes);

// A message of a script: the bytes the argument spans in the block, with the
// control sequences the disassembler marked (controls: all of the script's,
// in rising order).
std::string SCUMMMessageForm(const uint8_t *block, uint32_t blockSize, const TSCUMMArg &message,
                             const std::vector<TSCUMMTextControl> &controls, uint8_t version);

// The bytes a text in this form stands for (version: of the script it came
// from, 0 for texts without control sequences). Raises EDelvorinError for a
// backslash that is followed by neither a backslash nor a byte's value.
std::string GameTextBytes(std::string_view text, uint8_t version);
