#pragma once
// "Undumped Lua Script": a listing of a compiled Lua chunk, every function
// with a header, its parameter names and one line per instruction with its
// bytes, operands and a comment naming constants, locals and jump targets.
#include "uDecoder.h"

#include <span>

struct TLuaProtoFunc;

class TLuaDecoder : public TTextDecoder {
public:
    using TTextDecoder::TTextDecoder;
    std::string GetDisplayName(TBlock &block) override;
    void Decode(const std::string &fileName, TBlock &block, std::vector<std::string> &lines) override;
    // Each line handed on as soon as it is written.
    void WriteLines(const std::string &fileName, TBlock &block,
                    const std::function<void(std::string_view)> &write) override;
    uint8_t GetHighlighting(const std::string &fileName, TBlock &block) override;
    // The line count and what the chunk holds: functions, instructions,
    // constants.
    void Describe(const std::string &fileName, TBlock &block, TJson &out) override;

    // The listing of a chunk already in memory (offset: where it starts in
    // its file, for the positions shown).
    static std::vector<std::string> ListChunk(std::span<const uint8_t> bytes, int64_t offset);
    // The same lines handed to write one at a time.
    static void ListChunk(std::span<const uint8_t> bytes, int64_t offset,
                          const std::function<void(std::string_view)> &write);
};

// The listing text of constant index of a function: a number, a quoted
// string, "function at %x", or "(bad constant #%d: max=%d)".
std::string LuaConstantText(const TLuaProtoFunc &function, int32_t index);
