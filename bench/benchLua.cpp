// Decompiling and listing large compiled Lua chunks, and writing the
// decompiled text: bytes of chunk per second.
//
// Two chunks of about 2.9 MB: one made in memory (64 long functions of one
// repeated statement pattern), and one compiled by the peer compiler
// grim_luac from generated sources of many script-like functions (skipped
// when grim_luac is not installed). The generated source and its chunk are
// left in the working folder as bench-lua-generated.lua and .luac, for
// side-by-side runs of delvorin-cli and grim_delua.
#include "decoderLua.h"
#include "decompilerLua.h"
#include "uTextFileWriter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
const Bytes &synthesizedChunk()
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

// Script-like functions: locals and multiple assignment, if / elseif /
// else, while over next(), repeat, and / or, method calls, table
// constructors, string and number constants, a closure (without upvalues,
// which the peer decompiler cannot read).
std::string generatedSource(int functions)
{
    std::string source;
    for (int i = 0; i < functions; ++i) {
        const std::string n = std::to_string(i);
        source += "function room" + n + "(actor, item, count)\n"
                  "  local state, k, v = actor.state" + n + ", nil, nil\n"
                  "  if item == \"key" + n + "\" and count > " + n + " then\n"
                  "    state = state + count * 2 - 1.5\n"
                  "    actor:say_line(\"line number " + n + "\", { x = " + n + ", y = count })\n"
                  "  elseif item == nil or not actor.busy then\n"
                  "    start_script(walk_to, actor, " + n + ", count / 3)\n"
                  "  else\n"
                  "    state = -1\n"
                  "  end\n"
                  "  k, v = next(actor.items, nil)\n"
                  "  while k do\n"
                  "    if v.kind == \"weapon" + n + "\" then state = state .. k end\n"
                  "    k, v = next(actor.items, k)\n"
                  "  end\n"
                  "  repeat count = count - 1 until count <= 0\n"
                  "  local done = function (who) return who.name" + n + " .. \"x\" end\n"
                  "  actor.callbacks[" + n + "] = done\n"
                  "  return state, { " + n + ", count + 1, \"list" + n + "\" }\n"
                  "end\n\n";
    }
    return source;
}

std::string grimLuac()
{
    for (const char *path : {"/usr/games/grim_luac", "/usr/bin/grim_luac", "/usr/local/bin/grim_luac"})
        if (std::filesystem::exists(path))
            return path;
    return "";
}

Bytes readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The generated sources compiled by grim_luac (about 2.9 MB), or nothing
// when it is not installed.
const Bytes &compiledChunk()
{
    static const Bytes chunk = [] {
        const std::string compiler = grimLuac();
        if (compiler.empty())
            return Bytes{};
        std::ofstream("bench-lua-generated.lua", std::ios::binary) << generatedSource(6700);
        const std::string command = "'" + compiler + "' -o bench-lua-generated.luac bench-lua-generated.lua";
        if (std::system(command.c_str()) != 0)
            return Bytes{};
        return readAll("bench-lua-generated.luac");
    }();
    return chunk;
}

// Runs measure on the benchmark's chunk and counts its bytes.
template <typename Measure>
void overChunk(benchmark::State &state, Measure measure)
{
    const Bytes &chunk = state.range(0) == 0 ? synthesizedChunk() : compiledChunk();
    if (chunk.empty()) {
        state.SkipWithError("grim_luac (package scummvm-tools) is not installed");
        return;
    }
    state.SetLabel(state.range(0) == 0 ? "synthesized" : "compiled by grim_luac");
    measure(chunk);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(chunk.size()));
    state.counters["chunk_bytes"] = double(chunk.size());
}

// Making the text: the lines the text viewer shows.
void BM_DecompileLuaChunk(benchmark::State &state)
{
    overChunk(state, [&](const Bytes &chunk) {
        for (auto _ : state)
            benchmark::DoNotOptimize(TLuaDecompiler::DecompileChunk(chunk));
    });
}
BENCHMARK(BM_DecompileLuaChunk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Writing the text: the decompiled lines written as a UTF-8 file.
void BM_WriteDecompiledLuaText(benchmark::State &state)
{
    overChunk(state, [&](const Bytes &chunk) {
        const std::vector<std::string> lines = TLuaDecompiler::DecompileChunk(chunk);
        for (auto _ : state) {
            TTextFileWriter writer("bench-lua-text.txt");
            for (const std::string &line : lines)
                writer.WriteLine(line);
            writer.Commit();
        }
    });
}
BENCHMARK(BM_WriteDecompiledLuaText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Both, as the command line's export does them: each line written as it
// is made.
void BM_ExportDecompiledLua(benchmark::State &state)
{
    overChunk(state, [&](const Bytes &chunk) {
        for (auto _ : state) {
            TTextFileWriter writer("bench-lua-text.txt");
            TLuaDecompiler::DecompileChunk(chunk, 0, [&](std::string_view line) { writer.WriteLine(line); });
            writer.Commit();
        }
    });
}
BENCHMARK(BM_ExportDecompiledLua)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ListLuaChunk(benchmark::State &state)
{
    overChunk(state, [&](const Bytes &chunk) {
        for (auto _ : state)
            benchmark::DoNotOptimize(TLuaDecoder::ListChunk(chunk, 0));
    });
}
BENCHMARK(BM_ListLuaChunk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
