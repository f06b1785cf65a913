#pragma once
// The values the stack machine computes with.
#include "uSpecScriptCode.h"

#include <cstdint>
#include <string>

struct TVariable {
    int32_t Size = 0;         // a CHAR's character count, 1 for the predefined variables
    std::string Text;         // STRING and CHAR values
    uint8_t Type = stInvalid;
    int32_t Value = 0;        // integer types, held in 32 bits whatever the declared type
    float FloatValue = 0.0f;  // FLOAT

    static TVariable Integer(int32_t value, uint8_t type = stDWord);
    static TVariable String(std::string text, uint8_t type = stString);
    static TVariable Float(float value);
};

// The value as an output row shows it: integers in signed decimal, texts as
// they are, floats with up to seven significant digits.
std::string ValueText(const TVariable &value);
