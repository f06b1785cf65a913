// What collecting every text of a game costs, and what writing them adds, on
// a generated version 6 game the size of the largest commercial ones (250
// rooms, 2500 global scripts of eight lines each, 40 objects a room with a
// name and a verb that says a line): about 40000 texts. The collection
// disassembles every script; the writing is the TSV or PO lines made as
// UTF-8, as the strings command writes them (without the disk).
#include "benchLargeGame.h"
#include "uAnalyzer.h"
#include "uFileHandler.h"
#include "uGameTextFiles.h"
#include "uGameTexts.h"
#include "uSCUMMFile.h"
#include "uTextFileWriter.h"

#include <benchmark/benchmark.h>

using namespace fixtures;

namespace {

const TLargeGameFiles &largeGame()
{
    static const TLargeGameFiles game("delvorin-bench-texts", Scripts::Talking);
    return game;
}

// The large game opened afresh, as one run of the strings command finds it.
struct TFreshGame {
    TLogger Log;
    TSCUMMFileHandler Files;
    TAnalyzer Analyzer{Files, Log};
    TDecoderContext Context{Files, Analyzer, Log};

    TFreshGame()
    {
        Files.OpenFile(largeGame().Path);
        Files.GetFile(largeGame().Path)->SetGameVersion(6);
        Analyzer.SetFile(largeGame().Path);
    }
};

void BM_CollectTexts(benchmark::State &state)
{
    largeGame();  // written before the clock runs
    int64_t texts = 0;
    for (auto _ : state) {
        TFreshGame file;
        TGameTexts collector(file.Context);
        collector.Collect(largeGame().Path, nullptr, [&texts](const TGameText &) { ++texts; });
    }
    state.counters["texts"] = double(texts) / double(state.iterations());
}
BENCHMARK(BM_CollectTexts)->Unit(benchmark::kMillisecond);

// The texts collected once; their lines made again and again.
void writeTexts(benchmark::State &state, TGameTextFormat format)
{
    TFreshGame file;
    std::vector<TGameText> texts;
    TGameTexts(file.Context).Collect(largeGame().Path, nullptr, [&texts](const TGameText &t) { texts.push_back(t); });
    std::string out;
    int64_t bytes = 0;
    for (auto _ : state) {
        TGameTextWriter writer(format, "large.001", [&out](std::string_view line) {
            AppendLatin1AsUtf8(out, line);
            out += '\n';
        });
        writer.Begin();
        for (const TGameText &text : texts)
            writer.Write(text);
        bytes += int64_t(out.size());
        out.clear();
    }
    state.SetBytesProcessed(bytes);
}

void BM_WriteTsv(benchmark::State &state) { writeTexts(state, TGameTextFormat::Tsv); }
BENCHMARK(BM_WriteTsv)->Unit(benchmark::kMillisecond);

void BM_WritePo(benchmark::State &state) { writeTexts(state, TGameTextFormat::Po); }
BENCHMARK(BM_WritePo)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
