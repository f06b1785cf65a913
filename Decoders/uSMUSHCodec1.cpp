/*
 * Walks the picture line by line, each line opening with a two-byte count of its code bytes, and
 * writes runs or literal pixels at one output position that carries on across lines. Pixels of
 * value zero advance that position without being stored.
 */
#include "uSMUSHCodec1.h"

#include "uSMUSHReader.h"

#include <algorithm>

bool DecodeSMUSHCodec1(std::span<const uint8_t> data, int32_t height, std::span<uint8_t> frame)
{
    TSMUSHReader in(data);
    size_t out = 0;
    for (int32_t line = 0; line < height; ++line) {
        const uint8_t *word;
        if (!in.Bytes(2, word))
            return false;
        int32_t left = SMUSHWordLE(word);
        while (left > 0) {
            uint8_t code;
            if (!in.Byte(code))
                return false;
            // Code 7 gives 4 pixels and, being odd, is a run costing 2 code bytes; code 6 gives 4
            // literals and costs 5.
            const size_t n = code / 2 + 1;
            if (frame.size() - out < n)
                return false;
            if (code & 1) {
                uint8_t colour;
                if (!in.Byte(colour))
                    return false;
                if (colour != 0)
                    std::fill_n(frame.begin() + out, n, colour);
                left -= 2;
            } else {
                const uint8_t *bytes;
                if (!in.Bytes(n, bytes))
                    return false;
                for (size_t i = 0; i < n; ++i)
                    if (bytes[i] != 0)
                        frame[out + i] = bytes[i];
                left -= int32_t(n) + 1;
            }
            out += n;
        }
    }
    return true;
}
