#pragma once
// Small helpers shared by the block description language tests.
#include "uBlockTypes.h"
#include "uSpecScriptCompiler.h"
#include "uSpecScriptErrors.h"
#include "uSpecScriptMachine.h"
#include "uStreams.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using TRow = std::pair<std::string, std::string>;
using TRows = std::vector<TRow>;

inline TCompiledBlocks CompileScript(const std::string &text)
{
    TCompiledBlocks blocks;
    TSpecScriptCompiler compiler;
    compiler.CompileText(text, blocks);
    return blocks;
}

// The message of the compiler error the text raises, or "" when it compiles.
inline std::string CompileMessage(const std::string &text)
{
    try {
        CompileScript(text);
    } catch (const ECompilerError &e) {
        return e.what();
    }
    return {};
}

// A block of the given type over bytes of a file held in memory.
inline TBlock MakeBlock(const std::string &tag, int32_t offset, int32_t size, const std::string &name = {})
{
    TBlock block;
    block.Spec = BlockTypes().FindSpec(tag);
    block.Offset = offset;
    block.Size = size;
    block.Name = name;
    return block;
}

// Runs a declaration over a block of in-memory file bytes. Rows output
// before a failure are kept in rows; the failure's message goes to error.
struct TRunResult {
    TRows Rows;
    std::string Error;
};

inline TRunResult RunCompiled(const TCompiledBlocks &blocks, const std::string &declaration,
                              const std::vector<uint8_t> &fileBytes, const TBlock &block)
{
    TRunResult result;
    TMemoryStream file(fileBytes);
    TSpecScriptMachine machine(blocks);
    try {
        machine.Run(declaration, file, block, [&](const std::string &label, const std::string &text) {
            result.Rows.emplace_back(label, text);
        });
    } catch (const ESpecScriptError &e) {
        result.Error = e.what();
    }
    return result;
}

// Compiles a script and runs declaration A over the whole of the bytes.
inline TRunResult RunScript(const std::string &text, const std::vector<uint8_t> &bytes = {})
{
    TBlock block = MakeBlock("????", 0, static_cast<int32_t>(bytes.size()));
    return RunCompiled(CompileScript(text), "A", bytes, block);
}

inline std::vector<uint8_t> Bytes(const std::string &text) { return {text.begin(), text.end()}; }
