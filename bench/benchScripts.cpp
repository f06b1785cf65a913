// Listing speed of version 6 scripts: every script of a large generated
// resource file through the "Undumped Script" decoder and the decompiler, in
// instructions per second, beside making and writing the same lines to a
// UTF-8 text file as the export does. The set-up also writes the same code as one script block, alone
// in a file and as a bare block, so that whole-process runs of the command
// line program and of descumm can be compared on identical bytes.
#include "benchOpenedFile.h"
#include "decoderSCUMM.h"
#include "decompilerSCUMM.h"
#include "fixtureBuilders.h"
#include "uAnalyzer.h"
#include "uDisassemblerTable.h"
#include "uFileHandler.h"
#include "uTextFileWriter.h"

#include <benchmark/benchmark.h>
#include <filesystem>

using namespace fixtures;

namespace {

constexpr int kScripts = 4000;
constexpr size_t kScriptSize = 600;  // about; each ends at an instruction
// Scripts joined into the one block of the comparison files; descumm stops
// early on blocks of a few hundred kilobytes.
constexpr int kJoinedScripts = 150;

// Instructions as the games use them, chosen in turn by a fixed sequence.
const std::vector<Bytes> kSnippets = {
    {0x00, 0x05},                          // push-number (byte)
    {0x01, 0x2C, 0x01},                    // push-number (word)
    {0x03, 0x05, 0x00},                    // push-variable var5
    {0x03, 0x02, 0x40},                    // push-variable locvar2
    {0x43, 0x07, 0x01},                    // var263 =
    {0x14},                                // +
    {0x5D, 0x00, 0x00},                    // if-not, to the next instruction
    {0x73, 0x00, 0x00},                    // jump, to the next instruction
    {0x01, 0x17, 0x00, 0x00, 0x00, 0x5F},  // start-script-quick
    {0x9D, 0xC5},                          // actor-stuff, actor-init
    {0x9D, 0x4C},                          // actor-stuff, actor-costume
    {0xB4, 0x4B, 'H', 'e', 'l', 'l', 'o', ' ', 't', 'h', 'e', 'r', 'e', ',', ' ', 'm', 'o', 'r', 't', 'a', 'l', '.', 0},
    {0xB4, 0xFE},                          // print-line, print-baseop
    {0xB4, 0xFF},                          // print-line, print-end
    {0xBA, 'W', 'h', 'a', 't', 0xFF, 0x04, 0x05, 0x00, '?', 0},  // say-line-simple with a variable
    {0x47, 0x03, 0x20, 0x02, 0x60},        // array3[locvar2] =
    {0xA9, 0xA9},                          // wait-for-message
    {0x9C, 0xAF},                          // room-palette
    {0x87},                                // f-random
};

Bytes scriptCode(uint32_t &seed)
{
    Bytes code;
    while (code.size() < kScriptSize) {
        seed = seed * 1103515245u + 12345u;
        const Bytes &snippet = kSnippets[(seed >> 16) % kSnippets.size()];
        code.insert(code.end(), snippet.begin(), snippet.end());
    }
    code.push_back(0x66);  // end-script
    return code;
}

struct ScriptFile {
    std::string Folder, Path;
    std::vector<TBlock> Scripts;
    uint64_t Instructions = 0;

