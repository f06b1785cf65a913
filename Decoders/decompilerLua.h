#pragma once
// "Decompiled Lua script": Lua 3.1 source rebuilt from a compiled chunk, by
// replaying each function's instructions on a stack of expressions and
// recognising the shapes the compiler gives to if/elseif/else, while,
// repeat, and/or, local declarations, multiple assignment, table
// constructors, method calls and closures. The text compiles back to the
// same instructions. Local names come from the chunk's debug information
// when it has any.
#include "uDecoder.h"

#include <span>

class TLuaDecompiler : public TTextDecoder {
public:
    using TTextDecoder::TTextDecoder;
    std::string GetDisplayName(TBlock &block) override;
    void Decode(const std::string &fileName, TBlock &block, std::vector<std::string> &lines) override;
    // Each line handed on as soon as it is finished.
    void WriteLines(const std::string &fileName, TBlock &block,
                    const std::function<void(std::string_view)> &write) override;
    uint8_t GetHighlighting(const std::string &fileName, TBlock &block) override;
    // The line count and what the chunk holds: functions, instructions,
    // constants.
    void Describe(const std::string &fileName, TBlock &block, TJson &out) override;

    // The source of a chunk already in memory.
    static std::vector<std::string> DecompileChunk(std::span<const uint8_t> bytes, int64_t offset = 0);
    // The same lines handed to write one at a time, each as soon as it is
    // finished: only the text of the script's top-level statement in the
    // making is held.
    static void DecompileChunk(std::span<const uint8_t> bytes, int64_t offset,
                               const std::function<void(std::string_view)> &write);
};
