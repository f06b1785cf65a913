// Decompiling and listing a large compiled Lua chunk (a few MB of code, made
// in memory): bytes of chunk per second.
#include "decoderLua.h"
#include "decompilerLua.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void putWord(Bytes &out, uint32_t w)
{
    out.push_back(uint8_t(w >> 8));
    out.push_back(uint8_t(w));
}

void putString(Bytes &out, const std::string &text)
{
    putWord(out, uint32_t(text.size() + 1));
    for (char c : text)
        out.push_back(uint8_t(~uint8_t(c)));
    out.push_back(0xFF);
}

// One function body of units of "if a then x = x + 1 else f(x, 2) end" and
// "t = {1, 2, 3}", with the constants a, x, f, t.
Bytes functionCode(int units)
{
    Bytes code = {5, 0};
    for (int i = 0; i < units; ++i) {
        const uint8_t unit[] = {0x1F, 0x6F, 6, 0x20, 0x05, 0x61, 0x4C, 0x6D, 5, 0x21, 0x20, 0x06, 0x79, 2,
                                0x3D, 3,    0x05, 0x06, 0x03, 3,    0x57, 3,    0x4E};
        code.insert(code.end(), std::begin(unit), std::end(unit));
    }
    code.push_back(0);  // ENDCODE
    return code;
}

void putFunction(Bytes &out, uint16_t line, const Bytes &code, int functions, const Bytes &inner)
{
    putWord(out, line);
    putString(out, "bench.lua");
    putWord(out, uint32_t(code.size() >> 16));
    putWord(out, uint32_t(code.size() & 0xFFFF));
    out.insert(out.end(), code.begin(), code.end());
    putWord(out, uint32_t(4 + functions));
    for (const char *name : {"a", "x", "f", "t"}) {
        out.push_back('S');
        putString(out, name);
    }
    for (int k = 0; k < functions; ++k)
        out.push_back('F');
    putWord(out, 0);  // no locals
    for (int k = 0; k < functions; ++k) {
        out.push_back('#');
        putWord(out, uint32_t(4 + k));
        putFunction(out, uint16_t(k + 1), inner, 0, {});
    }
    out.push_back('$');
}

// 64 functions of about 46 KB of code each, defined by the main function.
const Bytes &largeChunk()
{
    static const Bytes chunk = [] {
        constexpr int kFunctions = 64;
        Bytes main = {2, 0};
        for (int k = 0; k < kFunctions; ++k)
            main.insert(main.end(), {0x08, uint8_t(4 + k), 0x4E});  // PUSHCONSTANT k, SETGLOBAL3
        main.push_back(0);
        Bytes out = {0x1B, 'L', 'u', 'a', 0x31, 4, 0x46, 0x0A, 0xBF, 0x17};
        putFunction(out, 0, main, kFunctions, functionCode(2000));
        return out;
    }();
    return chunk;
}

void BM_DecompileLargeLuaChunk(benchmark::State &state)
{
    const Bytes &chunk = largeChunk();
    for (auto _ : state)
        benchmark::DoNotOptimize(TLuaDecompiler::DecompileChunk(chunk));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(chunk.size()));
    state.counters["chunk_bytes"] = double(chunk.size());
}
BENCHMARK(BM_DecompileLargeLuaChunk)->Unit(benchmark::kMillisecond);

void BM_ListLargeLuaChunk(benchmark::State &state)
{
    const Bytes &chunk = largeChunk();
    for (auto _ : state)
        benchmark::DoNotOptimize(TLuaDecoder::ListChunk(chunk, 0));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(chunk.size()));
}
BENCHMARK(BM_ListLargeLuaChunk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
