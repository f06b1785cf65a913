// What identifying blocks costs beside listing them, on a generated game the
// size of the largest commercial ones (250 rooms, 2500 each of scripts,
// costumes and sounds, 40 objects a room): building the identification from
// the tables, identifying what the first two expansions of the tree show,
// and listing those same levels.
#include "benchLargeGame.h"
#include "benchOpenedFile.h"
#include "uResourceIndex.h"

#include <benchmark/benchmark.h>
#include <filesystem>

using namespace fixtures;

namespace {

const TLargeGameFiles &largeGame()
{
    static const TLargeGameFiles game("delvorin-bench-ident");
    return game;
}

// The large game opened afresh: nothing worked out about it yet.
struct TFreshFile : TBenchOpenedFile {
    TFreshFile() : TBenchOpenedFile(largeGame().Path) {}
    const TResourceIndex &Resources() { return ResourceIndexOf(Analyzer, largeGame().Path); }
};

// The top level and the resource file's children: the tree's first two
// expansions.
void listTwoLevels(TAnalyzer &analyzer, TAnalyzeResult &top, TAnalyzeResult &rooms)
{
    analyzer.Analyze(nullptr, top);
    analyzer.Analyze(top[0], rooms);
}

void BM_BuildIdentification(benchmark::State &state)
{
    for (auto _ : state) {
        TFreshFile file;
        benchmark::DoNotOptimize(&file.Resources());
    }
}
BENCHMARK(BM_BuildIdentification)->Unit(benchmark::kMillisecond);

void BM_ListTwoLevels(benchmark::State &state)
{
    TFreshFile file;
    for (auto _ : state) {
        TAnalyzeResult top, rooms;
        listTwoLevels(file.Analyzer, top, rooms);
        benchmark::DoNotOptimize(rooms.Count());
    }
}
BENCHMARK(BM_ListTwoLevels)->Unit(benchmark::kMillisecond);

// Identifying every block of every room's level (the LFLF children), as the
// Annotation column does for the rows it shows.
void BM_IdentifyRoomLevels(benchmark::State &state)
{
    TFreshFile file;
    TAnalyzeResult top, rooms;
    listTwoLevels(file.Analyzer, top, rooms);
    std::vector<TAnalyzeResult> levels(size_t(rooms.Count()));
    for (int i = 0; i < rooms.Count(); ++i)
        file.Analyzer.Analyze(rooms[i], levels[size_t(i)]);
    const TResourceIndex &index = file.Resources();
    int64_t identified = 0;
    for (auto _ : state)
        for (const TAnalyzeResult &level : levels)
            for (const auto &block : level.Blocks)
                identified += index.Identify(*block).IsKnown();
    state.counters["blocks"] = double(identified) / double(state.iterations());
}
BENCHMARK(BM_IdentifyRoomLevels)->Unit(benchmark::kMillisecond);

// Every resource of the file by number, objects and local scripts included:
// the walk that addressing an object by number makes once.
void BM_ListEveryResource(benchmark::State &state)
{
    for (auto _ : state) {
        TFreshFile file;
        benchmark::DoNotOptimize(file.Resources().Resources().size());
    }
}
BENCHMARK(BM_ListEveryResource)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