    ScriptFile()
    {
        Folder = (std::filesystem::temp_directory_path() / "delvorin-bench-scripts").string();
        std::filesystem::create_directories(Folder);
        Path = Folder + "/tentacle.001";  // the name gives version 6
        uint32_t seed = 7;
        Bytes rooms, allCode;
        for (int room = 0; room < kScripts / 20; ++room) {
            Bytes scripts;
            for (int s = 0; s < 20; ++s) {
                const Bytes code = scriptCode(seed);
                const Bytes chunk = Chunk("SCRP", code);
                scripts.insert(scripts.end(), chunk.begin(), chunk.end());
                if (room * 20 + s < kJoinedScripts)
                    allCode.insert(allCode.end(), code.begin(), code.end());
            }
            const Bytes lflf = Chunk("LFLF", scripts);
            rooms.insert(rooms.end(), lflf.begin(), lflf.end());
        }
        WriteFile(Path, Xored(Chunk("LECF", rooms), 0x69));
        WriteFile(Folder + "/one-script.001", Chunk("LECF", Chunk("LFLF", Chunk("SCRP", allCode))));
        WriteFile(Folder + "/one-script.scrp", Chunk("SCRP", allCode));

        TLogger log;
        TSCUMMFileHandler files;
        files.OpenFile(Path);
        TAnalyzer analyzer(files, log);
        analyzer.SetFile(Path);
        TBlock *root = analyzer.RootBlock();
        analyzer.Analyze(root, root->Children);
        TBlock *lecf = root->Children[0];
        analyzer.Analyze(lecf, lecf->Children);
        for (const auto &lflf : lecf->Children.Blocks) {
            analyzer.Analyze(lflf.get(), lflf->Children);
            for (const auto &script : lflf->Children.Blocks) {
                Scripts.push_back(TBlock());
                Scripts.back().CopyFrom(*script);
            }
        }
        for (const TBlock &script : Scripts) {
            const std::vector<uint8_t> bytes = files.GetFile(Path)->ReadBytes(script.Offset, script.Size);
            TSCUMMCommands commands;
            auto disassembler = CreateSCUMMDisassembler(6);
            disassembler->Disassemble(bytes.data(), uint32_t(bytes.size()), 6, 8, commands);
            Instructions += disassembler->InstructionCount();
        }
    }
};

const ScriptFile &scriptFile()
{
    static const ScriptFile file;
    return file;
}

// The file opened for decoding its scripts.
struct TOpenedScripts : TBenchOpenedFile {
    TOpenedScripts() : TBenchOpenedFile(scriptFile().Path) { Files.GetFile(scriptFile().Path)->SetXorKey(0x69); }
    TDecoderContext Context() { return TDecoderContext{Files, Analyzer, Log}; }
};

// Every script's lines, as the decoder makes them.
template <class TDecoderClass>
void makeText(benchmark::State &state)
{
    const ScriptFile &file = scriptFile();
    TOpenedScripts opened;
    TDecoderClass decoder(opened.Context());
    std::vector<std::string> lines;
    size_t lineCount = 0;
    for (auto _ : state) {
        for (const TBlock &script : file.Scripts) {
            TBlock block;
            block.CopyFrom(script);
            decoder.Decode(file.Path, block, lines);
            lineCount += lines.size();
        }
    }
    benchmark::DoNotOptimize(lineCount);
    state.counters["scripts"] = double(file.Scripts.size());
    state.counters["instructions"] =
        benchmark::Counter(double(file.Instructions), benchmark::Counter::kIsIterationInvariantRate);
}

// The same lines made and written to a text file as the export writes them
// (UTF-8, through the safe writer), script after script: what this takes
// beyond makeText is the cost of writing.
template <class TDecoderClass>
void exportText(benchmark::State &state)
{
    const ScriptFile &file = scriptFile();
    TOpenedScripts opened;
    TDecoderClass decoder(opened.Context());
    const std::string output = file.Folder + "/listing.txt";
    for (auto _ : state) {
        TTextFileWriter writer(output);
        for (const TBlock &script : file.Scripts) {
            TBlock block;
            block.CopyFrom(script);
            decoder.WriteLines(file.Path, block, [&writer](std::string_view line) { writer.WriteLine(line); });
        }
        writer.Commit();
    }
    state.counters["instructions"] =
        benchmark::Counter(double(file.Instructions), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ListEveryScript(benchmark::State &state)
{
    makeText<TSCUMMDecoder>(state);
}
void BM_ExportEveryListing(benchmark::State &state)
{
    exportText<TSCUMMDecoder>(state);
}
void BM_DecompileEveryScript(benchmark::State &state)
{
    makeText<TSCUMMDecompiler>(state);
}
void BM_ExportEveryDecompiledScript(benchmark::State &state)
{
    exportText<TSCUMMDecompiler>(state);
}

} // namespace

BENCHMARK(BM_ListEveryScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportEveryListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecompileEveryScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportEveryDecompiledScript)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
