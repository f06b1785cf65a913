#pragma once
// What the Lua decoders report of a chunk to the command line's inspect.
#include <cstdint>
#include <span>

class TJson;

// Adds "source", "numbers" (byte order), "lineRecords", the totals of
// "instructions", "constants" and "codeBytes", and "functions": one entry
// per function (line, offset, parameters, varargs, code bytes, instructions,
// constants, locals), the main function first, then depth first.
void DescribeLuaChunk(std::span<const uint8_t> bytes, int64_t offset, TJson &out);
