#pragma once
// Structured source: the statements of a decompiled script with forward
// conditional jumps over a block written as if / else blocks and a condition
// whose block ends by jumping back to it written as a while loop. Jumps that
// fit no such shape stay as they were. Every statement keeps its offset;
// the braces that the structure adds carry none.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TSourceLine {
    enum TKind : uint8_t { slPlain, slCondition, slJump };
    uint32_t Offset = 0;
    std::string Text;      // the whole statement as the plain source writes it
    TKind Kind = slPlain;
    std::string Condition; // for a condition: its text without the target ("if (var5 != 3)")
    int64_t Target = 0;    // for a condition or jump: the offset it jumps to
    // Lines written before the statement (offset and text), at its depth.
    std::vector<std::pair<uint32_t, std::string>> Labels;
};

// The lines of structured source (offsets as in the plain source, braces
// and blocks indented by two blanks a level). scriptEnd is the offset after
// the script's last byte.
std::vector<std::string> StructuredSource(const std::vector<TSourceLine> &lines, uint32_t scriptEnd);
