// What finding a block in the explorer costs on a generated game the size of
// the largest commercial ones (250 rooms, 2500 each of scripts, costumes and
// sounds, 40 objects a room): a first search over a tree listed only at its
// top, which lists every level on its way, and the same search over a tree
// listed already; each walks every block (the text is nowhere). A third
// finds a resource by its number, which goes down one path.
#include "benchLargeGame.h"
#include "uAnalyzer.h"
#include "uBlockSearch.h"
#include "uFileHandler.h"
#include "uStatus.h"

#include <benchmark/benchmark.h>
#include <filesystem>

using namespace fixtures;

namespace {

const TLargeGameFiles &largeGame()
{
    static const TLargeGameFiles game("delvorin-bench-search");
    return game;
}

// The large game on a page of its own: its top level listed, nothing else.
struct TOpenTree {
    TLogger Log;
    TSCUMMFileHandler Files;
    TAnalyzer Analyzer{Files, Log};
    TStatus Status;
    std::unique_ptr<TTreeBuilder> Builder;
    std::unique_ptr<TBlockTreeModel> Model;
    TBlock Root;

    TOpenTree()
    {
        Files.OpenFile(largeGame().Path);
        Builder = std::make_unique<TTreeBuilder>(nullptr, Analyzer, Status, largeGame().Path);
        Root.Spec = Analyzer.SpecByIndex(0);
        Root.Size = static_cast<int32_t>(std::filesystem::file_size(largeGame().Path));
        Model = std::make_unique<TBlockTreeModel>(*Builder, Log);
        Model->Load(Root);
    }
    ~TOpenTree() { Model->Unload(); }

    TBlockSearchResult Find(const QString &text)
    {
        return TBlockSearch(*Model).Find(TBlockQuery(text), {}, false, INT32_MAX);
    }
};

void BM_FirstSearchListsTheWholeTree(benchmark::State &state)
{
    int64_t visited = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            TOpenTree tree;
            state.ResumeTiming();
            visited = tree.Find(QStringLiteral("nowhere at all")).Visited;
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["blocks"] = double(visited);
}
BENCHMARK(BM_FirstSearchListsTheWholeTree)->Unit(benchmark::kMillisecond);

void BM_SearchOfAListedTree(benchmark::State &state)
{
    TOpenTree tree;
    tree.Find(QStringLiteral("nowhere at all"));
    int64_t visited = 0;
    for (auto _ : state)
        visited = tree.Find(QStringLiteral("nowhere at all")).Visited;
    state.counters["blocks"] = double(visited);
}
BENCHMARK(BM_SearchOfAListedTree)->Unit(benchmark::kMillisecond);

void BM_ResourceByNumber(benchmark::State &state)
{
    TOpenTree tree;
    bool found = false;
    for (auto _ : state)
        found = tree.Find(QStringLiteral("script:2400")).Found.isValid();
    state.counters["found"] = found ? 1 : 0;
}
BENCHMARK(BM_ResourceByNumber)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
