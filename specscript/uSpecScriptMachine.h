#pragma once
// The stack machine that runs compiled block declarations over a block.
#include "uDVTypes.h"
#include "uSpecScriptCode.h"
#include "uSpecScriptValue.h"
#include "uStreams.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class TSpecScriptMachine {
public:
    using TOutputHandler = std::function<void(const std::string &label, const std::string &text)>;

    explicit TSpecScriptMachine(const TCompiledBlocks &blocks) : blocks_(blocks) {}

    // Runs the named declaration over the block, whose bytes are read from
    // file (decoded) at the block's offset; every EMIT calls output with its
    // label and value text. A name that is not compiled produces nothing.
    // Reads never leave the block: bytes past its end read as zero. Faults
    // raise ESpecScriptError; the rows output before stay delivered.
    void Run(const std::string &declaration, TStream &file, const TBlock &block, const TOutputHandler &output);

    // Limits that keep a run finite and small whatever the code does.
    static constexpr int kMaxCallDepth = 64;
    static constexpr int64_t kMaxInstructions = 1000000;
    static constexpr int32_t kMaxCharCount = 65536;
    static constexpr size_t kMaxStackDepth = 4096;
    // A zero-terminated string read stops after this many bytes.
    static constexpr int32_t kMaxCStringLength = 400;

private:
    struct TDVCodeNest {
        const TCodeBuffer *Code = nullptr;
        int32_t ProgramCounter = 0;
        std::map<int32_t, TVariable> Variables;
        TDVCodeNest *Outer = nullptr;
    };

    void runNest(TDVCodeNest &nest, int depth);
    void execute(TDVCodeNest &nest, uint8_t opcode, int depth);
    void declare(TDVCodeNest &nest, uint8_t type, bool withCount);
    void arithmetic(uint8_t opcode);
    void compare(uint8_t opcode);
    void logical(uint8_t opcode);
    void read(TDVCodeNest &nest, bool bigEndian);
    void seek();
    void call(TDVCodeNest &nest, int depth);
    TVariable &variable(TDVCodeNest &nest, int32_t number);

    void push(TVariable value);
    TVariable pop();

    uint8_t fetchByte(TDVCodeNest &nest);
    int32_t fetchInt(TDVCodeNest &nest);
    std::string fetchString(TDVCodeNest &nest);
    void jump(TDVCodeNest &nest, int32_t target);

    const TCompiledBlocks &blocks_;
    std::vector<TVariable> stack_;
    TStream *stream_ = nullptr;  // the block's window of the file
    const TBlock *block_ = nullptr;
    const TOutputHandler *output_ = nullptr;
    int64_t instructions_ = 0;
};
