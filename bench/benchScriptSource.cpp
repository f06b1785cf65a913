// Script decoding speed on a large generated version 6 resource: every script
// block disassembled and written as the listing, against disassembled and
// decompiled to source. Counted in instructions (command entries) per second.
#include "decompilerSCUMM6.h"
#include "decompilerUndumper.h"
#include "uDisassemblerTable.h"
#include "uLogger.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kScripts = 2000;
constexpr int kStatementsPerScript = 120;

void Word(Bytes &code, int value)
{
    code.push_back(uint8_t(value));
    code.push_back(uint8_t(value >> 8));
}

// One script of typical statements: assignments of expressions, function
// calls, conditions with jumps, messages, actor set-up and a kludge call.
Bytes GeneratedScript(int seed)
{
    Bytes code = {'S', 'C', 'R', 'P', 0, 0, 0, 0};
    for (int i = 0; i < kStatementsPerScript; ++i) {
        const int n = (seed + i) % 6;
        switch (n) {
        case 0: // var = (var + 5) * locvar
            code.insert(code.end(), {0x02, uint8_t(i), 0x00, 0x05, 0x14, 0x03});
            Word(code, 0x4000 | (i % 16));
            code.insert(code.end(), {0x16, 0x42, uint8_t(i + 1)});
            break;
        case 1: // if (var < 8) skip the next push-and-pop
            code.insert(code.end(), {0x02, uint8_t(i), 0x00, 0x08, 0x11, 0x5D});
            Word(code, 4);
            code.insert(code.end(), {0x00, 0x01, 0x87, 0x1A});
            break;
        case 2: // walk actor to x, y
            code.insert(code.end(), {0x00, 0x01, 0x01});
            Word(code, 160 + i);
            code.insert(code.end(), {0x00, 0x78, 0x7E});
            break;
        case 3: // print-line with a message
            code.insert(code.end(), {0xB4, 0xFE, 0xB4, 0x4B, 'H', 'e', 'l', 'l', 'o', 0x00, 0xB4, 0xFF});
            break;
        case 4: // actor costume
            code.insert(code.end(), {0x00, 0x02, 0x9D, 0xC5, 0x00, 0x07, 0x9D, 0x4C});
            break;
        default: // kludge 108 with its five parameters
            for (int value : {108, 1, 2, 3, 4, 5})
                code.insert(code.end(), {0x00, uint8_t(value)});
            code.insert(code.end(), {0x00, 0x06, 0xC9});
            break;
        }
    }
    code.push_back(0x65); // end-script
    const uint32_t size = uint32_t(code.size());
    for (int i = 0; i < 4; ++i)
        code[4 + i] = uint8_t(size >> (24 - 8 * i));
    return code;
}

const std::vector<Bytes> &Scripts()
{
    static const std::vector<Bytes> scripts = [] {
        std::vector<Bytes> all;
        for (int i = 0; i < kScripts; ++i)
            all.push_back(GeneratedScript(i));
        return all;
    }();
    return scripts;
}

template <class TWriterClass>
void WriteAll(benchmark::State &state)
{
    TLogger log;
    int warnings = 0;
    log.SetSink([&](TLogLevel, const std::string &) { ++warnings; });
    int64_t instructions = 0;
    for (auto _ : state) {
        for (const Bytes &block : Scripts()) {
            TSCUMMCommands commands;
            std::vector<std::string> lines;
            CreateSCUMMDisassembler(6)->Disassemble(block.data(), uint32_t(block.size()), 6, 8, commands);
            TWriterClass writer(TScriptWriterInput{commands, lines, log, block.data(), 8, uint32_t(block.size())});
            writer.Run(6);
            instructions += int64_t(commands.Count());
            benchmark::DoNotOptimize(lines.data());
        }
    }
    if (warnings)
        state.SkipWithError("the generated scripts do not decompile cleanly");
    state.counters["instructions"] = benchmark::Counter(double(instructions), benchmark::Counter::kIsRate);
}

void BM_ScriptListing(benchmark::State &state)
{
    WriteAll<TSCUMMUndumper>(state);
}

void BM_ScriptDecompiled(benchmark::State &state)
{
    WriteAll<TSCUMM6Decompiler>(state);
}

} // namespace

BENCHMARK(BM_ScriptListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptDecompiled)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
